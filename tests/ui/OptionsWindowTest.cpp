/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QWidget>

#include <Bitmap.h>
#include <Button.h>
#include <CheckBox.h>
#include <InterfaceDefs.h>
#include <Messenger.h>
#include <StringView.h>
#include <TextControl.h>

#include "IconCell.h"
#include "IconGrid.h"
#include "OptionsWindow.h"
#include "TargetLooper.h"
#include "WindowTest.h"

namespace fs = std::filesystem;

namespace {

// Opens a real options window on a target looper that stands in for the main window, and checks
// what the window shows and what it posts. A test names or builds an assets folder, opens the
// window on it through the fixture, then acts by clicks, keys or direct calls on views found by
// name. For a save, the test waits until the window has gone before it takes the target's
// messages, so an extra or missing one shows in the count. The nickname cases at the end call a
// static function and need no window.
const rgb_color kIconRed = {220, 20, 20, 255};

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
	ScratchFolder()
	{
		// mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
		// not a pointer to a literal.
		char pattern[] = "/tmp/qf-options-XXXXXX";
		fPath = mkdtemp(pattern);
	}
	// Removes the whole tree; a symlink goes as a link, without its target. A folder that is a
	// local of a test body is destroyed before TearDown runs, so it can vanish while the window is
	// still open.
	~ScratchFolder() { fs::remove_all(fPath); }

	const std::string& Path() const { return fPath; }
	std::string operator/(const std::string& leaf) const { return fPath + "/" + leaf; }

	// ASSERT_TRUE leaves just this helper: the test is marked as failed but goes on with its next
	// statement.
	void Picture(const std::string& leaf, int side = 16, rgb_color color = kIconRed) const
	{
		QImage image(side, side, QImage::Format_ARGB32);
		image.fill(QColor(color.red, color.green, color.blue, color.alpha));
		// The format is named because some leaves, such as "7.png.bak", have an ending from which
		// Qt could not tell it.
		ASSERT_TRUE(image.save(QString::fromStdString(*this / leaf), "PNG")) << leaf;
	}

