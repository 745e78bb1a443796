/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "ClientHarness.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include <TypeConstants.h>


namespace {

// Takes the bytes from the highest down, so 0x484C6368 gives "HLch", the order in which the code
// is written in the source.
std::string
CodeText(uint32 what)
{
	std::string text;
	for (int shift = 24; shift >= 0; shift -= 8)
		text += (char)((what >> shift) & 0xFF);
	return text;
}


// Gives one entry of a field as text. The type must be the one the message reports for that field,
// as the typed Find calls look for exactly that. Quotes and backslashes inside a string are left
// as they are; a type without a case here comes out as "?" and its code, such as "?BOOL".
std::string
ValueText(const BMessage& message, const char* name, type_code type, int32 index)
{
	switch (type) {
		case B_STRING_TYPE: {
			const char* text = "";
			message.FindString(name, index, &text);
			std::string quoted = "\"";
			for (const char* c = text; *c != '\0'; c++) {
				if (*c == '\n')
					quoted += "\\n";
				else if (*c == '\r')
					quoted += "\\r";
				else
					quoted += *c;
			}
			return quoted + "\"";
		}
		// A folder path's names, one field entry each.
		case B_RAW_TYPE: {
			const void* data = nullptr;
			ssize_t size = 0;
			message.FindData(name, B_RAW_TYPE, index, &data, &size);
			// Raw data carries no closing NUL, so the length has to come from the message.
			return "'" + std::string(static_cast<const char*>(data), (size_t)size) + "'";
		}
		case B_UINT16_TYPE: {
			uint16 value = 0;
			message.FindUInt16(name, index, &value);
			return std::to_string(value);
		}
		case B_UINT32_TYPE: {
			uint32 value = 0;
			message.FindUInt32(name, index, &value);
			return std::to_string(value);
		}
		case B_INT32_TYPE: {
			int32 value = 0;
			message.FindInt32(name, index, &value);
			// The "i" tells a signed field from an unsigned one of the same value: -1 reads "i-1".
			return std::string("i").append(std::to_string(value));
		}
		default:
			return std::string("?").append(CodeText(type));
	}
}

// Every notification names its connection and a reply its request; the tests of those numbers
// read them on their own, the rest read what the notification says.
bool
IsBookkeeping(const char* name)
{
	return strcmp(name, "connection") == 0 || strcmp(name, "request") == 0;
}

}	// namespace


// Walks the fields by index until GetInfo() fails past the last one. A field with several entries
// repeats its name, as in "path='Uploads' path='New'".
std::string
Describe(const BMessage& message)
{
	std::string text = CodeText(message.what);
	const char* name = nullptr;
	type_code type = 0;
	int32 count = 0;
	for (int32 field = 0; message.GetInfo(B_ANY_TYPE, field, &name, &type, &count) == B_OK;
			field++) {
		if (IsBookkeeping(name))
			continue;
		for (int32 index = 0; index < count; index++)
			text += std::string(" ") + name + "=" + ValueText(message, name, type, index);
	}
	return text;
}


std::vector<std::string>
Describe(const std::vector<BMessage>& messages)
{
	std::vector<std::string> texts;
	for (const BMessage& message : messages)
		texts.push_back(Describe(message));
	return texts;
}


// #pragma mark - NotificationLog


void
NotificationLog::Add(const BMessage& message)
{
	{
		// The inner block releases the lock before the notification, so a woken waiter need not
		// block on it again.
		std::lock_guard<std::mutex> lock(fLock);
		fMessages.push_back(message);
	}
	fChanged.notify_all();
}


// Returns a copy, which the caller can walk without the lock while the looper goes on recording.
// The log only grows, so an index taken from one copy still holds in a later one.
std::vector<BMessage>
NotificationLog::Messages() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fMessages;
}


// The predicate is tested once before any waiting, so messages already recorded count. It runs
// with fLock held and must not call the log's own methods, which would lock the same mutex again.
// The result is false if the time ran out with the predicate still unmet.
bool
NotificationLog::WaitFor(const std::function<bool(const std::vector<BMessage>&)>& done,
	int timeoutMs) const
{
	std::unique_lock<std::mutex> lock(fLock);
	return fChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
		[&] { return done(fMessages); });
}


// Counts from the start of the log, not from the call. To wait for a new message, take Count()
// first and wait for one more, as Connect() does.
bool
NotificationLog::WaitForCode(uint32 what, size_t count, int timeoutMs) const
{
	return WaitFor([&](const std::vector<BMessage>& messages) {
		size_t found = 0;
		for (const BMessage& message : messages)
			found += message.what == what ? 1 : 0;
		return found >= count;
	}, timeoutMs);
}


size_t
NotificationLog::Count(uint32 what) const
{
	std::lock_guard<std::mutex> lock(fLock);
	size_t found = 0;
	for (const BMessage& message : fMessages)
		found += message.what == what ? 1 : 0;
	return found;
}


// #pragma mark - RecordingLooper, Recorder


RecordingLooper::RecordingLooper(std::shared_ptr<NotificationLog> log)
	:
	BLooper("notification recorder"),
	fLog(std::move(log))
{
}


// Stores a copy, because BLooper deletes the message once it has been handled.
void
RecordingLooper::MessageReceived(BMessage* message)
{
	fLog->Add(*message);
}


