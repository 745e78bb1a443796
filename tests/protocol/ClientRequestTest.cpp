/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The bytes of every request, as the server receives them.

#include "ClientHarness.h"

#include <functional>
#include <thread>


namespace {

using ByteVector = std::vector<uint8_t>;


// Gives the characters alone, with neither a length nor a closing NUL.
ByteVector
Text(const std::string& text)
{
	return ByteVector(text.begin(), text.end());
}


// Builds a parameter as type, length and data, both numbers in two bytes, high byte first: type
// 101 with "yo" gives 00 65 00 02 79 6F. The length holds at most 65535.
ByteVector
ParamBytes(uint16_t type, const ByteVector& data)
{
	ByteVector bytes;
	WireAppend16(&bytes, type);
	WireAppend16(&bytes, (uint16_t)data.size());
	bytes.insert(bytes.end(), data.begin(), data.end());
	return bytes;
}


// An entry is two zero bytes, a one-byte length and the name: "Docs" gives 00 00 04 and four
// letters. The names passed here must not exceed 255 bytes.
ByteVector
PathEntry(const std::string& name)
{
	return Join({{0, 0, (uint8_t)name.size()}, Text(name)});
}


const ByteVector kResume = {
	'R', 'F', 'L', 'T', 0, 1,
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	0, 0, 0, 0, 0, 0,
	0, 2,
	'D', 'A', 'T', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	'M', 'A', 'C', 'R', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The same, resuming the data fork after 0x01020304 bytes.
ByteVector
ResumeFrom(const ByteVector& resume)
{
	ByteVector from = resume;
	// Bytes 46 to 49 directly follow 'DATA' and take the offset high byte first.
	from[46] = 1;
	from[47] = 2;
	from[48] = 3;
	from[49] = 4;
	return from;
}


// The payload is what follows the two-byte parameter count, which is compared on its own through
// paramCount.
struct RequestCase {
	const char*		name;
	std::function<void(HotlineClient*)> call;
	uint16_t		type;
	uint16_t		paramCount;
	ByteVector		payload;
};


// These stand at namespace scope so that the lambdas in the case table can use them without a
// capture. Each is longer than a limit that a case checks.
const std::string kName200(200, 'u');
const std::string kNick100(100, 'k');
const std::string kFolder300(300, 'd');
const std::string kChat70000(70000, 'c');

}	// namespace


class ClientRequestTest : public ScriptedClientTest {
protected:
	void SetUp() override
	{
		// Logging in also reads the automatic user-list request, so the first transaction a test
		// reads is one it caused itself.
		ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	}
};


// The number is 3 because the login and the user-list request went before. Both sizes are 8: two
// bytes of parameter count, four of type and length, two of text.
TEST_F(ClientRequestTest, ChatLineIsByteExact)
{
	fClient->SendChat("hi");
	WireTransaction chat;
	ASSERT_TRUE(fServer.NextTransaction(&chat));
	EXPECT_EQ(chat.raw, (ByteVector {0, 0, 0, 105, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 8,
		0, 0, 0, 8, 0, 1, 0x00, 0x65, 0x00, 0x02, 0x68, 0x69}));
}


// All cases run in one session and each must send exactly one transaction; a missing or extra one
// would shift the numbers of those after it.
TEST_F(ClientRequestTest, RequestsCarryTheirParametersInOrderAndTheNextNumber)
{
	const RequestCase cases[] = {
		{"private message", [](HotlineClient* c) { c->SendPrivateMsg(7, "yo"); }, kCmdSendMsg,
			2, Join({{0x00, 0x67, 0x00, 0x02, 0x00, 0x07}, ParamBytes(101, Text("yo"))})},
		{"chat cut to what a parameter holds", [](HotlineClient* c) {
			// 65535 is the largest length the two-byte field can state.
			c->SendChat(kChat70000.c_str()); }, kCmdSendChat, 1,
			ParamBytes(101, Text(kChat70000.substr(0, 65535)))},
		{"nick change without nick", [](HotlineClient* c) { c->ChangeNickAndIcon(nullptr, 5); },
			kCmdUserChange, 1, {0x00, 0x68, 0x00, 0x02, 0x00, 0x05}},
		{"nick change, nick cut to 63", [](HotlineClient* c) {
			c->ChangeNickAndIcon(kNick100.c_str(), 6); }, kCmdUserChange, 2,
			Join({{0x00, 0x68, 0x00, 0x02, 0x00, 0x06}, ParamBytes(102,
				Text(kNick100.substr(0, 63)))})},
		{"agreement accepted without nick", [](HotlineClient* c) { c->SendAgreed("", 5); },
			kCmdAgreed, 2, {0x00, 0x68, 0x00, 0x02, 0x00, 0x05, 0x00, 0x71, 0x00, 0x02, 0, 0}},
		{"agreement accepted with nick", [](HotlineClient* c) { c->SendAgreed("Bob", 9); },
			kCmdAgreed, 3, Join({ParamBytes(102, Text("Bob")),
				{0x00, 0x68, 0x00, 0x02, 0x00, 0x09, 0x00, 0x71, 0x00, 0x02, 0, 0}})},
		{"user info", [](HotlineClient* c) { c->GetUserInfo(3); }, kCmdGetUserInfo, 1,
			{0x00, 0x67, 0x00, 0x02, 0x00, 0x03}},
		{"user list", [](HotlineClient* c) { c->RequestUserList(); }, kCmdGetUserList, 0, {}},
		{"root listing", [](HotlineClient* c) { c->RequestFileList(FolderPath()); },
			kCmdGetFileList, 0, {}},
		{"a slash in a name stays in that name", [](HotlineClient* c) {
			// Each folder name is an entry of its own with its own length, so a slash is an
			// ordinary character and does not split the path.
			c->RequestFileList(FolderPath({"Uploads", "a/b", "/"})); }, kCmdGetFileList, 1,
			ParamBytes(202, Join({{0, 3}, PathEntry("Uploads"), PathEntry("a/b"),
				PathEntry("/")}))},
		{"long folder name cut to 255", [](HotlineClient* c) {
			// The entry's length is a single byte, hence 255. The names before and after the cut
			// one must stay intact.
			c->RequestFileList(FolderPath({"a", kFolder300, "b"})); }, kCmdGetFileList, 1,
			ParamBytes(202, Join({{0, 3}, PathEntry("a"), PathEntry(kFolder300.substr(0, 255)),
				PathEntry("b")}))},
		{"download from a folder", [](HotlineClient* c) {
			c->RequestDownload(FolderPath({"Docs", "Old"}), "readme.txt"); }, kCmdGetFile, 3,
			Join({ParamBytes(201, Text("readme.txt")), ParamBytes(202, Join({{0, 2},
				PathEntry("Docs"), PathEntry("Old")})), ParamBytes(203, kResume)})},
		{"download of a name with a slash", [](HotlineClient* c) {
			c->RequestDownload(FolderPath({"a/b"}), "a/b.txt"); }, kCmdGetFile, 3,
			Join({ParamBytes(201, Text("a/b.txt")), ParamBytes(202, Join({{0, 1},
				PathEntry("a/b")})), ParamBytes(203, kResume)})},
		{"download from the root", [](HotlineClient* c) {
			// The root has no path parameter at all, rather than one with a count of zero, which
			// leaves two parameters.
			c->RequestDownload(FolderPath(), "readme.txt"); }, kCmdGetFile, 2,
			Join({ParamBytes(201, Text("readme.txt")), ParamBytes(203, kResume)})},
		{"resumed download", [](HotlineClient* c) {
			c->RequestDownload(FolderPath(), "readme.txt", 0x01020304); }, kCmdGetFile, 2,
			Join({ParamBytes(201, Text("readme.txt")), ParamBytes(203, ResumeFrom(kResume))})},
		{"upload", [](HotlineClient* c) { c->RequestUpload(FolderPath(), "a.txt", 1000, "/x"); },
			kCmdPutFile, 2, Join({ParamBytes(201, Text("a.txt")),
				{0x00, 0x6C, 0x00, 0x04, 0x00, 0x00, 0x04, 0x6F}})},
		{"upload of a long name counts 128 of it", [](HotlineClient* c) {
			// The size sent is the file's plus 130 plus the name's length, of which at most 128
			// counts. "a.txt" gives 1000 + 130 + 5 = 1135 (0x046F), this one 1000 + 130 + 128 =
			// 1258 (0x04EA). The name itself still goes out with all 200 bytes.
			c->RequestUpload(FolderPath({"In"}), kName200.c_str(), 1000, "/x"); }, kCmdPutFile, 3,
			Join({ParamBytes(201, Text(kName200)), ParamBytes(202, Join({{0, 1},
				PathEntry("In")})), {0x00, 0x6C, 0x00, 0x04, 0x00, 0x00, 0x04, 0xEA}})},
		{"banner", [](HotlineClient* c) { c->RequestBanner(); }, kCmdDownloadBanner, 0, {}},
	};
	uint32 expectedId = fUserListRequest.id + 1;
	for (const RequestCase& test : cases) {
		SCOPED_TRACE(test.name);
		test.call(fClient.get());
		WireTransaction request;
		ASSERT_TRUE(fServer.NextTransaction(&request));
		EXPECT_EQ(request.type, test.type);
		EXPECT_EQ(request.isReply, 0);
		EXPECT_EQ(request.id, expectedId++);
		EXPECT_EQ(request.error, 0u);
		// The two extra bytes are the parameter count: "user info" has a payload of six bytes and
		// a total of 8.
		EXPECT_EQ(request.totalSize, test.payload.size() + 2);
		EXPECT_EQ(request.dataSize, request.totalSize);
		EXPECT_EQ(request.paramCount, test.paramCount);
		EXPECT_EQ(request.Payload(), test.payload);
	}
}


// Silence is proved without waiting for a time-out: the user-list request at the end must be the
// first thing to arrive and must carry the very next number.
TEST_F(ClientRequestTest, RefusedRequestsSendNothingAndUseNoNumber)
{
	fClient->RequestDownload(FolderPath({"Docs"}), nullptr);
	fClient->RequestDownload(FolderPath({"Docs"}), "");
	fClient->RequestUpload(FolderPath({"Docs"}), "", 1, "/x");
	fClient->SendChat(nullptr);
	fClient->SendPrivateMsg(1, nullptr);
	// Cut to fit, the path would name another folder.
	const FolderPath tooLong({kName200, kName200, kName200});
	fClient->RequestFileList(tooLong);
	fClient->RequestDownload(tooLong, "readme.txt");
	fClient->DeleteFile(tooLong, "readme.txt");
	fClient->RequestUserList();
	WireTransaction next;
	ASSERT_TRUE(fServer.NextTransaction(&next));
	EXPECT_EQ(next.type, kCmdGetUserList);
	EXPECT_EQ(next.id, fUserListRequest.id + 1);
}


// Even threads send chats and odd ones user-info requests. A chat repeats one letter, 100 to 139
// times, so bytes of another request mixed into it would show.
TEST_F(ClientRequestTest, ConcurrentSendersNeverShareANumberNorInterleave)
{
	const int kThreads = 4;
	const int kEach = 40;
	std::vector<std::thread> senders;
	for (int t = 0; t < kThreads; t++) {
		senders.emplace_back([this, t] {
			for (int i = 0; i < kEach; i++) {
				if (t % 2 == 0)
					fClient->SendChat(std::string(100 + i, (char)('a' + t)).c_str());
				else
					fClient->GetUserInfo((uint16)i);
			}
		});
	}
	// The receive thread sends too: an agreement that needs no answer from
	// the user is accepted at once.
	ASSERT_TRUE(fServer.SendTransaction(WireRequest(kSrvAgreement,
		{WireBytes(kFieldNoAgreement, {1})})));
	for (std::thread& sender : senders)
		sender.join();

	std::vector<uint32> ids;
	// 4 threads with 40 requests each and the one accepted agreement make 161.
	for (int i = 0; i < kThreads * kEach + 1; i++) {
		WireTransaction request;
		ASSERT_TRUE(fServer.NextTransaction(&request));
		ids.push_back(request.id);
		if (request.type == kCmdSendChat) {
			std::string text = request.Text(kFieldData);
			ASSERT_GE(text.size(), 100u);
			EXPECT_EQ(text, std::string(text.size(), text[0]));
			// Six bytes are the parameter count and the parameter's type and length.
			EXPECT_EQ(request.totalSize, text.size() + 6);
		} else
			EXPECT_TRUE(request.type == kCmdGetUserInfo || request.type == kCmdAgreed);
	}
	// Once sorted, equal numbers would stand side by side, where adjacent_find sees them.
	std::sort(ids.begin(), ids.end());
	EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}
