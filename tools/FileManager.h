/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The loopback server's answers to the requests that manage its files: get
 * info (206), set info (207), delete (204), new folder (205), move (208) and
 * make alias (209), on the server's FileTree, in the form of either server
 * people meet.
 *
 * Form A refuses anything its rights do not cover with one gate text, a right
 * of the wrong kind (a file's for a folder) with "Operation not permitted",
 * and fails with the system's texts ("No such file or directory", "File
 * exists"); its info comes in its own field order, with the dates as 1904 and
 * the seconds since, and a folder's name asked for by its path alone ends with
 * a zero byte. Form B refuses with a text per right, answers nothing to a
 * rename, comment or move of a missing file or to an alias that lacks a
 * field, answers a get info of a missing file as a success with size 0, and
 * makes aliases it leaves out of its listings.
 */
#ifndef FILE_MANAGER_H
#define FILE_MANAGER_H

#include "FileTree.h"
#include "HotlineWire.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>


class FileManager {
public:
	enum Form {
		kFormA,
		kFormB
	};

	struct Outcome {
		// Nothing at all goes back.
		bool				silent = false;
		// An error reply with this text when not empty.
		std::string			errorText;
		std::vector<WireParam> params;
	};

							FileManager(FileTree& files);

			void			SetForm(Form form) { fForm = form; }
			Form			GetForm() const { return fForm; }

			// False for a request that is not one of these.
			bool			Handle(const WireTransaction& request,
								const std::vector<uint8_t>& access, Outcome* outcome);

	static	bool			HasBit(const std::vector<uint8_t>& access, unsigned bit);

private:
	struct Target;

			bool			_Allowed(const std::vector<uint8_t>& access, unsigned fileBit,
								unsigned folderBit, bool folder, const char* what,
								Outcome* outcome) const;
			void			_GetInfo(const WireTransaction& request, Outcome* outcome);
			void			_SetInfo(const WireTransaction& request,
								const std::vector<uint8_t>& access, Outcome* outcome);
			void			_Delete(const WireTransaction& request,
								const std::vector<uint8_t>& access, Outcome* outcome);
			void			_NewFolder(const WireTransaction& request,
								const std::vector<uint8_t>& access, Outcome* outcome);
			void			_Move(const WireTransaction& request,
								const std::vector<uint8_t>& access, Outcome* outcome);
			void			_MakeAlias(const WireTransaction& request,
								const std::vector<uint8_t>& access, Outcome* outcome);
			std::vector<WireParam> _InfoFields(const FileTree::Entry& entry,
								bool namedByPath) const;
			std::vector<WireParam> _MissingInfo(const std::string& name) const;
			void			_Failed(FileTree::Result result, const std::string& missing,
								const std::string& exists, Outcome* outcome) const;

			FileTree&		fFiles;
			std::atomic<Form> fForm;
};


#endif	// FILE_MANAGER_H
