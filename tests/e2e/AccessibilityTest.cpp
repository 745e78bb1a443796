/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The program as a screen reader meets it: the real windows against the loopback server, read
// and driven only over the accessibility bus (AT-SPI), as a reader does.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Application.h>
#include <OS.h>
#include <Window.h>

#include "AccessibilityReader.h"
#include "AccessibilityTest.h"
#include "HotlineServer.h"
#include "MainWindow.h"
#include "UiTestSupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Read by SetUp, which skips a test without a bus when this is true and fails it when false.
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif

// Macros, not constants, so that they join with the string literals next to them. They are the
// bytes the tests expect around a name that holds a direction override, and in place of the
// override itself.
#define kIsolate "\xE2\x81\xA8"
#define kEndIsolate "\xE2\x81\xA9"
#define kReplaced "\xEF\xBF\xBD"

// Given to AddSimulatedUser; the user list is expected to read them out as "away" and
// "administrator".
const uint16 kAwayFlag = 1;
const uint16 kAdminFlag = 2;

// Keeps the order of the nodes, so a position found in the names is also the position of the row.
std::vector<std::string>
Names(const std::vector<AccessibleNode>& nodes)
{
	std::vector<std::string> names;
	for (const AccessibleNode& node : nodes)
		names.push_back(node.Name());
	return names;
}

bool
Contains(const std::vector<std::string>& names, const std::string& name)
{
	return std::find(names.begin(), names.end(), name) != names.end();
}


// Gives each test a server and a main window of its own, while the reader comes from SharedReader.
// What a test does goes through fApp and fMain, the bus's view of the program; fServer and fWindow
// are touched directly for what a reader could not do, such as making another user speak.
class Accessibility : public ::testing::Test {
protected:
	void SetUp() override
	{
		std::string whyNot;
		fReader = SharedReader(&whyNot);
		// Under a sanitizer the bus may be out of reach (the session's helpers are not ours
		// to instrument); everywhere else a missing bus is a failure.
		if (fReader == nullptr && kSanitized)
			GTEST_SKIP() << "no accessibility bus: " << whyNot;
		// Both this and the skip above leave SetUp at once, but TearDown still runs, which is why
		// it checks fReader first.
		ASSERT_NE(nullptr, fReader) << "no accessibility bus: " << whyNot;

		// The literal is split because a hex escape takes in every hex digit that follows:
		// "\xAEback" would swallow the b, a and c of "back". In the file name further down a t
		// follows, so no split is needed.
		fServer.SetServerName("Loop\xE2\x80\xAE" "back");
		fServer.SetAgreement("Be kind.");
		// The id is kept so that a test can have this user speak later.
		fWren = fServer.AddSimulatedUser("Wren", 128);
		fServer.AddSimulatedUser("Boss", 129, kAdminFlag);
		fServer.AddSimulatedUser("Dozer", 130, kAwayFlag);
		// Names that would deceive: a right-to-left override, and nothing visible at all.
		fServer.AddSimulatedUser("\xCC\x81\xCC\x81", 131);
		// The lengths return in the expected row names: 2048 bytes read as "2.0 KiB", the 11 of
		// "Hello there" as "11 B", the 2 of "MZ" as "2 B".
		fServer.Files().AddFile("", "photo.jpg", std::string(2048, 'x'), "JPEG", "ogle");
		fServer.Files().AddFile("Docs", "notes.txt", "Hello there", "TEXT", "ttxt");
		fServer.Files().AddFile("Docs", "invoice\xE2\x80\xAEtxt.exe", "MZ", "APPL", "????");
		ASSERT_TRUE(fServer.Start());

		fWindow = new MainWindow();
		fWindow->Show();
		ASSERT_TRUE(AwaitCompanionWindows());
		fApp = fReader->Application();
		ASSERT_TRUE(fApp.IsValid()) << "the application did not join the bus";
		fMain = Await("frame", "Quillfen");
		ASSERT_TRUE(fMain.IsValid());
		// Last, so that events from opening the windows cannot satisfy a test that waits for one
		// of its own.
		fReader->ClearEvents();
	}

