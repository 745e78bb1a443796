/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A client with no socket and no target, one request of every kind pending, whose reader is
// given bytes in pieces as the receive loop gives them; every whole transaction is routed to
// its handler after each piece. Requests the handlers send and notifications they post go
// nowhere.
#ifndef HOTLINE_CLIENT_FEEDER_H
#define HOTLINE_CLIENT_FEEDER_H

#include <algorithm>

#include "HotlineClient.h"


class HotlineClientFeeder {
public:
	// The numbers of the pending requests, as the replies of a stream name them.
	enum {
		kLoginTrans = 1,
		kUserListTrans,
		kFileListTrans,
		kUserInfoTrans,
		kDownloadTrans,
		kUploadTrans,
		kBannerTrans
	};

	HotlineClientFeeder()
		:
		fClient(nullptr)
	{
		fClient.fConnected = true;
		fClient.fLoginTrans = kLoginTrans;
		fClient._AddTask(kLoginTrans, HotlineClient::kTaskLogin, nullptr, nullptr);
		fClient._AddTask(kUserListTrans, HotlineClient::kTaskUserList, nullptr, nullptr);
		fClient._AddTask(kFileListTrans, HotlineClient::kTaskFileList, "Docs//Old/", nullptr);
		fClient._AddTask(kUserInfoTrans, HotlineClient::kTaskUserInfo, nullptr, nullptr);
		fClient._AddTask(kDownloadTrans, HotlineClient::kTaskDownload, "Docs/readme.txt",
			nullptr);
		fClient._AddTask(kUploadTrans, HotlineClient::kTaskUpload, "a.txt", "/tmp/a.txt");
		fClient._AddTask(kBannerTrans, HotlineClient::kTaskBanner, nullptr, nullptr);
		fClient.fTransID = kBannerTrans + 1;
	}

	void
	Feed(const uint8* data, size_t size, size_t chunk)
	{
		while (size > 0 && !fClient.fReader.IsBroken()) {
			size_t fed = fClient.fReader.Feed(data, std::min(size, chunk));
			data += fed;
			size -= fed;
			fClient._RouteWhole();
			if (fed == 0)
				break;
		}
	}

private:
	HotlineClient fClient;
};


#endif	// HOTLINE_CLIENT_FEEDER_H
