/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QColor>
#include <QImage>

#include <Button.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Messenger.h>
#include <StringView.h>
#include <TextControl.h>

#include "IconItem.h"
#include "OptionsWindow.h"
#include "TargetLooper.h"
#include "WindowTest.h"

namespace fs = std::filesystem;

namespace {

const rgb_color kIconRed = {220, 20, 20, 255};

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
	ScratchFolder()
	{
		char pattern[] = "/tmp/qf-options-XXXXXX";
		fPath = mkdtemp(pattern);
	}
	~ScratchFolder() { fs::remove_all(fPath); }

	const std::string& Path() const { return fPath; }
	std::string operator/(const std::string& leaf) const { return fPath + "/" + leaf; }

	void Picture(const std::string& leaf, int side = 16, rgb_color color = kIconRed) const
	{
		QImage image(side, side, QImage::Format_ARGB32);
		image.fill(QColor(color.red, color.green, color.blue, color.alpha));
		ASSERT_TRUE(image.save(QString::fromStdString(*this / leaf), "PNG")) << leaf;
	}

	void Bytes(const std::string& leaf, const std::string& bytes) const
	{
		std::ofstream(*this / leaf, std::ios::binary) << bytes;
	}

	std::string Contents(const std::string& leaf) const
	{
		std::ifstream file(*this / leaf, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(file), {});
	}

private:
	std::string fPath;
};

class OptionsWindowTest : public ::testing::Test {
protected:
	void TearDown() override { CloseWindow(fMessenger, fWindow); }

	void Open(const char* nick, uint16 icon, const char* tracker, const std::string& assets)
	{
		fWindow = new OptionsWindow(BRect(200, 150, 520, 550), &fTarget, nick, icon, tracker,
			assets.c_str());
		fWindow->Show();
		fMessenger = BMessenger(fWindow);
		Settle(fWindow);
	}

	BTextControl* Field(const char* name)
	{
		return dynamic_cast<BTextControl*>(fWindow->FindView(name));
	}
	BListView* List() { return dynamic_cast<BListView*>(fWindow->FindView("iconlist")); }
	const char* Label(const char* name)
	{
		return dynamic_cast<BStringView*>(fWindow->FindView(name))->Text();
	}
	std::vector<uint16> ListedIDs()
	{
		std::vector<uint16> ids;
		for (int32 i = 0; i < List()->CountItems(); i++)
			ids.push_back(static_cast<IconItem*>(List()->ItemAt(i))->IconID());
		return ids;
	}
	int32 RowOf(uint16 id)
	{
		for (int32 i = 0; i < List()->CountItems(); i++) {
			if (static_cast<IconItem*>(List()->ItemAt(i))->IconID() == id)
				return i;
		}
		return -1;
	}
	void ClickRow(int32 index)
	{
		BRect frame = List()->ItemFrame(index);
		ClickAt(List(), BPoint(frame.left + 30, (frame.top + frame.bottom) / 2));
		Settle(fWindow);
	}
	bool Gone() { return RunUntil([&] { return !fMessenger.IsValid(); }); }

	TargetLooper fTarget;
	OptionsWindow* fWindow = nullptr;
	BMessenger fMessenger;
};

TEST_F(OptionsWindowTest, ShowsTheValuesItWasOpenedWith)
{
	Open("Wren", 140, "tracker.example.org:5498", QF_TEST_ASSETS_DIR);

	EXPECT_STREQ(fWindow->Title(), "Options");
	EXPECT_STREQ(Field("nick")->Text(), "Wren");
	EXPECT_STREQ(Field("nick")->Label(), "Username:");
	EXPECT_STREQ(Field("tracker")->Text(), "tracker.example.org:5498");
	EXPECT_STREQ(Field("tracker")->Label(), "Tracker:");
	EXPECT_EQ(Field("nick")->Divider(), Field("tracker")->Divider());
	EXPECT_STREQ(Label("header"), "Settings");
	EXPECT_STREQ(Label("iconheader"), "User Icon");
	EXPECT_STREQ(Label("iconlabel"), "Current icon: 140");

	int32 row = RowOf(140);
	ASSERT_GE(row, 0) << "the assets folder has 140.png";
	EXPECT_EQ(List()->CurrentSelection(), row);
	EXPECT_EQ(List()->ItemFrame(row).Height() + 1, 22);
	EXPECT_NE(fWindow->FindView("iconscroll"), nullptr);
	EXPECT_EQ(dynamic_cast<BButton*>(fWindow->FindView("save")), fWindow->DefaultButton());
}