	void TearDown() override
	{
		if (fReader == nullptr)
			return;
		QuitAllWindows(fWindow);
		// find_thread() gives a negative error once no thread has that name. The server is stopped
		// only after the windows are gone and this wait is over.
		EXPECT_TRUE(RunUntil([] { return find_thread("HL:Cleanup") < 0; }));
		fServer.Stop();
	}

	// The window (or anything else) of the application once it shows on the bus.
	AccessibleNode Await(const std::string& role, const std::string& name)
	{
		AccessibleNode found;
		// Assigns and tests in one step, looking again on each try. When the wait runs out the
		// node returned is not valid, so callers check IsValid().
		RunUntil([&] { return (found = fApp.Find(role, name)).IsValid(); });
		return found;
	}

	// Over the bus only: the menu's Connect…, the fields, Connect, then Accept.
	void ConnectOverTheBus()
	{
		ASSERT_TRUE(fMain.Find("menu item", "Connect").DoAction(0));
		AccessibleNode dialog = Await("dialog", "Connect to Server");
		ASSERT_TRUE(dialog.IsValid());
		ASSERT_TRUE(dialog.Find("text", "Address:").SetText("127.0.0.1"));
		// The port is asked of the running server and replaces the default the dialog starts with.
		ASSERT_TRUE(dialog.Find("text", "Port:").SetText(std::to_string(fServer.Port())));
		ASSERT_TRUE(dialog.Find("push button", "Connect").DoAction(0));
		AccessibleNode agreement = Await("dialog", "Server Agreement");
		ASSERT_TRUE(agreement.IsValid());
		ASSERT_TRUE(agreement.Find("push button", "Accept").DoAction(0));
		ASSERT_TRUE(RunUntil([&] { return fMain.Find("label", "Connected").IsValid(); },
			10000));
	}

	// The rows of the first list of the window, once it has `count` of them.
	std::vector<AccessibleNode> Rows(const AccessibleNode& window, size_t count)
	{
		AccessibleNode list = window.Find("list");
		std::vector<AccessibleNode> rows;
		// The children are read again on each try, as rows arrive over time. The count is a
		// minimum; if it is never reached, the rows found so far are returned and the caller's own
		// checks have to notice.
		RunUntil([&] { return (rows = list.Children()).size() >= count; });
		return rows;
	}

	// Null when there is no bus. It is shared between tests, so TearDown leaves it alone.
	AccessibilityReader* fReader = nullptr;
	HotlineServer fServer;
	uint16 fWren = 0;
	MainWindow* fWindow = nullptr;
	AccessibleNode fApp;
	AccessibleNode fMain;
};


TEST_F(Accessibility, UserRowsSayWhatTheColoursShowAndOpenAConversation)
{
	ConnectOverTheBus();
	// The label is looked up by its first word and then compared whole: the override in the
	// server's name shows as a mark, and the name is wrapped in isolates.
	EXPECT_EQ("Connected to " kIsolate "Loop" kReplaced "back" kEndIsolate,
		fMain.Find("label", "Connected").Name());
	AccessibleNode users = Await("frame", "Users Online");
	ASSERT_TRUE(users.IsValid());
	// Five rows: the four simulated users and the client that has just connected.
	std::vector<AccessibleNode> rows = Rows(users, 5);
	std::vector<std::string> names = Names(rows);
	for (const char* name : {"Wren", "Boss, administrator", "Dozer, away", "(unnamed)"})
		EXPECT_TRUE(Contains(names, name)) << name;
	for (const AccessibleNode& row : rows)
		EXPECT_EQ("list item", row.Role());

	auto boss = std::find(names.begin(), names.end(), "Boss, administrator");
	ASSERT_NE(names.end(), boss);
	int index = (int)(boss - names.begin());
	AccessibleNode row = rows[index];
	ASSERT_TRUE(users.Find("list").SelectRow(index));
	// State reaches the reader over the bus some time after the call, so it is awaited, not read
	// once.
	EXPECT_TRUE(RunUntil([&] { return row.Has(AccessibleNode::kSelected); }));
	EXPECT_EQ(std::vector<int>{index}, users.Find("list").SelectedRows());
	EXPECT_TRUE(RunUntil([&] {
		return fReader->HasEvent("StateChanged", "selected", 1, row);
	})) << "no selection event for the row";

	// Moving on to the next row by its focus action: the focus follows the selection.
	AccessibleNode next = rows[(index + 1) % rows.size()];
	std::vector<std::string> actions = next.Actions();
	// Action 0 is the row's default, which opens a conversation further down; action 1 moves the
	// focus.
	ASSERT_EQ(2u, actions.size());
	ASSERT_TRUE(next.DoAction(1));
	EXPECT_TRUE(RunUntil([&] { return next.Has(AccessibleNode::kFocused); }));
	// The list selects one row at a time, so selecting the next one has to clear this one.
	EXPECT_FALSE(row.Has(AccessibleNode::kSelected));
	EXPECT_TRUE(RunUntil([&] { return fReader->HasEvent("StateChanged", "focused", 1, next); }));

	// The row is no longer selected here, so this also shows that the action works on its own row
	// and not on the selection. The window's title has the bare name, without ", administrator".
	ASSERT_TRUE(row.DoAction(0));
	AccessibleNode conversation = Await("frame", "Message \xE2\x80\x94 Boss");
	ASSERT_TRUE(conversation.IsValid()) << "the default action opened no conversation";
	EXPECT_TRUE(conversation.Find("text", "Message to Boss").IsValid());
	AccessibleNode chat = fApp.Find("frame", "Chat");
	EXPECT_TRUE(chat.Find("text", "Chat message").IsValid());
}


