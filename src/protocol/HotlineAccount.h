/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * One account on a server, as 348 and 352 read it and 350 and 353 write it:
 * the login (105, complemented on the wire both ways), the name (102), the
 * access bits (110) and whether a password is set (106). The password itself
 * never comes back; 106 of one zero byte keeps it on a modify, and one server
 * clears it when 353 comes without 106, so a modify always sends one.
 */
#ifndef HOTLINE_ACCOUNT_H
#define HOTLINE_ACCOUNT_H

#include <cstddef>
#include <vector>

#include <String.h>

#include "AccessPrivileges.h"

class BMessage;
class TextEncoding;
class TransactionWriter;

class HotlineAccount {
public:
	// Accounts read from one list reply; the rest of a longer list is dropped.
	static const size_t kMaxListed = 10000;

	HotlineAccount();
	HotlineAccount(const char* login, const char* name, const AccessPrivileges& access);

	// The fields of a 352 reply, or of one entry of a 348 reply; false without a login.
	static bool Parse(const uint8* fields, size_t length, TextEncoding& encoding,
		HotlineAccount* out);
	// The entries of a 348 reply: fields 101, each a count and then the fields, read by
	// their lengths whatever the count says.
	static std::vector<HotlineAccount> ParseList(const uint8* payload, size_t length,
		TextEncoding& encoding);

	// 105, 106, 102 and 110 for 350 and 353; a null password keeps the one the account has.
	void AddFields(TransactionWriter* writer, const char* password,
		const TextEncoding& encoding) const;
	static void AddLogin(TransactionWriter* writer, const char* login);

	// "login", "name", "access" and "password" (bool), one more of each.
	void AddTo(BMessage* message) const;
	static HotlineAccount FromMessage(const BMessage* message, int32 index = 0);

	const char* Login() const { return fLogin.String(); }
	const char* Name() const { return fName.String(); }
	const AccessPrivileges& Access() const { return fAccess; }
	bool HasPassword() const { return fHasPassword; }

private:
	BString fLogin;
	BString fName;
	AccessPrivileges fAccess;
	bool fHasPassword;
};

#endif // HOTLINE_ACCOUNT_H
