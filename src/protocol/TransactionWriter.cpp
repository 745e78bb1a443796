/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "TransactionWriter.h"

#include <cstddef>
#include <cstring>

#include "FolderPath.h"
#include "HotlineProtocol.h"
#include "TextEncoding.h"


namespace {

const uint32 kMaxFolderNameLength = 255;
// This limit covers the whole encoded path, its two-byte name count included. Each name costs
// three bytes more than its text: a 255-byte name brings the size to 2 + 3 + 255 = 260, which
// leaves room for a second name of at most 248.
const uint32 kMaxPathParamSize = 511;

}	// namespace


TransactionWriter::TransactionWriter()
	:
	fFrame(kHeaderSize),
	fParamCount(0),
	fTrailing(0)
{
	fFrame.reserve(256);
}


void
TransactionWriter::AddParam(uint16 type, const void* data, uint16 length)
{
	uint8* into = _Append(type, length);
	// An empty parameter may come with null data, which memcpy() must not be given even for zero
	// bytes.
	if (length != 0)
		memcpy(into, data, length);
}


void
TransactionWriter::AddInt16(uint16 type, uint16 value)
{
	HotlineWrite16(_Append(type, 2), value);
}


void
TransactionWriter::AddInt32(uint16 type, uint32 value)
{
	HotlineWrite32(_Append(type, 4), value);
}


TransactionWriter::PathAdded
TransactionWriter::AddFolderPath(const FolderPath& path, const TextEncoding& encoding,
	uint16 type)
{
	if (path.IsRoot())
		return kPathRoot;
	uint8 encoded[kMaxPathParamSize];
	// The first two bytes are kept for the name count, written once every name has fitted.
	uint32 written = 2;
	for (int32 i = 0; i < path.CountNames(); i++) {
		const std::string& name = path.NameAt(i);
		uint32 length = (uint32)encoding.CutLength(name.data(), name.size(),
			kMaxFolderNameLength);
		// Checked before the copy, so a name never runs past the end of encoded, and a path that
		// fails leaves the frame untouched.
		if (written + 3 + length > kMaxPathParamSize)
			return kPathTooLong;
		encoded[written] = 0;
		encoded[written + 1] = 0;
		encoded[written + 2] = (uint8)length;
		memcpy(encoded + written + 3, name.data(), length);
		written += 3 + length;
	}
	HotlineWrite16(encoded, (uint16)path.CountNames());
	AddParam(type, encoded, (uint16)written);
	return kPathAdded;
}


bool
TransactionWriter::FitsFolderPath(const FolderPath& path, const TextEncoding& encoding)
{
	// Counts as AddFolderPath() does, so a change to the layout or the limits there has to be made
	// here too.
	uint32 size = 2;
	for (int32 i = 0; i < path.CountNames(); i++) {
		const std::string& name = path.NameAt(i);
		size += 3 + (uint32)encoding.CutLength(name.data(), name.size(), kMaxFolderNameLength);
		if (size > kMaxPathParamSize)
			return false;
	}
	return true;
}


void
TransactionWriter::AddTrailingParam(uint16 type, uint16 length)
{
	// Appended as empty so that the frame doesn't grow by bytes it won't hold; the real length
	// then overwrites the header's last two bytes. A parameter added after this one would land
	// where the receiver expects the trailing data.
	_Append(type, 0);
	HotlineWrite16(fFrame.data() + fFrame.size() - 2, length);
	fTrailing = length;
}


// The total size counts the parameter count's two bytes, the parameters and
// a trailing piece; both size words carry it.
void
TransactionWriter::Finish(uint32 type, uint32 trans)
{
	// Without parameters this gives 2, the count word alone, which TransactionReader turns back
	// into a payload of 0.
	uint32 size = (uint32)(fFrame.size() - kHeaderSize + 2 + fTrailing);
	uint8* header = fFrame.data();
	HotlineWrite32(header + offsetof(HotlineHeader, type), type);
	HotlineWrite32(header + offsetof(HotlineHeader, trans), trans);
	HotlineWrite32(header + offsetof(HotlineHeader, flags), 0);
	HotlineWrite32(header + offsetof(HotlineHeader, totalSize), size);
	HotlineWrite32(header + offsetof(HotlineHeader, dataSize), size);
	HotlineWrite16(header + offsetof(HotlineHeader, paramCount), fParamCount);
}


uint8*
TransactionWriter::_Append(uint16 type, uint16 length)
{
	size_t start = fFrame.size();
	fFrame.resize(start + kParamHeaderSize + length);
	// Taken only after the resize, which may move the frame; for the same reason the returned
	// pointer holds only until the next append.
	uint8* param = fFrame.data() + start;
	HotlineWrite16(param + offsetof(HotlineParam, type), type);
	HotlineWrite16(param + offsetof(HotlineParam, len), length);
	fParamCount++;
	return param + kParamHeaderSize;
}
