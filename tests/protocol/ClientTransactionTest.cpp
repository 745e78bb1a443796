/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// What the client makes of the server's transactions and replies: the
// notifications, their fields and their order, and the ends of malformed input.

#include "ClientHarness.h"

#include <functional>


namespace {

using ByteVector = std::vector<uint8_t>;
using Texts = std::vector<std::string>;

// What a refusal says when the server gave no text.
const char* const kNoReason = "The server refused the request without giving a reason";


// A transaction whose payload is given byte for byte; totalSize counts it.
ByteVector
Raw(uint32_t type, const ByteVector& payload, uint32_t id = 0, uint32_t error = 0)
{
	// The type is written as 32 bits, so a case can set the reply flag too, as 0x0001006A does.
	// The parameter count is fixed at 1. The six bytes 00 65 00 05 'a' 'b' give a total size of 8.
	ByteVector bytes;
	WireAppend32(&bytes, type);
	WireAppend32(&bytes, id);
	WireAppend32(&bytes, error);
	WireAppend32(&bytes, (uint32_t)payload.size() + 2);
	WireAppend32(&bytes, (uint32_t)payload.size() + 2);
	WireAppend16(&bytes, 1);
	bytes.insert(bytes.end(), payload.begin(), payload.end());
	return bytes;
}


// A header announcing totalSize, followed by exactly the bytes given.
ByteVector
Announcing(uint32_t type, uint32_t totalSize, const ByteVector& following = {})
{
	// The two-byte parameter count of zero goes out even when totalSize is 0 or 1. Nothing ties
	// totalSize to the bytes that follow; a case that announces more than it sends leaves the
	// client waiting for the rest.
	ByteVector bytes;
	WireAppend32(&bytes, type);
	WireAppend32(&bytes, 0);
	WireAppend32(&bytes, 0);
	WireAppend32(&bytes, totalSize);
	WireAppend32(&bytes, totalSize);
	WireAppend16(&bytes, 0);
	bytes.insert(bytes.end(), following.begin(), following.end());
	return bytes;
}


ByteVector
Server(uint16_t type, std::vector<WireParam> params)
{
	return Encode(WireRequest(type, std::move(params)));
}


// The stated name length is separate from the bytes, so an entry can claim more than it holds: a
// length of 40 with "Bobb" makes 12 bytes, eight fixed and four of name.
WireParam
UserEntry(uint16_t socket, uint16_t icon, uint16_t color, uint16_t nameLength,
	const std::string& nameBytes)
{
	ByteVector data;
	WireAppend16(&data, socket);
	WireAppend16(&data, icon);
	WireAppend16(&data, color);
	WireAppend16(&data, nameLength);
	data.insert(data.end(), nameBytes.begin(), nameBytes.end());
	return WireBytes(kFieldUserList, data);
}


// The two resize() calls fill type and creator with zero bytes up to four each, so an empty
// creator still takes its place. The fixed part is 20 bytes, and "Sub" makes an entry of 23.
WireParam
FileEntry(const std::string& type, const std::string& creator, uint32_t size,
	uint16_t nameLength, const std::string& nameBytes)
{
	ByteVector data(type.begin(), type.end());
	data.resize(4);
	data.insert(data.end(), creator.begin(), creator.end());
	data.resize(8);
	WireAppend32(&data, size);
	WireAppend32(&data, 0);
	WireAppend16(&data, 0);
	WireAppend16(&data, nameLength);
	data.insert(data.end(), nameBytes.begin(), nameBytes.end());
	return WireBytes(kFieldFileList, data);
}


// The expected texts are what Describe() gives for the messages posted before the fence, in order.
// An empty list says that nothing may be posted.
struct TransactionCase {
	const char*		name;
	ByteVector		bytes;
	Texts			expected;
};


// Longer than the 63 bytes of a nickname that the notifications carry.
const std::string kLongNick(100, 'n');


// The cases are run one by one and also joined into a single stream. So each must consist of whole
// transactions, leave the connection open and need nothing from the case before it. A case that
// makes the client send a request belongs elsewhere, since neither of those tests reads requests.
std::vector<TransactionCase>
ServerTransactionCases()
{
	// Expected fields stand in the order of the notification, not of the wire: a chat with its
	// reference sent first still reads text, then chatRef. A 4-byte value for a 16-bit field keeps
	// its low half, so icon 0x00010090 becomes 0x0090 = 144, while a 1-byte socket reads as 0. A
	// parameter that claims more bytes than follow is dropped, not shortened. Transfer reference
	// 0x51F00002 prints as 1374683138.
	return {
		{"chat, CR to LF, 4-byte reference",
			Server(kSrvChat, {WireText(kFieldData, "a\rb"), WireInt32(kFieldChatRef, 7)}),
			{"HLch text=\"a\\nb\" chatRef=7"}},
		{"chat, 2-byte reference", Server(kSrvChat, {WireInt16(kFieldChatRef, 9),
			WireText(kFieldData, "x")}), {"HLch text=\"x\" chatRef=9"}},
		{"chat without reference", Server(kSrvChat, {WireText(kFieldData, "hi")}),
			{"HLch text=\"hi\" chatRef=0"}},
		{"chat, later text wins", Server(kSrvChat, {WireText(kFieldData, "one"),
			WireText(kFieldData, "two")}), {"HLch text=\"two\" chatRef=0"}},
		{"chat, NUL ends the text", Server(kSrvChat, {WireBytes(kFieldData,
			{'a', 'b', 0, 'c'})}), {"HLch text=\"ab\" chatRef=0"}},
		{"chat with empty text", Server(kSrvChat, {WireText(kFieldData, ""),
			WireInt32(kFieldChatRef, 1)}), {}},
		{"chat, parameter claims more than follows",
			Raw(kSrvChat, {0x00, 0x65, 0x00, 0x05, 'a', 'b'}), {}},
		{"shorter chat after a longer one reads none of its bytes", Join({
			Server(kSrvChat, {WireText(kFieldData, "abcdefgh")}),
			Raw(kSrvChat, {0x00, 0x65, 0x00, 0x05, 'a', 'b'})}),
			{"HLch text=\"abcdefgh\" chatRef=0"}},
		{"chat, one-byte payload", Announcing(kSrvChat, 1, {0x00}), {}},
		{"chat, no payload (0)", Announcing(kSrvChat, 0), {}},
		{"chat, no payload (2)", Announcing(kSrvChat, 2), {}},
		{"reply-flagged chat is not a chat", Raw(0x0001006A, {0x00, 0x65, 0x00, 0x01, 'x'}),
			{}},
		{"message from a user", Server(kSrvMsg, {WireBytes(kFieldSocket, {0, 0, 0, 0x2A}),
			WireText(kFieldData, "x\ry"), WireText(kFieldNick, "Bob"),
			WireInt16(kFieldIcon, 7)}),
			{"HLmg text=\"x\\ny\" nick=\"Bob\" socket=42 icon=7"}},
		{"message, 1-byte socket, long nick", Server(kSrvMsg, {WireBytes(kFieldSocket, {5}),
			WireText(kFieldNick, kLongNick), WireText(kFieldData, "m")}),
			{"HLmg text=\"m\" nick=\"" + kLongNick.substr(0, 63) + "\" socket=0 icon=0"}},
		{"server message", Server(kSrvMsg, {WireText(kFieldData, "Maintenance")}),
			{"HLmg text=\"Maintenance\" nick=\"\" socket=0 icon=0"}},
		{"message without text", Server(kSrvMsg, {WireInt16(kFieldSocket, 3)}), {}},
		{"user change", Server(kSrvUserChange, {WireInt16(kFieldSocket, 5),
			WireInt16(kFieldIcon, 128), WireInt16(kFieldColor, 2), WireText(kFieldNick, "Al")}),
			{"HLuc socket=5 icon=128 color=2 nick=\"Al\""}},
		{"user change, 4-byte icon and socket use their low half", Server(kSrvUserChange,
			{WireInt32(kFieldSocket, 0x00070006), WireInt32(kFieldIcon, 0x00010090)}),
			{"HLuc socket=6 icon=144 color=0 nick=\"\""}},
		{"user change of other fields only", Server(kSrvUserChange,
			{WireText(kFieldData, "z"), WireBytes(kFieldColor, {1})}),
			{"HLuc socket=0 icon=0 color=0 nick=\"\""}},
		{"user leave without socket", Server(kSrvUserLeave, {WireText(kFieldData, "x")}),
			{"HLul socket=0"}},
		{"broadcast keeps CR", Server(kSrvBroadcast, {WireText(kFieldData, "a\rb")}),
			{"HLbc text=\"a\\rb\""}},
		{"broadcast without text", Server(kSrvBroadcast, {WireText(kFieldNick, "x")}), {}},
		{"polite quit with its reason", Server(kSrvPoliteQuit,
			{WireText(kFieldData, "bye")}), {"HLpq text=\"bye\""}},
		{"polite quit without payload", Announcing(kSrvPoliteQuit, 2), {}},
		{"agreement", Server(kSrvAgreement, {WireText(kFieldData, "Rules\rhere")}),
			{"HLag text=\"Rules\\nhere\""}},
		{"agreement, flag 00 01 is not set", Server(kSrvAgreement, {WireText(kFieldData, "R"),
			WireBytes(kFieldNoAgreement, {0, 1})}), {"HLag text=\"R\""}},
		{"agreement, 152 = 00 01 is not the flag", Server(kSrvAgreement,
			{WireText(kFieldData, "R"), WireBytes(kFieldBannerType, {0, 1})}),
			{"HLag text=\"R\""}},
		{"agreement, empty 152 is not the flag", Server(kSrvAgreement,
			{WireBytes(kFieldBannerType, {}), WireText(kFieldData, "R")}), {"HLag text=\"R\""}},
		{"agreement, 152 of four bytes is the banner's kind", Server(kSrvAgreement,
			{WireText(kFieldData, "R"), WireBytes(kFieldBannerType, {'J', 'P', 'E', 'G'})}),
			{"HLag text=\"R\""}},
		{"agreement, CR LF is one line break", Server(kSrvAgreement,
			{WireText(kFieldData, "One\r\nTwo\r\n\r\nThree\rFour\nFive")}),
			{"HLag text=\"One\\nTwo\\n\\nThree\\nFour\\nFive\""}},
		{"chat, CR LF is one line break", Server(kSrvChat,
			{WireText(kFieldData, "\r\n   Al:  hi\r\n")}),
			{"HLch text=\"\\n   Al:  hi\\n\" chatRef=0"}},
		{"message, CR LF is one line break", Server(kSrvMsg,
			{WireText(kFieldData, "a\r\nb"), WireInt16(kFieldSocket, 3)}),
			{"HLmg text=\"a\\nb\" nick=\"\" socket=3 icon=0"}},
		{"new board post", Server(kSrvNewsPost, {WireText(kFieldData, "news\rline")}),
			{"HLnp text=\"news\\nline\""}},
		{"unknown type discarded", Server(999, {WireText(kFieldData, "x")}), {}},
		{"server banner without payload", Announcing(kSrvServerBanner, 2), {}},
		{"download's new place in the queue", Server(kSrvDownloadQueued,
			{WireInt32(kFieldTransferRef, 0x51F00002), WireInt16(116, 2)}),
			{"HLdq ref=1374683138 waiting=2"}},
		{"queue update without a reference", Server(kSrvDownloadQueued,
			{WireInt16(116, 2)}), {}},
	};
}

}	// namespace


