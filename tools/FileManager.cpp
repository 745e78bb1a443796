/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "FileManager.h"

#include <ctime>


namespace {

const uint16_t kDeleteFile = 204;
const uint16_t kNewFolder = 205;
const uint16_t kGetInfo = 206;
const uint16_t kSetInfo = 207;
const uint16_t kMoveFile = 208;
const uint16_t kMakeAlias = 209;

// 205 to 209 are request types above and fields here; the two numberings are separate and must not
// be mixed.
const uint16_t kFieldName = 201;
const uint16_t kFieldPath = 202;
const uint16_t kFieldKind = 205;
const uint16_t kFieldCreator = 206;
const uint16_t kFieldSize = 207;
const uint16_t kFieldCreated = 208;
const uint16_t kFieldModified = 209;
const uint16_t kFieldComment = 210;
const uint16_t kFieldNewName = 211;
const uint16_t kFieldNewPath = 212;
const uint16_t kFieldTypeCode = 213;

// Bit numbers as HasBit counts them. Files and folders have separate rights, so most checks need
// the entry's kind to pick one of a pair.
const unsigned kBitDeleteFiles = 0;
const unsigned kBitRenameFiles = 3;
const unsigned kBitMoveFiles = 4;
const unsigned kBitCreateFolders = 5;
const unsigned kBitDeleteFolders = 6;
const unsigned kBitRenameFolders = 7;
const unsigned kBitMoveFolders = 8;
const unsigned kBitCommentFiles = 28;
const unsigned kBitCommentFolders = 29;
const unsigned kBitMakeAliases = 31;

const uint32_t kFolderSize = 4096;
const char kGateText[] = "Transaction rejected. (Unknown or non-authorised)";
const char kNotPermitted[] = "Operation not permitted";
const char kNoSuchFile[] = "No such file or directory";
const char kFileExists[] = "File exists";
const char kDefaultComment[] = "No comments.";


// A path field (202, 212): a count, then per name 2 zero bytes, a length byte and the name.
// False when the field is missing or runs short.
bool
DecodePath(const WireTransaction& request, uint16_t field, std::string* path)
{
	const WireParam* param = request.Find(field);
	// Cleared first, so a failed decode leaves the empty path, which means the root to a caller
	// that ignores the result.
	path->clear();
	if (param == nullptr || param->data.size() < 2)
		return false;
	const std::vector<uint8_t>& data = param->data;
	std::vector<std::string> names;
	size_t at = 2;
	for (uint16_t i = 0, count = WireRead16(data.data()); i < count; i++) {
		// The offset at stays within data, so the unsigned subtractions cannot wrap. The first
		// test leaves room for the 3 bytes before the name, the second for the name itself: 0 1 0
		// 0 3 a b c has 6 bytes after the count, 3 of them for the name, and at ends at 8.
		if (data.size() - at < 3 || data.size() - at - 3 < data[at + 2])
			return false;
		names.emplace_back(reinterpret_cast<const char*>(data.data() + at + 3), data[at + 2]);
		at += 3 + data[at + 2];
	}
	*path = FileTree::JoinPath(names);
	return true;
}


// Days from the start of year 1 to the start of the given year in the Gregorian calendar, leap
// days included. The results for 1905 and 1904 differ by 366, as 1904 was a leap year.
int64_t
DaysBeforeYear(int64_t year)
{
	int64_t before = year - 1;
	return before * 365 + before / 4 - before / 100 + before / 400;
}


// Local time, as both servers send it: 1904 and the seconds since (form A), or the year and
// the seconds into it (form B).
WireParam
DateField(uint16_t field, int64_t when, FileManager::Form form)
{
	time_t seconds = static_cast<time_t>(when);
	struct tm local = {};
	localtime_r(&seconds, &local);
	int64_t year = local.tm_year + 1900;
	// tm_yday counts from 0, so midnight on 1 January gives 0.
	int64_t into = local.tm_yday * 86400LL + local.tm_hour * 3600 + local.tm_min * 60
		+ local.tm_sec;
	if (form == FileManager::kFormA) {
		// Moves the starting point back to 1904: midnight on 1 January 1905 becomes 366 * 86400 =
		// 31622400 seconds.
		into += (DaysBeforeYear(year) - DaysBeforeYear(1904)) * 86400;
		year = 1904;
	}
	std::vector<uint8_t> data;
	WireAppend16(&data, static_cast<uint16_t>(year));
	WireAppend16(&data, 0);
	WireAppend32(&data, static_cast<uint32_t>(into));
	return WireBytes(field, data);
}


std::string
Kinds(bool folder)
{
	return folder ? "folders" : "files";
}


std::string
FriendlyKind(const FileTree::Entry& entry)
{
	if (entry.folder)
		return "Folder";
	return entry.type == "TEXT" ? "Text File" : entry.type;
}


std::string
FriendlyCreator(const FileTree::Entry& entry)
{
	if (entry.folder)
		return "n/a ";
	return entry.creator == "ttxt" ? "SimpleText" : entry.creator;
}

} // namespace