// The current icon is scrolled into view when it lies far down the list.
TEST_F(OptionsWindowTest, TheCurrentIconIsShown)
{
	Open("Wren", 175, "", QF_TEST_ASSETS_DIR);
	ASSERT_GT(List()->ItemFrame(RowOf(175)).top, List()->Bounds().Height());
	Image image = Render(List());
	rgb_color selected = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	EXPECT_TRUE(FindPixels(image, [&](rgb_color c) { return IsNear(c, selected, 2); }).found);
}

// Only regular files named by a decimal id up to 65535 with ".png", holding a small
// picture, are listed, in the order of their ids.
TEST_F(OptionsWindowTest, ListsOnlyFilesThatNameAnIconByID)
{
	ScratchFolder assets;
	for (const char* leaf : {"128.png", "12.png", "3.png", "012.png", "12abc.png",
			"000000000000042.png", " 7.png", "+8.png", "abc.png", "0.png", "65536.png",
			"99999999999999.png", ".png", "7.PNG", "7.png.bak", "0000000000000042.png",
			"-5.png"})
		assets.Picture(leaf);
	assets.Bytes("20.png", "not a picture at all");
	assets.Bytes("21.png", "");
	assets.Picture("22.png", 300);
	assets.Bytes("23.png", assets.Contents("3.png").substr(0, 30));
	fs::create_directory(assets / "30.png");
	fs::create_symlink(assets / "3.png", assets / "31.png");
	ASSERT_EQ(mkfifo((assets / "32.png").c_str(), 0600), 0);
	assets.Bytes("33.png", std::string(65 * 1024, 'x'));

	Open("Wren", 12, "", assets.Path());

	EXPECT_EQ(ListedIDs(), (std::vector<uint16>{3, 7, 8, 12, 12, 12, 42, 128}));
	ASSERT_GE(List()->CurrentSelection(), 0);
	EXPECT_EQ(static_cast<IconItem*>(List()->ItemAt(List()->CurrentSelection()))->IconID(), 12);
}

TEST_F(OptionsWindowTest, ChoosingARowAndSavingSendsTheSettings)
{
	Open("Wren", 128, "old.tracker", QF_TEST_ASSETS_DIR);
	int32 row = RowOf(129);
	ASSERT_GE(row, 0);
	ClickRow(row);
	EXPECT_STREQ(Label("iconlabel"), "Current icon: 129");

	Field("nick")->SetText("");
	TypeText(Field("nick"), " Robin ");
	Field("tracker")->SetText("new.tracker:5499");
	ClickButton(fWindow, "save");

	ASSERT_TRUE(Gone());
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)OptionsWindow::kMsgOptionsSave);
	EXPECT_STREQ(sent[0].GetString("nick", "?"), " Robin ") << "sent untrimmed";
	EXPECT_STREQ(sent[0].GetString("tracker", "?"), "new.tracker:5499");
	EXPECT_EQ(sent[0].GetUInt16("icon", 0), 129);
}

// Without a picture for the icon, nothing is selected and the id goes back unchanged; an
// emptied nickname goes back empty.
TEST_F(OptionsWindowTest, AnIconWithoutAPictureIsKeptAsItIs)
{
	Open("Wren", 60001, "", QF_TEST_ASSETS_DIR);
	EXPECT_GT(List()->CountItems(), 0);
	EXPECT_LT(List()->CurrentSelection(), 0);
	EXPECT_STREQ(Label("iconlabel"), "Current icon: 60001");

	Field("nick")->SetText("");
	PressEnter(Field("nick"));

	ASSERT_TRUE(Gone());
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_STREQ(sent[0].GetString("nick", "?"), "");
	EXPECT_EQ(sent[0].GetUInt16("icon", 0), 60001);
}

TEST_F(OptionsWindowTest, AMissingFolderLeavesThePickerEmpty)
{
	Open("Wren", 137, "", "/nonexistent/assets");
	EXPECT_EQ(List()->CountItems(), 0);
	EXPECT_STREQ(Label("iconlabel"), "Current icon: 137");
}

