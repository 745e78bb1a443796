/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The file panel sends the chosen entries to its target as "refs", and B_CANCEL when closed.

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>

#include <File.h>
#include <FilePanel.h>
#include <Message.h>
#include <Window.h>

#include "UiTestSupport.h"

namespace {

// Runs a real file panel on a temporary folder and checks what it tells its target window. Each
// test shows a panel, then works the Qt dialog behind it by selecting, accepting or rejecting, as
// a user would. The answer arrives as a message that PanelTarget stores, so tests wait with
// RunUntil() before reading it. The fixture's panel chooses files only and is shown by the tests,
// not by SetUp().
const uint32 kMsgChosen = 'chsn';

class PanelTarget : public BWindow {
public:
	PanelTarget() : BWindow(BRect(20, 20, 120, 120), "target", B_TITLED_WINDOW, 0) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kMsgChosen || message->what == B_CANCEL) {
			fReceived.push_back(*message);
			return;
		}
		BWindow::MessageReceived(message);
	}

	std::vector<BMessage> fReceived;
};

class FilePanelTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// mkdtemp() writes the final name over the X's, so this must be a writable array and not a
		// pointer to a literal.
		char folder[] = "/tmp/kitui-panelXXXXXX";
		ASSERT_NE(nullptr, mkdtemp(folder));
		fFolder = folder;
		fFile = fFolder + "/upload.bin";
		// The temporary BFile is closed at the end of this statement, so the file is complete
		// before a panel lists the folder.
		BFile(fFile.c_str(), B_WRITE_ONLY | B_CREATE_FILE).Write("data", 4);
		fTarget = new PanelTarget();
		fTarget->Show();
		BMessenger messenger(fTarget);
		BMessage message(kMsgChosen);
		entry_ref start(fFolder.c_str());
		fPanel = new BFilePanel(B_OPEN_PANEL, &messenger, &start, B_FILE_NODE, false,
			&message);
	}

	void TearDown() override
	{
		// The panel goes before the window it reports to.
		delete fPanel;
		if (fTarget->Lock())
			fTarget->Quit();
		// Removes whatever a test added too, such as the Inner folder.
		std::system(("rm -rf " + fFolder).c_str());
	}

	// Types the start of the file's name into the dialog's name line until the path
	// completer shows its list; returns that list.
	QAbstractItemView* OpenCompletion()
	{
		// This is the object name Qt's own dialog gives its name line; a dialog without it yields
		// null, and the caller's assertion stops the test.
		QLineEdit* name = fPanel->Dialog()->findChild<QLineEdit*>("fileNameEdit");
		if (name == nullptr || name->completer() == nullptr)
			return nullptr;
		name->setFocus();
		name->setText(QString::fromStdString(fFolder + "/up"));
		// Setting the text from code does not start the completer as typing does, so the prefix is
		// set and the list opened by hand. The prefix ends in "/up", which upload.bin matches.
		name->completer()->setCompletionPrefix(name->text());
		name->completer()->complete();
		QAbstractItemView* popup = name->completer()->popup();
		// Qt reads the folder in the background, so the list may appear only after some events.
		if (!RunUntil([&] { return popup->isVisible(); }))
			return nullptr;
		// Puts the full path in the line while the list is still open, so that accepting the
		// dialog finds an existing file to choose.
		name->setText(QString::fromStdString(fFile));
		return popup;
	}

	std::string fFolder;
	std::string fFile;
	PanelTarget* fTarget;
	BFilePanel* fPanel;
};

TEST_F(FilePanelTest, ChoosingAFileSendsItsRef)
{
	fPanel->Show();
	EXPECT_TRUE(fPanel->IsShowing());
	fPanel->Dialog()->selectFile(QString::fromStdString(fFile));
	// QFileDialog's accept() is protected but QDialog's is public; the call is virtual, so the
	// file dialog's version still runs.
	static_cast<QDialog*>(fPanel->Dialog())->accept();

	ASSERT_TRUE(RunUntil([&] { return fTarget->fReceived.size() == 1; }));
	const BMessage& chosen = fTarget->fReceived[0];
	EXPECT_EQ(kMsgChosen, chosen.what);
	entry_ref ref;
	ASSERT_EQ(B_OK, chosen.FindRef("refs", &ref));
	EXPECT_EQ(fFile, ref.path);
	// Index 1 would be a second entry; a single choice must send exactly one.
	EXPECT_FALSE(chosen.HasRef("refs", 1));
	EXPECT_FALSE(fPanel->IsShowing());
}