// What a request names: the entry 201 in the folder 202, or, without 201, the folder 202
// itself.
struct FileManager::Target {
	std::string folder;
	std::string name;
	bool namedByPath = false;

	explicit Target(const WireTransaction& request)
	{
		DecodePath(request, kFieldPath, &folder);
		name = request.Text(kFieldName);
		if (!name.empty() || folder.empty())
			return;
		// The path a/b without a name becomes the name b in the folder a. The folder is shortened
		// last, because Leaf needs the full path.
		name = FileTree::Leaf(folder);
		folder = FileTree::Parent(folder);
		namedByPath = true;
	}
};


FileManager::FileManager(FileTree& files)
	:
	fFiles(files),
	fForm(kFormA)
{
}


// True means the request was one of these, even if it was refused; the answer is in outcome. Get
// info is the one that checks no right.
bool
FileManager::Handle(const WireTransaction& request, const std::vector<uint8_t>& access,
	Outcome* outcome)
{
	switch (request.type) {
		case kGetInfo:
			_GetInfo(request, outcome);
			return true;
		case kSetInfo:
			_SetInfo(request, access, outcome);
			return true;
		case kDeleteFile:
			_Delete(request, access, outcome);
			return true;
		case kNewFolder:
			_NewFolder(request, access, outcome);
			return true;
		case kMoveFile:
			_Move(request, access, outcome);
			return true;
		case kMakeAlias:
			_MakeAlias(request, access, outcome);
			return true;
		default:
			return false;
	}
}


bool
FileManager::HasBit(const std::vector<uint8_t>& access, unsigned bit)
{
	// Bits count from the high end of each byte: bit 28 is in byte 3 under the mask 0x80 >> 4 =
	// 0x08. A bit past the end of access counts as not granted.
	return bit / 8 < access.size() && (access[bit / 8] & (0x80 >> (bit % 8))) != 0;
}


// Form A lets a right of either kind pass its gate and then says the kind is wrong; form B
// names the right that is missing.
bool
FileManager::_Allowed(const std::vector<uint8_t>& access, unsigned fileBit,
	unsigned folderBit, bool folder, const char* what, Outcome* outcome) const
{
	// The right must fit the entry's own kind, so callers look the entry up first. For "rename"
	// and a folder, form B says "You are not allowed to rename folders.".
	if (HasBit(access, folder ? folderBit : fileBit))
		return true;
	if (fForm == kFormA)
		outcome->errorText = kNotPermitted;
	else
		outcome->errorText = std::string("You are not allowed to ") + what + " " + Kinds(folder)
			+ ".";
	return false;
}


void
FileManager::_GetInfo(const WireTransaction& request, Outcome* outcome)
{
	Target target(request);
	FileTree::Entry entry;
	if (fFiles.Find(target.folder, target.name, &entry)) {
		outcome->params = _InfoFields(entry, target.namedByPath);
		return;
	}
	if (fForm == kFormA)
		outcome->errorText = kNoSuchFile;
	else
		outcome->params = _MissingInfo(target.name);
}