	void Bytes(const std::string& leaf, const std::string& bytes) const
	{
		// The temporary stream is closed at the end of the statement, so the file is complete
		// before the next step. Empty bytes still create the file.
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
	// After a save or a cancel fWindow still holds the old address, so the messenger goes along
	// with it: it turns invalid when the window has gone.
	void TearDown() override { CloseWindow(fMessenger, fWindow); }

	void Open(const char* nick, uint16 icon, const char* tracker, const std::string& assets)
	{
		fWindow = new OptionsWindow(BRect(200, 150, 520, 550), &fTarget, nick, icon, tracker,
			assets.c_str());
		fWindow->Show();
		fMessenger = BMessenger(fWindow);
		Settle(fWindow);
	}

	// Gives null when no view has the name or the view is of another type. Callers use the result
	// at once, so the names have to match those the window gives its views.
	BTextControl* Field(const char* name)
	{
		return dynamic_cast<BTextControl*>(fWindow->FindView(name));
	}
	IconGrid* Grid() { return dynamic_cast<IconGrid*>(fWindow->FindView("icongrid")); }
	const char* Label(const char* name)
	{
		return dynamic_cast<BStringView*>(fWindow->FindView(name))->Text();
	}
	// One id per cell in grid order, with repeated ids kept, so a test can check both the order
	// and the duplicates.
	std::vector<uint16> ListedIDs()
	{
		std::vector<uint16> ids;
		for (int32 i = 0; i < Grid()->CountIcons(); i++)
			ids.push_back(Grid()->CellAt(i)->IconID());
		return ids;
	}
	int32 RowOf(uint16 id) { return Grid()->IndexOf(id); }
	void ClickRow(int32 index)
	{
		BRect bounds = Grid()->CellAt(index)->Bounds();
		ClickAt(Grid()->CellAt(index), BPoint(bounds.Width() / 2, bounds.Height() / 2));
		Settle(fWindow);
	}
	// Runs the event loop until the window no longer exists. A look at the target's queue after
	// this is final, since the closed window can post nothing more.
	bool Gone() { return RunUntil([&] { return !fMessenger.IsValid(); }); }

	// A member of the fixture, so it outlives the window, which TearDown closes before the members
	// are destroyed.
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
	// Equal dividers put the two text fields at the same distance from the left of their controls,
	// however long the labels are.
	EXPECT_EQ(Field("nick")->Divider(), Field("tracker")->Divider());
	EXPECT_STREQ(Label("header"), "Settings");
	EXPECT_STREQ(Label("iconheader"), "User Icon");
	EXPECT_STREQ(Label("iconlabel"), "Current icon: 140");

	int32 row = RowOf(140);
	ASSERT_GE(row, 0) << "the assets folder has 140.png";
	EXPECT_EQ(Grid()->CurrentSelection(), row);
	// The selection is told twice, by the grid's index and by the cell's own flag, and the two
	// have to agree. The same holds for the cell's place and the frame worked out from its index.
	EXPECT_TRUE(Grid()->CellAt(row)->IsSelected());
	EXPECT_EQ(Grid()->CellAt(row)->Frame(), Grid()->CellFrame(row));
	EXPECT_NE(fWindow->FindView("iconscroll"), nullptr);
	EXPECT_EQ(dynamic_cast<BButton*>(fWindow->FindView("save")), fWindow->DefaultButton());
}

// The current icon is scrolled into view when it lies far down the grid.
TEST_F(OptionsWindowTest, TheCurrentIconIsShown)
{
	ScratchFolder assets;
	assets.Picture("1.png");
	for (int id = 2; id <= 200; id++)
		fs::copy_file(assets / "1.png", assets / (std::to_string(id) + ".png"));
	Open("Wren", 195, "", assets.Path());
	BView* scroll = fWindow->FindView("iconscroll");
	// Makes sure that the cell would be out of sight without scrolling. Id 195 has index 194,
	// which in rows of ten is the twentieth row, so its top lies 19 cell heights down.
	ASSERT_GT(Grid()->CellFrame(RowOf(195)).top, scroll->Bounds().Height());
	rgb_color selected = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	EXPECT_TRUE(FindPixels(Render(scroll),
		[&](rgb_color c) { return IsNear(c, selected, 2); }).found);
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
	// A PNG begins with an 8-byte signature and a 25-byte header chunk, so 30 bytes end inside
	// that chunk: the start looks right but no picture follows.
	assets.Bytes("23.png", assets.Contents("3.png").substr(0, 30));
	fs::create_directory(assets / "30.png");
	// The link leads to a good picture, so it is left out for being a link and not for what it
	// holds.
	fs::create_symlink(assets / "3.png", assets / "31.png");
	// Opening a FIFO for reading normally blocks until a writer comes. The kind of file therefore
	// has to be known before it is opened, or the window would hang here.
	ASSERT_EQ(mkfifo((assets / "32.png").c_str(), 0600), 0);
	assets.Bytes("33.png", std::string(65 * 1024, 'x'));

	Open("Wren", 12, "", assets.Path());

	// The three 12s come from "12.png", "012.png" and "12abc.png": files that give the same id
	// keep a cell each. "+8.png" gives 8, while 0, -5 and 65536 give no cell. Of the two
	// zero-padded names for 42, with 15 and 16 digits, one is listed.
	EXPECT_EQ(ListedIDs(), (std::vector<uint16>{3, 7, 8, 12, 12, 12, 42, 128}));
	ASSERT_GE(Grid()->CurrentSelection(), 0);
	// Cells 3, 4 and 5 all have id 12, so the test asks for the id of the selected cell and not
	// for its index.
	EXPECT_EQ(Grid()->CellAt(Grid()->CurrentSelection())->IconID(), 12);
}

TEST_F(OptionsWindowTest, ChoosingARowAndSavingSendsTheSettings)
{
	Open("Wren", 128, "old.tracker", QF_TEST_ASSETS_DIR);
	int32 row = RowOf(129);
	ASSERT_GE(row, 0);
	ClickRow(row);
	EXPECT_STREQ(Label("iconlabel"), "Current icon: 129");
	// Beside the number, the picture itself.
	IconCell* picture = dynamic_cast<IconCell*>(fWindow->FindView("currenticon"));
	ASSERT_NE(nullptr, picture);
	const BBitmap* shown = picture->Bitmap();
	const BBitmap* chosen = Grid()->CellAt(row)->Bitmap();
	ASSERT_NE(nullptr, shown);
	// The lengths have to match before memcmp, which reads that many bytes from both bitmaps.
	ASSERT_EQ(chosen->BitsLength(), shown->BitsLength());
	EXPECT_EQ(0, memcmp(chosen->Bits(), shown->Bits(), shown->BitsLength()));

	Field("nick")->SetText("");
	TypeText(Field("nick"), " Robin ");
	Field("tracker")->SetText("new.tracker:5499");
	ClickButton(fWindow, "save");

	ASSERT_TRUE(Gone());
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)kMsgOptionsSave);
	// The fallback "?" differs from every text expected here, so a field missing from the message
	// fails the test and does not pass as an empty one.
	EXPECT_STREQ(sent[0].GetString("nick", "?"), " Robin ") << "sent untrimmed";
	EXPECT_STREQ(sent[0].GetString("tracker", "?"), "new.tracker:5499");
	EXPECT_EQ(sent[0].GetUInt16("icon", 0), 129);
}