class ClientTransactionTest : public ScriptedClientTest {
protected:
	void SetUp() override
	{
		// The user-list request is read here but not answered, so it is still pending when a test
		// begins; several tests reply to it.
		ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	}

	// The request the client just sent; its number is what a reply answers.
	WireTransaction NextRequest()
	{
		// A function that returns a value cannot use ASSERT_TRUE, so on a time-out the test goes
		// on with a default transaction. Requests come in the order sent: one left unread would be
		// returned by the next call instead.
		WireTransaction request;
		EXPECT_TRUE(fServer.NextTransaction(&request));
		return request;
	}
};


TEST_F(ClientTransactionTest, ServerTransactionsBecomeNotifications)
{
	// All cases share one session, so a case that upset the framing would also fail those behind
	// it. The name tells which one failed first.
	for (const TransactionCase& test : ServerTransactionCases())
		EXPECT_EQ(Exchange(test.bytes), test.expected) << test.name;
}


TEST_F(ClientTransactionTest, StreamInSingleBytesGivesWhatItGivesWhole)
{
	ByteVector stream;
	Texts expected;
	for (const TransactionCase& test : ServerTransactionCases()) {
		stream.insert(stream.end(), test.bytes.begin(), test.bytes.end());
		expected.insert(expected.end(), test.expected.begin(), test.expected.end());
	}
	// A reply is added at the end, so that the byte-by-byte run also covers replies and their
	// match with a pending request.
	stream = Join({stream, Encode(WireReply(fUserListRequest.id, 0,
		{UserEntry(1, 2, 3, 2, "Al")}))});
	expected.push_back("HLuj socket=1 icon=2 color=3 nick=\"Al\"");

	EXPECT_EQ(Exchange(stream), expected);
	// A second session, fed one byte at a time.
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	// The stream still answers the number of the first session's user-list request. That works
	// because a new client numbers its requests from the same start, so its own list request has
	// the same number.
	EXPECT_EQ(Exchange(stream, 1), expected);
}


