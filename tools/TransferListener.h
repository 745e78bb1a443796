/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The loopback server's transfer port (control port plus one). A client
 * opens a connection, sends the 16-byte "HTXF" request with the reference
 * the control connection gave it, and then receives a flattened file object
 * (download), sends one (upload) or receives the raw banner bytes. Transfers
 * are routed by reference, as most servers do, not by bytes 12-13.
 *
 * With a queue, downloads are served one at a time in the order they were
 * registered: a connection whose turn has not come hears nothing, and the
 * queue sink is told every waiting download's new position as the queue moves.
 */
#ifndef TRANSFER_LISTENER_H
#define TRANSFER_LISTENER_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


class TransferListener {
public:
	enum Kind {
		kDownload,
		kUpload,
		kBanner
	};

	struct Transfer {
		Kind				kind = kDownload;
		// The socket of the user who asked, for queue updates.
		uint16_t			owner = 0;
		// A download's flattened object or the banner's bytes.
		std::vector<uint8_t> bytes;
		// Where an upload goes.
		std::string			folder;
		std::string			name;
	};

	// How downloads are served, after the servers seen on the wire, and
	// ways for a test to make them go wrong.
	struct Behaviour {
		// An empty 16-byte "MACR" fork header after the data.
		bool				macrTrailer = false;
		// Keeps the connection open this long after the last byte.
		int					keepOpenMs = 0;
		// Closes after this many bytes of the object.
		size_t				cutAfter = SIZE_MAX;
		// One download at a time; the others wait for their turn.
		bool				queue = false;
		// Sends downloads and reads uploads at about this many bytes a second
		// (0: at once).
		size_t				bytesPerSecond = 0;
		// Resume data in a download request is honoured (false: the whole
		// file is sent again, as some servers do).
		bool				honourResume = true;
		// A peer that sends nothing for this long is given up; each piece that comes
		// gives it this long again, however long the whole object takes.
		int					peerTimeoutMs = 10000;
		// A resumed download is answered with the rest's size in the reply (207),
		// a data fork header that gives the whole file's size, and then only the
		// rest, as one common server does.
		bool				resumeWholeHeader = false;
	};

	using UploadSink = std::function<void(const std::string& folder, const std::string& name,
		const std::string& contents)>;
	// A queued download's new place: the owner, the reference and how many are ahead.
	using QueueSink = std::function<void(uint16_t owner, uint32_t ref, uint16_t position)>;

	// The largest upload object taken.
	static const uint32_t kMaxUploadSize = 64 * 1024 * 1024;

							TransferListener();
							~TransferListener();

							TransferListener(const TransferListener&) = delete;
			TransferListener& operator=(const TransferListener&) = delete;

			// Takes over the listening socket.
			void			Start(int listener, UploadSink sink, QueueSink queueSink = nullptr);
			void			Stop();

			void			SetBehaviour(const Behaviour& behaviour);
			Behaviour		CurrentBehaviour() const;
			// Returns the transfer's reference, never 0; with a queue, a download's
			// place (how many are ahead of it) is put in position.
			uint32_t		Register(Transfer transfer, uint16_t* position = nullptr);
			// Downloads being served or waiting for their turn.
			size_t			QueueLength() const;
			// Uploads stored so far.
			size_t			CompletedUploads() const { return fCompletedUploads; }

			// The object a download sends: "FILP", an INFO fork, a DATA fork.
	static	std::vector<uint8_t> Flatten(const std::string& name, const std::string& type,
								const std::string& creator, const std::string& contents);
			// Reads an upload's object; false when it is not one.
	static	bool			Unflatten(const std::vector<uint8_t>& object, std::string* contents);

private:
			void			_AcceptLoop();
			void			_Serve(int socket);
			void			_ServeDownload(int socket, uint32_t ref, const Transfer& transfer,
								const Behaviour& behaviour);
			bool			_SendPaced(int socket, const std::vector<uint8_t>& bytes,
								size_t bytesPerSecond);
			// Waits until the download is first in the queue; false when the
			// client went away or the listener stops first.
			bool			_AwaitTurn(int socket, uint32_t ref);
			void			_LeaveQueue(uint32_t ref);
			void			_ServeUpload(int socket, const Transfer& transfer, uint32_t size,
								size_t bytesPerSecond, int peerTimeoutMs);
			bool			_Take(uint32_t ref, Transfer* out);
			void			_ReapWorkers(bool all);

	mutable std::mutex		fLock;
			std::map<uint32_t, Transfer> fTransfers;
			Behaviour		fBehaviour;
			uint32_t		fNextRef;
			UploadSink		fSink;
			QueueSink		fQueueSink;
			// Queued downloads by reference, with their owners, in order.
			std::vector<std::pair<uint32_t, uint16_t>> fQueue;
			std::condition_variable fQueueChanged;
			// Held while a download leaves the queue and its news goes out.
			std::mutex		fLeaveLock;
			std::atomic<size_t> fCompletedUploads;
			std::atomic<bool> fRunning;
			int				fListener;
			std::thread		fAcceptThread;
			struct Worker {
				std::thread thread;
				std::shared_ptr<std::atomic<bool>> done;
			};
			std::vector<Worker> fWorkers;
};


#endif	// TRANSFER_LISTENER_H
