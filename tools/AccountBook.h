/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The loopback server's accounts: each login's password, name and access
 * bits, checked at login and read and written with 348 to 353 in the form of
 * either of the two servers people meet. Form A refuses anything the asker
 * may not do with one gate text, rejects 348 and 349, answers a missing
 * account with "No such file or directory", overwrites an existing one on
 * 350, keeps a password whatever 353 says of it, sends 106 as one zero byte
 * and closes every session of an account it deletes. Form B refuses with a
 * text per request, sends the stored password hash, clears a password when
 * 353 comes without 106, stays silent on deleting a missing account, and has
 * every session of a modified account told its new access.
 *
 * Thread-safe; the server asks Handle() for each request that may be one.
 */
#ifndef ACCOUNT_BOOK_H
#define ACCOUNT_BOOK_H

#include "HotlineWire.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>


class AccountBook {
public:
	enum Form {
		kFormA,
		kFormB
	};

	struct Account {
		std::string			login;
		std::string			password;
		std::string			name;
		std::vector<uint8_t> access;
	};

	struct Outcome {
		bool				silent = false;
		std::string			errorText;
		std::vector<WireParam> params;
		// Every session of this login is closed (deleted on form A).
		std::string			closeLogin;
		// Every session of this login gets its new access (modified on form B).
		std::string			changedLogin;
	};

	static const char		kGateText[];

			void			Add(const Account& account);
			bool			Find(const std::string& login, Account* out) const;
			// The account when the password is its own.
			bool			Check(const std::string& login, const std::string& password,
								Account* out) const;
			size_t			Count() const;

			// False for a request that is not about accounts.
			bool			Handle(const WireTransaction& request,
								const std::vector<uint8_t>& askerAccess, Form form,
								Outcome* outcome);

	static	bool			HasBit(const std::vector<uint8_t>& access, int bit);

private:
			bool			_Allowed(const std::vector<uint8_t>& access, int bit, Form form,
								const char* what, Outcome* outcome) const;
			void			_List(Form form, Outcome* outcome) const;
			void			_Read(const WireTransaction& request, Form form,
								Outcome* outcome) const;
			void			_Create(const WireTransaction& request, Form form,
								Outcome* outcome);
			void			_Modify(const WireTransaction& request, Form form,
								Outcome* outcome);
			void			_Delete(const WireTransaction& request, Form form,
								Outcome* outcome);

	mutable std::mutex		fLock;
			std::map<std::string, Account> fAccounts;
};


#endif	// ACCOUNT_BOOK_H