// In each case the client tells the user nothing and sends its acceptance itself. That happens
// when the flag is set, whatever text comes with it, and also when there is no text to show.
TEST_F(ClientTransactionTest, AgreementIsAcceptedByItselfWhenNoneIsNeeded)
{
	// The parameters of "flag set once stays set" must keep their order: the 1 comes first, and
	// the 0 after it must not clear it. Parameter 152 counts as the flag when it is the single
	// byte 1; the shared cases show that 00 01, an empty value and four letters do not.
	const TransactionCase cases[] = {
		{"no-agreement flag with text", Server(kSrvAgreement, {WireText(kFieldData, "R"),
			WireBytes(kFieldNoAgreement, {1})}), {}},
		{"no text", Server(kSrvAgreement, {WireInt16(kFieldChatRef, 1)}), {}},
		{"flag set once stays set", Server(kSrvAgreement, {WireBytes(kFieldNoAgreement, {1}),
			WireBytes(kFieldNoAgreement, {0}), WireText(kFieldData, "R")}), {}},
		{"flag sent as 152 with text", Server(kSrvAgreement, {WireText(kFieldData, "R"),
			WireBytes(kFieldBannerType, {1})}), {}},
		{"no payload (2)", Announcing(kSrvAgreement, 2), {}},
		{"no payload (0)", Announcing(kSrvAgreement, 0), {}},
	};
	for (const TransactionCase& test : cases) {
		SCOPED_TRACE(test.name);
		// The exchange comes first: its fence shows that the agreement has been handled without a
		// notification, and the acceptance is then read from the server's side.
		EXPECT_EQ(Exchange(test.bytes), test.expected);
		WireTransaction agreed = NextRequest();
		ByteVector expected;
		WireAppend32(&expected, kCmdAgreed);
		// The number is copied from what arrived, because it differs from case to case. The check
		// after the comparison covers it instead.
		WireAppend32(&expected, agreed.id);
		WireAppend32(&expected, 0);
		// 27 is 2 for the parameter count, 4 + 9 for the nickname, 4 + 2 for the icon and 4 + 2
		// for the last parameter.
		WireAppend32(&expected, 27);
		WireAppend32(&expected, 27);
		WireAppend16(&expected, 3);
		// Connect() was given no nickname, and "HaikuUser" is what the client uses then. The icon
		// 0x0089 is 137, the default of Connect().
		expected = Join({expected, {0x00, 0x66, 0x00, 0x09}, Bytes("HaikuUser"),
			{0x00, 0x68, 0x00, 0x02, 0x00, 0x89, 0x00, 0x71, 0x00, 0x02, 0x00, 0x00}});
		EXPECT_EQ(agreed.raw, expected);
		EXPECT_GT(agreed.id, fUserListRequest.id);
	}
}


