/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The file panel sends the chosen entries to its target as "refs", and B_CANCEL when closed.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <QFileDialog>

#include <File.h>
#include <FilePanel.h>
#include <Message.h>
#include <Window.h>

#include "UiTestSupport.h"

namespace {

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
		char folder[] = "/tmp/kitui-panelXXXXXX";
		ASSERT_NE(nullptr, mkdtemp(folder));
		fFolder = folder;
		fFile = fFolder + "/upload.bin";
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
		delete fPanel;
		if (fTarget->Lock())
			fTarget->Quit();
		std::system(("rm -rf " + fFolder).c_str());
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
	static_cast<QDialog*>(fPanel->Dialog())->accept();

	ASSERT_TRUE(RunUntil([&] { return fTarget->fReceived.size() == 1; }));
	const BMessage& chosen = fTarget->fReceived[0];
	EXPECT_EQ(kMsgChosen, chosen.what);
	entry_ref ref;
	ASSERT_EQ(B_OK, chosen.FindRef("refs", &ref));
	EXPECT_EQ(fFile, ref.path);
	EXPECT_FALSE(chosen.HasRef("refs", 1));
	EXPECT_FALSE(fPanel->IsShowing());
}

TEST_F(FilePanelTest, CancellingSendsCancel)
{
	fPanel->Show();
	static_cast<QDialog*>(fPanel->Dialog())->reject();
	ASSERT_TRUE(RunUntil([&] { return fTarget->fReceived.size() == 1; }));
	EXPECT_EQ((uint32)B_CANCEL, fTarget->fReceived[0].what);
	EXPECT_EQ((int32)kMsgChosen, fTarget->fReceived[0].GetInt32("old_what", 0));
}

} // namespace
