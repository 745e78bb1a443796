/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineAccount.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <Message.h>
#include <TypeConstants.h>

#include "HotlineProtocol.h"
#include "TextEncoding.h"
#include "TransactionWriter.h"


namespace {

// Turns an account from protocol fields into an object and back, and carries it through a
// BMessage. ParseList cuts a list reply into entries and hands each to Parse; AddFields writes the
// fields for a request. Logins and passwords are complemented on the way out, logins again on the
// way in.
const uint32 kMaxLoginLength = 255;


// Complementing is its own inverse, so the call that encodes also decodes: 0x61 goes out as 0x9E
// and comes back as 0x61.
std::string
Complemented(const uint8* data, size_t length)
{
	std::string text(reinterpret_cast<const char*>(data), length);
	HotlineEncodeCredential(reinterpret_cast<uint8*>(text.data()), (uint32)text.size());
	return text;
}


void
AddComplemented(TransactionWriter* writer, uint16 type, const char* text)
{
	// Cut to 255 bytes before encoding, so the length always fits the uint16 below.
	std::string bytes(text, std::min<size_t>(strlen(text), kMaxLoginLength));
	HotlineEncodeCredential(reinterpret_cast<uint8*>(bytes.data()), (uint32)bytes.size());
	writer->AddParam(type, bytes.data(), (uint16)bytes.size());
}

}	// namespace


HotlineAccount::HotlineAccount()
	:
	fHasPassword(false)
{
}


HotlineAccount::HotlineAccount(const char* login, const char* name,
	const AccessPrivileges& access)
	:
	fLogin(login),
	fName(name),
	fAccess(access),
	fHasPassword(false)
{
}


// 106 of one zero byte says nothing (one server sends it for every account).
bool
HotlineAccount::Parse(const uint8* fields, size_t length, TextEncoding& encoding,
	HotlineAccount* out)
{
	HotlineAccount account;
	// An account whose access field is absent or of another size ends up with no bits set, not
	// with the default privileges.
	uint8 noBits[AccessPrivileges::kFieldSize] = {};
	account.fAccess = AccessPrivileges::FromBits(noBits);
	HotlineIterateParams(fields, length, [&](uint16 type, const uint8* data, uint16 len) {
		if (type == kFieldLogin) {
			// The text ends at the first zero byte after decoding, so a login that begins with one
			// counts as missing.
			std::string login = Complemented(data, std::min<size_t>(len, kMaxLoginLength));
			account.fLogin.SetTo(login.c_str());
		} else if (type == kFieldNick)
			account.fName = encoding.Decode(data, len, kMaxLoginLength);
		else if (type == kFieldPassword)
			account.fHasPassword = len > 1 || (len == 1 && data[0] != 0);
		else if (type == kFieldAccess && len == AccessPrivileges::kFieldSize)
			account.fAccess = AccessPrivileges::FromBits(data);
		return true;
	});
	// On failure the caller's object is left untouched.
	if (account.fLogin.IsEmpty())
		return false;
	*out = account;
	return true;
}


std::vector<HotlineAccount>
HotlineAccount::ParseList(const uint8* payload, size_t length, TextEncoding& encoding)
{
	std::vector<HotlineAccount> accounts;
	HotlineIterateParams(payload, length, [&](uint16 type, const uint8* data, uint16 len) {
		HotlineAccount account;
		// Skips the two-byte count; the test of len keeps len - 2 from wrapping around. An entry
		// without a login is left out and the rest are still read.
		if (type == kFieldData && len >= 2 && Parse(data + 2, len - 2, encoding, &account))
			accounts.push_back(account);
		// Ends the reading once kMaxListed accounts are held.
		return accounts.size() < kMaxListed;
	});
	return accounts;
}


void
HotlineAccount::AddFields(TransactionWriter* writer, const char* password,
	const TextEncoding& encoding) const
{
	AddComplemented(writer, kFieldLogin, fLogin.String());
	// Null and "" differ: null sends one zero byte, "" a password field of length 0.
	if (password == nullptr) {
		const uint8 keep = 0;
		writer->AddParam(kFieldPassword, &keep, 1);
	} else
		AddComplemented(writer, kFieldPassword, password);
	BString name = encoding.Encode(fName.String(), kMaxLoginLength);
	writer->AddParam(kFieldNick, name.String(), (uint16)name.Length());
	writer->AddParam(kFieldAccess, fAccess.Bits(), AccessPrivileges::kFieldSize);
}


void
HotlineAccount::AddLogin(TransactionWriter* writer, const char* login)
{
	AddComplemented(writer, kFieldLogin, login);
}


void
HotlineAccount::AddTo(BMessage* message) const
{
	// Each call adds one entry to all four fields, so one index finds the same account in each.
	message->AddString("login", fLogin);
	message->AddString("name", fName);
	message->AddData("access", B_RAW_TYPE, fAccess.Bits(), AccessPrivileges::kFieldSize);
	message->AddBool("password", fHasPassword);
}


// A field missing at the index keeps its default. The access data must have the exact size, as
// FromBits is given no length.
HotlineAccount
HotlineAccount::FromMessage(const BMessage* message, int32 index)
{
	HotlineAccount account;
	const char* text = nullptr;
	if (message->FindString("login", index, &text) == B_OK)
		account.fLogin = text;
	if (message->FindString("name", index, &text) == B_OK)
		account.fName = text;
	const void* data = nullptr;
	ssize_t length = 0;
	if (message->FindData("access", B_RAW_TYPE, index, &data, &length) == B_OK
		&& length == (ssize_t)AccessPrivileges::kFieldSize)
		account.fAccess = AccessPrivileges::FromBits(static_cast<const uint8*>(data));
	message->FindBool("password", index, &account.fHasPassword);
	return account;
}
