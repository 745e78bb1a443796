/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Builds the bytes of one client transaction: parameters are added in order,
 * then Finish() writes the header in front of them. The parameter count and
 * the sizes follow from what was added; a text sent as a piece of its own
 * behind the frame is announced with AddTrailingParam().
 */
#ifndef TRANSACTION_WRITER_H
#define TRANSACTION_WRITER_H

#include <vector>

#include <SupportDefs.h>

#include "HotlineProtocol.h"

class FolderPath;
class TextEncoding;

class TransactionWriter {
public:
	TransactionWriter();

	void AddParam(uint16 type, const void* data, uint16 length);
	void AddInt16(uint16 type, uint16 value);
	void AddInt32(uint16 type, uint32 value);
	enum PathAdded {
		kPathAdded,
		// Nothing added: the root has no names.
		kPathRoot,
		// Nothing added: the names do not all fit the parameter, and a path
		// that left some out would name another folder.
		kPathTooLong
	};
	// A folder path as the protocol nests it, in field 202 unless another is
	// given. A name longer than its one-byte length can say is cut to 255
	// bytes between two characters of the encoding.
	PathAdded AddFolderPath(const FolderPath& path, const TextEncoding& encoding,
		uint16 type = kFieldFilePath);
	// Whether AddFolderPath() would add the path whole.
	static bool FitsFolderPath(const FolderPath& path, const TextEncoding& encoding);
	// The header of a last parameter whose length data bytes the caller
	// sends right behind the frame.
	void AddTrailingParam(uint16 type, uint16 length);

	// Writes the header; the frame is then Data() and Size().
	void Finish(uint32 type, uint32 trans);

	const uint8* Data() const { return fFrame.data(); }
	size_t Size() const { return fFrame.size(); }

private:
	uint8* _Append(uint16 type, uint16 length);

	std::vector<uint8> fFrame;
	uint16 fParamCount;
	uint32 fTrailing;
};

#endif // TRANSACTION_WRITER_H
