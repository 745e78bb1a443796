/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef BANNER_TRANSFER_H
#define BANNER_TRANSFER_H

#include <atomic>

#include "FileTransfer.h"

// The banner's transfer connection: at most kMaxBannerSize raw image bytes, reported in one
// kMsgBannerData, empty when nothing came. At most kMaxBannerThreads run at once.
class BannerTransfer : public FileTransfer {
public:
	explicit BannerTransfer(const BannerDLInfo& info);
	~BannerTransfer() override;

	status_t Start() override;

protected:
	status_t Work() override;

private:
	static std::atomic<int32> sThreads;

	const BannerDLInfo fInfo;
};

#endif // BANNER_TRANSFER_H