// A folder selected in a panel of files and folders is chosen; in a panel of files only, the
// default button opens it instead.
TEST_F(FilePanelTest, AFolderIsChosenOnlyWhereFoldersAre)
{
	std::string inner = fFolder + "/Inner";
	ASSERT_EQ(0, mkdir(inner.c_str(), 0755));
	const struct {
		uint32 flavors;
		bool chosen;
	} cases[] = {{B_FILE_NODE | B_DIRECTORY_NODE, true}, {B_FILE_NODE, false}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.flavors);
		// The first case leaves its message here, and the second expects none.
		fTarget->fReceived.clear();
		BMessenger messenger(fTarget);
		BMessage message(kMsgChosen);
		entry_ref start(fFolder.c_str());
		// The flavors are fixed at construction, so each case makes its own panel, which ends with
		// the round.
		BFilePanel panel(B_OPEN_PANEL, &messenger, &start, c.flavors, false, &message);
		panel.Show();
		panel.Dialog()->selectFile(QString::fromStdString(inner));
		static_cast<QDialog*>(panel.Dialog())->accept();
		if (!c.chosen) {
			// The panel entering the folder is the event to wait for; only after it does an empty
			// list show that nothing was sent.
			EXPECT_TRUE(RunUntil([&] {
				return panel.Dialog()->directory().absolutePath().toStdString() == inner; }));
			EXPECT_TRUE(panel.IsShowing());
			EXPECT_TRUE(fTarget->fReceived.empty());
			continue;
		}
		ASSERT_TRUE(RunUntil([&] { return fTarget->fReceived.size() == 1; }));
		entry_ref ref;
		ASSERT_EQ(B_OK, fTarget->fReceived[0].FindRef("refs", &ref));
		EXPECT_EQ(inner, ref.path);
	}
}

TEST_F(FilePanelTest, CancellingSendsCancel)
{
	fPanel->Show();
	static_cast<QDialog*>(fPanel->Dialog())->reject();
	ASSERT_TRUE(RunUntil([&] { return fTarget->fReceived.size() == 1; }));
	EXPECT_EQ((uint32)B_CANCEL, fTarget->fReceived[0].what);
	// The cancel message carries the code the panel would have sent; the default of 0 differs from
	// it, so a missing field fails.
	EXPECT_EQ((int32)kMsgChosen, fTarget->fReceived[0].GetInt32("old_what", 0));
}

// Whichever way the panel goes, the completer's list goes with it and takes no click.
TEST_F(FilePanelTest, NoCompletionListOutlivesThePanel)
{
	const struct {
		const char* how;
		std::function<void(BFilePanel*)> close;
	} cases[] = {
		{"chosen", [](BFilePanel* panel) { static_cast<QDialog*>(panel->Dialog())->accept(); }},
		{"cancelled", [](BFilePanel* panel) {
			static_cast<QDialog*>(panel->Dialog())->reject(); }},
		{"hidden", [](BFilePanel* panel) { panel->Hide(); }},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.how);
		// The same panel serves all three cases, so each round also shows that it can be reopened
		// after the previous way of closing.
		fPanel->Show();
		QAbstractItemView* popup = OpenCompletion();
		ASSERT_NE(nullptr, popup);
		c.close(fPanel);
		ProcessEvents();
		EXPECT_FALSE(popup->isVisible());
		// Qt hands mouse input to an active popup first, so a list left behind would take the next
		// click.
		EXPECT_EQ(nullptr, QApplication::activePopupWidget());
		EXPECT_FALSE(fPanel->IsShowing());
	}
}

} // namespace