void
FileManager::_SetInfo(const WireTransaction& request, const std::vector<uint8_t>& access,
	Outcome* outcome)
{
	Target target(request);
	bool renames = request.Has(kFieldNewName);
	bool comments = request.Has(kFieldComment);
	// True when the user holds either kind's right for at least one requested change. The entry's
	// kind is not known yet, so _Allowed still has to decide after the lookup.
	bool gate = (renames && (HasBit(access, kBitRenameFiles)
			|| HasBit(access, kBitRenameFolders)))
		|| (comments && (HasBit(access, kBitCommentFiles)
			|| HasBit(access, kBitCommentFolders)));
	if (fForm == kFormA && !renames && !comments) {
		outcome->errorText = "huh?!?";
		return;
	}
	if (fForm == kFormA && !gate) {
		outcome->errorText = kGateText;
		return;
	}
	FileTree::Entry entry;
	if (!fFiles.Find(target.folder, target.name, &entry)) {
		outcome->silent = fForm == kFormB;
		outcome->errorText = kNoSuchFile;
		return;
	}
	// Both rights are checked before anything changes, so a request refused for one of them alters
	// neither the comment nor the name.
	if ((comments && !_Allowed(access, kBitCommentFiles, kBitCommentFolders, entry.folder,
			"set comments for", outcome))
		|| (renames && !_Allowed(access, kBitRenameFiles, kBitRenameFolders, entry.folder,
			"rename", outcome)))
		return;
	// The comment goes first because the lookup uses the old name, which the rename replaces. It
	// stays set if the rename then fails.
	if (comments)
		fFiles.SetComment(target.folder, target.name, request.Text(kFieldComment));
	if (!renames)
		return;
	std::string newName = request.Text(kFieldNewName);
	FileTree::Result result = fFiles.Rename(target.folder, target.name, newName);
	// Rename also answers an empty new name with kExists, so that gets the text for a name already
	// in use.
	_Failed(result, kNoSuchFile, fForm == kFormA ? kFileExists
		: "Cannot rename \"" + target.name + "\" to \"" + newName
			+ "\" because there is already a file or folder with that name.", outcome);
}


void
FileManager::_Delete(const WireTransaction& request, const std::vector<uint8_t>& access,
	Outcome* outcome)
{
	Target target(request);
	bool either = HasBit(access, kBitDeleteFiles) || HasBit(access, kBitDeleteFolders);
	if (fForm == kFormA && !either) {
		outcome->errorText = kGateText;
		return;
	}
	FileTree::Entry entry;
	if (!fFiles.Find(target.folder, target.name, &entry)) {
		outcome->errorText = fForm == kFormA ? std::string(kNoSuchFile)
			: "Cannot delete file " + target.name
				+ " because it does not exist or cannot be found.";
		return;
	}
	// This check needs the entry's kind and so follows the lookup: form B reports a missing file
	// even to a user without rights. Form A stops at its gate, where either right is enough for
	// both kinds.
	if (fForm == kFormB && !_Allowed(access, kBitDeleteFiles, kBitDeleteFolders, entry.folder,
			"delete", outcome))
		return;
	fFiles.Remove(target.folder, target.name);
}


void
FileManager::_NewFolder(const WireTransaction& request, const std::vector<uint8_t>& access,
	Outcome* outcome)
{
	std::string parent;
	DecodePath(request, kFieldPath, &parent);
	std::string name = request.Text(kFieldName);
	if (!HasBit(access, kBitCreateFolders)) {
		outcome->errorText = fForm == kFormA ? kGateText
			: "You are not allowed to create folders.";
		return;
	}
	// An empty name is stopped here: in the root, Child("", "") is the root's own path, so
	// MakeFolder would report success with nothing made.
	FileTree::Result result = name.empty() ? FileTree::kMissing
		: fFiles.MakeFolder(parent, name);
	_Failed(result, kNoSuchFile, fForm == kFormA ? kFileExists
		: "Cannot create folder \"/" + FileTree::Child(parent, name)
			+ "\" because there is already a file or folder with that name.", outcome);
}


void
FileManager::_Move(const WireTransaction& request, const std::vector<uint8_t>& access,
	Outcome* outcome)
{
	Target target(request);
	bool either = HasBit(access, kBitMoveFiles) || HasBit(access, kBitMoveFolders);
	if (fForm == kFormA && !either) {
		outcome->errorText = kGateText;
		return;
	}
	FileTree::Entry entry;
	if (!fFiles.Find(target.folder, target.name, &entry)) {
		outcome->silent = fForm == kFormB;
		outcome->errorText = kNoSuchFile;
		return;
	}
	if (!_Allowed(access, kBitMoveFiles, kBitMoveFolders, entry.folder, "move", outcome))
		return;
	std::string destination;
	// A destination that cannot be decoded counts as missing; its empty path would otherwise send
	// the entry to the root.
	FileTree::Result result = DecodePath(request, kFieldNewPath, &destination)
		? fFiles.Move(target.folder, target.name, destination) : FileTree::kMissing;
	// Move also gives kMissing for an unknown destination or a folder moved into itself. A name
	// already taken gets an error reply in both forms.
	outcome->silent = fForm == kFormB && result == FileTree::kMissing;
	_Failed(result, kNoSuchFile, kFileExists, outcome);
}