// The looper is held by a plain pointer because BLooper deletes itself in Quit(). The log is
// shared, so it lives as long as either holder.
Recorder::Recorder()
	:
	fLog(std::make_shared<NotificationLog>()),
	fLooper(new RecordingLooper(fLog)),
	fMarkers(0)
{
	fLooper->Run();
}


// Quit() requires the looper to be locked and also frees it, so no delete follows.
Recorder::~Recorder()
{
	if (fLooper->Lock())
		fLooper->Quit();
}


// The result covers the whole life of the recorder, not the time since the last call; a test that
// wants the new part compares sizes. The wait is for the running total of markers, since earlier
// ones stay in the log.
std::vector<BMessage>
Recorder::Drain()
{
	fLooper->PostMessage(kMarker);
	fMarkers++;
	EXPECT_TRUE(fLog->WaitForCode(kMarker, fMarkers));
	std::vector<BMessage> posted;
	for (const BMessage& message : fLog->Messages()) {
		if (message.what != kMarker)
			posted.push_back(message);
	}
	return posted;
}


// With A, marker, B, marker, C recorded, n = 1 gives B and C, and n = 0 gives all three.
std::vector<BMessage>
Recorder::AfterMarker(size_t n) const
{
	std::vector<BMessage> after;
	size_t markers = 0;
	for (const BMessage& message : fLog->Messages()) {
		if (message.what == kMarker)
			markers++;
		else if (markers >= n)
			after.push_back(message);
	}
	return after;
}


// #pragma mark - ScriptedClientTest


void
ScriptedClientTest::TearDown()
{
	// The client posts to fRecorder's looper, so it goes while that still exists. A test may have
	// reset it already, which makes this a no-op.
	fClient.reset();
}


void
ScriptedClientTest::Connect(const char* login, const char* password, const char* nick,
	uint16 icon)
{
	ASSERT_NE(fServer.Port(), 0);
	// A test may connect more than once with the same log, so the wait at the end is for one more
	// than this.
	size_t connected = fRecorder.Log().Count(kHLConnected);
	fClient = std::make_unique<HotlineClient>(fRecorder.Looper());
	fClient->SetTimeout(fTimeout);
	fClient->SetSendBuffer(fSendBuffer);
	fClient->Connect(fHost, fServer.Port(), login, password, nick, icon);
	ASSERT_TRUE(fServer.WaitConnection());
	std::vector<uint8_t> handshake;
	ASSERT_TRUE(fServer.ReadHandshake(&handshake));
	ASSERT_TRUE(fServer.AnswerHandshake());
	ASSERT_TRUE(fServer.NextTransaction(&fLogin));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLConnected, connected + 1));
}


void
ScriptedClientTest::ConnectAndLogIn()
{
	size_t loggedIn = fRecorder.Log().Count(kHLLoggedIn);
	ASSERT_NO_FATAL_FAILURE(Connect());
	ASSERT_TRUE(fServer.SendTransaction(WireReply(fLogin.id, 0,
		{WireInt16(kFieldVersion, 190), WireText(kFieldServerName, "Scripted")})));
	ASSERT_TRUE(fRecorder.Log().WaitForCode(kHLLoggedIn, loggedIn + 1));
	ASSERT_TRUE(fServer.NextTransaction(&fUserListRequest));
	ASSERT_EQ(fUserListRequest.type, kCmdGetUserList);
}


std::vector<uint8_t>
ScriptedClientTest::Fence() const
{
	return Encode(WireRequest(kSrvUserLeave, {WireInt16(kFieldSocket, 0xFFFF)}));
}


// Nothing from an earlier step may still be on its way, or it would be taken for an answer to
// these bytes. Requests the client sends in response stay unread at the server.
std::vector<std::string>
ScriptedClientTest::Exchange(const std::vector<uint8_t>& bytes, size_t chunkSize)
{
	size_t before = fRecorder.Log().Messages().size();
	EXPECT_TRUE(fServer.Send(Join({bytes, Fence()}), chunkSize, chunkSize > 0 ? 1 : 0));
	EXPECT_TRUE(fRecorder.Log().WaitFor([&](const std::vector<BMessage>& messages) {
		size_t found = 0;
		// Starts at the old size so that the fence of an earlier exchange is not found again.
		for (size_t i = before; i < messages.size(); i++) {
			found += messages[i].what == kHLUserLeft
				&& messages[i].GetUInt16("socket", 0) == 0xFFFF ? 1 : 0;
		}
		return found > 0;
	}));
	std::vector<BMessage> messages = fRecorder.Log().Messages();
	std::vector<std::string> posted;
	for (size_t i = before; i < messages.size(); i++) {
		if (messages[i].what == kHLUserLeft && messages[i].GetUInt16("socket", 0) == 0xFFFF)
			break;
		posted.push_back(Describe(messages[i]));
	}
	return posted;
}


std::vector<uint8_t>
Encode(const WireTransaction& transaction)
{
	return WireEncode(transaction);
}


// Concatenates without separators or lengths, so pieces can be whole transactions or parts of one.
std::vector<uint8_t>
Join(std::initializer_list<std::vector<uint8_t>> pieces)
{
	std::vector<uint8_t> joined;
	for (const std::vector<uint8_t>& piece : pieces)
		joined.insert(joined.end(), piece.begin(), piece.end());
	return joined;
}


std::vector<uint8_t>
Bytes(const std::string& text)
{
	return std::vector<uint8_t>(text.begin(), text.end());
}