// The announcement alone makes the client send the request; the test never asks for a banner. The
// reply then becomes a notification with the address and port of the control connection.
TEST_F(ClientTransactionTest, BannerAnnouncementIsFollowedByABannerRequest)
{
	EXPECT_EQ(Exchange(Server(kSrvServerBanner, {WireBytes(kFieldBannerType,
		{'J', 'P', 'E', 'G'})})), (Texts {"HLsb"}));
	WireTransaction request = NextRequest();
	EXPECT_EQ(request.type, kCmdDownloadBanner);
	EXPECT_EQ(request.id, fUserListRequest.id + 1);
	// A total of 2 is the parameter count alone, so the request has no parameters.
	EXPECT_EQ(request.totalSize, 2u);

	ASSERT_TRUE(fServer.SendTransaction(WireReply(request.id, 0,
		{WireInt32(kFieldTransferRef, 77), WireInt32(kFieldTransferSize, 2048)})));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLBannerReady));
	// Drain() returns everything since the login, with markers left out, so the banner is the last
	// entry.
	EXPECT_EQ(Describe(fRecorder.Drain()).back(), "HLbr ref=77 size=2048 address=\"127.0.0.1\""
		" port=" + std::to_string(fServer.Port()));
}


// Every announcement is reported and sends its own request, but a newer request takes the place of
// the older one. Replies to the first two numbers therefore find nothing pending and post nothing.
TEST_F(ClientTransactionTest, OnlyTheNewestBannerRequestStaysPending)
{
	ByteVector announcement = Server(kSrvServerBanner, {WireBytes(kFieldBannerType,
		{'G', 'I', 'F', ' '})});
	EXPECT_EQ(Exchange(Join({announcement, announcement, announcement})),
		(Texts {"HLsb", "HLsb", "HLsb"}));
	// All three requests are read before any reply is sent, so each reply can be aimed at a known
	// number.
	std::vector<uint32> requests;
	for (int i = 0; i < 3; i++)
		requests.push_back(NextRequest().id);
	std::vector<WireParam> banner = {WireInt32(kFieldTransferRef, 5),
		WireInt32(kFieldTransferSize, 100)};
	EXPECT_TRUE(Exchange(Join({Encode(WireReply(requests[0], 0, banner)),
		Encode(WireReply(requests[1], 0, banner))})).empty());
	// The same reply content that was ignored before is accepted under the newest number, so the
	// number alone makes the difference.
	EXPECT_EQ(Exchange(Encode(WireReply(requests[2], 0, banner))), (Texts {
		"HLbr ref=5 size=100 address=\"127.0.0.1\" port=" + std::to_string(fServer.Port())}));
}


