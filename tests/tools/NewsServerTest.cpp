/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The loopback server's news in both servers' forms, read with a raw client: the board and
// its new-post notices in each order, listings with each form's layout, the article list's
// miscounted parameters, names with and without their ending zero byte, refusals and the
// requests that get no answer or end the connection.

#include "HotlineServer.h"
#include "RawClient.h"

#include <gtest/gtest.h>

#include <string>


namespace {

const uint32_t kReply = 0x00010000;

// Builds parameter 325: a 2-byte count, then for each name two zero bytes, a length byte and the
// text. {"Alpha"} gives 0 1 0 0 5 and the five letters. Count and lengths go through uint8_t, so
// neither may exceed 255.
Bytes
NewsPath(const std::vector<std::string>& names)
{
	Bytes path = {0, uint8_t(names.size())};
	for (const std::string& name : names)
		path = path + Bytes {0, 0, uint8_t(name.size())} + Str(name);
	return Param(325, path);
}


// The next frame that is not about who is online.
bool
ReadSkippingUsers(RawClient* client, RawFrame* frame)
{
	// The admin's login may put a 301 ahead of what the guest waits for. Other frames are returned
	// in the order they arrive, which the board test needs; false means that a read failed.
	while (client->ReadFrame(frame)) {
		if (frame->typeWord != 301 && frame->typeWord != 302)
			return true;
	}
	return false;
}


// Runs each test once per news form against the same small store: a bundle, a category with three
// articles and one account. Where the forms differ, IsA() picks the expected value.
class NewsServerTest : public testing::TestWithParam<NewsStore::Form> {
protected:
	void SetUp() override
	{
		fServer.News().SetForm(GetParam());
		fServer.News().SetBoard("old post\n");
		// Zeta is added before Alpha, so the order of the root listing can tell the forms apart.
		fServer.News().AddBundle({}, "Zeta");
		fServer.News().AddCategory({}, "Alpha");
		fServer.News().AddArticle({"Alpha"}, 0, "First", "adm", "one\ntwo");
		fServer.News().AddArticle({"Alpha"}, 0, "Second", "adm", "x");
		// The parent is article 1, "First". As the reply is added after "Second", order by thread
		// and order by ID differ.
		fServer.News().AddArticle({"Alpha"}, 1, "Re: First", "gst", "y");
		fServer.AddAccount("adm", "pw", true);
		ASSERT_TRUE(fServer.Start());
		_LogIn(&fGuest, "gst", "");
		_LogIn(&fAdmin, "adm", "adm");
	}

	// Whatever is not form A is tested as form B, so a third form would need its own branches.
	bool IsA() const { return GetParam() == NewsStore::kFormA; }

	void _LogIn(RawClient* client, const std::string& nick, const std::string& login)
	{
		RawFrame frame;
		ASSERT_TRUE(client->LogIn(fServer.Port(), nick, 150, &frame, login,
			login.empty() ? "" : "pw"));
		ASSERT_TRUE(client->ReadFrameOfType(354, &frame));
	}

	// The next frame, reply or not.
	RawFrame Ask(RawClient* client, uint16_t type, const std::vector<Bytes>& params,
		uint32_t id = 77)
	{
		// Frames that are not replies are skipped here. The default ID is the same for each
		// request, so replies must be read one by one; a reply left over from a request with
		// another ID fails the check.
		RawFrame frame;
		EXPECT_TRUE(client->Send(Frame(type, id, params)));
		EXPECT_TRUE(client->ReadFrameOfType(kReply, &frame));
		EXPECT_EQ(frame.id, id);
		return frame;
	}