// The refusals show as they were given, and Save sends them as the user left them.
TEST_F(OptionsWindowTest, RefusalsAreShownAndSaved)
{
	Open("Wren", 128, "", QF_TEST_ASSETS_DIR);
	// SetRefusals is called from outside the window's own message handling, so the window is
	// locked for it. The lock is given back before the clicks, which the window has to handle
	// itself.
	ASSERT_TRUE(fWindow->Lock());
	fWindow->SetRefusals(true, false, "Back soon");
	fWindow->Unlock();
	BCheckBox* messages = dynamic_cast<BCheckBox*>(fWindow->FindView("refusemessages"));
	BCheckBox* chat = dynamic_cast<BCheckBox*>(fWindow->FindView("refusechat"));
	EXPECT_EQ(B_CONTROL_ON, messages->Value());
	EXPECT_EQ(B_CONTROL_OFF, chat->Value());
	EXPECT_STREQ("Back soon", Field("autoreply")->Text());

	// Six pixels from the left edge the click lands on the box itself. Each click flips its value:
	// messages go from on to off, chat from off to on.
	ClickAt(messages, BPoint(6, messages->Bounds().Height() / 2));
	ClickAt(chat, BPoint(6, chat->Bounds().Height() / 2));
	Field("autoreply")->SetText("");
	ClickButton(fWindow, "save");
	ASSERT_TRUE(Gone());
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(sent.size(), 1u);
	// The fallbacks here are the opposite of what is expected, so a missing field cannot pass for
	// a saved one.
	EXPECT_FALSE(sent[0].GetBool("refusemessages", true));
	EXPECT_TRUE(sent[0].GetBool("refusechat", false));
	EXPECT_STREQ("", sent[0].GetString("autoreply", "?"));
}

// Without a picture for the icon, nothing is selected and the id goes back unchanged; an
// emptied nickname goes back empty.
TEST_F(OptionsWindowTest, AnIconWithoutAPictureIsKeptAsItIs)
{
	// 60001 is above 32767, so an id that went through a signed 16-bit value would come back as
	// -5535.
	Open("Wren", 60001, "", QF_TEST_ASSETS_DIR);
	EXPECT_GT(Grid()->CountIcons(), 0);
	EXPECT_LT(Grid()->CurrentSelection(), 0);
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
	// A folder that cannot be read is no reason to refuse opening: the grid stays empty and the
	// label still gives the id.
	Open("Wren", 137, "", "/nonexistent/assets");
	EXPECT_EQ(Grid()->CountIcons(), 0);
	EXPECT_STREQ(Label("iconlabel"), "Current icon: 137");
}