// Parameters of another type and entries that are too short are passed over without ending the
// list. A name that claims too much is cut to what its parameter holds, so "Bobb" survives a claim
// of 40, and the result is then limited to 63 bytes.
TEST_F(ClientTransactionTest, UserListEntriesAreReportedInOrderWithinTheirParameters)
{
	// Six bytes are two short of the fixed part of an entry, as the name's length is missing.
	ByteVector shortEntry = {0, 1, 0, 2, 0, 3};
	EXPECT_EQ(Exchange(Encode(WireReply(fUserListRequest.id, 0, {
		UserEntry(1, 128, 0, 2, "Al"),
		WireBytes(kFieldChatSubject, {}),
		WireBytes(kFieldUserList, shortEntry),
		// The name claims 40 bytes; the parameter holds 4.
		UserEntry(2, 129, 1, 40, "Bobb"),
		UserEntry(3, 130, 8, 100, kLongNick),
	}))), (Texts {
		"HLuj socket=1 icon=128 color=0 nick=\"Al\"",
		"HLuj socket=2 icon=129 color=1 nick=\"Bobb\"",
		"HLuj socket=3 icon=130 color=8 nick=\"" + kLongNick.substr(0, 63) + "\"",
	}));
}


// Three requests are pending at the start: the user info, the second user list and the automatic
// one from the login.
TEST_F(ClientTransactionTest, RepliesAreRoutedByNumberAndErrorCode)
{
	fClient->GetUserInfo(4);
	uint32 userInfo = NextRequest().id;
	fClient->RequestUserList();
	uint32 userList = NextRequest().id;

	// The order matters, since each reply uses up its request and later cases rely on that. An
	// error code of 1 is reported even when its number is no longer pending, while a success for
	// such a number posts nothing. Code 2 is treated as success, which is why the user in that
	// reply is listed.
	const TransactionCase cases[] = {
		{"unknown number", Encode(WireReply(999, 0, {UserEntry(1, 1, 1, 1, "x")})), {}},
		{"error 1 without text", Encode(WireReply(userInfo, 1, {WireInt16(kFieldSocket, 4)})),
			{"HLte error=\"" + std::string(kNoReason) + "\""}},
		{"answered request is gone", Encode(WireReply(userInfo, 1,
			{WireText(kFieldError, "x")})), {"HLte error=\"x\""}},
		{"error 2 handled as success", Encode(WireReply(userList, 2,
			{UserEntry(9, 1, 0, 3, "Eve")})), {"HLuj socket=9 icon=1 color=0 nick=\"Eve\""}},
		{"success for a request now done", Encode(WireReply(userList, 0,
			{UserEntry(9, 1, 0, 3, "Eve")})), {}},
		{"the automatic user-list request was still pending",
			Encode(WireReply(fUserListRequest.id, 0, {UserEntry(5, 1, 0, 1, "Z")})),
			{"HLuj socket=5 icon=1 color=0 nick=\"Z\""}},
	};
	for (const TransactionCase& test : cases)
		EXPECT_EQ(Exchange(test.bytes), test.expected) << test.name;
}


// A refused download says which one, so that its transfer row can be told.
TEST_F(ClientTransactionTest, RefusedDownloadNamesItsPath)
{
	// The notification carries folder and file name as the request gave them; the reply holds only
	// the error text, so the client must keep them with the pending request.
	fClient->RequestDownload(FolderPath({"Docs"}), "big.iso");
	EXPECT_EQ(Exchange(Encode(WireReply(NextRequest().id, 1,
		{WireText(kFieldError, "1 at a time")}))),
		(Texts {"HLte error=\"1 at a time\" task=i5 path='Docs' name=\"big.iso\""}));
}


