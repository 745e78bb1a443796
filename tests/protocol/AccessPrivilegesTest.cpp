/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include <Message.h>

#include "AccessPrivileges.h"

namespace {

typedef AccessPrivileges AP;

// Seen on the wire: one server's guest and administrator, the other server's mask for all.
const uint8 kGuestB[8] = {0xfc, 0xf0, 0xcd, 0xa9, 0x2b, 0x80, 0x00, 0x00};
const uint8 kAdminB[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
const uint8 kEverythingA[8] = {0xff, 0xf3, 0xcf, 0xef, 0xff, 0x80, 0x00, 0x00};
const uint8 kGuestStoredA[8] = {0x60, 0x70, 0x0c, 0x20, 0x00, 0x80, 0x00, 0x00};

struct FormCase {
	const char* name;
	const uint8* bits;
	size_t length;
	bool ownEntry;
	bool believed;
	// What a guest may not do on the one server that tells: allowed here?
	bool mayKick;
};

class AccessFormTest : public ::testing::TestWithParam<FormCase> {
};

// Only a mask the server means is believed; the rest leaves every command to the server.
TEST_P(AccessFormTest, BelievedOnlyWhereTheServerTells)
{
	const FormCase& form = GetParam();
	AP privileges = AP::FromField(form.bits, form.length, form.ownEntry);
	EXPECT_EQ(form.believed, privileges.IsBelieved());
	EXPECT_EQ(form.mayKick, privileges.May(AP::kDisconnectUsers));
	EXPECT_EQ(form.mayKick, privileges.May(AP::kBroadcast));
	EXPECT_TRUE(privileges.May(AP::kDeleteFiles));
	EXPECT_TRUE(privileges.May(AP::kSendMessages));
}

INSTANTIATE_TEST_SUITE_P(Forms, AccessFormTest, ::testing::Values(
	FormCase{"guestB", kGuestB, 8, false, true, false},
	FormCase{"adminB", kAdminB, 8, false, true, true},
	FormCase{"everythingA", kEverythingA, 8, false, false, true},
	// The everything mask is told by its own entry (300) too, whatever bits come with it.
	FormCase{"storedGuestWithOwnEntry", kGuestStoredA, 8, true, false, true},
	FormCase{"short", kGuestB, 7, false, false, true},
	FormCase{"long", kAdminB, 9, false, false, true},
	FormCase{"none", nullptr, 0, false, false, true}),
	[](const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; });

// Bit n is in byte n / 8 under 0x80 >> (n % 8): the guest mask read bit by bit.
TEST(AccessPrivilegesTest, BitsLieMostSignificantFirst)
{
	AP guest = AP::FromField(kGuestB, 8);
	const std::set<int> set = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 16, 17, 20, 21, 23, 24, 26, 28,
		31, 34, 36, 38, 39, 40};
	for (int bit = 0; bit <= AP::kSendMessages; bit++)
		EXPECT_EQ(set.count(bit) == 1, guest.Has((AP::Bit)bit)) << "bit " << bit;
}

TEST(AccessPrivilegesTest, SetChangesOneBitOnly)
{
	AP privileges = AP::FromBits(kGuestB);
	privileges.Set(AP::kBroadcast, true);
	privileges.Set(AP::kDeleteFiles, false);
	const uint8 expected[8] = {0x7c, 0xf0, 0xcd, 0xa9, 0xab, 0x80, 0x00, 0x00};
	EXPECT_EQ(0, memcmp(expected, privileges.Bits(), 8));
	EXPECT_TRUE(privileges.IsBelieved());
}

// Windows get them by message: what arrives is what was sent, in every form.
TEST(AccessPrivilegesTest, MessageCarriesTheFormAndTheBits)
{
	for (const AP& sent : {AP(), AP::FromField(kGuestB, 8), AP::FromField(kEverythingA, 8)}) {
		BMessage message(AP::kMsgPrivilegesChanged);
		sent.AddTo(&message);
		AP received = AP::FromMessage(&message);
		EXPECT_TRUE(received == sent);
		EXPECT_EQ(sent.IsBelieved(), received.IsBelieved());
	}
	BMessage empty(AP::kMsgPrivilegesChanged);
	EXPECT_FALSE(AP::FromMessage(&empty).IsKnown());
	EXPECT_TRUE(AP::FromField(kGuestB, 8) != AP::FromField(kAdminB, 8));
}

// The accounts window offers every bit that means something, each once.
TEST(AccessPrivilegesTest, GroupsNameEveryMeaningfulBitOnce)
{
	std::multiset<int> offered;
	for (size_t group = 0; group < AP::CountGroups(); group++) {
		for (size_t i = 0; i < AP::Groups()[group].count; i++)
			offered.insert(AP::Groups()[group].bits[i].bit);
	}
	for (int bit = 0; bit <= AP::kSendMessages; bit++) {
		bool unused = bit == 12 || bit == 13 || bit == 18 || bit == 19;
		EXPECT_EQ(unused ? 0u : 1u, offered.count(bit)) << "bit " << bit;
	}
}

}	// namespace