// A folder with thousands of pictures opens at once with the lowest ids listed.
TEST_F(OptionsWindowTest, AFolderWithThousandsOfPicturesListsTheFirstOnes)
{
	ScratchFolder assets;
	assets.Picture("1.png");
	// The files are made from the highest id down, so a listing that took them in order of
	// creation and stopped at its limit would miss the lowest ids.
	for (int id = 3000; id > 1; id--)
		fs::copy_file(assets / "1.png", assets / (std::to_string(id) + ".png"));

	Open("Wren", 2999, "", assets.Path());

	ASSERT_EQ(Grid()->CountIcons(), OptionsWindow::kMaxIcons);
	std::vector<uint16> ids = ListedIDs();
	EXPECT_EQ(ids.front(), 1);
	// The ids run from 1 without a gap, so the last one listed equals the number of cells. Id 2999
	// lies past that limit and nothing is selected.
	EXPECT_EQ(ids.back(), OptionsWindow::kMaxIcons);
	EXPECT_LT(Grid()->CurrentSelection(), 0);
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
	// Shows that the change reached the window before it is closed, so the empty queue below means
	// that the change was dropped.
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

// Twelve pictures make a full first row and two cells of the second; the selected one is
// filled.
TEST_F(OptionsWindowTest, TheGridShowsThePicturesInRows)
{
	ScratchFolder assets;
	for (int id = 1; id <= 12; id++)
		assets.Picture(std::to_string(id) + ".png");
	Open("Wren", 12, "", assets.Path());
	ASSERT_EQ(Grid()->CountIcons(), 12);

	Image image = Render(Grid());
	auto middle = [](BRect frame) {
		return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
	};
	// The first and last cells of the first row, then the two cells of the second.
	for (int32 index : {0, IconGrid::kColumns - 1, IconGrid::kColumns, 11}) {
		BPoint center = middle(Grid()->CellFrame(index));
		EXPECT_TRUE(IsNear(image.Pixel((int32)center.x, (int32)center.y), kIconRed, 8))
			<< "cell " << index;
	}
	EXPECT_EQ(Grid()->CellFrame(IconGrid::kColumns).top, IconGrid::kCellSize);
	EXPECT_EQ(Grid()->CellFrame(IconGrid::kColumns).left, 0);
	// Index 12 has no cell, but its frame still follows from the index. The place must show
	// background and no picture.
	BPoint empty = middle(Grid()->CellFrame(12));
	EXPECT_FALSE(IsNear(image.Pixel((int32)empty.x, (int32)empty.y), kIconRed, 60));

	rgb_color selected = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	BRect last = Grid()->CellFrame(11);
	BRect first = Grid()->CellFrame(0);
	// Two pixels in from the corner lies outside the centred picture, so the cell's own fill shows
	// there.
	EXPECT_TRUE(IsNear(image.Pixel((int32)last.left + 2, (int32)last.top + 2), selected, 2));
	EXPECT_FALSE(IsNear(image.Pixel((int32)first.left + 2, (int32)first.top + 2), selected, 2));
}

// The tooltip as the screen shows it: its rich text laid out and painted as a label does,
// pictures read from where it names them.
namespace {

struct ToolTipLook {
	Image picture;
	std::string text;
};

// Lays out the tooltip's HTML in a document of its natural size and paints it on white. The text
// is taken without markup, so a number found in it is one the user can read and not part of a
// path.
ToolTipLook
LookAtToolTip(BView* view)
{
	QTextDocument document;
	document.setHtml(view->Widget()->toolTip());
	QImage image(document.size().toSize(), QImage::Format_ARGB32);
	image.fill(Qt::white);
	QPainter painter(&image);
	document.drawContents(&painter);
	painter.end();
	return {Image(image), document.toPlainText().toStdString()};
}

}

// Each cell's tooltip and the current icon's show the picture with its number, from a folder
// whose name a URL or markup would misread.
TEST_F(OptionsWindowTest, ToolTipsShowThePictureBesideTheNumber)
{
	ScratchFolder assets;
	// In a URL "#" would start a fragment and "%" an escape; in markup the quote would end an
	// attribute and "<" would open a tag. A path put in unescaped would not lead to the picture.
	const std::string folder = "icons \"#1\" & <more> 100%";
	fs::create_directory(assets / folder);
	const struct {
		uint16 id;
		rgb_color color;
	} icons[] = {{1, kIconRed}, {2, {20, 20, 220, 255}}, {3, {20, 180, 20, 255}}};
	for (const auto& icon : icons)
		assets.Picture(folder + "/" + std::to_string(icon.id) + ".png", 16, icon.color);
	Open("Wren", 2, "", assets / folder);
	ASSERT_EQ(Grid()->CountIcons(), 3);

	auto showsIcon = [](BView* view, uint16 id, rgb_color color) {
		ToolTipLook look = LookAtToolTip(view);
		EXPECT_NE(look.text.find(std::to_string(id)), std::string::npos) << look.text;
		PixelBox box = FindPixels(look.picture,
			[&](rgb_color c) { return IsNear(c, color, 8); });
		ASSERT_TRUE(box.found) << "icon " << id;
		// The edges of the box are inclusive, hence the + 1. Sixteen pixels each way means that
		// the picture is shown unscaled.
		EXPECT_EQ(box.right - box.left + 1, 16) << "icon " << id;
		EXPECT_EQ(box.bottom - box.top + 1, 16) << "icon " << id;
	};
	for (int32 index = 0; index < 3; index++)
		showsIcon(Grid()->CellAt(index), icons[index].id, icons[index].color);
	BView* current = fWindow->FindView("currenticon");
	showsIcon(current, 2, icons[1].color);

	ClickRow(RowOf(3));
	// The view is the one found before the click, so the window has to update it in place and not
	// put another in its stead.
	showsIcon(current, 3, icons[2].color);
}

struct KeyCase {
	uint16 start;
	std::vector<int> keys;
	uint16 chosen;
};

class OptionsKeyTest : public OptionsWindowTest, public ::testing::WithParamInterface<KeyCase> {
};

// In a grid of 25 pictures (rows of ten), the arrow keys move the selection and Enter saves
// the chosen one.
TEST_P(OptionsKeyTest, ArrowKeysMoveInTheGridAndEnterSaves)
{
	ScratchFolder assets;
	for (int id = 1; id <= 25; id++)
		assets.Picture(std::to_string(id) + ".png");
	Open("Wren", GetParam().start, "", assets.Path());
	Grid()->MakeFocus();
	Settle(fWindow);
	for (int key : GetParam().keys) {
		PressKey(Grid(), key);
		// The window handles each key before the next one comes, so a second arrow starts from the
		// cell the first one chose.
		Settle(fWindow);
	}
	BString label;
	label.SetToFormat("Current icon: %u", (unsigned)GetParam().chosen);
	EXPECT_STREQ(Label("iconlabel"), label.String());

	PressKey(Grid(), Qt::Key_Return);
	ASSERT_TRUE(Gone());
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].GetUInt16("icon", 0), GetParam().chosen);
}

