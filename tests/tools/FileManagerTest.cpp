/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The loopback server's file management in both servers' forms, read with a raw client: the
// tree after each operation, the refusals by right, the failures, the requests that get no
// answer, and the info fields in each form's order.

#include "HotlineServer.h"
#include "RawClient.h"

#include <gtest/gtest.h>

#include <map>
#include <string>


namespace {

// Runs a loopback server once per form and drives it through two raw clients, a guest and an
// administrator, that log in during SetUp(). Requests go through Ask(), which pairs each one with
// its reply by id, or through ExpectSilence() where form B sends nothing back. Outcomes are
// checked twice: in the reply's fields, and in a snapshot of the server's tree compared with
// fInitial or with a copy of it that has the expected changes applied.
const uint32_t kReply = 0x00010000;
const char kGate[] = "Transaction rejected. (Unknown or non-authorised)";

typedef std::map<std::string, std::string> Tree;


// Encodes a folder path as a two-byte count, then for each name two zero bytes, a one-byte length
// and the characters. {"Docs"} becomes 0 1, 0 0 4, "Docs"; an empty list becomes 0 0, the root.
// Count and lengths are cast to one byte, so neither may exceed 255.
Bytes
PathField(uint16_t type, const std::vector<std::string>& names)
{
	Bytes path = {0, uint8_t(names.size())};
	for (const std::string& name : names)
		path = path + Bytes {0, 0, uint8_t(name.size())} + Str(name);
	return Param(type, path);
}


Bytes
Name(const std::string& name)
{
	return Param(201, Str(name));
}


// GoogleTest builds a new fixture for each test and form, so changes to the tree never carry over
// from one test to the next.
class FileManagerTest : public testing::TestWithParam<FileManager::Form> {
protected:
	void SetUp() override
	{
		fServer.FileManagement().SetForm(GetParam());
		fServer.Files().AddFile("", "a.txt", "aaa");
		fServer.Files().AddFile("Docs", "readme.txt", "Read me.");
		fServer.Files().AddFile("Docs/Old", "old.txt", "old");
		fServer.Files().AddFolder("Empty");
		fServer.AddAccount("adm", "pw", true);
		ASSERT_TRUE(fServer.Start());
		// The guest logs in with an empty login and password, the administrator with the account
		// added above.
		_LogIn(&fGuest, "gst", "");
		_LogIn(&fAdmin, "adm", "adm");
	}

	bool IsA() const { return GetParam() == FileManager::kFormA; }

	// Reads on through the 354 frame so that later reads start behind the login. The ASSERTs only
	// leave this helper; a caller that must stop as well wraps the call in
	// ASSERT_NO_FATAL_FAILURE.
	void _LogIn(RawClient* client, const std::string& nick, const std::string& login)
	{
		RawFrame frame;
		ASSERT_TRUE(client->LogIn(fServer.Port(), nick, 150, &frame, login,
			login.empty() ? "" : "pw"));
		ASSERT_TRUE(client->ReadFrameOfType(354, &frame));
	}

	// Uses EXPECT throughout because GoogleTest's ASSERT macros cannot be used in a function that
	// returns a value. After a failed read the caller therefore still gets a frame.
	RawFrame Ask(RawClient* client, uint16_t type, const std::vector<Bytes>& params)
	{
		uint32_t id = fNextId++;
		RawFrame frame;
		EXPECT_TRUE(client->Send(Frame(type, id, params)));
		EXPECT_TRUE(client->ReadFrameOfType(kReply, &frame));
		EXPECT_EQ(frame.id, id);
		return frame;
	}

	// No answer: the reply to a listing sent behind the request comes first.
	void ExpectSilence(RawClient* client, uint16_t type, const std::vector<Bytes>& params)
	{
		// Id 500 lies far above the ids Ask() counts up from 10. A reply to this request would be
		// read first by the Ask() below and fail its id comparison.
		ASSERT_TRUE(client->Send(Frame(type, 500, params)));
		EXPECT_EQ(Ask(client, 200, {}).error, 0u) << type;
	}

