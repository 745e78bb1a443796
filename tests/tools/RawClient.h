/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * A plain TCP client for the server tests. It frames and reads transactions
 * by itself, without the servers' encoder, so that the tests check the
 * servers' bytes against an independent reading.
 */
#ifndef RAW_CLIENT_H
#define RAW_CLIENT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>


using Bytes = std::vector<uint8_t>;

// How long a read waits for what the server owes it: the limit for a loaded machine.
const int kRawTimeoutMs = 30000;


struct RawFrame {
	uint32_t		typeWord = 0;
	uint32_t		id = 0;
	uint32_t		error = 0;
	uint32_t		totalSize = 0;
	Bytes			params;		// everything after the 22-byte header
	Bytes			bytes;		// header and params

	// The data of the index-th parameter of this type, if present.
	std::optional<Bytes> Field(uint16_t type, int index = 0) const;
	std::string		Text(uint16_t type) const;
	int				Count(uint16_t type) const;
};


Bytes				Str(const std::string& text);
Bytes				Param(uint16_t type, const Bytes& data);
Bytes				Param16(uint16_t type, uint16_t value);
// A whole request: header (flags 0, the given number) and parameters.
Bytes				Frame(uint16_t type, uint32_t id, const std::vector<Bytes>& params);
Bytes				Complemented(const std::string& text);
Bytes				operator+(Bytes left, const Bytes& right);


class RawClient {
public:
							RawClient() = default;
							~RawClient();

							RawClient(const RawClient&) = delete;
			RawClient&		operator=(const RawClient&) = delete;

			bool			Connect(uint16_t port);
			bool			Send(const Bytes& bytes);
			bool			Read(size_t count, Bytes* out, int timeoutMs = kRawTimeoutMs);
			bool			ReadFrame(RawFrame* out, int timeoutMs = kRawTimeoutMs);
			// Skips other frames until one with this type word arrives.
			bool			ReadFrameOfType(uint32_t typeWord, RawFrame* out,
								int timeoutMs = kRawTimeoutMs);
			// True once the server has closed the connection.
			bool			WaitClosed(int timeoutMs = kRawTimeoutMs);
			void			Close();

			// Handshake and login (nick, icon; login and password when not
			// empty); reads the handshake answer and the login reply.
			bool			LogIn(uint16_t port, const std::string& nick, uint16_t icon,
								RawFrame* reply, const std::string& login = "",
								const std::string& password = "");

private:
			bool			_Fill(int timeoutMs);

			int				fSocket = -1;
			Bytes			fPending;
			bool			fClosed = false;
			uint32_t		fNextId = 1;
};


#endif	// RAW_CLIENT_H
