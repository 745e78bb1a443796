/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "BannerTransfer.h"

#include <vector>

#include <TypeConstants.h>

// Shared by all instances: Start() takes a slot before the thread exists, and Work() gives it back
// as it ends.
std::atomic<int32> BannerTransfer::sThreads(0);


BannerTransfer::BannerTransfer(const BannerDLInfo& info)
	:
	FileTransfer(info.target, info.address.String(), info.port, info.ref, info.timeout,
		info.id),
	fInfo(info)
{
}


BannerTransfer::~BannerTransfer()
{
	// The thread reads fInfo, so it must have ended before the members are destroyed.
	Stop();
	Join();
}


status_t
BannerTransfer::Start()
{
	if (IsStarted())
		return B_BUSY;
	// fetch_add() returns the count before the addition: were the limit 2, starts that see 0 and 1
	// pass, and one that sees 2 returns its slot.
	if (sThreads.fetch_add(1) >= kMaxBannerThreads) {
		sThreads--;
		return B_BUSY;
	}
	status_t status = NetWorker::Start("HL:BannerDL", B_LOW_PRIORITY);
	if (status != B_OK)
		sThreads--;
	return status;
}


status_t
BannerTransfer::Work()
{
	BMessage message(kMsgBannerData);
	BString error;
	if (fInfo.size > 0 && fInfo.size <= kMaxBannerSize
		&& Connect(0, kSelectorBanner, &error)) {
		std::vector<uint8> banner(fInfo.size);
		size_t received = 0;
		while (received < banner.size()) {
			ssize_t got = Socket().Receive(banner.data() + received,
				banner.size() - received);
			if (got <= 0)
				break;
			received += (size_t)got;
		}
		if (received > 0 && !IsStopped())
			message.AddData("data", B_RAW_TYPE, banner.data(), (ssize_t)received, true);
	}
	Socket().Close();
	// Freed before the report, so that an owner answering it with a new banner finds this slot
	// free.
	sThreads--;
	Report(&message);
	return B_OK;
}