	HotlineServer fServer;
	RawClient fGuest;
	RawClient fAdmin;
	uint32_t fNextId = 10;
	// Snapshot() keys are paths without a leading slash. A folder's key ends in a slash and has
	// empty contents, and an alias reads as "-> " and its target.
	const Tree fInitial = {{"a.txt", "aaa"}, {"Docs/", ""}, {"Docs/readme.txt", "Read me."},
		{"Docs/Old/", ""}, {"Docs/Old/old.txt", "old"}, {"Empty/", ""}};
};


// One request with its effect, written as a difference from fInitial: the removed paths are erased
// first, then the added ones are set.
struct Operation {
	const char* what;
	uint16_t type;
	std::vector<Bytes> params;
	std::vector<std::pair<std::string, std::string>> added;
	std::vector<std::string> removed;
};


TEST_P(FileManagerTest, EachOperationLeavesTheTreeAsAsked)
{
	const Operation operations[] = {
		{"rename a file", 207, {Name("a.txt"), Param(211, Str("b.txt"))},
			{{"b.txt", "aaa"}}, {"a.txt"}},
		{"rename a folder and what it holds", 207, {Name("Old"), PathField(202, {"Docs"}),
			Param(211, Str("New"))}, {{"Docs/New/", ""}, {"Docs/New/old.txt", "old"}},
			{"Docs/Old/", "Docs/Old/old.txt"}},
		{"new folder", 205, {Name("Made"), PathField(202, {"Docs"})}, {{"Docs/Made/", ""}},
			{}},
		{"delete a file", 204, {Name("readme.txt"), PathField(202, {"Docs"})}, {},
			{"Docs/readme.txt"}},
		{"delete a folder that holds files", 204, {Name("Docs")}, {},
			{"Docs/", "Docs/readme.txt", "Docs/Old/", "Docs/Old/old.txt"}},
		{"move a file into a folder", 208, {Name("a.txt"), PathField(212, {"Empty"})},
			{{"Empty/a.txt", "aaa"}}, {"a.txt"}},
		{"move a folder to the root", 208, {Name("Old"), PathField(202, {"Docs"}),
			PathField(212, {})}, {{"Old/", ""}, {"Old/old.txt", "old"}},
			{"Docs/Old/", "Docs/Old/old.txt"}},
		{"alias", 209, {Name("a.txt"), PathField(202, {}), PathField(212, {"Empty"})},
			{{"Empty/a.txt", "-> /a.txt"}}, {}},
	};
	for (const Operation& operation : operations) {
		// Every operation starts from the same tree. Removing Docs and Empty also takes away what
		// an earlier row made or moved inside them; Old and b.txt are the names that rows leave at
		// the root. The assertion below stops the test if the rebuild is not exact.
		fServer.Files().Remove("", "Docs");
		fServer.Files().Remove("", "Empty");
		fServer.Files().Remove("", "Old");
		fServer.Files().Remove("", "b.txt");
		fServer.Files().AddFile("", "a.txt", "aaa");
		fServer.Files().AddFile("Docs", "readme.txt", "Read me.");
		fServer.Files().AddFile("Docs/Old", "old.txt", "old");
		fServer.Files().AddFolder("Empty");
		ASSERT_EQ(fServer.Files().Snapshot(), fInitial);

		RawFrame reply = Ask(&fAdmin, operation.type, operation.params);
		EXPECT_EQ(reply.error, 0u) << operation.what << ": " << reply.Text(100);
		Tree expected = fInitial;
		for (const std::string& path : operation.removed)
			expected.erase(path);
		for (const auto& [path, contents] : operation.added)
			expected[path] = contents;
		EXPECT_EQ(fServer.Files().Snapshot(), expected) << operation.what;
	}
}


TEST_P(FileManagerTest, ACommentIsReadBackAndAnAliasListedInOneFormOnly)
{
	EXPECT_EQ(Ask(&fAdmin, 207, {Name("readme.txt"), PathField(202, {"Docs"}),
		Param(210, Str("the first"))}).error, 0u);
	RawFrame info = Ask(&fAdmin, 206, {Name("readme.txt"), PathField(202, {"Docs"})});
	EXPECT_EQ(info.Text(210), "the first");

	EXPECT_EQ(Ask(&fAdmin, 209, {Name("a.txt"), PathField(202, {}), PathField(212, {"Empty"}),
		Param(211, Str("link"))}).error, 0u);
	RawFrame listing = Ask(&fAdmin, 200, {PathField(202, {"Empty"})});
	// Both forms create the alias, as the snapshot shows, but form B leaves it out of the listing.
	// Form A names it after field 211, while form B keeps the target's name.
	EXPECT_EQ(listing.Count(200), IsA() ? 1 : 0);
	EXPECT_EQ(fServer.Files().Snapshot().count(IsA() ? "Empty/link" : "Empty/a.txt"), 1u);
}


// Only form B's text varies by request; form A answers all of these with kGate.
struct Refusal {
	uint16_t type;
	std::vector<Bytes> params;
	const char* textB;
};


TEST_P(FileManagerTest, AGuestIsRefusedEachOperation)
{
	// Form B's text depends on whether the name is a file or a folder, and for 207 on the field
	// sent: 211 renames, 210 sets a comment.
	const Refusal refusals[] = {
		{207, {Name("a.txt"), Param(211, Str("b"))}, "You are not allowed to rename files."},
		{207, {Name("Docs"), Param(211, Str("b"))}, "You are not allowed to rename folders."},
		{207, {Name("a.txt"), Param(210, Str("c"))},
			"You are not allowed to set comments for files."},
		{204, {Name("a.txt")}, "You are not allowed to delete files."},
		{204, {Name("Empty")}, "You are not allowed to delete folders."},
		{205, {Name("New")}, "You are not allowed to create folders."},
		{208, {Name("a.txt"), PathField(212, {"Docs"})}, "You are not allowed to move files."},
		{208, {Name("Empty"), PathField(212, {"Docs"})},
			"You are not allowed to move folders."},
		{209, {Name("a.txt"), PathField(202, {}), PathField(212, {"Docs"})},
			"You are not allowed to make aliases."},
	};
	for (const Refusal& refusal : refusals) {
		RawFrame reply = Ask(&fGuest, refusal.type, refusal.params);
		EXPECT_EQ(reply.error, 1u) << refusal.type;
		EXPECT_EQ(reply.Text(100), IsA() ? kGate : refusal.textB) << refusal.type;
	}
	EXPECT_EQ(fServer.Files().Snapshot(), fInitial);
}


// A right of one kind: files may be renamed and moved, folders not.
TEST_P(FileManagerTest, ARightForFilesOnlyLeavesFoldersRefused)
{
	// 0x18 is binary 00011000, two rights that together allow renaming and moving files. A new
	// client logs in afterwards, as fGuest already did so in SetUp().
	fServer.SetGuestAccess({0x18, 0, 0, 0, 0, 0, 0, 0});
	RawClient guest;
	ASSERT_NO_FATAL_FAILURE(_LogIn(&guest, "files", ""));
	EXPECT_EQ(Ask(&guest, 207, {Name("a.txt"), Param(211, Str("b.txt"))}).error, 0u);
	EXPECT_EQ(Ask(&guest, 208, {Name("b.txt"), PathField(212, {"Empty"})}).error, 0u);
	// Form A's text here is not kGate, which a guest with neither right gets for the same request.
	RawFrame rename = Ask(&guest, 207, {Name("Docs"), Param(211, Str("Papers"))});
	EXPECT_EQ(rename.Text(100), IsA() ? "Operation not permitted"
		: "You are not allowed to rename folders.");
	RawFrame move = Ask(&guest, 208, {Name("Docs"), PathField(212, {"Empty"})});
	EXPECT_EQ(move.Text(100), IsA() ? "Operation not permitted"
		: "You are not allowed to move folders.");
	Tree expected = fInitial;
	expected.erase("a.txt");
	// The file was renamed at the root and then moved, so only its final path remains.
	expected["Empty/b.txt"] = "aaa";
	EXPECT_EQ(fServer.Files().Snapshot(), expected);
}


TEST_P(FileManagerTest, MissingFilesAndTakenNames)
{
	RawFrame gone = Ask(&fAdmin, 204, {Name("no-such-file")});
	EXPECT_EQ(gone.Text(100), IsA() ? "No such file or directory"
		: "Cannot delete file no-such-file because it does not exist or cannot be found.");
	RawFrame taken = Ask(&fAdmin, 205, {Name("Old"), PathField(202, {"Docs"})});
	EXPECT_EQ(taken.Text(100), IsA() ? "File exists" : "Cannot create folder \"/Docs/Old\" "
		"because there is already a file or folder with that name.");

	RawFrame info = Ask(&fAdmin, 206, {Name("gone.txt")});
	if (IsA()) {
		EXPECT_EQ(info.error, 1u);
		EXPECT_EQ(info.Text(100), "No such file or directory");
		EXPECT_EQ(Ask(&fAdmin, 207, {Name("gone"), Param(211, Str("x"))}).Text(100),
			"No such file or directory");
		EXPECT_EQ(Ask(&fAdmin, 208, {Name("gone"), PathField(212, {"Docs"})}).Text(100),
			"No such file or directory");
		// The file exists, but the request carries neither a new name (211) nor a comment (210).
		EXPECT_EQ(Ask(&fAdmin, 207, {Name("a.txt")}).Text(100), "huh?!?");
	} else {
		// Form B reports success for a missing file, with its size and date all zero, so the error
		// flag alone does not tell that it is gone.
		EXPECT_EQ(info.error, 0u);
		EXPECT_EQ(info.Field(207), (Bytes {0, 0, 0, 0}));
		EXPECT_EQ(info.Field(208), Bytes(8, 0));
		ExpectSilence(&fAdmin, 207, {Name("gone"), Param(211, Str("x"))});
		ExpectSilence(&fAdmin, 208, {Name("gone"), PathField(212, {"Docs"})});
		// Here a.txt does exist; unlike the alias requests that form B answers, this one has no
		// field 202, not even an empty one.
		ExpectSilence(&fAdmin, 209, {Name("a.txt"), PathField(212, {"Docs"})});
	}
	EXPECT_EQ(fServer.Files().Snapshot(), fInitial);
}


TEST_P(FileManagerTest, InfoInEachFormsOrder)
{
	RawFrame file = Ask(&fAdmin, 206, {Name("readme.txt"), PathField(202, {"Docs"})});
	// Each field starts with its type, high byte first, so the first two bytes of the parameters
	// show which field leads.
	uint16_t first = uint16_t(file.params[0] << 8 | file.params[1]);
	EXPECT_EQ(first, IsA() ? 213 : 201);
	EXPECT_EQ(file.Field(207), (Bytes {0, 0, 0, 8}));
	EXPECT_EQ(file.Text(205), IsA() ? "TEXT" : "Text File");
	Bytes created = file.Field(208).value_or(Bytes());
	// Must stop the test on a wrong size, since the year is read from the first two bytes: 0x07
	// 0x70 is 1904.
	ASSERT_EQ(created.size(), 8u);
	uint16_t year = uint16_t(created[0] << 8 | created[1]);
	if (IsA())
		EXPECT_EQ(year, 1904);
	else
		EXPECT_GE(year, 2026);

	// No name field is sent: the last part of the path is the folder asked about.
	RawFrame folder = Ask(&fAdmin, 206, {PathField(202, {"Docs", "Old"})});
	// The explicit length of 4 keeps the zero byte that form A sends after the name; without it
	// the string would end at "Old".
	EXPECT_EQ(folder.Field(201), IsA() ? Str(std::string("Old\0", 4)) : Str("Old"));
	EXPECT_EQ(folder.Field(207), (Bytes {0, 0, 0x10, 0}));
	EXPECT_EQ(folder.Text(213), "fldr");
}


INSTANTIATE_TEST_SUITE_P(BothForms, FileManagerTest,
	testing::Values(FileManager::kFormA, FileManager::kFormB),
	[](const testing::TestParamInfo<FileManager::Form>& info) {
		// Becomes the end of the test's name, as in InfoInEachFormsOrder/A, and must be unique
		// within the suite.
		return info.param == FileManager::kFormA ? std::string("A") : std::string("B");
	});

} // namespace
