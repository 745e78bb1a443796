/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The tracker window against the loopback tracker, driven offscreen.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QEvent>

#include <Font.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Messenger.h>
#include <StringView.h>

#include "ConnectWindow.h"
#include "ServerItem.h"
#include "TargetLooper.h"
#include "TrackerServer.h"
#include "TrackerWindow.h"
#include "WindowTest.h"

namespace {

// Runs the tracker window against a tracker server on the loopback address and checks its rows,
// its status line, the message it posts for a chosen row and what it paints. A test gives the
// server its listings or a raw reply, starts it, opens the window on the server's port and waits
// for a status text, which tells how far the fetch has come. The target looper collects what the
// window posts. This helper builds one listing; the address is a number with its first part in the
// highest byte, so 0x0A000001 is 10.0.0.1.
TrackerServer::Listing
Server(uint32 address, uint16 port, uint16 users, const std::string& name,
	const std::string& description)
{
	TrackerServer::Listing listing;
	listing.address = address;
	listing.port = port;
	listing.users = users;
	listing.name = name;
	listing.description = description;
	return listing;
}

const std::vector<TrackerServer::Listing> kThree = {
	Server(0x0A000001, 5500, 3, "Alpha", "The first server"),
	Server(0x0A000002, 65535, 1, "Beta", "A port above 32767"),
	Server(0xC0A80005, 5600, 0, "Gamma", "Nobody here")
};

class TrackerWindowTest : public ::testing::Test {
protected:
	void SetUp() override { fTarget = std::make_unique<TargetLooper>(); }

	void TearDown() override { CloseWindow(fMessenger, fWindow); }

	// Returns without letting the window settle, so a test can still read the status shown at the
	// start of the fetch.
	void Open(const std::string& address)
	{
		fWindow = new TrackerWindow(BRect(150, 100, 650, 450), fTarget.get(), address.c_str());
		fMessenger = BMessenger(fWindow);
		fWindow->Show();
	}

	// The server has to be started first, since its port goes into the address the window is
	// given.
	void OpenOnServer()
	{
		ASSERT_TRUE(fServer.Start());
		Open("127.0.0.1:" + std::to_string(fServer.Port()));
	}

	// Compares the whole text, so "2 servers" is met while a longer listing is still coming in.
	// False means that the text did not appear in time.
	bool WaitStatus(const char* text)
	{
		return RunUntil([&] { return strcmp(Status(), text) == 0; });
	}

	const char* Status()
	{
		return dynamic_cast<BStringView*>(fWindow->FindView("status"))->Text();
	}

	BListView* List() { return dynamic_cast<BListView*>(fWindow->FindView("serverlist")); }
	ServerItem* Row(int32 index) { return dynamic_cast<ServerItem*>(List()->ItemAt(index)); }

	BPoint RowMiddle(int32 index)
	{
		BRect frame = List()->ItemFrame(index);
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	}

	TrackerServer fServer;
	std::unique_ptr<TargetLooper> fTarget;
	TrackerWindow* fWindow = nullptr;
	BMessenger fMessenger;
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
	bool eventFilter(QObject*, QEvent* event) override
	{
		if (event->type() == QEvent::Paint)
			fPaints++;
		// False passes the event on, so the widget still paints as usual while it is counted.
		return false;
	}

	int32 fPaints = 0;
};

}	// namespace


TEST_F(TrackerWindowTest, ListsTheTrackerServers)
{
	fServer.SetListings(kThree);
	OpenOnServer();
	std::string title = "Tracker — 127.0.0.1:" + std::to_string(fServer.Port());
	EXPECT_STREQ(fWindow->Title(), title.c_str());
	EXPECT_STREQ(Status(), "Loading…");

	ASSERT_TRUE(WaitStatus("3 servers")) << Status();
	ASSERT_EQ(List()->CountItems(), 3);
	EXPECT_STREQ(Row(0)->Text(), "Alpha");
	EXPECT_STREQ(Row(0)->Description(), "The first server");
	EXPECT_STREQ(Row(0)->Address(), "10.0.0.1");
	EXPECT_EQ(Row(0)->Port(), 5500);
	EXPECT_EQ(Row(0)->Users(), 3);
	EXPECT_STREQ(Row(1)->Address(), "10.0.0.2");
	EXPECT_EQ(Row(1)->Port(), 65535);
	EXPECT_STREQ(Row(2)->Text(), "Gamma");
	EXPECT_STREQ(Row(2)->Address(), "192.168.0.5");
	// The window closes the tracker connection once the listing is complete.
	EXPECT_TRUE(fServer.WaitClientsClosed(1, 30000));
}


