/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A Hotline peer that does nothing by itself: a test drives every step.
 *
 * It listens on 127.0.0.1 (an ephemeral port) and serves one connection at a
 * time. The test waits for the client, reads its handshake and its
 * transactions, and answers with whatever bytes it wants, whole or in small
 * pieces. Not answering the handshake gives a silent server, CloseListener()
 * a refusing one. Every wait has a time-out.
 */
#ifndef SCRIPTED_SERVER_H
#define SCRIPTED_SERVER_H

#include "HotlineWire.h"
#include "WireDecoder.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>


const int kScriptedDefaultTimeoutMs = 5000;


class ScriptedServer {
public:
							ScriptedServer();
							~ScriptedServer();

							ScriptedServer(const ScriptedServer&) = delete;
			ScriptedServer&	operator=(const ScriptedServer&) = delete;

			// 0 when the listener could not be set up.
			uint16_t		Port() const { return fPort; }
			// Connections to Port() are refused from now on.
			void			CloseListener();

			// Accepts the next client; a current connection is closed first.
			bool			WaitConnection(int timeoutMs = kScriptedDefaultTimeoutMs);
			bool			HasConnection() const;

			// The client's 12 handshake bytes.
			bool			ReadHandshake(std::vector<uint8_t>* out,
								int timeoutMs = kScriptedDefaultTimeoutMs);
			// "TRTP" and the error code 0.
			bool			AnswerHandshake();
			bool			ReadBytes(size_t count, std::vector<uint8_t>* out,
								int timeoutMs = kScriptedDefaultTimeoutMs);
			// The next transaction, decoded, with its raw bytes.
			bool			NextTransaction(WireTransaction* out,
								int timeoutMs = kScriptedDefaultTimeoutMs);
			// Skips transactions until one of this type (isReply 0) arrives.
			bool			WaitForTransaction(uint16_t type, WireTransaction* out,
								int timeoutMs = kScriptedDefaultTimeoutMs);

			// chunkSize 0 sends everything at once; otherwise pieces of
			// chunkSize bytes with pauseMs between them.
			bool			Send(const std::vector<uint8_t>& bytes, size_t chunkSize = 0,
								int pauseMs = 2);
			// Encoded with sizes computed from the parameters; use
			// Send(WireEncodeAsIs(...)) for malformed headers.
			bool			SendTransaction(const WireTransaction& transaction,
								size_t chunkSize = 0);

			void			CloseConnection();
			// True once the client has closed its end (or reset it). Bytes
			// that arrive meanwhile stay readable.
			bool			WaitPeerClosed(int timeoutMs = kScriptedDefaultTimeoutMs);

private:
			// Reads once into the decoder; false on time-out, close or error.
			bool			_Fill(int timeoutMs);
			void			_CloseConnectionLocked();

	mutable std::mutex		fStateLock;
			std::mutex		fReadLock;
			std::mutex		fWriteLock;
			int				fListener;
			uint16_t		fPort;
			std::atomic<int> fClient;
			bool			fPeerClosed;
			WireDecoder		fDecoder;
};


#endif	// SCRIPTED_SERVER_H
