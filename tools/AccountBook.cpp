/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AccountBook.h"


namespace {

// Answers account requests out of a map keyed by login. Handle() picks a method by request type,
// and that method runs only once _Allowed() has found the needed bit in the asker's access. The
// result is left in the Outcome for the caller: an error text, reply fields, or a login whose
// sessions are affected. fLock guards the map and is not recursive, so code that goes through
// Find() or Add() must not hold it, while the methods that touch fAccounts directly take it
// themselves.
const uint16_t kListAccounts = 348;
const uint16_t kNewAccount = 350;
const uint16_t kDeleteAccount = 351;
const uint16_t kReadAccount = 352;
const uint16_t kModifyAccount = 353;

const uint16_t kFieldData = 101;
const uint16_t kFieldName = 102;
const uint16_t kFieldLogin = 105;
const uint16_t kFieldPassword = 106;
const uint16_t kFieldAccess = 110;

// Positions for HasBit(), counted from the highest bit of the first byte: 14 is mask 0x02 of byte
// 1, and 16 is mask 0x80 of byte 2.
const int kBitCreate = 14;
const int kBitDelete = 15;
const int kBitRead = 16;
const int kBitModify = 17;


// An absent field reads as an empty string, which is how _Create() also catches a request without
// a login.
std::string
Decoded(const WireTransaction& request, uint16_t field)
{
	const WireParam* param = request.Find(field);
	return param != nullptr ? WireDecodeCredential(*param) : std::string();
}


// What form B keeps of a password and sends back as 106.
std::string
StoredHash(const std::string& password)
{
	// std::hash promises equal results only within one run of the program, so this text must not
	// be saved or compared with a fixed string.
	size_t hash = std::hash<std::string>()(password);
	return "h" + std::to_string(hash);
}


// A field that is missing or not 8 bytes long becomes eight zero bytes, which grants nothing; a
// 353 without it therefore takes away every right.
std::vector<uint8_t>
AccessOf(const WireTransaction& request)
{
	const WireParam* access = request.Find(kFieldAccess);
	if (access == nullptr || access->data.size() != 8)
		return std::vector<uint8_t>(8, 0);
	return access->data;
}

}	// namespace


const char AccountBook::kGateText[] = "Transaction rejected. (Unknown or non-authorised)";


void
AccountBook::Add(const Account& account)
{
	std::lock_guard<std::mutex> lock(fLock);
	// An account already stored under this login is replaced whole, which is how form A's 350
	// overwrites.
	fAccounts[account.login] = account;
}


// Copies the account while the lock is held, so the caller's copy stays good whatever happens to
// the map later. On failure *out is left as it was.
bool
AccountBook::Find(const std::string& login, Account* out) const
{
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fAccounts.find(login);
	if (found == fAccounts.end())
		return false;
	*out = found->second;
	return true;
}


// Takes no lock of its own because Find() does. An unknown login and a wrong password give the
// same false, and *out is written only on success.
bool
AccountBook::Check(const std::string& login, const std::string& password, Account* out) const
{
	Account account;
	if (!Find(login, &account) || account.password != password)
		return false;
	*out = account;
	return true;
}


size_t
AccountBook::Count() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fAccounts.size();
}


bool
AccountBook::HasBit(const std::vector<uint8_t>& access, int bit)
{
	// Bit 17 gives byte 2 and mask 0x80 >> 1 = 0x40. A bit beyond the end of a short vector counts
	// as not set.
	size_t byte = static_cast<size_t>(bit / 8);
	return byte < access.size() && (access[byte] & (0x80 >> (bit % 8))) != 0;
}


// The result tells whether the type was handled here, not whether the request succeeded: a refusal
// also returns true, with errorText set.
bool
AccountBook::Handle(const WireTransaction& request, const std::vector<uint8_t>& askerAccess,
	Form form, Outcome* outcome)
{
	switch (request.type) {
		case kListAccounts:
			if (form == kFormA)
				outcome->errorText = kGateText;
			else if (_Allowed(askerAccess, kBitRead, form, "view accounts", outcome))
				_List(form, outcome);
			return true;
		case kReadAccount:
			if (_Allowed(askerAccess, kBitRead, form, "view accounts", outcome))
				_Read(request, form, outcome);
			return true;
		case kNewAccount:
			if (_Allowed(askerAccess, kBitCreate, form, "create new accounts", outcome))
				_Create(request, form, outcome);
			return true;
		case kModifyAccount:
			if (_Allowed(askerAccess, kBitModify, form, "modify accounts", outcome))
				_Modify(request, form, outcome);
			return true;
		case kDeleteAccount:
			if (_Allowed(askerAccess, kBitDelete, form, "delete accounts", outcome))
				_Delete(request, form, outcome);
			return true;
		default:
			return false;
	}
}


