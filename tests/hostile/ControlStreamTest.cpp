/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A logged-in main window against a server whose transactions lie: sizes too large, too small
// or absent, parameters cut short or empty, NUL bytes in texts, replies nobody asked for,
// types nobody knows, a stream that stops in the middle, all at any split. After each case
// the window still answers, memory has not run away, Disconnect works, and the reader is
// still in step with the stream (the next chat line shows) or the user is told the
// connection was lost.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostileSupport.h"
#include "HotlineWire.h"
#include "ScriptedServer.h"

namespace {

const uint16 kChat = 106;
const uint16 kMessage = 104;
const uint16 kUserChange = 301;
const uint16 kUserLeave = 302;
const uint16 kAgreement = 109;
const uint16 kBroadcast = 355;
const uint16 kFieldData = 101;
const uint16 kFieldNick = 102;
const uint16 kFieldSocket = 103;
const uint16 kFieldIcon = 104;
const uint16 kFieldColor = 112;
const size_t kMemoryBound = 64 * 1024 * 1024;

typedef HostileBytes Bytes;


Bytes
Send(uint16 type, std::vector<WireParam> params)
{
	return WireEncode(WireRequest(type, std::move(params)));
}


Bytes
Chat(const std::string& text)
{
	return Send(kChat, {WireText(kFieldData, text)});
}


// A header as it is given, then whatever bytes follow it.
Bytes
Header(uint32 typeWord, uint32 id, uint32 error, uint32 totalSize, uint16 paramCount,
	const Bytes& after = {})
{
	Bytes bytes;
	WireAppend32(&bytes, typeWord);
	WireAppend32(&bytes, id);
	WireAppend32(&bytes, error);
	WireAppend32(&bytes, totalSize);
	WireAppend32(&bytes, totalSize);
	WireAppend16(&bytes, paramCount);
	return bytes + after;
}


// A parameter header claiming length bytes, followed by the data actually given.
Bytes
Param(uint16 type, uint16 length, const std::string& data)
{
	Bytes bytes;
	WireAppend16(&bytes, type);
	WireAppend16(&bytes, length);
	bytes.insert(bytes.end(), data.begin(), data.end());
	return bytes;
}


WireParam
Empty(uint16 type)
{
	return WireParam{type, {}};
}


struct StreamCase {
	const char*		name;
	Bytes			bytes;
	// 0: all at once.
	size_t			chunk;
	// The reader stays in step: a chat line sent after the case shows.
	bool			inStep;
	// The user is told the connection was lost.
	bool			lost;
	// Text that must never reach the transcript.
	const char*		hidden;
};


std::vector<StreamCase>
Cases()
{
	Bytes mixed = Chat("\r         Wren:  first") + Send(kUserChange, {WireInt16(kFieldSocket, 7),
		WireInt16(kFieldIcon, 128), WireInt16(kFieldColor, 0), WireText(kFieldNick, "Wren")})
		+ Send(kMessage, {WireInt16(kFieldSocket, 7), WireText(kFieldNick, "Wren"),
			WireText(kFieldData, "psst")});
	return {
		{"payload_of_4_GiB", Header(kChat, 0, 0, 0xFFFFFFFF, 0), 0, false, true, nullptr},
		{"payload_of_2_GiB_then_bytes", Header(kChat, 0, 0, 0x7FFFFFFF, 1, Bytes(4096, 'x')), 0,
			false, true, nullptr},
		{"param_longer_than_its_transaction", Header(kChat, 0, 0, 2 + 4 + 6, 1,
			Param(kFieldData, 500, "secret")), 0, true, false, "secret"},
		{"param_cut_by_the_next_header", Header(kChat, 0, 0, 2 + 4 + 3, 1,
			Param(kFieldData, 4, "abc")) + Chat("after the cut"), 0, false, false,
			nullptr},
		{"every_param_empty", Send(kChat, {Empty(kFieldData)})
			+ Send(kMessage, {Empty(kFieldSocket), Empty(kFieldNick), Empty(kFieldData)})
			+ Send(kUserChange, {Empty(kFieldSocket), Empty(kFieldIcon), Empty(kFieldColor),
				Empty(kFieldNick)})
			+ Send(kUserLeave, {Empty(kFieldSocket)}) + Send(kAgreement, {Empty(kFieldData)})
			+ Send(kBroadcast, {Empty(kFieldData)}), 0, true, false, nullptr},
		{"one_byte_integers", Send(kUserChange, {WireBytes(kFieldSocket, {9}),
			WireBytes(kFieldIcon, {1}), WireBytes(kFieldColor, {2}), WireText(kFieldNick, "x")})
			+ Send(kUserLeave, {WireBytes(kFieldSocket, {9})}), 0, true, false, nullptr},
		{"nul_bytes_in_texts", Chat(std::string("shown\0hidden-chat", 17))
			+ Send(kBroadcast, {WireText(kFieldData, std::string("\0hidden-broadcast", 17))}),
			0, true, false, "hidden-"},
		{"replies_nobody_asked_for", WireEncode(WireReply(9999, 0, {WireText(200, "junk")}))
			+ WireEncode(WireReply(0, 0, {})) + WireEncode(WireReply(0xFFFFFFFF, 2, {})), 0,
			true, false, nullptr},
		{"types_nobody_knows", Header(0xFFFFFFFF, 1, 0, 6, 1, Param(1, 0, ""))
			+ Header(0x00020000, 1, 0, 2, 0) + Header(0x01000000 | kChat, 0, 0, 2, 0)
			+ Send(113, {WireInt32(114, 1)}) + Send(0, {})
			+ Send(102, {WireText(kFieldData, "news")}), 0, true, false, nullptr},
		{"sizes_0_1_and_2", Header(kChat, 0, 0, 0, 0) + Header(kChat, 0, 0, 1, 0, {0x41})
			+ Header(kChat, 0, 0, 2, 0), 0, true, false, nullptr},
		{"param_count_that_lies", Header(kChat, 0, 0, 2 + 4 + 4, 60000,
			Param(kFieldData, 4, "\rcnt")), 0, true, false, nullptr},
		{"one_byte_at_a_time", mixed, 1, true, false, nullptr},
		{"seven_bytes_at_a_time", mixed + mixed, 7, true, false, nullptr},
		{"stalls_inside_a_header", Prefix(Chat("x"), 10), 0, false, false, nullptr},
		{"stalls_inside_a_payload", Header(kChat, 0, 0, 1000, 1, Param(kFieldData, 994,
			std::string(100, 'p'))), 0, false, false, nullptr},
	};
}


void
PrintTo(const StreamCase& test, std::ostream* out)
{
	*out << test.name;
}


class ControlStream : public ::testing::TestWithParam<StreamCase> {
};


TEST_P(ControlStream, StaysAnsweringBoundedAndInStep)
{
	const StreamCase& test = GetParam();
	ScriptedServer server;
	HostileSession session;
	ASSERT_TRUE(session.LogIn(server));
	size_t before = ResidentBytes();

	ASSERT_TRUE(server.Send(test.bytes, test.chunk, 0));
	if (test.lost) {
		EXPECT_TRUE(session.AwaitTranscript("*** Connection lost ***\n"))
			<< session.Transcript();
	}
	if (test.inStep) {
		ASSERT_TRUE(server.SendTransaction(WireRequest(kChat,
			{WireText(kFieldData, "\r         Liar:  still in step")})));
		EXPECT_TRUE(session.AwaitTranscript("Liar:  still in step\n")) << session.Transcript();
	}

	EXPECT_LT(session.AnswerTime(), kFrozen);
	EXPECT_LT(ResidentBytes(), before + kMemoryBound);
	if (test.hidden != nullptr) {
		EXPECT_FALSE(session.TranscriptHas(test.hidden)) << session.Transcript();
	}
	EXPECT_EQ(1u, Occurrences(session.Transcript(), "*** Logged in ***\n"));

	EXPECT_TRUE(session.DisconnectAnswers());
	if (!test.lost) {
		EXPECT_TRUE(server.WaitPeerClosed());
	}
}


INSTANTIATE_TEST_SUITE_P(Cases, ControlStream, ::testing::ValuesIn(Cases()),
	[](const ::testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

}	// namespace
