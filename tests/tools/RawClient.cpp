/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "RawClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>


using Clock = std::chrono::steady_clock;

// Implements the test client over a blocking loopback socket. All incoming bytes pass through
// _Fill into fPending; Read cuts exact counts off its front, ReadFrame builds a frame from two
// Reads, and ReadFrameOfType and LogIn build on that. The free functions go the other way and
// assemble request bytes for Send. Connect has to succeed before anything can be sent or received,
// and the waiting calls turn their timeout into a deadline that their inner steps share.
static const Bytes kHandshake = {'T', 'R', 'T', 'P', 'H', 'O', 'T', 'L', 0, 1, 0, 2};


// The bytes are widened before the shift, since shifting a promoted int by 24 could run into its
// sign bit. The caller provides at least four bytes.
static uint32_t
Get32(const uint8_t* bytes)
{
	return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8)
		| bytes[3];
}


static void
Put16(Bytes* out, uint16_t value)
{
	out->push_back(uint8_t(value >> 8));
	out->push_back(uint8_t(value));
}


static void
Put32(Bytes* out, uint32_t value)
{
	Put16(out, uint16_t(value >> 16));
	Put16(out, uint16_t(value));
}


// Never returns less than zero, because poll takes a negative timeout as a wait without end.
static int
RemainingMs(Clock::time_point deadline)
{
	auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
	return std::max<int>(0, int(left.count()));
}


// Walks the parameters from the front. The index is only counted down on a matching type, so index
// 1 skips one match and returns the second. A parameter with no data gives an empty Bytes, which
// is different from nullopt.
std::optional<Bytes>
RawFrame::Field(uint16_t type, int index) const
{
	size_t position = 0;
	while (position + 4 <= params.size()) {
		uint16_t fieldType = uint16_t((params[position] << 8) | params[position + 1]);
		size_t length = size_t((params[position + 2] << 8) | params[position + 3]);
		position += 4;
		// A length that runs past the end stops the walk, so that the copy below stays within
		// params.
		if (position + length > params.size())
			break;
		if (fieldType == type && index-- == 0)
			return Bytes(params.begin() + position, params.begin() + position + length);
		position += length;
	}
	return std::nullopt;
}


std::string
RawFrame::Text(uint16_t type) const
{
	std::optional<Bytes> data = Field(type);
	return data ? std::string(data->begin(), data->end()) : std::string();
}


// Asks for index 0, 1, 2 and so on until one is missing. Parameters with empty data count too.
int
RawFrame::Count(uint16_t type) const
{
	int count = 0;
	while (Field(type, count))
		count++;
	return count;
}


Bytes
Str(const std::string& text)
{
	return Bytes(text.begin(), text.end());
}


Bytes
Param(uint16_t type, const Bytes& data)
{
	Bytes out;
	Put16(&out, type);
	Put16(&out, uint16_t(data.size()));
	out.insert(out.end(), data.begin(), data.end());
	return out;
}


Bytes
Param16(uint16_t type, uint16_t value)
{
	Bytes data;
	Put16(&data, value);
	return Param(type, data);
}


Bytes
Frame(uint16_t type, uint32_t id, const std::vector<Bytes>& params)
{
	// The size covers the two-byte parameter count as well as the parameters: one parameter with
	// "hi" gives 2 + 6 = 8.
	uint32_t size = 2;
	for (const Bytes& param : params)
		size += uint32_t(param.size());
	Bytes out;
	Put32(&out, type);
	Put32(&out, id);
	Put32(&out, 0);
	// The total size and the data size are equal because the request travels as one whole part.
	Put32(&out, size);
	Put32(&out, size);
	Put16(&out, uint16_t(params.size()));
	for (const Bytes& param : params)
		out.insert(out.end(), param.begin(), param.end());
	return out;
}


Bytes
Complemented(const std::string& text)
{
	Bytes out;
	for (char c : text)
		out.push_back(uint8_t(~uint8_t(c)));
	return out;
}


// The left side is taken by value, so the caller's own Bytes stay unchanged and a chain of + can
// reuse the temporary.
Bytes
operator+(Bytes left, const Bytes& right)
{
	left.insert(left.end(), right.begin(), right.end());
	return left;
}


RawClient::~RawClient()
{
	Close();
}