// A reply without any field answers its request as one with fields does: a refusal is told,
// and a bare success ends the request, so that a later reply of that number finds nothing.
TEST_F(ClientTransactionTest, BareRepliesAnswerTheirRequests)
{
	fClient->GetUserInfo(4);
	// NextRequest() runs while the argument is built, before Exchange() sends anything, so the
	// reply has the right number.
	EXPECT_EQ(Exchange(Encode(WireReply(NextRequest().id, 1))),
		(Texts {"HLte error=\"" + std::string(kNoReason) + "\""}));

	fClient->RequestUserList();
	uint32 userList = NextRequest().id;
	EXPECT_TRUE(Exchange(Encode(WireReply(userList, 0))).empty());
	// Had the bare success left the request pending, this reply would post a user Eve. The silence
	// shows that it ended.
	EXPECT_TRUE(Exchange(Encode(WireReply(userList, 0, {UserEntry(9, 1, 0, 3, "Eve")}))).empty());
}


// Each case makes the client send one request and answers it with success, so what differs is the
// content of the reply.
TEST_F(ClientTransactionTest, FileRepliesReportListingsAndTransferReferences)
{
	const std::string port = std::to_string(fServer.Port());
	const std::string name300(300, 'f');
	// The request is a closure because the number is known only after it has been sent. The
	// closures refer to the fixture and to locals of this test, so the table must not outlive it.
	struct FileCase {
		const char*		name;
		std::function<void()> request;
		std::vector<WireParam> reply;
		Texts			expected;
	};
	// In the listing, 19 bytes are one short of an entry's fixed part, and "abc" is shorter than
	// its claimed 5, so both are dropped. A claim of 300 is limited to 255: the entry holding 255
	// bytes is kept, the one with 254 is not. That leaves three files. BMessage keeps the values
	// of a field together, so the text lists three names, then three types; equal positions belong
	// to the same file. The size 0xFFFFFFFF reads as -1 in a signed field.
	const FileCase cases[] = {
		{"listing", [&] { fClient->RequestFileList(FolderPath({"Uploads", "New"})); }, {
			FileEntry("fldr", "", 3, 3, "Sub"),
			FileEntry("TEXT", "ttxt", 0xFFFFFFFF, 5, "a.txt"),
			WireBytes(kFieldFileList, ByteVector(19, 'x')),
			FileEntry("JPEG", "8BIM", 9, 300, name300.substr(0, 255)),
			FileEntry("JPEG", "8BIM", 9, 300, name300.substr(0, 254)),
			FileEntry("TEXT", "ttxt", 1, 5, "abc"),
			WireText(kFieldFileName, "ignored")},
			{"HLfl path='Uploads' path='New' name=\"Sub\" name=\"a.txt\" name=\""
				+ name300.substr(0, 255) + "\" type=\"fldr\" type=\"TEXT\" type=\"JPEG\""
				" creator=\"\" creator=\"ttxt\" creator=\"8BIM\" size=i3 size=i-1 size=i9"}},
		{"listing without entries", [&] { fClient->RequestFileList(FolderPath()); },
			{WireBytes(kFieldChatSubject, {})}, {"HLfl"}},
		{"download", [&] {
			// Reference 0x1234 prints as 4660. A missing size or queue place is reported as 0, but
			// a missing reference makes the download an error, as the cases below show.
			fClient->RequestDownload(FolderPath({"Docs", "Old"}), "readme.txt"); },
			{WireInt32(kFieldTransferRef, 0x1234), WireInt32(kFieldTransferSize, 5000),
				WireInt16(116, 0)},
			{"HLdl ref=4660 size=5000 filename=\"readme.txt\" path='Docs' path='Old'"
				" name=\"readme.txt\""
				" waiting=0 address=\"127.0.0.1\" port=" + port}},
		{"download queued behind three", [&] { fClient->RequestDownload(FolderPath(), "q.bin"); },
			{WireInt32(kFieldTransferRef, 7), WireInt32(kFieldTransferSize, 50),
				WireInt16(116, 3)},
			{"HLdl ref=7 size=50 filename=\"q.bin\" name=\"q.bin\" waiting=3"
				" address=\"127.0.0.1\" port=" + port}},
		{"download, 2-byte size",
			[&] { fClient->RequestDownload(FolderPath(), "b.bin"); },
			{WireInt32(kFieldTransferRef, 8), WireInt16(kFieldTransferSize, 5)},
			{"HLdl ref=8 size=5 filename=\"b.bin\" name=\"b.bin\" waiting=0"
				" address=\"127.0.0.1\" port=" + port}},
		{"download without size", [&] { fClient->RequestDownload(FolderPath({"A"}), "b"); },
			{WireInt32(kFieldTransferRef, 9)},
			{"HLdl ref=9 size=0 filename=\"b\" path='A' name=\"b\" waiting=0"
				" address=\"127.0.0.1\" port=" + port}},
		{"banner, 2-byte size", [&] { fClient->RequestBanner(); },
			{WireInt32(kFieldTransferRef, 4), WireInt16(kFieldTransferSize, 600)},
			{"HLbr ref=4 size=600 address=\"127.0.0.1\" port=" + port}},
		{"download without reference", [&] { fClient->RequestDownload(FolderPath(), "c"); },
			{WireInt32(kFieldTransferSize, 5)},
			{"HLte error=\"The server sent no transfer for c\" task=i5 name=\"c\""}},
		{"download of names with a slash", [&] {
			// The slash stays inside the one path entry 'a/b'; two folders would give two entries.
			fClient->RequestDownload(FolderPath({"a/b"}), "a/b.txt"); },
			{WireInt32(kFieldTransferRef, 9)},
			{"HLdl ref=9 size=0 filename=\"a/b.txt\" path='a/b' name=\"a/b.txt\" waiting=0"
				" address=\"127.0.0.1\" port=" + port}},
		{"download without reference, in a folder", [&] {
			// The error text joins folder and file with a slash and reads a/b/c, which no longer
			// shows where one name ends. The path and name fields keep them apart.
			fClient->RequestDownload(FolderPath({"a/b"}), "c"); },
			{WireInt32(kFieldTransferSize, 5)},
			{"HLte error=\"The server sent no transfer for a/b/c\" task=i5 path='a/b'"
				" name=\"c\""}},
		{"upload", [&] { fClient->RequestUpload(FolderPath({"In"}), "a.txt", 10, "/tmp/a.txt"); },
			{WireInt32(kFieldTransferRef, 3)},
			{"HLup ref=3 filename=\"a.txt\" localpath=\"/tmp/a.txt\" address=\"127.0.0.1\""
				" port=" + port}},
		{"upload with zero reference", [&] { fClient->RequestUpload(FolderPath(), "a", 1, "/a"); },
			{WireInt32(kFieldTransferRef, 0)},
			{"HLte error=\"The server sent no transfer for a\""}},
		{"banner of size 0", [&] { fClient->RequestBanner(); },
			{WireInt32(kFieldTransferRef, 3), WireInt32(kFieldTransferSize, 0)}, {}},
		{"banner, 2-byte reference", [&] { fClient->RequestBanner(); },
			{WireInt16(kFieldTransferRef, 3), WireInt32(kFieldTransferSize, 10)}, {}},
	};
	for (const FileCase& test : cases) {
		SCOPED_TRACE(test.name);
		test.request();
		// The request must be read in each round even if its content is of no interest: its number
		// is needed, and left unread it would be taken for the next case's.
		uint32 id = NextRequest().id;
		EXPECT_EQ(Exchange(Encode(WireReply(id, 0, test.reply))), test.expected);
	}
}