// A folder with thousands of pictures opens at once with the lowest ids listed.
TEST_F(OptionsWindowTest, AFolderWithThousandsOfPicturesListsTheFirstOnes)
{
	ScratchFolder assets;
	assets.Picture("1.png");
	for (int id = 3000; id > 1; id--)
		fs::copy_file(assets / "1.png", assets / (std::to_string(id) + ".png"));

	Open("Wren", 2999, "", assets.Path());

	ASSERT_EQ(List()->CountItems(), OptionsWindow::kMaxIcons);
	std::vector<uint16> ids = ListedIDs();
	EXPECT_EQ(ids.front(), 1);
	EXPECT_EQ(ids.back(), OptionsWindow::kMaxIcons);
	EXPECT_LT(List()->CurrentSelection(), 0);
}

enum CloseWay { kCancelButton, kEscape, kCloseBox };

class OptionsCloseTest : public OptionsWindowTest,
	public ::testing::WithParamInterface<CloseWay> {
};

// Every way out other than Save sends nothing, even after a change.
TEST_P(OptionsCloseTest, ClosingWithoutSaveSendsNothing)
{
	Open("Wren", 128, "", QF_TEST_ASSETS_DIR);
	ClickRow(RowOf(130));
	EXPECT_STREQ(Label("iconlabel"), "Current icon: 130");
	Field("nick")->SetText("Changed");

	switch (GetParam()) {
		case kCancelButton:
			ClickButton(fWindow, "cancel");
			break;
		case kEscape:
			PressEscape(fWindow);
			break;
		case kCloseBox:
			CloseBox(fWindow);
			break;
	}

	ASSERT_TRUE(Gone());
	EXPECT_TRUE(fTarget.Take().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, OptionsCloseTest,
	::testing::Values(kCancelButton, kEscape, kCloseBox));

TEST_F(OptionsWindowTest, RowsShowTheirPictureAndTheSelection)
{
	ScratchFolder assets;
	assets.Picture("5.png");
	assets.Picture("6.png");
	Open("Wren", 6, "", assets.Path());

	Image image = Render(List());
	BRect first = List()->ItemFrame(0);
	BRect second = List()->ItemFrame(1);
	int32 firstMiddle = (int32)((first.top + first.bottom) / 2);
	int32 secondMiddle = (int32)((second.top + second.bottom) / 2);
	EXPECT_TRUE(IsNear(image.Pixel(6 + 8, firstMiddle), kIconRed, 8));
	EXPECT_TRUE(IsNear(image.Pixel(6 + 8, secondMiddle), kIconRed, 8));
	EXPECT_FALSE(IsNear(image.Pixel(6 + 8 + 16, firstMiddle), kIconRed, 60));

	rgb_color selected = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	EXPECT_TRUE(IsNear(image.Pixel(2, secondMiddle), selected, 2));
	EXPECT_FALSE(IsNear(image.Pixel(2, firstMiddle), selected, 2));
	PixelBox text = FindPixels(image,
		[](rgb_color c) { return IsNear(c, ui_color(B_LIST_SELECTED_ITEM_TEXT_COLOR), 40); },
		28, (int32)second.top, 60, (int32)second.bottom);
	EXPECT_TRUE(text.found) << "the id drawn right of the picture";
}

struct NicknameCase {
	const char* given;
	const char* clean;
};

class CleanNicknameTest : public ::testing::TestWithParam<NicknameCase> {
};

TEST_P(CleanNicknameTest, KeepsWhatAServerTakes)
{
	EXPECT_EQ(std::string(OptionsWindow::CleanNickname(GetParam().given).String()),
		GetParam().clean);
}

const std::string kLong(100, 'n');
const std::string kCut(63, 'n');
// 62 bytes, then a two-byte letter that would end one byte past the limit.
const std::string kBeforeLetter = std::string(62, 'a') + "\xC3\xA9";
const std::string kLetterLeftOut(62, 'a');

INSTANTIATE_TEST_SUITE_P(Cases, CleanNicknameTest, ::testing::Values(
	NicknameCase{nullptr, ""},
	NicknameCase{"", ""},
	NicknameCase{"Wren", "Wren"},
	NicknameCase{" Wren ", " Wren "},
	NicknameCase{"Wr\ten\r\n\x7F\x01", "Wren"},
	NicknameCase{"\x1B\x07", ""},
	NicknameCase{"Bj\xC3\xB8rn", "Bj\xC3\xB8rn"},
	NicknameCase{kLong.c_str(), kCut.c_str()},
	NicknameCase{kBeforeLetter.c_str(), kLetterLeftOut.c_str()}));

} // namespace