TEST_F(Accessibility, FolderRowsGiveNameSizeAndKindAndOpenByTheirAction)
{
	ConnectOverTheBus();
	ASSERT_TRUE(fMain.Find("push button", "Files").DoAction(0));
	AccessibleNode files = Await("frame", "Files");
	ASSERT_TRUE(files.IsValid());
	std::vector<std::string> names = Names(Rows(files, 2));
	EXPECT_TRUE(Contains(names, "Docs, folder"));
	EXPECT_TRUE(Contains(names, "photo.jpg, 2.0 KiB, image"));
	EXPECT_TRUE(files.Find("push button", "Download the selected file").IsValid());
	EXPECT_TRUE(files.Find("push button", "Upload a file or a folder into this folder").IsValid());

	std::vector<AccessibleNode> rows = Rows(files, 2);
	auto docs = std::find(names.begin(), names.end(), "Docs, folder");
	ASSERT_NE(names.end(), docs);
	// The position was found in the names of an earlier reading of the list, so it holds only
	// while the rows keep their order.
	ASSERT_TRUE(rows[docs - names.begin()].DoAction(0));
	AccessibleNode folder = Await("frame", "Files \xE2\x80\x94 Docs");
	ASSERT_TRUE(folder.IsValid()) << "the folder's default action opened no window";
	std::vector<std::string> inside = Names(Rows(folder, 2));
	EXPECT_TRUE(Contains(inside, "notes.txt, 11 B, text file"));
	// The override shows as a mark of its own, and the name is isolated from what follows.
	EXPECT_TRUE(Contains(inside, kIsolate "invoice" kReplaced "txt.exe" kEndIsolate ", 2 B, file"));
}