// One server answers an empty folder with a reply that has no field at all: it is that
// folder's listing, with no entry; an error reply so bare still says nothing.
TEST_F(ClientTransactionTest, FileListingWithoutParametersIsAnEmptyFolder)
{
	fClient->RequestFileList(FolderPath({"Empty"}));
	WireTransaction empty = WireReply(NextRequest().id, 0);
	// Both sizes are set by hand to 2, the parameter count alone, and WireEncodeAsIs() is used so
	// that these values go out.
	empty.totalSize = empty.dataSize = 2;
	EXPECT_EQ(Exchange(WireEncodeAsIs(empty)), (Texts {"HLfl path='Empty'"}));
	// The same reply again posts nothing, because the first one ended the request.
	EXPECT_TRUE(Exchange(WireEncodeAsIs(empty)).empty());

	fClient->RequestFileList(FolderPath({"Gone"}));
	// A refusal posts the error and no listing, so a folder that was refused is not reported as an
	// empty one.
	EXPECT_EQ(Exchange(Encode(WireReply(NextRequest().id, 1))),
		(Texts {"HLte error=\"" + std::string(kNoReason) + "\""}));
}


// Refusals with nothing to tell the user: a server without a banner refuses to send one, and
// a server that refuses a 121 with the nickname may never announce its banner then, so the
// banner is asked for. A refused 121 without a nickname is reported like any other refusal.
TEST_F(ClientTransactionTest, RefusalsOfTheBannerAndOfANamedAgreed)
{
	// Answers the given request with error 1 and returns what the client posted, so an empty
	// result means that the refusal was kept quiet.
	auto refuse = [&](uint32 id) {
		WireTransaction reply = WireReply(id, 1, {WireText(kFieldError, "Rejected.")});
		return Exchange(Encode(reply));
	};
	fClient->RequestBanner();
	EXPECT_TRUE(refuse(NextRequest().id).empty());
	fClient->SendAgreed("HaikuUser", 137);
	EXPECT_TRUE(refuse(NextRequest().id).empty());
	// The request for the banner comes from the client itself after the refusal, not from the
	// test.
	EXPECT_EQ(NextRequest().type, kCmdDownloadBanner);

	fClient.reset();
	// ConnectAndLogIn() connects without naming a nickname, which gives the default one. An empty
	// nickname needs Connect() and the steps of the login by hand.
	ASSERT_NO_FATAL_FAILURE(Connect(nullptr, nullptr, "", 137));
	ASSERT_FALSE(fLogin.Has(kFieldNick));
	ASSERT_TRUE(fServer.SendTransaction(WireReply(fLogin.id, 0,
		{WireText(kFieldServerName, "Scripted")})));
	// The count is 2 because the log still holds the login of the first session from SetUp().
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn, 2));
	// Connect() does not read the user-list request, so it has to be taken here; otherwise the
	// next read would return it in place of the acceptance.
	EXPECT_EQ(NextRequest().type, kCmdGetUserList);
	fClient->SendAgreed("", 137);
	EXPECT_EQ(refuse(NextRequest().id), (Texts {"HLte error=\"Rejected.\""}));
}


