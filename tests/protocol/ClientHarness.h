/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * What the protocol tests share: a looper that records the notifications a
 * client posts (running on its own thread, as a real target would), a
 * readable form of a notification, and a fixture that puts a HotlineClient in
 * front of a ScriptedServer.
 */
#ifndef CLIENT_HARNESS_H
#define CLIENT_HARNESS_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Looper.h>
#include <Message.h>

#include "HotlineClient.h"
#include "ScriptedServer.h"


const int kWaitMs = 5000;
// Posted by a test behind the client's notifications: once it is recorded,
// everything the client posted before it has been recorded too.
const uint32 kMarker = 'mark';


// "HLch text=\"a\\nb\" chatRef=7": the code and every field value in order.
std::string Describe(const BMessage& message);
std::vector<std::string> Describe(const std::vector<BMessage>& messages);


class NotificationLog {
public:
			void				Add(const BMessage& message);
			std::vector<BMessage> Messages() const;
			// Waits until the predicate holds for what has been recorded.
			bool				WaitFor(const std::function<bool(
									const std::vector<BMessage>&)>& done,
									int timeoutMs = kWaitMs) const;
			bool				WaitForCode(uint32 what, size_t count = 1,
									int timeoutMs = kWaitMs) const;
			size_t				Count(uint32 what) const;

private:
	mutable std::mutex			fLock;
	mutable std::condition_variable fChanged;
			std::vector<BMessage> fMessages;
};


class RecordingLooper : public BLooper {
public:
								RecordingLooper(std::shared_ptr<NotificationLog> log);
			void				MessageReceived(BMessage* message) override;

private:
			std::shared_ptr<NotificationLog> fLog;
};


// A running recorder; Quit() at destruction.
class Recorder {
public:
								Recorder();
								~Recorder();

			BLooper*			Looper() const { return fLooper; }
			NotificationLog&	Log() { return *fLog; }
			// Posts a marker and waits for it; returns the messages the client
			// posted before it, markers left out.
			std::vector<BMessage> Drain();
			// Messages recorded after the n-th marker (1-based), markers left out.
			std::vector<BMessage> AfterMarker(size_t n) const;

private:
			std::shared_ptr<NotificationLog> fLog;
			RecordingLooper*	fLooper;
			size_t				fMarkers;
};


// A client connected to a scripted server, handshake done, login read.
class ScriptedClientTest : public testing::Test {
protected:
			void				TearDown() override;

			// Connects with these credentials and answers the handshake; the
			// login transaction the client sent is left in fLogin.
			void				Connect(const char* login = nullptr,
									const char* password = nullptr,
									const char* nick = nullptr, uint16 icon = 137);
			// Connect() and a successful login reply; the user-list request
			// that follows is read and left in fUserListRequest.
			void				ConnectAndLogIn();
			// Sends the bytes, then a user-leave for socket 0xFFFF as a fence,
			// and returns what the client posted before the fence.
			std::vector<std::string> Exchange(const std::vector<uint8_t>& bytes,
									size_t chunkSize = 0);
			std::vector<uint8_t> Fence() const;

			ScriptedServer		fServer;
			Recorder			fRecorder;
			std::unique_ptr<HotlineClient> fClient;
			WireTransaction		fLogin;
			WireTransaction		fUserListRequest;
			// The client's time-out, set before Connect().
			bigtime_t			fTimeout = kDefaultTimeout;
			// The client's socket send buffer, set before Connect(); 0: the system's.
			int					fSendBuffer = 0;
			// What Connect() names the server by.
			const char*			fHost = "127.0.0.1";
};


std::vector<uint8_t> Encode(const WireTransaction& transaction);
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> pieces);
std::vector<uint8_t> Bytes(const std::string& text);


#endif	// CLIENT_HARNESS_H