bool
AccountBook::_Allowed(const std::vector<uint8_t>& access, int bit, Form form, const char* what,
	Outcome* outcome) const
{
	if (HasBit(access, bit))
		return true;
	// On form B, what completes the sentence, as in "You are not allowed to view accounts."
	outcome->errorText = form == kFormA ? std::string(kGateText)
		: std::string("You are not allowed to ") + what + ".";
	return false;
}


void
AccountBook::_List(Form, Outcome* outcome) const
{
	std::lock_guard<std::mutex> lock(fLock);
	for (const auto& [login, account] : fAccounts) {
		std::vector<WireParam> fields = {WireText(kFieldName, account.name),
			WireCredential(kFieldLogin, login), WireBytes(kFieldAccess, account.access)};
		// The list shows only that a password exists: the field is a fixed "x", or is left out
		// when the password is empty.
		if (!account.password.empty())
			fields.push_back(WireText(kFieldPassword, "x"));
		// Each account is packed into a single field: the number of inner fields (4 with a
		// password, 3 without), then type, size and bytes of each.
		WireParam entry;
		entry.type = kFieldData;
		WireAppend16(&entry.data, static_cast<uint16_t>(fields.size()));
		for (const WireParam& field : fields) {
			WireAppend16(&entry.data, field.type);
			WireAppend16(&entry.data, static_cast<uint16_t>(field.data.size()));
			entry.data.insert(entry.data.end(), field.data.begin(), field.data.end());
		}
		outcome->params.push_back(entry);
	}
}


// The login of 352 comes in plain text on both servers.
void
AccountBook::_Read(const WireTransaction& request, Form form, Outcome* outcome) const
{
	Account account;
	if (!Find(request.Text(kFieldLogin), &account)) {
		outcome->errorText = form == kFormA ? "No such file or directory"
			: "Account does not exist.";
		return;
	}
	// Form A's single zero byte is the same value _Modify() takes as "keep", so a record sent back
	// unchanged leaves the password alone.
	outcome->params = {WireText(kFieldName, account.name),
		WireCredential(kFieldLogin, account.login),
		form == kFormA ? WireBytes(kFieldPassword, {0})
			: WireText(kFieldPassword, StoredHash(account.password)),
		WireBytes(kFieldAccess, account.access)};
}


void
AccountBook::_Create(const WireTransaction& request, Form form, Outcome* outcome)
{
	Account account;
	account.login = Decoded(request, kFieldLogin);
	account.password = Decoded(request, kFieldPassword);
	account.name = request.Text(kFieldName);
	account.access = AccessOf(request);
	if (account.login.empty()) {
		outcome->errorText = form == kFormA ? "You didn't provided a login. (Invalid Login)"
			: "You must provide a login.";
		return;
	}
	Account existing;
	// Form A skips this check and goes on to Add(), which overwrites.
	if (form == kFormB && Find(account.login, &existing)) {
		outcome->errorText = "Cannot create account " + account.login
			+ " because there is already an account with that login.";
		return;
	}
	Add(account);
}


// One zero byte keeps the password on both; form B clears it when 106 is absent.
void
AccountBook::_Modify(const WireTransaction& request, Form form, Outcome* outcome)
{
	std::string login = Decoded(request, kFieldLogin);
	// Held to the end of the method, since account below refers straight into the map.
	std::lock_guard<std::mutex> lock(fLock);
	auto found = fAccounts.find(login);
	if (found == fAccounts.end()) {
		outcome->errorText = form == kFormA ? "No such file or directory"
			: "Account does not exist.";
		return;
	}
	Account& account = found->second;
	const WireParam* password = request.Find(kFieldPassword);
	// A 106 of exactly one zero byte keeps the password. One of any other content or length, even
	// an empty one, is decoded and stored.
	bool keep = password != nullptr && password->data.size() == 1 && password->data[0] == 0;
	if (password != nullptr && !keep)
		account.password = WireDecodeCredential(*password);
	else if (password == nullptr && form == kFormB)
		account.password.clear();
	account.name = request.Text(kFieldName);
	account.access = AccessOf(request);
	if (form == kFormB)
		outcome->changedLogin = login;
}


void
AccountBook::_Delete(const WireTransaction& request, Form form, Outcome* outcome)
{
	std::string login = Decoded(request, kFieldLogin);
	std::lock_guard<std::mutex> lock(fLock);
	// erase() returns the number removed, so the lookup and the removal are one step under the
	// lock. On form B a successful deletion sets nothing in the outcome.
	if (fAccounts.erase(login) == 0) {
		if (form == kFormA)
			outcome->errorText = "No such file or directory";
		else
			outcome->silent = true;
		return;
	}
	if (form == kFormA)
		outcome->closeLogin = login;
}