void
FileManager::_MakeAlias(const WireTransaction& request, const std::vector<uint8_t>& access,
	Outcome* outcome)
{
	const WireParam* path = request.Find(kFieldPath);
	const WireParam* newPath = request.Find(kFieldNewPath);
	std::string name = request.Text(kFieldName);
	// The paths need at least one byte to count as present, so the root has to be sent as a count
	// of 0.
	bool complete = !name.empty() && path != nullptr && !path->data.empty()
		&& newPath != nullptr && !newPath->data.empty();
	// Tested before the right, so form B leaves an incomplete request unanswered whatever the
	// user's rights.
	if (fForm == kFormB && !complete) {
		outcome->silent = true;
		return;
	}
	if (!HasBit(access, kBitMakeAliases)) {
		outcome->errorText = fForm == kFormA ? kGateText
			: "You are not allowed to make aliases.";
		return;
	}
	std::string folder;
	std::string destination;
	DecodePath(request, kFieldPath, &folder);
	DecodePath(request, kFieldNewPath, &destination);
	// Form B's alias keeps the original name, so making one in the original's own folder clashes
	// and ends in the error below.
	std::string aliasName = fForm == kFormA && request.Has(kFieldNewName)
		? request.Text(kFieldNewName) : name;
	FileTree::Result result = fFiles.MakeAlias(folder, name, destination, aliasName,
		fForm == kFormA);
	if (fForm == kFormB && result != FileTree::kDone)
		outcome->errorText = "Error creating alias";
	else
		_Failed(result, kNoSuchFile, kFileExists, outcome);
}


std::vector<WireParam>
FileManager::_InfoFields(const FileTree::Entry& entry, bool namedByPath) const
{
	uint32_t size = entry.folder ? kFolderSize : static_cast<uint32_t>(entry.contents.size());
	std::string type = entry.folder ? "fldr" : entry.type;
	// Read once, as the form is atomic and may change meanwhile; the dates and the field order
	// must belong to the same form.
	Form form = fForm;
	WireParam created = DateField(kFieldCreated, entry.created, form);
	WireParam modified = DateField(kFieldModified, entry.modified, form);
	if (form == kFormB) {
		return {WireText(kFieldName, entry.name), WireText(kFieldKind, FriendlyKind(entry)),
			WireText(kFieldCreator, FriendlyCreator(entry)),
			WireText(kFieldComment, entry.comment), WireText(kFieldTypeCode, type), created,
			modified, WireInt32(kFieldSize, size)};
	}
	std::string name = entry.name;
	if (namedByPath)
		name.push_back('\0');
	// Form A sends the raw type as both type code and kind, where form B has a readable kind.
	return {WireText(kFieldTypeCode, type), WireText(kFieldKind, type),
		WireText(kFieldCreator, entry.folder ? "n/a " : entry.creator),
		WireInt32(kFieldSize, size), WireText(kFieldName, name), created, modified,
		WireText(kFieldComment, entry.comment.empty() ? kDefaultComment : entry.comment)};
}


std::vector<WireParam>
FileManager::_MissingInfo(const std::string& name) const
{
	// As long as the dates DateField builds: 2 bytes of year, 2 of zero, 4 of seconds.
	std::vector<uint8_t> zero(8, 0);
	return {WireText(kFieldName, name), WireText(kFieldKind, "Text File"),
		WireText(kFieldCreator, "SimpleText"), WireText(kFieldComment, ""),
		WireText(kFieldTypeCode, "TEXT"), WireBytes(kFieldCreated, zero),
		WireBytes(kFieldModified, zero), WireInt32(kFieldSize, 0)};
}


// Leaves outcome alone on kDone, so callers can pass in a result without testing it.
void
FileManager::_Failed(FileTree::Result result, const std::string& missing,
	const std::string& exists, Outcome* outcome) const
{
	if (result == FileTree::kMissing)
		outcome->errorText = missing;
	else if (result == FileTree::kExists)
		outcome->errorText = exists;
}