	HotlineServer fServer;
	RawClient fGuest;
	RawClient fAdmin;
};


TEST_P(NewsServerTest, BoardPostsReachEveryReaderInTheFormsOrder)
{
	RawFrame board = Ask(&fGuest, 101, {});
	// Form A turns the stored line feed into a carriage return, while form B sends the board as
	// stored.
	EXPECT_EQ(board.Text(101), IsA() ? "old post\r" : "old post\n");

	// Sent without Ask, which would skip the 102 notice and hide whether it came before or after
	// the reply.
	ASSERT_TRUE(fGuest.Send(Frame(103, 5, {Param(101, Str("hello\nall"))})));
	RawFrame first;
	ASSERT_TRUE(ReadSkippingUsers(&fGuest, &first));
	RawFrame second;
	ASSERT_TRUE(ReadSkippingUsers(&fGuest, &second));
	const RawFrame& notice = IsA() ? second : first;
	EXPECT_EQ((IsA() ? first : second).typeWord, kReply);
	EXPECT_EQ(notice.typeWord, 102u);
	std::string post = notice.Text(101);
	// In form A the first line feed is the one in the header, before the bracket; form B has none.
	// The line feed within the posted text becomes a carriage return in both.
	EXPECT_EQ(post.find('\n'), IsA() ? post.find("\n[") : std::string::npos) << post;
	EXPECT_NE(post.find(IsA() ? "From gst - guest\n[" : "From gst ("), std::string::npos);
	EXPECT_NE(post.find("\r\rhello\rall\r"), std::string::npos) << post;

	RawFrame other;
	ASSERT_TRUE(fAdmin.ReadFrameOfType(102, &other));
	EXPECT_EQ(other.Text(101), post);
	// The board must start with the new post, so posts are put in front of the old text.
	EXPECT_EQ(Ask(&fAdmin, 101, {}).Text(101).rfind("From gst", 0), 0u);
}


TEST_P(NewsServerTest, ListingsInEachFormsLayout)
{
	RawFrame root = Ask(&fGuest, 370, {});
	ASSERT_EQ(root.Count(323), 2);
	Bytes bundle = *root.Field(323, IsA() ? 0 : 1);
	Bytes category = *root.Field(323, IsA() ? 1 : 0);
	// Form A adds four zero bytes after the name, which makes the entry 13 bytes long instead of
	// 9.
	EXPECT_EQ(bundle, Bytes({0, 2, 0, 0, 4}) + Str("Zeta") + Bytes(IsA() ? 4 : 0, 0));
	ASSERT_EQ(category.size(), 4u + 16 + 8 + 1 + 5);
	EXPECT_EQ(category[3], 3);

	RawFrame list = Ask(&fGuest, 371, {NewsPath({"Alpha"})});
	// The parameter count follows the 20-byte frame header. Form A writes 3 there, as many as
	// there are articles, and form B writes 1.
	uint16_t claimed = uint16_t(list.bytes[20] << 8 | list.bytes[21]);
	EXPECT_EQ(claimed, IsA() ? 3 : 1);
	Bytes field = *list.Field(321);
	EXPECT_EQ(field[7], 3);
	// The third article listed: the reply under its parent, or the last by ID.
	std::string titles(field.begin(), field.end());
	EXPECT_LT(titles.find(IsA() ? "Re: First" : "Second"),
		titles.find(IsA() ? "Second" : "Re: First"));

	RawFrame article = Ask(&fGuest, 400, {NewsPath({"Alpha"}), Param(326, {0, 0, 0, 1}),
		Param(327, Str("text/plain"))});
	// Form A converts the line ends and adds one at the end; form B returns the text as it was
	// stored.
	EXPECT_EQ(article.Text(333), IsA() ? "one\rtwo\r" : "one\ntwo");
	EXPECT_EQ(article.Text(328), "First");
}


TEST_P(NewsServerTest, WhatEachFormDoesWithoutAnAnswerToGive)
{
	RawFrame missing = Ask(&fGuest, 370, {NewsPath({"Nowhere"})});
	// Form B treats an unknown path as no error, so a client cannot tell it from an empty one by
	// the error code.
	EXPECT_EQ(missing.error, IsA() ? 1u : 0u);
	EXPECT_EQ(missing.Text(100), IsA() ? "No such file or directory" : "");

	RawFrame refused = Ask(&fGuest, 411, {NewsPath({"Alpha"}), Param(326, {0, 0, 0, 1}),
		Param16(337, 1)});
	EXPECT_EQ(refused.error, 1u);
	EXPECT_EQ(refused.Text(100), IsA() ? "Transaction rejected. (Unknown or non-authorised)"
		: "You are not allowed to delete news articles.");

	// The user list, asked after what goes unanswered, is answered first.
	ASSERT_TRUE(fGuest.Send(Frame(371, 8, {})));
	ASSERT_TRUE(fGuest.Send(Frame(300, 10, {})));
	RawFrame frame;
	ASSERT_TRUE(fGuest.ReadFrameOfType(kReply, &frame));
	EXPECT_EQ(frame.id, IsA() ? 10u : 8u);
	// Form B also answers the 371 that has no path. The second reply must be read here, or the
	// last Ask would receive it.
	if (!IsA()) {
		ASSERT_TRUE(fGuest.ReadFrameOfType(kReply, &frame));
		EXPECT_EQ(frame.id, 10u);
	}
	fServer.News().SetSilent(true);
	ASSERT_TRUE(fGuest.Send(Frame(101, 9, {})));
	EXPECT_EQ(Ask(&fGuest, 300, {}, 11).id, 11u);
}


TEST_P(NewsServerTest, ABundleNameWithAndWithoutItsZeroByte)
{
	EXPECT_EQ(Ask(&fAdmin, 381, {Param(201, Str("Plain"))}).error, 0u);
	EXPECT_EQ(Ask(&fAdmin, 381, {Param(201, Str("Ended") + Bytes {0})}).error, 0u);
	std::vector<std::string> names = fServer.News().Names({});
	// The set-up made two entries, so the new names are at 2 and 3. Form A expects the ending
	// zero: it drops one that is there and otherwise appends three stray bytes. Form B keeps the
	// zero as part of the name, hence the string of explicit length 6.
	EXPECT_EQ(names[2], IsA() ? std::string("Plain\x7f\x01\x1b") : "Plain");
	EXPECT_EQ(names[3], IsA() ? std::string("Ended") : std::string("Ended\0", 6));

	// A category in a bundle that is not there.
	ASSERT_TRUE(fAdmin.Send(Frame(382, 3, {NewsPath({"Gone"}), Param(322, Str("C"))})));
	if (IsA()) {
		RawFrame frame;
		ASSERT_TRUE(fAdmin.ReadFrameOfType(kReply, &frame));
		EXPECT_EQ(frame.Text(100), "No such file or directory");
	} else
		EXPECT_TRUE(fAdmin.WaitClosed());
}


TEST_P(NewsServerTest, DeletingAnArticleTakesItsRepliesOnlyInFormA)
{
	EXPECT_EQ(Ask(&fAdmin, 411, {NewsPath({"Alpha"}), Param(326, {0, 0, 0, 1}),
		Param16(337, 1)}).error, 0u);
	std::vector<NewsStore::Article> left = fServer.News().Articles({"Alpha"});
	// Form A removes article 1 together with its reply and leaves "Second". Form B keeps the reply
	// although its parent is gone.
	ASSERT_EQ(left.size(), IsA() ? 1u : 2u);
	EXPECT_EQ(left.back().title, IsA() ? "Second" : "Re: First");
}


TEST_P(NewsServerTest, AListLongerThanAFieldGoesInSeveral)
{
	fServer.News().AddCategory({}, "Big");
	// The titles alone take 36890 bytes; with the other data of each article the list has to pass
	// 65535, the most a 2-byte field length can state.
	for (int i = 0; i < 2000; i++)
		fServer.News().AddArticle({"Big"}, 0, "Article number " + std::to_string(i), "adm", "x");
	RawFrame list = Ask(&fGuest, 371, {NewsPath({"Big"})});
	ASSERT_GE(list.Count(321), 2);
	uint32_t total = 0;
	for (int i = 0; i < list.Count(321); i++) {
		Bytes field = *list.Field(321, i);
		ASSERT_LE(field.size(), 65535u);
		// Bytes 4 to 7 hold the number of articles in this field alone, so the sum shows whether
		// the split lost or repeated any.
		total += uint32_t(field[4] << 24 | field[5] << 16 | field[6] << 8 | field[7]);
	}
	EXPECT_EQ(total, 2000u);
}


INSTANTIATE_TEST_SUITE_P(BothForms, NewsServerTest,
	testing::Values(NewsStore::kFormA, NewsStore::kFormB),
	[](const testing::TestParamInfo<NewsStore::Form>& info) {
		// Names the runs after their form; otherwise the test names would end in a bare index.
		return info.param == NewsStore::kFormA ? "FormA" : "FormB";
	});

}	// namespace