TEST_F(TrackerWindowTest, StatusAfterTheListing)
{
	// A case with raw bytes replaces the encoded listing. The first such reply does not begin with
	// "HTRK"; the second does, but ends after those four bytes.
	struct Case {
		std::vector<TrackerServer::Listing> listings;
		std::vector<uint8_t> raw;
		const char* status;
	} cases[] = {
		{{kThree[0]}, {}, "1 server"},
		{{}, {}, "No servers found"},
		{{}, {'N', 'O', 'P', 'E', 0, 1, 0, 1, 0, 4, 0, 0, 0, 0}, "Error: Invalid tracker response"},
		{{}, {'H', 'T', 'R', 'K'}, "Error: Failed to read tracker response"},
	};
	ASSERT_TRUE(fServer.Start());
	// The short reply has to be followed by a close, or the window would go on waiting for the
	// rest of it.
	fServer.SetCloseAfterReply(true);
	for (const Case& test : cases) {
		SCOPED_TRACE(test.status);
		fServer.SetListings(test.listings);
		// The loop sets a raw reply but does not take it back, so the cases without one stand
		// first in the table.
		if (!test.raw.empty())
			fServer.SetRawReply(test.raw);
		Open("127.0.0.1:" + std::to_string(fServer.Port()));
		EXPECT_TRUE(WaitStatus(test.status)) << Status();
		CloseWindow(fMessenger, fWindow);
		// Cleared because TearDown closes fWindow once more after the loop.
		fWindow = nullptr;
	}
}


TEST_F(TrackerWindowTest, DoubleClickAsksTheMainWindowToConnect)
{
	fServer.SetListings(kThree);
	OpenOnServer();
	ASSERT_TRUE(WaitStatus("3 servers"));
	Settle(fWindow);

	// Invoked without a selection: nothing to connect to.
	fWindow->PostMessage(TrackerWindow::kMsgTrackerConnect);
	Settle(fWindow);
	EXPECT_TRUE(fTarget->Take().empty());

	DoubleClickAt(List(), RowMiddle(1));
	Settle(fWindow);
	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)kMsgStartConnect);
	EXPECT_STREQ(sent[0].GetString("address", "?"), "10.0.0.2");
	// The port travels as a signed 16-bit value: 65535 is stored as -1, and the cast brings it
	// back.
	EXPECT_EQ((uint16)sent[0].GetInt16("port", 0), 65535);
	EXPECT_STREQ(sent[0].GetString("login", "?"), "");
	EXPECT_STREQ(sent[0].GetString("password", "?"), "");
}


TEST_F(TrackerWindowTest, RefreshDuringAFetchOnlyClearsAndClosingDoesNotWaitForTheTracker)
{
	std::vector<TrackerServer::Listing> five = kThree;
	five.push_back(kThree[0]);
	five.push_back(kThree[1]);
	// Two entries, then an open and silent connection.
	fServer.SetListings(five);
	// 14 bytes go ahead of the first entry. The server then falls silent after two entries of the
	// five, which leaves the fetch waiting in the middle of the listing.
	fServer.SetStallAfter(14 + TrackerServer::EncodeEntry(five[0]).size()
		+ TrackerServer::EncodeEntry(five[1]).size());
	OpenOnServer();
	ASSERT_TRUE(WaitStatus("2 servers"));

	ClickButton(fWindow, "refresh");
	Settle(fWindow);
	EXPECT_EQ(List()->CountItems(), 0);
	EXPECT_STREQ(Status(), "Loading…");
	// One connection shows that a refresh does not start a second fetch while the first is still
	// running.
	EXPECT_EQ(fServer.Connections(), 1);

	// The fetch still waits on the tracker; closing stops it and the connection goes.
	CloseBox(fWindow);
	EXPECT_TRUE(RunUntil([&] { return !fMessenger.IsValid(); }));
	fWindow = nullptr;
	EXPECT_TRUE(fServer.WaitClientsClosed(1, 30000));
}


