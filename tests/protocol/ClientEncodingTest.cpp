/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Texts in the server's encoding, both ways: what the client posts for Mac Roman, Shift JIS,
// Latin-1 and UTF-8 texts under Automatic and under each pinned encoding, and the bytes it
// sends for what our user typed. Names from the server go back as the server's own bytes.

#include <string>

#include <gtest/gtest.h>

#include "ClientHarness.h"
#include "HotlineProtocol.h"
#include "TextEncoding.h"

namespace {

using Texts = std::vector<std::string>;

const std::string kReplacement = "\xEF\xBF\xBD";
const std::string kCafe = "caf\xC3\xA9";
const std::string kCafeMacRoman = "caf\x8E";
const std::string kNihon = "\xE6\x97\xA5\xE6\x9C\xAC";
const std::string kNihonShiftJis = "\x93\xFA\x96\x7B";


std::vector<uint8_t>
Server(uint16_t type, std::vector<WireParam> params)
{
	return Encode(WireRequest(type, std::move(params)));
}


WireParam
FileEntry(const std::string& type, const std::string& name)
{
	std::vector<uint8_t> data(type.begin(), type.end());
	data.insert(data.end(), {'t', 't', 'x', 't', 0, 0, 0, 5, 0, 0, 0, 0, 0, 0});
	WireAppend16(&data, (uint16_t)name.size());
	data.insert(data.end(), name.begin(), name.end());
	return WireBytes(kFieldFileList, data);
}


std::string
Repeat(const std::string& text, int count)
{
	std::string repeated;
	for (int i = 0; i < count; i++)
		repeated += text;
	return repeated;
}


class ClientEncodingTest : public ScriptedClientTest {
protected:
	void SetUp() override { ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn()); }

	WireTransaction NextRequest()
	{
		WireTransaction request;
		EXPECT_TRUE(fServer.NextTransaction(&request));
		return request;
	}

	std::string Sent(uint16_t field)
	{
		WireTransaction request = NextRequest();
		const WireParam* param = request.Find(field);
		return param != nullptr ? std::string(param->data.begin(), param->data.end()) : "";
	}
};

}	// namespace