// The limit applies to the payload without the parameter count, so kMaxPayloadSize + 2 is the
// largest total allowed. The count is zero, so the bytes yield no text and no notification. The
// chat behind them shows that exactly the announced number of bytes was consumed.
TEST_F(ClientTransactionTest, LargestPayloadIsReadAndDiscarded)
{
	ByteVector news = Announcing(kSrvNewsPost, kMaxPayloadSize + 2,
		ByteVector(kMaxPayloadSize, 0));
	EXPECT_EQ(Exchange(Join({news, Server(kSrvChat, {WireText(kFieldData, "after")})})),
		(Texts {"HLch text=\"after\" chatRef=0"}));
}


TEST_F(ClientTransactionTest, OversizeAnnouncementEndsTheConnection)
{
	// One byte over the limit, and the largest value the field can hold.
	const uint32 sizes[] = {kMaxPayloadSize + 3, 0xFFFFFFFF};
	for (uint32 totalSize : sizes) {
		SCOPED_TRACE(totalSize);
		// Drain() leaves markers out, and so does the second call below, which makes this size a
		// valid place to cut the later list.
		size_t before = fRecorder.Drain().size();
		// In the second round the log already holds one disconnect, so the wait has to be for one
		// more than this.
		size_t ended = fRecorder.Log().Count(kHLDisconnected);
		// The chat behind the announcement must never be read.
		ASSERT_TRUE(fServer.Send(Join({Announcing(kSrvChat, totalSize),
			Server(kSrvChat, {WireText(kFieldData, "x")})})));
		ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLDisconnected, ended + 1));
		std::vector<BMessage> after = fRecorder.Drain();
		after.erase(after.begin(), after.begin() + before);
		// The end is reported once, and the chat sent behind the announcement does not appear.
		EXPECT_EQ(Describe(after), (Texts {"HLdc"}));
		EXPECT_FALSE(fClient->IsConnected());

		// Ended: the socket is closed at once, and no request goes out any more.
		EXPECT_TRUE(fServer.WaitPeerClosed());
		fClient->SendChat("refused");
		fClient->RequestUserList();
		WireTransaction sent;
		EXPECT_FALSE(fServer.NextTransaction(&sent, 100));
		fClient->Disconnect();
		// The difference is still the one disconnect: neither the dropped requests nor
		// Disconnect() posted anything.
		EXPECT_EQ(fRecorder.Drain().size() - before, 1u);
		// The connection is gone, so the next size needs a fresh session.
		ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	}
}


// A transfer connects to the address the control connection reached: the name the user gave
// is not resolved again.
class PeerAddressTest : public ScriptedClientTest {};

TEST_F(PeerAddressTest, TransfersGoWhereTheConnectionWent)
{
	// Connect() reads fHost, so it must be set before logging in; that is why this fixture does
	// not log in during SetUp().
	fHost = "localhost";
	ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
	fClient->RequestDownload(FolderPath(), "a.bin");
	WireTransaction request;
	ASSERT_TRUE(fServer.NextTransaction(&request));
	ASSERT_TRUE(fServer.SendTransaction(WireReply(request.id, 0,
		{WireInt32(kFieldTransferRef, 5), WireInt32(kFieldTransferSize, 10)})));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLDownloadReady));
	// The wait above guarantees at least one such message, so the comparison is made. It expects
	// the numeric address, although the client was given a name.
	for (const BMessage& message : fRecorder.Log().Messages()) {
		if (message.what == kHLDownloadReady) {
			EXPECT_STREQ("127.0.0.1", message.GetString("address", ""));
		}
	}
}
