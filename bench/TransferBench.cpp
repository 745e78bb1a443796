/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfer threads against their limits, in the same run: a 1 GiB download to a folder on
// disk and to one in /dev/shm beside a plain recv()->write() loop with 256 KiB reads, and a
// 1 GiB upload from disk beside a plain read()->send() loop with 256 KiB reads. The client
// side posts its progress to a looper, as it does to the transfers window, so the cost of the
// progress rows is in the figure. QF_BENCH_MIB sets another size.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Looper.h>
#include <Message.h>

#include "DownloadTransfer.h"
#include "FileTransfer.h"
#include "UploadTransfer.h"
#include "LoopbackSocket.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

const size_t kPlainPiece = 256 * 1024;
const size_t kInfoForkSize = 79;
const uint32_t kRef = 0x0BE0CAFE;


uint64_t
TransferSize()
{
	const char* mib = getenv("QF_BENCH_MIB");
	uint64_t size = mib != nullptr ? strtoull(mib, nullptr, 10) : 1024;
	return std::clamp<uint64_t>(size, 1, 4095) << 20;
}


const std::vector<uint8_t>&
Pattern()
{
	static const std::vector<uint8_t> pattern = [] {
		std::vector<uint8_t> bytes(kPlainPiece);
		for (size_t i = 0; i < bytes.size(); i++)
			bytes[i] = (uint8_t)(i * 7 + i / 251);
		return bytes;
	}();
	return pattern;
}


void
Put32(uint8_t* bytes, uint32_t value)
{
	bytes[0] = (uint8_t)(value >> 24);
	bytes[1] = (uint8_t)(value >> 16);
	bytes[2] = (uint8_t)(value >> 8);
	bytes[3] = (uint8_t)value;
}


uint32_t
Get32(const uint8_t* bytes)
{
	return ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8)
		| bytes[3];
}


std::vector<uint8_t>
ObjectHead(uint32_t dataSize)
{
	std::vector<uint8_t> head(24 + 16 + kInfoForkSize + 16, 0);
	memcpy(head.data(), "FILP", 4);
	head[5] = 1;
	head[23] = 2;
	memcpy(head.data() + 24, "INFO", 4);
	Put32(head.data() + 24 + 12, kInfoForkSize);
	memcpy(head.data() + 40, "AMAC", 4);
	uint8_t* data = head.data() + 40 + kInfoForkSize;
	memcpy(data, "DATA", 4);
	Put32(data + 12, dataSize);
	return head;
}


bool
SendAll(int socket, const uint8_t* bytes, size_t size)
{
	while (size > 0) {
		ssize_t sent = send(socket, bytes, size, MSG_NOSIGNAL);
		if (sent <= 0)
			return false;
		bytes += sent;
		size -= (size_t)sent;
	}
	return true;
}


bool
ReceiveAll(int socket, uint8_t* bytes, size_t size)
{
	while (size > 0) {
		ssize_t received = recv(socket, bytes, size, 0);
		if (received <= 0)
			return false;
		bytes += received;
		size -= (size_t)received;
	}
	return true;
}


// One transfer connection at a time on the port above a pretend control port: a download
// gets the object with `size` bytes of data, an upload is read to its end.
class BenchServer {
public:
	BenchServer()
	{
		fListener = LoopbackListen(0, &fPort);
	}

	~BenchServer() { LoopbackClose(fListener); }

	uint16_t ControlPort() const { return (uint16_t)(fPort - 1); }
	uint16_t TransferPort() const { return fPort; }

	// Serves one connection on a thread; Join() says how many bytes came after the request.
	void ServeOne(bool upload, uint64_t size)
	{
		fThread = std::thread([this, upload, size] {
			int socket = LoopbackAccept(fListener, 10000);
			fReceived = 0;
			uint8_t request[16];
			if (socket < 0 || !ReceiveAll(socket, request, sizeof(request))) {
				LoopbackClose(socket);
				return;
			}
			if (upload)
				_Drain(socket, Get32(request + 8));
			else
				_SendObject(socket, size);
			LoopbackClose(socket);
		});
	}

	uint64_t Join()
	{
		fThread.join();
		return fReceived;
	}

private:
	void _SendObject(int socket, uint64_t size)
	{
		std::vector<uint8_t> head = ObjectHead((uint32_t)size);
		if (!SendAll(socket, head.data(), head.size()))
			return;
		const std::vector<uint8_t>& pattern = Pattern();
		while (size > 0) {
			size_t piece = (size_t)std::min<uint64_t>(size, pattern.size());
			if (!SendAll(socket, pattern.data(), piece))
				return;
			size -= piece;
		}
		// Waits for the client to close, as servers that keep the socket do.
		uint8_t byte;
		while (recv(socket, &byte, 1, 0) > 0)
			;
	}

