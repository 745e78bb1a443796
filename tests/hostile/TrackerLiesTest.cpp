/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The tracker window against a tracker whose counts and sizes lie: more or fewer servers
// announced than sent, blocks longer or shorter than their entries, entries that run past the
// end, a flood beyond what the window lists, and greetings that are not a tracker's. The
// window ends with the complete entries only and a status that says how it went; memory
// stays bounded and the main window answers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ListView.h>
#include <StringView.h>

#include "HostileSupport.h"
#include "MainWindow.h"
#include "TrackerServer.h"
#include "TrackerWindow.h"
#include "UiTestSupport.h"

namespace {

const size_t kMemoryBound = 96 * 1024 * 1024;

typedef HostileBytes Bytes;


void
Put16(Bytes* bytes, uint16 value)
{
	bytes->push_back((uint8)(value >> 8));
	bytes->push_back((uint8)value);
}


Bytes
Entries(int count, int from = 0)
{
	Bytes bytes;
	for (int i = from; i < from + count; i++) {
		TrackerServer::Listing listing;
		listing.address = 0x0A000001;
		listing.name = "server" + std::to_string(i);
		listing.description = "described";
		Bytes entry = TrackerServer::EncodeEntry(listing);
		bytes.insert(bytes.end(), entry.begin(), entry.end());
	}
	return bytes;
}


// A block header claiming this size (of what follows its size word) and these counts.
Bytes
Block(uint16 size, uint16 total, uint16 count, const Bytes& entries)
{
	Bytes bytes;
	Put16(&bytes, 1);
	Put16(&bytes, size);
	Put16(&bytes, total);
	Put16(&bytes, count);
	bytes.insert(bytes.end(), entries.begin(), entries.end());
	return bytes;
}


Bytes
Reply(const Bytes& blocks)
{
	Bytes bytes = {'H', 'T', 'R', 'K', 0, 1};
	bytes.insert(bytes.end(), blocks.begin(), blocks.end());
	return bytes;
}


// A block whose size and counts tell the truth.
Bytes
TrueBlock(uint16 total, const Bytes& entries, uint16 count)
{
	return Block((uint16)(entries.size() + 4), total, count, entries);
}


struct TrackerCase {
	const char*		name;
	Bytes			reply;
	int32			rows;
	std::string		status;
};


void
PrintTo(const TrackerCase& test, std::ostream* out)
{
	*out << test.name;
}


std::vector<TrackerCase>
Cases()
{
	Bytes two = Entries(2);
	Bytes cut = Entries(1, 2);
	cut.resize(cut.size() - 4);
	Bytes flood;
	for (int block = 0; block < 24; block++)
		flood = flood + TrueBlock(65535, Entries(500, block * 500), 500);
	return {
		{"more_announced_than_sent", Reply(TrueBlock(500, two, 2)), 2, "2 servers"},
		{"fewer_announced_than_sent", Reply(TrueBlock(1, Entries(3), 3)), 1, "1 server"},
		{"none_announced_three_sent", Reply(TrueBlock(0, Entries(3), 0)), 3, "3 servers"},
		{"block_longer_than_its_entries", Reply(Block(60000, 2, 2, two)), 2, "2 servers"},
		{"block_shorter_than_an_entry", Reply(Block(10, 2, 2, two)), 0, "No servers found"},
		{"second_block_lies", Reply(TrueBlock(4, two, 2) + Block(9000, 4, 2, Entries(1, 2))),
			3, "3 servers"},
		{"entry_running_past_the_end", Reply(TrueBlock(3, two + cut, 3)), 2, "2 servers"},
		{"twelve_thousand_announced_as_65535", Reply(flood), 10000, "10000 servers"},
		{"not_a_tracker", Bytes({'H', 'T', 'T', 'P', '/', '1', '.', '0', ' ', '2', '0', '0',
			' ', 'O', 'K'}), 0, "Error: Invalid tracker response"},
		{"greeting_cut_short", Bytes({'H', 'T', 'R', 'K', 0}), 0,
			"Error: Failed to read tracker response"},
	};
}


class TrackerLies : public ::testing::TestWithParam<TrackerCase> {
};


TEST_P(TrackerLies, ListsWhatIsWholeAndSaysHowItWent)
{
	const TrackerCase& test = GetParam();
	TrackerServer tracker;
	tracker.SetRawReply(test.reply);
	tracker.SetCloseAfterReply(true);
	ASSERT_TRUE(tracker.Start());
	HostileSession session;
	size_t before = ResidentBytes();

	std::string address = "127.0.0.1:" + std::to_string(tracker.Port());
	TrackerWindow* window = new TrackerWindow(BRect(150, 100, 650, 450), session.Window(),
		address.c_str());
	window->Show();
	BStringView* status = static_cast<BStringView*>(window->FindView("status"));
	BListView* list = static_cast<BListView*>(window->FindView("serverlist"));
	EXPECT_TRUE(RunUntil([&] { return test.status == status->Text(); }, 20000))
		<< status->Text();
	EXPECT_EQ(test.rows, list->CountItems());
	EXPECT_LT(ResidentBytes(), before + kMemoryBound);
	EXPECT_LT(session.AnswerTime(), kFrozen);
	tracker.Stop();
}


INSTANTIATE_TEST_SUITE_P(Cases, TrackerLies, ::testing::ValuesIn(Cases()),
	[](const ::testing::TestParamInfo<TrackerCase>& info) { return info.param.name; });

}	// namespace