TEST_F(Accessibility, EveryFieldOfConnectAndOptionsHasItsLabelAsItsName)
{
	ASSERT_TRUE(fMain.Find("menu item", "Connect").DoAction(0));
	AccessibleNode connect = Await("dialog", "Connect to Server");
	ASSERT_TRUE(connect.IsValid());
	// The extra parentheses keep the preprocessor from splitting the braced list at its commas
	// into several macro arguments. The comparison also fixes the order of the fields.
	EXPECT_EQ((std::vector<std::string>{"Address:", "Port:", "Login:", "Password:"}),
		Names(connect.FindAll("text")));
	AccessibleNode encoding = connect.Find("button menu", "Encoding:");
	ASSERT_TRUE(encoding.IsValid());
	// The field's name is its label, so the marked choice is read from the description.
	EXPECT_EQ("Automatic", encoding.Description());
	ASSERT_TRUE(connect.Find("push button", "Cancel").DoAction(0));
	ASSERT_TRUE(RunUntil([&] { return !fApp.Find("dialog", "Connect to Server").IsValid(); }));

	ASSERT_TRUE(fMain.Find("push button", "Options").DoAction(0));
	AccessibleNode options = Await("frame", "Options");
	ASSERT_TRUE(options.IsValid());
	EXPECT_EQ((std::vector<std::string>{"Username:", "Tracker:", "Automatic reply:"}),
		Names(options.FindAll("text")));
	std::vector<AccessibleNode> cells = options.FindAll("list item");
	ASSERT_FALSE(cells.empty());
	int selected = 0;
	for (const AccessibleNode& cell : cells) {
		std::string name = cell.Name();
		// Needed beside the digit check, which an empty name would pass: find_first_not_of() finds
		// nothing in it either.
		EXPECT_FALSE(name.empty());
		EXPECT_EQ(std::string::npos, name.find_first_not_of("0123456789")) << name;
		selected += cell.Has(AccessibleNode::kSelected) ? 1 : 0;
	}
	// Counted over all cells, so both no selection and a second one fail.
	EXPECT_EQ(1, selected);
}


TEST_F(Accessibility, WindowsMenusAndTheAboutTextRead)
{
	EXPECT_EQ("frame", fMain.Role());
	AccessibleNode connectItem = fMain.Find("menu item", "Connect");
	// Found by "Connect" alone; the full name has to keep the ellipsis.
	EXPECT_EQ("Connect\xE2\x80\xA6", connectItem.Name());
	std::vector<std::string> keys = connectItem.KeyBindings();
	ASSERT_FALSE(keys.empty());
	EXPECT_NE(std::string::npos, keys.front().find('K')) << keys.front();

	ASSERT_TRUE(fMain.Find("menu item", "About Quillfen").DoAction(0));
	AccessibleNode about = Await("dialog", "About Quillfen");
	ASSERT_TRUE(about.IsValid());
	std::string text = about.Find("label", "Quillfen - Hotline Client").Name();
	EXPECT_NE(std::string::npos, text.find("Written for Haiku.")) << text;

	fWindow->Minimize(true);
	ASSERT_TRUE(RunUntil([&] { return fWindow->IsMinimized(); }));
	// The window's name on the bus must stay the same while it is minimized.
	EXPECT_EQ("Quillfen", fMain.Name());
}


TEST_F(Accessibility, ALongRunReadsWithoutTheBreaksItIsLaidOutWith)
{
	ConnectOverTheBus();
	AccessibleNode chat = Await("frame", "Chat");
	ASSERT_TRUE(chat.IsValid());
	AccessibleNode transcript;
	// The chat window has more than one text: the entry field is known by its name, and the other
	// one is taken as the transcript.
	for (const AccessibleNode& text : chat.FindAll("text")) {
		if (text.Name() != "Chat message")
			transcript = text;
	}
	ASSERT_TRUE(transcript.IsValid());
	// Long enough for the text view to break it into graphemes for Qt's layout.
	std::string run(400, 'x');
	// From here on, insert events come from the line sent next and not from earlier chat.
	fReader->ClearEvents();
	ASSERT_TRUE(fServer.SimulatedChat(fWren, "look " + run + " end"));
	// Waits for the tail of the line, so that the whole run is there when the text is read.
	ASSERT_TRUE(RunUntil([&] { return transcript.Text().find(" end") != std::string::npos; },
		10000));
	std::string text = transcript.Text();
	EXPECT_NE(std::string::npos, text.find("look " + run + " end")) << text;
	// The break put in for the layout must show neither in the text read here nor in the insert
	// events below.
	EXPECT_EQ(std::string::npos, text.find("\xE2\x80\x8B"));
	std::vector<std::string> inserted;
	RunUntil([&] {
		inserted = fReader->EventTexts("TextChanged", "insert", transcript);
		return !inserted.empty();
	});
	// One line may be announced in several pieces, so they are joined before the run of 400 is
	// looked for.
	std::string said;
	for (const std::string& piece : inserted)
		said += piece;
	EXPECT_NE(std::string::npos, said.find(run)) << said;
	EXPECT_EQ(std::string::npos, said.find("\xE2\x80\x8B"));
}

} // namespace