TEST_F(TrackerWindowTest, RefreshAfterAListingFetchesAgain)
{
	fServer.SetListings({kThree[0]});
	OpenOnServer();
	ASSERT_TRUE(WaitStatus("1 server"));

	fServer.SetListings(kThree);
	ClickButton(fWindow, "refresh");
	ASSERT_TRUE(WaitStatus("3 servers")) << Status();
	EXPECT_EQ(List()->CountItems(), 3);
	// One connection for each of the two fetches.
	EXPECT_EQ(fServer.Connections(), 2);
}


TEST_F(TrackerWindowTest, RowDrawsThreeLinesWithTheCountAtTheRight)
{
	fServer.SetListings({kThree[0], kThree[1]});
	OpenOnServer();
	ASSERT_TRUE(WaitStatus("2 servers"));
	List()->Select(0);
	Settle(fWindow);

	font_height height;
	be_plain_font->GetHeight(&height);
	BRect frame = List()->ItemFrame(0);
	EXPECT_FLOAT_EQ(Row(0)->Height(), 3 * (height.ascent + height.descent + height.leading) + 8);

	Image image(Render(List()));
	rgb_color selected = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	EXPECT_TRUE(IsNear(image.Pixel(2, (int32)frame.top + 1), selected, 8));

	// Text anywhere in a band of the row: the bands are the row's three lines.
	float line = Row(0)->Height() / 3;
	// Looks for pixels unlike the selection colour in one third of the row. The band is drawn in
	// by two pixels at the top and one at the bottom, to keep out strokes of the neighbouring
	// line.
	auto inked = [&](int32 left, int32 right, int band) {
		int32 top = (int32)(frame.top + band * line + 2);
		int32 bottom = (int32)(frame.top + (band + 1) * line - 1);
		return FindPixels(image, [&](rgb_color c) { return !IsNear(c, selected, 30); },
			left, top, right, bottom).found;
	};
	int32 width = image.Width();
	EXPECT_TRUE(inked(width - 60, width - 8, 0)) << "the user count ends at the right";
	EXPECT_TRUE(inked(4, 60, 1)) << "the description";
	EXPECT_TRUE(inked(4, 60, 2)) << "the address";
	EXPECT_FALSE(inked(width - 60, width - 8, 2)) << "the address stays at the left";
}


// A row switches the list's font between bold and plain as it draws; that must not ask for
// another paint, or an idle window paints for ever.
TEST_F(TrackerWindowTest, AListedRowStopsPaintingOnceNothingChanges)
{
	fServer.SetListings({kThree[0]});
	OpenOnServer();
	ASSERT_TRUE(WaitStatus("1 server")) << Status();
	PaintCounter counter;
	// In a Qt scroll area the content is painted on the viewport, so the filter goes there. Qt
	// drops the filter by itself when the counter is destroyed.
	static_cast<QAbstractScrollArea*>(List()->Widget())->viewport()->installEventFilter(
		&counter);
	List()->Select(0);
	ASSERT_TRUE(RunUntil([&] { return counter.fPaints > 0; })) << "the row was never painted";

	// Once the paint that was asked for is done, nothing is left to draw.
	RunUntil([] { return false; }, 100);
	counter.fPaints = 0;
	// The condition is never true, so this just runs the event loop for the given time. A row that
	// asked for a new paint while drawing would raise the count again.
	RunUntil([] { return false; }, 300);
	EXPECT_EQ(counter.fPaints, 0);
}


TEST(ServerItemTest, CutsLongTextsAtACharacterBoundary)
{
	std::string desc;
	for (int i = 0; i < 200; i++)
		desc += "é";
	std::string address(100, '1');
	ServerItem item("name", desc.c_str(), address.c_str(), 1, 1);
	// Each "é" takes two bytes, so the text has 400. 254 bytes hold 127 whole letters; a cut at
	// 255 would split the next one. The address is plain ASCII and is cut to 63.
	EXPECT_EQ(strlen(item.Description()), 254u);
	EXPECT_EQ(std::string(item.Description()), desc.substr(0, 254));
	EXPECT_EQ(strlen(item.Address()), 63u);
}
