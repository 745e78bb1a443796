/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <File.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <Directory.h>
#include <Entry.h>

// Wraps one POSIX file descriptor and turns errno values into status codes. The SetTo() overloads
// lead to the one that takes a path, which opens the descriptor, and Unset() or the destructor
// closes it. The object is the sole owner, which is why it can't be copied. Read(), Write() and
// Seek() share the descriptor's position.
BFile::BFile()
	:
	fFD(-1),
	fMode(0),
	fStatus(B_NO_INIT)
{
}

BFile::BFile(const char* path, uint32 openMode)
	:
	BFile()
{
	SetTo(path, openMode);
}

BFile::BFile(const entry_ref* ref, uint32 openMode)
	:
	BFile()
{
	SetTo(ref, openMode);
}

BFile::BFile(const BEntry* entry, uint32 openMode)
	:
	BFile()
{
	SetTo(entry, openMode);
}

BFile::BFile(const BDirectory* dir, const char* path, uint32 openMode)
	:
	BFile()
{
	SetTo(dir, path, openMode);
}

BFile::~BFile()
{
	Unset();
}

status_t
BFile::SetTo(const char* path, uint32 openMode)
{
	Unset();
	if (path == nullptr || path[0] == '\0')
		return fStatus = B_BAD_VALUE;
	// openMode goes to open() unchanged, so the B_* modes must have the values of the O_* flags.
	// O_CLOEXEC keeps the descriptor from programs started later. The permissions 0644 count only
	// for a new file and are narrowed by the umask.
	int fd = open(path, (int)openMode | O_CLOEXEC, 0644);
	if (fd < 0)
		return fStatus = status_for_errno(errno);
	struct stat info;
	// open() accepts a folder for reading, so the type is checked on the open descriptor. It is
	// closed here because fFD does not hold it yet.
	if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
		close(fd);
		return fStatus = B_IS_A_DIRECTORY;
	}
	fFD = fd;
	fMode = openMode;
	return fStatus = B_OK;
}

status_t
BFile::SetTo(const entry_ref* ref, uint32 openMode)
{
	if (ref == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(ref->path.c_str(), openMode);
}

status_t
BFile::SetTo(const BEntry* entry, uint32 openMode)
{
	if (entry == nullptr || entry->InitCheck() != B_OK) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	// The entry's path is opened as it stands, and open() follows a link even if the entry was set
	// without traverse.
	return SetTo(entry->_Path().c_str(), openMode);
}

status_t
BFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode)
{
	if (dir == nullptr || dir->InitCheck() != B_OK || path == nullptr) {
		Unset();
		return fStatus = B_BAD_VALUE;
	}
	return SetTo(dir->_Resolve(path).c_str(), openMode);
}

void
BFile::Unset()
{
	// 0 is a valid descriptor, so -1 marks none. Resetting it makes a second Unset() harmless.
	if (fFD >= 0)
		close(fFD);
	fFD = -1;
	fMode = 0;
	fStatus = B_NO_INIT;
}

ssize_t
BFile::Read(void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	// Fewer bytes than asked for may come back, and 0 means the end of the file.
	ssize_t result = read(fFD, buffer, size);
	return result >= 0 ? result : status_for_errno(errno);
}

ssize_t
BFile::Write(const void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	// A short write is returned as it is, so the caller has to write the rest.
	ssize_t result = write(fFD, buffer, size);
	return result >= 0 ? result : status_for_errno(errno);
}

ssize_t
BFile::ReadAt(off_t position, void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (position < 0)
		return B_BAD_VALUE;
	// pread() leaves the position used by Read() and Write() where it was.
	ssize_t result = pread(fFD, buffer, size, position);
	return result >= 0 ? result : status_for_errno(errno);
}

ssize_t
BFile::WriteAt(off_t position, const void* buffer, size_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (position < 0)
		return B_BAD_VALUE;
	ssize_t result = pwrite(fFD, buffer, size, position);
	return result >= 0 ? result : status_for_errno(errno);
}

off_t
BFile::Seek(off_t position, uint32 seekMode)
{
	if (fStatus != B_OK)
		return fStatus;
	off_t result = lseek(fFD, position, (int)seekMode);
	return result >= 0 ? result : status_for_errno(errno);
}

off_t
BFile::Position() const
{
	if (fStatus != B_OK)
		return fStatus;
	// Moving by 0 from the current place reports the position without changing it.
	off_t result = lseek(fFD, 0, SEEK_CUR);
	return result >= 0 ? result : status_for_errno(errno);
}

status_t
BFile::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return fStatus;
	struct stat info;
	if (fstat(fFD, &info) != 0)
		return status_for_errno(errno);
	*size = info.st_size;
	return B_OK;
}

status_t
BFile::SetSize(off_t size)
{
	if (fStatus != B_OK)
		return fStatus;
	if (size < 0)
		return B_BAD_VALUE;
	// Growing the file fills the new part with zeros. The position does not move, even when it
	// ends up past the new end.
	return ftruncate(fFD, size) == 0 ? B_OK : status_for_errno(errno);
}

namespace {

std::string
AttributeName(const char* name)
{
	return std::string("user.") + (name != nullptr ? name : "");
}

} // namespace

status_t
BFile::WriteAttrString(const char* name, const BString* data)
{
	if (fStatus != B_OK)
		return fStatus;
	if (name == nullptr || data == nullptr)
		return B_BAD_VALUE;
	if (fsetxattr(fFD, AttributeName(name).c_str(), data->String(), data->Length(), 0) == 0)
		return B_OK;
	return status_for_errno(errno);
}

status_t
BFile::ReadAttrString(const char* name, BString* result) const
{
	if (fStatus != B_OK)
		return fStatus;
	if (name == nullptr || result == nullptr)
		return B_BAD_VALUE;
	std::string key = AttributeName(name);
	ssize_t length = fgetxattr(fFD, key.c_str(), nullptr, 0);
	if (length < 0)
		return errno == ENODATA ? B_ENTRY_NOT_FOUND : status_for_errno(errno);
	std::string value((size_t)length, '\0');
	length = fgetxattr(fFD, key.c_str(), value.data(), value.size());
	if (length < 0)
		return status_for_errno(errno);
	result->SetTo(value.data(), (int32)length);
	return B_OK;
}