bool
RawClient::Connect(uint16_t port)
{
	Close();
	fSocket = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address {};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (connect(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
		Close();
		return false;
	}
	// Leftover bytes or the closed flag of an earlier connection would otherwise be taken for
	// those of the new one.
	fPending.clear();
	fClosed = false;
	fNextId = 1;
	return true;
}


bool
RawClient::Send(const Bytes& bytes)
{
	size_t sent = 0;
	while (fSocket >= 0 && sent < bytes.size()) {
		// A send may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns writing to
		// a closed peer into an error return, where SIGPIPE would end the whole test program.
		ssize_t result = send(fSocket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
		if (result <= 0)
			return false;
		sent += size_t(result);
	}
	return fSocket >= 0;
}


// Takes all count bytes or none: on a timeout or a close, what has arrived stays in fPending for a
// later call. Bytes already buffered are handed out even when the peer has closed or no time is
// left.
bool
RawClient::Read(size_t count, Bytes* out, int timeoutMs)
{
	Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	while (fPending.size() < count) {
		if (!_Fill(RemainingMs(deadline)))
			return false;
	}
	out->assign(fPending.begin(), fPending.begin() + count);
	fPending.erase(fPending.begin(), fPending.begin() + count);
	return true;
}


bool
RawClient::ReadFrame(RawFrame* out, int timeoutMs)
{
	Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	Bytes header;
	if (!Read(22, &header, timeoutMs))
		return false;
	uint32_t totalSize = Get32(header.data() + 12);
	Bytes params;
	// The 22-byte header already includes the parameter count, which the total size covers too, so
	// a total of 8 leaves 6 bytes to read. The body gets only the time the header left over.
	if (!Read(totalSize >= 2 ? totalSize - 2 : totalSize, &params, RemainingMs(deadline)))
		return false;
	out->typeWord = Get32(header.data());
	out->id = Get32(header.data() + 4);
	out->error = Get32(header.data() + 8);
	out->totalSize = totalSize;
	out->params = params;
	out->bytes = header;
	out->bytes.insert(out->bytes.end(), params.begin(), params.end());
	return true;
}


// Frames of other types are dropped for good, and out is overwritten by each of them, so it is
// meaningful only when the result is true.
bool
RawClient::ReadFrameOfType(uint32_t typeWord, RawFrame* out, int timeoutMs)
{
	Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	while (ReadFrame(out, RemainingMs(deadline))) {
		if (out->typeWord == typeWord)
			return true;
	}
	return false;
}


bool
RawClient::WaitClosed(int timeoutMs)
{
	Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!fClosed) {
		// _Fill returns false both for a timeout and for a close; fClosed tells them apart. Data
		// that arrives during the wait is kept in fPending and can still be read.
		if (!_Fill(RemainingMs(deadline)) && !fClosed)
			return false;
	}
	return true;
}


void
RawClient::Close()
{
	if (fSocket >= 0)
		close(fSocket);
	// Setting -1 makes a second Close harmless, as the destructor relies on after an explicit one.
	fSocket = -1;
}


bool
RawClient::LogIn(uint16_t port, const std::string& nick, uint16_t icon, RawFrame* reply,
	const std::string& login, const std::string& password)
{
	if (!Connect(port) || !Send(kHandshake))
		return false;
	Bytes answer;
	// The eight answer bytes have to be taken off the stream so that the next frame starts at its
	// header. Their content is not checked.
	if (!Read(8, &answer))
		return false;
	std::vector<Bytes> params = {Param16(104, icon)};
	if (!login.empty())
		params.push_back(Param(105, Complemented(login)));
	if (!password.empty())
		params.push_back(Param(106, Complemented(password)));
	params.push_back(Param(102, Str(nick)));
	params.push_back(Param16(160, 151));
	// The word 0x00010000 is a reply with type 0. A true result means only that a reply came;
	// whether the login was accepted is for the caller to read from reply->error.
	return Send(Frame(107, fNextId++, params)) && ReadFrameOfType(0x00010000, reply);
}


// Does one poll and one recv, so it adds at most 4096 bytes and callers loop until they have
// enough. A timeout of 0 still picks up data that is already waiting.
bool
RawClient::_Fill(int timeoutMs)
{
	if (fSocket < 0 || fClosed)
		return false;
	pollfd entry {fSocket, POLLIN, 0};
	if (poll(&entry, 1, timeoutMs) <= 0)
		return false;
	uint8_t buffer[4096];
	ssize_t received = recv(fSocket, buffer, sizeof(buffer), 0);
	// Zero is the peer's orderly end and a negative value an error such as a reset; both mark the
	// connection as closed.
	if (received <= 0) {
		fClosed = true;
		return false;
	}
	fPending.insert(fPending.end(), buffer, buffer + received);
	return true;
}
