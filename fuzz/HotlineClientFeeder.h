/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// A session with no socket and no target, one request of every kind waiting, given bytes in
// pieces as the receive loop gives them; every whole transaction is routed to its handler
// after each piece. Requests the handlers send and notifications they post go nowhere.
#ifndef HOTLINE_CLIENT_FEEDER_H
#define HOTLINE_CLIENT_FEEDER_H

#include <algorithm>

#include <Message.h>

#include "HotlineSender.h"
#include "HotlineSession.h"
#include "NewsRequest.h"


class HotlineClientFeeder : private HotlineSender {
public:
	// The numbers of the waiting requests, as the replies of a stream name them.
	enum {
		kLoginTrans = 1,
		kUserListTrans,
		kFileListTrans,
		kUserInfoTrans,
		kDownloadTrans,
		kUploadTrans,
		kBannerTrans,
		kAccountListTrans,
		kAccountTrans,
		kKeepAliveTrans,
		kCreateChatTrans,
		kJoinChatTrans,
		kInviteChatTrans,
		kNewsBoardTrans,
		kNewsListingTrans,
		kNewsArticlesTrans,
		kNewsArticleTrans
	};

	HotlineClientFeeder()
		:
		fSession(*this)
	{
		fSession.Login("guest", "", "Fuzz", 128);
		fSession.RequestUserList();
		fSession.RequestFileList(FolderPath({"Docs", "a/b", ""}));
		fSession.GetUserInfo(1);
		fSession.RequestDownload(FolderPath({"Docs"}), "readme.txt");
		fSession.RequestUpload(FolderPath(), "a.txt", 10, "/tmp/a.txt");
		fSession.RequestBanner();
		fSession.ListAccounts();
		fSession.ReadAccount("admin");
		fSession.KeepAlive();
		fSession.CreateChat(2);
		fSession.JoinChat(0x10203);
		fSession.InviteToChat(7, 3);
		for (uint32 command : {(uint32)kCmdGetNews, (uint32)kCmdNewsListBundle,
				(uint32)kCmdNewsListArticles, (uint32)kCmdNewsGetArticle}) {
			BMessage ask;
			ask.AddInt32("command", (int32)command);
			ask.AddInt32("id", 1);
			NewsRequest::AddPath(&ask, {"Bundle", "Category"});
			fSession.AskNews(ask);
		}
	}

	void
	Feed(const uint8* data, size_t size, size_t chunk)
	{
		while (size > 0 && !fSession.IsBroken()) {
			size_t fed = fSession.Feed(data, std::min(size, chunk));
			data += fed;
			size -= fed;
			if (fed == 0)
				break;
		}
	}

private:
	status_t
	SendFrame(const void*, size_t, const void*, size_t) override
	{
		return B_OK;
	}

	void
	Notify(BMessage*) override
	{
	}

	HotlineSession fSession;
};


#endif	// HOTLINE_CLIENT_FEEDER_H