// Ids run from 1 to 25, so id 1 has index 0. Down from 1 goes one row on to 11. Down from 20 would
// reach index 29, past the end, and stops at the last picture, 25. Left and Up at the first cell
// stay there. 60001 has no cell, so the first arrow key selects the first picture.
INSTANTIATE_TEST_SUITE_P(Keys, OptionsKeyTest, ::testing::Values(
	KeyCase{1, {Qt::Key_Right, Qt::Key_Right}, 3},
	KeyCase{1, {Qt::Key_Down}, 11},
	KeyCase{12, {Qt::Key_Up}, 2},
	KeyCase{12, {Qt::Key_Left}, 11},
	KeyCase{1, {Qt::Key_Left, Qt::Key_Up}, 1},
	KeyCase{20, {Qt::Key_Down}, 25},
	KeyCase{25, {Qt::Key_Right}, 25},
	KeyCase{1, {Qt::Key_End}, 25},
	KeyCase{25, {Qt::Key_Home}, 1},
	KeyCase{60001, {Qt::Key_Right}, 1}));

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

// The cases keep bare pointers into these strings, so the strings have to live as long as the
// tests run.
const std::string kLong(100, 'n');
const std::string kCut(63, 'n');
// 62 bytes, then a two-byte letter that would end one byte past the limit.
const std::string kBeforeLetter = std::string(62, 'a') + "\xC3\xA9";
// 62 bytes and a two-byte letter make 64, one more than the 63 allowed. The letter is dropped
// whole, since half of it would be invalid UTF-8.
const std::string kLetterLeftOut(62, 'a');

// Null gives an empty name. Tab, line ends, 0x7F and the other control bytes are dropped, while
// spaces at the ends and the bytes of UTF-8 letters stay.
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