	// As the common servers do: the announced size, then the close the client waits for. A
	// plain upload announces nothing and is read to its end.
	void _Drain(int socket, uint32_t announced)
	{
		std::vector<uint8_t> buffer(kPlainPiece);
		while (announced == 0 || fReceived < announced) {
			ssize_t received = recv(socket, buffer.data(), buffer.size(), 0);
			if (received <= 0)
				return;
			fReceived += (uint64_t)received;
		}
	}

	int fListener = -1;
	uint16_t fPort = 0;
	std::thread fThread;
	uint64_t fReceived = 0;
};


// Takes the transfer's progress and its end report, as the windows would.
class ReportLooper : public BLooper {
public:
	ReportLooper() : BLooper("bench reports") {}

	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (message->what == FileTransfer::kMsgTransferProgress) {
			fProgress++;
			return;
		}
		fSuccess = message->GetBool("success", false);
		fEnded = true;
		fChanged.notify_all();
	}

	bool WaitForEnd()
	{
		std::unique_lock<std::mutex> lock(fLock);
		fChanged.wait(lock, [this] { return fEnded; });
		fEnded = false;
		return fSuccess;
	}

	int32_t TakeProgressCount()
	{
		std::lock_guard<std::mutex> lock(fLock);
		int32_t count = fProgress;
		fProgress = 0;
		return count;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	bool fEnded = false;
	bool fSuccess = false;
	int32_t fProgress = 0;
};


ReportLooper*
Reports()
{
	static ReportLooper* looper = [] {
		ReportLooper* created = new ReportLooper;
		created->Run();
		return created;
	}();
	return looper;
}


fs::path
Folder(bool shm)
{
	fs::path folder = fs::path(shm ? "/dev/shm" : "/var/tmp")
		/ ("qf-transfer-bench-" + std::to_string(getpid()));
	fs::create_directories(folder);
	return folder;
}


fs::path
UploadSource()
{
	static const fs::path path = [] {
		fs::path source = Folder(false) / "upload-source.bin";
		int fd = open(source.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		const std::vector<uint8_t>& pattern = Pattern();
		for (uint64_t left = TransferSize(); left > 0; left -= pattern.size()) {
			if (write(fd, pattern.data(), pattern.size()) != (ssize_t)pattern.size())
				break;
		}
		close(fd);
		return source;
	}();
	return path;
}


int
ConnectTo(uint16_t port)
{
	int socket = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_port = htons(port);
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
		close(socket);
		return -1;
	}
	return socket;
}


// recv()->write() with 256 KiB reads: the limit of a download.
bool
PlainDownload(uint16_t port, const fs::path& file, uint64_t size)
{
	int socket = ConnectTo(port);
	if (socket < 0)
		return false;
	uint8_t request[16] = {'H', 'T', 'X', 'F'};
	Put32(request + 4, kRef);
	std::vector<uint8_t> head(ObjectHead(0).size());
	bool ok = SendAll(socket, request, sizeof(request))
		&& ReceiveAll(socket, head.data(), head.size());
	int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	std::vector<uint8_t> buffer(kPlainPiece);
	while (ok && size > 0) {
		ssize_t received = recv(socket, buffer.data(),
			(size_t)std::min<uint64_t>(size, buffer.size()), 0);
		ok = received > 0 && write(fd, buffer.data(), (size_t)received) == received;
		if (ok)
			size -= (uint64_t)received;
	}
	close(fd);
	close(socket);
	return ok;
}


// read()->send() with 256 KiB reads: the limit of an upload.
bool
PlainUpload(uint16_t port, const fs::path& file, uint64_t size)
{
	int socket = ConnectTo(port);
	int fd = open(file.c_str(), O_RDONLY);
	if (socket < 0 || fd < 0) {
		close(socket);
		close(fd);
		return false;
	}
	uint8_t request[16] = {'H', 'T', 'X', 'F'};
	Put32(request + 4, kRef);
	std::vector<uint8_t> head = ObjectHead((uint32_t)size);
	bool ok = SendAll(socket, request, sizeof(request))
		&& SendAll(socket, head.data(), head.size());
	std::vector<uint8_t> buffer(kPlainPiece);
	while (ok && size > 0) {
		ssize_t got = read(fd, buffer.data(), (size_t)std::min<uint64_t>(size, buffer.size()));
		ok = got > 0 && SendAll(socket, buffer.data(), (size_t)got);
		if (ok)
			size -= (uint64_t)got;
	}
	close(fd);
	close(socket);
	return ok;
}


// A worker for the record, started and joined once its end report has come.
template<typename Transfer, typename Info>
bool
RunToTheEnd(const Info& info)
{
	Transfer transfer(info);
	if (transfer.Start() != B_OK)
		return false;
	bool success = Reports()->WaitForEnd();
	transfer.Join();
	return success;
}


