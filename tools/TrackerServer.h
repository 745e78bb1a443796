/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A loopback Hotline tracker on 127.0.0.1, as the trackers people meet
 * behave: it answers the greeting "HTRK" 00 01 with its listing, in blocks of
 * about 8 KiB, and keeps the connection open afterwards until the client
 * closes it. Any other greeting is answered by closing the connection.
 *
 * For malformed replies a test can replace the listing by raw bytes, send
 * the reply in small pieces, stop sending after some bytes (and keep quiet),
 * or not answer at all. Configure before Start(); one thread accepts, one
 * thread serves each connection.
 */
#ifndef TRACKER_SERVER_H
#define TRACKER_SERVER_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


class TrackerServer {
public:
	struct Listing {
		// First byte of the dotted address in the most significant byte.
		uint32_t			address = 0;
		uint16_t			port = 5500;
		uint16_t			users = 0;
		// Raw bytes, sent as they are; at most 255 of each are sent.
		std::string			name;
		std::string			description;
	};

	static constexpr size_t	kDefaultBlockSize = 8192;

							TrackerServer();
							~TrackerServer();

							TrackerServer(const TrackerServer&) = delete;
			TrackerServer&	operator=(const TrackerServer&) = delete;

			void			SetListings(const std::vector<Listing>& listings);
			// Upper bound of a block's entries in bytes (at least one entry a block).
			void			SetBlockSize(size_t bytes);
			// Sent instead of the reply built from the listings.
			void			SetRawReply(const std::vector<uint8_t>& bytes);
			// Pieces of chunkSize bytes with pauseMs between them; 0 sends at once.
			void			SetChunking(size_t chunkSize, int pauseMs);
			// Only the first count bytes of the reply go out; the connection then stays
			// open and silent.
			void			SetStallAfter(size_t count);
			// Reads the greeting and never answers.
			void			SetSilent(bool silent);
			// Closes right after the reply instead of waiting for the client.
			void			SetCloseAfterReply(bool close);

			// Port 0 picks a free one.
			bool			Start(uint16_t port = 0);
			uint16_t		Port() const { return fPort; }
			void			Stop();

			// The reply for these listings: "HTRK" 00 01, then blocks of at most
			// blockSize bytes of entries, each with its 8-byte header.
	static	std::vector<uint8_t> EncodeReply(const std::vector<Listing>& listings,
								size_t blockSize = kDefaultBlockSize);
	static	std::vector<uint8_t> EncodeEntry(const Listing& listing);

			int				Connections() const;
			// Waits until this many connections were closed by their clients.
			bool			WaitClientsClosed(int count, int timeoutMs);
			// The greetings received, one a connection, in order (6 bytes or fewer).
			std::vector<std::vector<uint8_t>> Greetings() const;

private:
	struct Config {
		std::vector<Listing> listings;
		size_t				blockSize = kDefaultBlockSize;
		bool				raw = false;
		std::vector<uint8_t> rawReply;
		size_t				chunkSize = 0;
		int					pauseMs = 0;
		size_t				stallAfter = SIZE_MAX;
		bool				silent = false;
		bool				closeAfterReply = false;
	};

	struct Session {
			std::thread		thread;
			std::shared_ptr<std::atomic<bool>> done;
	};

			void			_AcceptLoop();
			// Joins the sessions that have ended, so a long-running tracker keeps none.
			void			_ReapFinished();
			void			_Serve(int client, std::shared_ptr<std::atomic<bool>> done);
			bool			_ReadGreeting(int client, std::vector<uint8_t>* greeting);
			bool			_SendReply(int client, const Config& config);
			// Until the client closes or the server stops; true when the client closed.
			bool			_WaitForClose(int client);

	mutable std::mutex		fLock;
			std::condition_variable fChanged;
			Config			fConfig;
			std::vector<std::vector<uint8_t>> fGreetings;
			std::vector<Session> fSessions;
			int				fConnections;
			int				fClientsClosed;

			std::atomic<bool> fRunning;
			int				fListener;
			uint16_t		fPort;
			std::thread		fAcceptThread;
};


#endif	// TRACKER_SERVER_H