TEST_F(ClientEncodingTest, IncomingTextsAreReadInTheConnectionsEncoding)
{
	const std::string longNick = Repeat(kNihonShiftJis, 25);
	struct Case {
		TextEncoding::Choice choice;
		std::vector<uint8_t> bytes;
		Texts expected;
	} cases[] = {
		{TextEncoding::kAutomatic, Server(kSrvChat, {WireText(kFieldData, kCafeMacRoman)}),
			{"HLch text=\"" + kCafe + "\" chatRef=0"}},
		{TextEncoding::kAutomatic, Server(kSrvChat, {WireText(kFieldData, kCafe + "\r!")}),
			{"HLch text=\"" + kCafe + "\\n!\" chatRef=0"}},
		// Each text on its own: a UTF-8 nickname beside a Mac Roman message.
		{TextEncoding::kAutomatic, Server(kSrvMsg, {WireInt16(kFieldSocket, 4),
			WireText(kFieldNick, "Zo\xC3\xAB"), WireText(kFieldData, "Ren\x8E\r")}),
			{"HLmg text=\"Ren\xC3\xA9\\n\" nick=\"Zo\xC3\xAB\" socket=4 icon=0"}},
		{TextEncoding::kAutomatic, Server(kSrvBroadcast, {WireText(kFieldData, "\xA5 a")}),
			{"HLbc text=\"\xE2\x80\xA2 a\""}},
		{TextEncoding::kShiftJis, Server(kSrvChat, {WireText(kFieldData, kNihonShiftJis)}),
			{"HLch text=\"" + kNihon + "\" chatRef=0"}},
		// Cut to 63 bytes, which would end inside the 32nd character: 31 are kept. The bytes
		// go with it, with the whole of that character, to be read again in another encoding.
		{TextEncoding::kShiftJis, Server(kSrvUserChange, {WireInt16(kFieldSocket, 6),
			WireText(kFieldNick, longNick)}),
			{"HLuc socket=6 icon=0 color=0 nick=\"" + Repeat(kNihon, 15) + "\xE6\x97\xA5\""
				+ " rawnick=\"" + longNick.substr(0, 66) + "\""}},
		{TextEncoding::kShiftJis, Server(kSrvAgreement, {WireText(kFieldData,
			kNihonShiftJis + "\r\xFD")}), {"HLag text=\"" + kNihon + "\\n" + kReplacement + "\""}},
		{TextEncoding::kMacRoman, Server(kSrvChat, {WireText(kFieldData, kCafe)}),
			{"HLch text=\"caf\xE2\x88\x9A\xC2\xA9\" chatRef=0"}},
		{TextEncoding::kLatin1, Server(kSrvMsg, {WireText(kFieldData, "\xE9t\xE9")}),
			{"HLmg text=\"\xC3\xA9t\xC3\xA9\" nick=\"\" socket=0 icon=0"}},
		{TextEncoding::kUtf8, Server(kSrvChat, {WireText(kFieldData, kCafeMacRoman)}),
			{"HLch text=\"caf" + kReplacement + "\" chatRef=0"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(TextEncoding::Label(c.choice));
		fClient->SetTextEncoding(c.choice);
		EXPECT_EQ(Exchange(c.bytes), c.expected);
	}
}


TEST_F(ClientEncodingTest, RepliesAreReadAndServerNamesAskedForAsTheyCame)
{
	fClient->SetTextEncoding(TextEncoding::kShiftJis);
	EXPECT_EQ(Exchange(Encode(WireReply(fUserListRequest.id, 0,
		{WireUserEntry(3, 128, 0, kNihonShiftJis)}))),
		(Texts {"HLuj socket=3 icon=128 color=0 nick=\"" + kNihon + "\" rawnick=\""
			+ kNihonShiftJis + "\""}));
	// A server that sent no agreement is told the nickname now.
	EXPECT_EQ(NextRequest().type, kCmdUserChange);

	fClient->SetTextEncoding(TextEncoding::kAutomatic);
	fClient->GetUserInfo(3);
	EXPECT_EQ(Exchange(Encode(WireReply(NextRequest().id, 1,
		{WireText(kFieldError, "Acc\x8Fs refus\x8E.")}))),
		(Texts {"HLte error=\"Acc\xC3\xA8s refus\xC3\xA9.\""}));

	// A listing: the names decoded, and the server's bytes beside them.
	fClient->RequestFileList(FolderPath({"Caf\x8E"}));
	EXPECT_EQ(Exchange(Encode(WireReply(NextRequest().id, 0,
		{FileEntry("fldr", "Men\x9F"), FileEntry("TEXT", "\xFF.txt")}))),
		(Texts {"HLfl path='Caf\x8E' name=\"Men\xC3\xBC\" name=\"\xCB\x87.txt\" "
			"type=\"fldr\" type=\"TEXT\" creator=\"ttxt\" creator=\"ttxt\" size=i5 size=i5 "
			"rawname=\"Men\x9F\" rawname=\"\xFF.txt\""}));

	// A download asks for the server's bytes whatever the encoding, and names the file
	// by their decoding.
	fClient->SetTextEncoding(TextEncoding::kUtf8);
	fClient->RequestDownload(FolderPath({"Caf\x8E", "Men\x9F"}), "\xFF.txt");
	WireTransaction request = NextRequest();
	EXPECT_EQ(request.Text(kFieldFileName), "\xFF.txt");
	const WireParam* path = request.Find(kFieldFilePath);
	ASSERT_NE(path, nullptr);
	EXPECT_EQ(std::string(path->data.begin(), path->data.end()),
		std::string("\0\x02\0\0\x04" "Caf\x8E" "\0\0\x04" "Men\x9F", 16));
	Texts ready = Exchange(Encode(WireReply(request.id, 0, {WireInt32(kFieldTransferRef, 9),
		WireInt32(kFieldTransferSize, 5)})));
	ASSERT_EQ(ready.size(), 1u);
	EXPECT_EQ(ready[0].rfind("HLdl ref=9 size=5 filename=\"" + kReplacement + ".txt\"", 0), 0u)
		<< ready[0];
}


TEST_F(ClientEncodingTest, WhatOurUserTypesGoesOutInTheServersEncoding)
{
	// Automatic writes UTF-8 until the server shows it speaks something else.
	fClient->SendChat(kCafe.c_str());
	EXPECT_EQ(Sent(kFieldData), kCafe);
	Exchange(Server(kSrvChat, {WireText(kFieldData, "Ren\x8E")}));
	fClient->SendChat(kCafe.c_str());
	EXPECT_EQ(Sent(kFieldData), kCafeMacRoman);
	fClient->SendPrivateMsg(4, ("\xC3\xA0 " + kNihon).c_str());
	EXPECT_EQ(Sent(kFieldData), "\x88 ??");
	fClient->ChangeNickAndIcon("Zo\xC3\xA9", 128);
	EXPECT_EQ(Sent(kFieldNick), "Zo\x8E");

	fClient->SetTextEncoding(TextEncoding::kShiftJis);
	fClient->SendAgreed(kNihon.c_str(), 128);
	EXPECT_EQ(Sent(kFieldNick), kNihonShiftJis);
	// 40 characters of two bytes each, cut to 63 bytes: 31 whole ones.
	fClient->ChangeNickAndIcon(Repeat(kNihon, 20).c_str(), 128);
	EXPECT_EQ(Sent(kFieldNick), Repeat(kNihonShiftJis, 15) + "\x93\xFA");

	// Our own file's name goes in the server's encoding, the folder's as the server sent it;
	// the size counts the name's bytes as sent (8, not 10).
	fClient->RequestUpload(FolderPath({"Caf\x8E"}), (kNihon + ".txt").c_str(), 10, "/tmp/x");
	WireTransaction upload = NextRequest();
	EXPECT_EQ(upload.Text(kFieldFileName), kNihonShiftJis + ".txt");
	EXPECT_EQ(upload.Int(kFieldTransferSize), 10u + 8u + 74u + 56u);
	const WireParam* folder = upload.Find(kFieldFilePath);
	ASSERT_NE(folder, nullptr);
	EXPECT_EQ(std::string(folder->data.begin(), folder->data.end()),
		std::string("\0\x01\0\0\x04" "Caf\x8E", 9));
	Texts ready = Exchange(Encode(WireReply(upload.id, 0, {WireInt32(kFieldTransferRef, 5)})));
	ASSERT_EQ(ready.size(), 1u);
	EXPECT_EQ(ready[0].rfind("HLup ref=5 filename=\"" + kNihon + ".txt\" localpath=\"/tmp/x\" "
		"servername=\"" + kNihonShiftJis + ".txt\"", 0), 0u) << ready[0];

	// The file object holds 128 bytes of the name: 63 whole characters after the "a", not the
	// first byte of the 64th.
	std::string longName = "a" + Repeat(kNihon, 70);
	fClient->RequestUpload(FolderPath(), longName.c_str(), 10, "/tmp/y");
	upload = NextRequest();
	EXPECT_EQ(upload.Text(kFieldFileName), "a" + Repeat(kNihonShiftJis, 70));
	EXPECT_EQ(upload.Int(kFieldTransferSize), 10u + 127u + 74u + 56u);
	ready = Exchange(Encode(WireReply(upload.id, 0, {WireInt32(kFieldTransferRef, 6)})));
	ASSERT_EQ(ready.size(), 1u);
	EXPECT_NE(ready[0].find("servername=\"a" + Repeat(kNihonShiftJis, 31) + "\x93\xFA\""),
		std::string::npos) << ready[0];

	// A comment holds what a parameter can: 32767 whole characters, not half of the next.
	fClient->SetFileInfo(FolderPath(), "a", nullptr, Repeat(kNihon, 20000).c_str());
	EXPECT_EQ(Sent(kFieldFileComment), Repeat(kNihonShiftJis, 16383) + "\x93\xFA");

	fClient->SetTextEncoding(TextEncoding::kLatin1);
	fClient->SendChat(kCafe.c_str());
	EXPECT_EQ(Sent(kFieldData), "caf\xE9");
}