bool
ClientDownload(uint16_t controlPort, const fs::path& file, uint64_t size)
{
	FileTransfer::DownloadInfo info;
	info.address = "127.0.0.1";
	info.port = controlPort;
	info.ref = kRef;
	info.size = (uint32_t)(size + ObjectHead(0).size());
	info.localPath = file.c_str();
	info.filename = "bench.bin";
	info.target = BMessenger(Reports());
	return RunToTheEnd<DownloadTransfer>(info);
}


bool
ClientUpload(uint16_t controlPort, const fs::path& file)
{
	FileTransfer::UploadInfo info;
	info.address = "127.0.0.1";
	info.port = controlPort;
	info.ref = kRef;
	info.localPath = file.c_str();
	info.filename = "bench.bin";
	info.target = BMessenger(Reports());
	return RunToTheEnd<UploadTransfer>(info);
}


enum Row { kDownloadDisk, kDownloadShm, kUploadDisk };

const char* const kRowNames[] = {"download to disk", "download to /dev/shm",
	"upload from disk"};
const int kRounds = 5;

struct Round {
	double client = 0;
	double plain = 0;
};

std::map<Row, std::vector<Round>> sRounds;
std::map<Row, double> sProgressPerSecond;


// Seconds of one transfer of the row by the client or by the plain loop, or -1 when it failed.
double
TimeOne(Row row, bool client)
{
	uint64_t size = TransferSize();
	bool upload = row == kUploadDisk;
	fs::path file = upload ? UploadSource() : Folder(row == kDownloadShm) / "bench.bin";
	if (!upload)
		fs::remove(file);
	BenchServer server;
	server.ServeOne(upload, size);
	Clock::time_point start = Clock::now();
	bool ok;
	if (upload) {
		ok = client ? ClientUpload(server.ControlPort(), file)
			: PlainUpload(server.TransferPort(), file, size);
	} else {
		ok = client ? ClientDownload(server.ControlPort(), file, size)
			: PlainDownload(server.TransferPort(), file, size);
	}
	uint64_t received = server.Join();
	double seconds = std::chrono::duration<double>(Clock::now() - start).count();
	ok = ok && (upload ? received >= size : fs::file_size(file) == size);
	if (!upload)
		fs::remove(file);
	return ok ? seconds : -1;
}


// Each round runs the client and the plain loop back to back, in turns first, so that the
// machine's noise falls on both; the figure is the median of the rounds' ratios.
void
BM_Transfer(benchmark::State& state, Row row)
{
	int round = 0;
	for (auto _ : state) {
		bool clientFirst = round++ % 2 == 0;
		Reports()->TakeProgressCount();
		Round times;
		double first = TimeOne(row, clientFirst);
		int32_t progress = Reports()->TakeProgressCount();
		double second = TimeOne(row, !clientFirst);
		progress += Reports()->TakeProgressCount();
		times.client = clientFirst ? first : second;
		times.plain = clientFirst ? second : first;
		if (times.client < 0 || times.plain < 0) {
			state.SkipWithError("a transfer failed");
			break;
		}
		state.SetIterationTime(times.client);
		sRounds[row].push_back(times);
		sProgressPerSecond[row] = progress / times.client;
	}
	state.SetBytesProcessed(state.iterations() * (int64_t)TransferSize());
}


double
Median(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	return values[values.size() / 2];
}


void
PrintRow(Row row)
{
	std::vector<double> client;
	std::vector<double> plain;
	std::vector<double> ratios;
	for (const Round& round : sRounds[row]) {
		client.push_back(round.client);
		plain.push_back(round.plain);
		ratios.push_back(round.plain / round.client);
	}
	if (ratios.empty())
		return;
	double gib = TransferSize() / (double)(1 << 30);
	printf("  %-22s %6.2f GiB/s   limit %6.2f GiB/s   ratio %.2f   (%.1f progress/s)\n",
		kRowNames[row], gib / Median(client), gib / Median(plain), Median(ratios),
		sProgressPerSecond[row]);
}

}	// namespace


BENCHMARK_CAPTURE(BM_Transfer, download_disk, kDownloadDisk)
	->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transfer, download_shm, kDownloadShm)
	->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transfer, upload_disk, kUploadDisk)
	->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);


int
main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 1;
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	printf("\nMedians of %d rounds, %.0f MiB a transfer (ratio: plain loop time / client):\n",
		kRounds, TransferSize() / 1048576.0);
	PrintRow(kDownloadDisk);
	PrintRow(kDownloadShm);
	PrintRow(kUploadDisk);
	fs::remove_all(Folder(false));
	fs::remove_all(Folder(true));
	return 0;
}
