/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <QObject>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include <Bitmap.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <MenuItem.h>
#include <PopUpMenu.h>
#include <Messenger.h>
#include <StringItem.h>
#include <StringView.h>
#include <TranslationUtils.h>
#include <Window.h>

#include "AccessPrivileges.h"
#include "MessageWindow.h"
#include "RoomsController.h"
#include "TargetLooper.h"
#include "UserItem.h"
#include "UserListView.h"
#include "UserListWindow.h"
#include "WindowTest.h"

namespace {

// Icon ids with no picture in the assets folder beside the test program.
const uint16 kNoPicture = 60001;
// The assets folder holds this picture as 128.png, which one test reads from disk to compare with
// the drawn row.
const uint16 kPicture = 128;

const rgb_color kAdminRed = {200, 0, 0, 255};

std::string
AssetsDir()
{
	return QF_TEST_ASSETS_DIR;
}

// Drives the window by messages, as the main window does. The Add and Remove helpers settle the
// window after each post, so rows and labels can be read as soon as they return.
class UserListWindowTest : public WindowFixture<UserListWindow> {
protected:
	void SetUp() override { Open(BRect(660, 180, 880, 550)); }

	// The same message adds and updates: a socket that already has a row changes that row, and a
	// new one gets a row at the end.
	void Add(uint16 socket, uint16 icon, uint16 color, const char* nick)
	{
		BMessage add(kMsgAddUser);
		add.AddUInt16("socket", socket);
		add.AddUInt16("icon", icon);
		add.AddUInt16("color", color);
		add.AddString("nick", nick);
		Post(add);
	}

	void Remove(uint16 socket)
	{
		BMessage remove(kMsgRemoveUser);
		remove.AddUInt16("socket", socket);
		Post(remove);
	}

	void Post(BMessage message)
	{
		fWindow->PostMessage(&message);
		Settle(fWindow);
	}

	BListView* List() { return dynamic_cast<BListView*>(fWindow->FindView("userlist")); }
	// Null for an index outside the list and for a row that is not a user's.
	UserItem* Row(int32 index) { return dynamic_cast<UserItem*>(List()->ItemAt(index)); }
	const char* CountLine()
	{
		return dynamic_cast<BStringView*>(fWindow->FindView("countlabel"))->Text();
	}

	// The list drawn, and the vertical middle of a row in it.
	Image RenderList() { return Render(List()); }
	int32 RowMiddle(int32 index)
	{
		BRect frame = List()->ItemFrame(index);
		return (int32)((frame.top + frame.bottom) / 2);
	}
	// Whether any pixel of the row's nickname area is near the colour.
	bool NickHas(const Image& image, int32 index, rgb_color color)
	{
		BRect frame = List()->ItemFrame(index);
		// The search starts at x = 26, to the right of the icon or dot, so a red dot is not taken
		// for a red nickname. The wide tolerance of 40 lets the softened edges of letters count.
		PixelBox box = FindPixels(image, [&](rgb_color c) { return IsNear(c, color, 40); },
			26, (int32)frame.top, image.Width() - 1, (int32)frame.bottom);
		return box.found;
	}
};

TEST_F(UserListWindowTest, TitleAndCountFollowTheNumberOfRows)
{
	EXPECT_STREQ(fWindow->Title(), "Users Online");
	EXPECT_STREQ(CountLine(), "0 users online");

	Add(1, 128, 0, "Ann");
	EXPECT_STREQ(fWindow->Title(), "Users Online (1)");
	EXPECT_STREQ(CountLine(), "1 user online");

	Add(2, 129, 0, "Bob");
	EXPECT_STREQ(fWindow->Title(), "Users Online (2)");
	EXPECT_STREQ(CountLine(), "2 users online");

	Remove(2);
	Remove(1);
	EXPECT_STREQ(fWindow->Title(), "Users Online (0)");
	EXPECT_STREQ(CountLine(), "0 users online");
}

// Users arriving together (a login's list) join in one go: the rows in arrival order, a
// repeated socket updated in place even before its row is listed, removals in their place,
// and the title set once for the whole run.
TEST_F(UserListWindowTest, UsersQueuedTogetherJoinAtOnceWithOneTitle)
{
	int32 titles = 0;
	// Qt sends this signal when the title changes, so the count tells how often the window set a
	// new one.
	QObject::connect(fWindow->Widget(), &QWidget::windowTitleChanged,
		[&titles](const QString&) { titles++; });
	// Posts without settling, unlike Add and Remove. The messages pile up, and the window meets
	// them as one run.
	auto queue = [&](uint32 what, uint16 socket, const char* nick) {
		BMessage message(what);
		message.AddUInt16("socket", socket);
		if (nick != nullptr)
			message.AddString("nick", nick);
		fWindow->PostMessage(&message);
	};
	for (uint16 socket = 1; socket <= 50; socket++)
		queue(kMsgAddUser, socket, ("user " + std::to_string(socket)).c_str());
	// Socket 7 may not have a row yet when this is handled, so the window has to find it among the
	// users still waiting to be listed.
	queue(kMsgAddUser, 7, "renamed");
	queue(kMsgRemoveUser, 3, nullptr);
	queue(kMsgAddUser, 51, "last");
	Settle(fWindow);

	// 51 sockets were added and one removed. With socket 3 gone the later rows move up by one:
	// "user 4" is at index 2 and socket 7 at index 5.
	ASSERT_EQ(List()->CountItems(), 50);
	EXPECT_STREQ(Row(0)->Text(), "user 1");
	EXPECT_STREQ(Row(2)->Text(), "user 4");
	EXPECT_STREQ(Row(5)->Text(), "renamed");
	EXPECT_EQ(Row(5)->Socket(), 7);
	EXPECT_STREQ(Row(49)->Text(), "last");
	EXPECT_STREQ(fWindow->Title(), "Users Online (50)");
	EXPECT_STREQ(CountLine(), "50 users online");
	EXPECT_EQ(titles, 1);
}

TEST_F(UserListWindowTest, UpdateInPlaceKeepsArrivalOrder)
{
	Add(10, 128, 0, "Ann");
	Add(20, 129, 0, "Bob");
	Add(30, 130, 0, "Cy");
	Add(20, 140, 2, "Robert");

	ASSERT_EQ(List()->CountItems(), 3);
	EXPECT_STREQ(Row(0)->Text(), "Ann");
	EXPECT_STREQ(Row(1)->Text(), "Robert");
	EXPECT_EQ(Row(1)->Socket(), 20);
	EXPECT_EQ(Row(1)->Icon(), 140);
	EXPECT_EQ(Row(1)->Color(), 2);
	EXPECT_STREQ(Row(2)->Text(), "Cy");
	EXPECT_STREQ(CountLine(), "3 users online");

	Image image = RenderList();
	// Colour 2 has bit 1 set, which makes the nickname red. Finding red in the row shows that the
	// new flags were drawn as well as stored.
	EXPECT_TRUE(NickHas(image, 1, kAdminRed)) << "the updated row is redrawn";
}

TEST_F(UserListWindowTest, RemovingTakesOnlyThatRow)
{
	Add(10, 128, 0, "Ann");
	Add(20, 129, 0, "Bob");
	Add(30, 130, 0, "Cy");

	// A socket without a row is ignored and the list stays as it was.
	Remove(99);
	EXPECT_EQ(List()->CountItems(), 3);
	Remove(20);
	ASSERT_EQ(List()->CountItems(), 2);
	EXPECT_STREQ(Row(0)->Text(), "Ann");
	EXPECT_STREQ(Row(1)->Text(), "Cy");

	Post(BMessage(kMsgRemoveAll));
	EXPECT_EQ(List()->CountItems(), 0);
	EXPECT_STREQ(fWindow->Title(), "Users Online (0)");
	EXPECT_STREQ(CountLine(), "0 users online");

	// A user who comes back after either removal gets a row of its own again.
	Add(20, 129, 0, "Bob");
	// A removal has to forget the socket along with the row. If socket 20 were still known, adding
	// it again would try to update a row that is gone. A returning user joins at the end, so Bobby
	// comes after Cy.
	Add(30, 130, 0, "Cy");
	Remove(20);
	Add(20, 131, 0, "Bobby");
	ASSERT_EQ(List()->CountItems(), 2);
	EXPECT_STREQ(Row(0)->Text(), "Cy");
	EXPECT_STREQ(Row(1)->Text(), "Bobby");
}

TEST_F(UserListWindowTest, MissingFieldsTakeTheirDefaults)
{
	Post(BMessage(kMsgAddUser));

	ASSERT_EQ(List()->CountItems(), 1);
	EXPECT_EQ(Row(0)->Socket(), 0);
	EXPECT_EQ(Row(0)->Icon(), 0);
	EXPECT_EQ(Row(0)->Color(), 0);
	EXPECT_STREQ(Row(0)->Text(), "???");

	Post(BMessage(kMsgRemoveUser));
	EXPECT_EQ(List()->CountItems(), 0) << "a missing socket is socket 0";
}

// True stands for the double click, false for Enter.
class UserInvokeTest : public UserListWindowTest,
	public ::testing::WithParamInterface<bool> {
};

// A double click on a row, or Enter on the selected one, asks for a conversation with the
// user as the row shows them.
TEST_P(UserInvokeTest, InvokingARowAsksForAPrivateMessage)
{
	Add(10, 128, 0, "Ann");
	Add(20, 129, 0, "Bob");
	// The rename makes sure that the message takes the nickname from the row as it is now and not
	// from the first add.
	Add(20, 129, 0, "Bobby");
	if (GetParam()) {
		BRect frame = List()->ItemFrame(1);
		DoubleClickAt(List(), BPoint(frame.left + 40, (frame.top + frame.bottom) / 2));
	} else {
		List()->Select(1);
		PressEnter(List());
	}
	Settle(fWindow);

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)kMsgOpenPM);
	EXPECT_EQ(sent[0].GetUInt16("socket", 0), 20);
	EXPECT_STREQ(sent[0].GetString("nick", ""), "Bobby");
}

INSTANTIATE_TEST_SUITE_P(Ways, UserInvokeTest, ::testing::Values(true, false));

TEST_F(UserListWindowTest, InvokingWithoutAUserRowSendsNothing)
{
	Add(10, 128, 0, "Ann");
	Post(BMessage(UserListWindow::kMsgUserInvoked));
	EXPECT_TRUE(fTarget->Take().empty()) << "no selection";

	// A BListView does not own its items, so this one can live on the stack, but it has to leave
	// the list before the test returns.
	BStringItem other("not a user");
	List()->AddItem(&other);
	List()->Select(1);
	Post(BMessage(UserListWindow::kMsgUserInvoked));
	EXPECT_TRUE(fTarget->Take().empty()) << "a row that is not a user row";
	List()->RemoveItem(&other);
}

// The menu a right click opened, or null.
QMenu*
OpenMenu()
{
	// Qt shows a popup menu as a top-level widget. A menu that was closed may still exist for a
	// while, so it has to be visible to count.
	for (QWidget* widget : QApplication::topLevelWidgets()) {
		QMenu* menu = qobject_cast<QMenu*>(widget);
		if (menu != nullptr && menu->isVisible())
			return menu;
	}
	return nullptr;
}


// A right click on a user selects the row and offers a private message with that user; on
// no row it offers nothing.
TEST_F(UserListWindowTest, ContextMenuSendsAPrivateMessage)
{
	Add(10, 128, 0, "Ann");
	Add(11, 129, 0, "Bob");
	auto rightClick = [this](float y) {
		QWidget* widget = List()->Widget();
		QPointF point(30, y);
		QMouseEvent press(QEvent::MouseButtonPress, point, widget->mapToGlobal(point),
			Qt::RightButton, Qt::RightButton, Qt::NoModifier);
		// sendEvent delivers the press before it returns. The menu must not block in its own loop,
		// since the test goes on while it is open.
		QCoreApplication::sendEvent(widget, &press);
		Settle(fWindow);
	};

	const struct {
		const char* label;
		uint32 what;
	} commands[] = {
		{"Send Private Message", kMsgOpenPM},
		{"Invite to Private Chat", kMsgInviteToRoom},
	};
	// The index serves twice, for the command and for its place in the menu, so the two entries
	// have to stand in menu order.
	for (int i = 0; i < 2; i++) {
		SCOPED_TRACE(commands[i].label);
		rightClick(RowMiddle(1));
		EXPECT_EQ(1, List()->CurrentSelection());
		QMenu* menu = OpenMenu();
		ASSERT_NE(nullptr, menu);
		// Qt counts the separator as an action too, so five commands and one separator make six.
		ASSERT_EQ(6, menu->actions().size()) << "and Get Info, a separator, Disconnect…, Ban…";
		EXPECT_EQ(QString(commands[i].label), menu->actions()[i]->text());
		menu->actions()[i]->trigger();
		// trigger() runs the command without closing the menu, so the menu is hidden here, before
		// the next round looks for an open one.
		menu->hide();
		Settle(fWindow);
		std::vector<BMessage> sent = fTarget->Take();
		ASSERT_EQ(1u, sent.size());
		EXPECT_EQ(commands[i].what, sent[0].what);
		EXPECT_EQ(11, sent[0].GetUInt16("socket", 0));
		EXPECT_STREQ("Bob", sent[0].GetString("nick", ""));
		ProcessEvents();
		EXPECT_EQ(nullptr, OpenMenu());
	}

	// 40 pixels below the last row there is no row under the pointer.
	rightClick(List()->ItemFrame(1).bottom + 40);
	EXPECT_EQ(nullptr, OpenMenu());
	EXPECT_TRUE(fTarget->Take().empty());
}

// The menu's commands follow the privileges the window was last given.
TEST_F(UserListWindowTest, ContextMenuFollowsThePrivileges)
{
	const uint8 noMessages[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00};
	// Without disconnect users (22) and get user info (24).
	const uint8 noAdmin[8] = {0xff, 0xff, 0xfd, 0x7f, 0xff, 0x80, 0x00, 0x00};
	const uint8 everything[8] = {0xff, 0xf3, 0xcf, 0xef, 0xff, 0x80, 0x00, 0x00};
	const uint8 noPrivateChat[8] = {0xff, 0xe3, 0xcf, 0xef, 0xff, 0x80, 0x00, 0x00};
	// Kick stands for two entries, Disconnect and Ban, which are enabled together. The last case
	// has no privilege field at all and leaves the entries enabled.
	const struct {
		AccessPrivileges privileges;
		bool message;
		bool chat;
		bool info;
		bool kick;
	} cases[] = {
		{AccessPrivileges::FromField(noMessages, 8), false, true, true, true},
		{AccessPrivileges::FromField(noPrivateChat, 8), true, false, true, true},
		{AccessPrivileges::FromField(noAdmin, 8), true, true, false, false},
		{AccessPrivileges::FromField(everything, 8), true, true, true, true},
		{AccessPrivileges(), true, true, true, true}
	};
	Add(10, 128, 0, "Ann");
	// The same row stays selected throughout, so the privileges are what differs from one case to
	// the next.
	List()->Select(0);
	for (const auto& entry : cases) {
		BMessage changed(AccessPrivileges::kMsgPrivilegesChanged);
		entry.privileges.AddTo(&changed);
		// Each set replaces the one before it: Get Info is off in the third case and on again in
		// the fourth.
		Post(changed);
		ASSERT_TRUE(fWindow->Lock());
		// Built under the window's lock, because it is called from outside the window's message
		// handling. The caller owns the menu, and the unique_ptr frees it at the end of each
		// round.
		std::unique_ptr<BPopUpMenu> menu(dynamic_cast<UserListView*>(List())->BuildMenu());
		fWindow->Unlock();
		EXPECT_EQ(entry.message, menu->FindItem("Send Private Message")->IsEnabled());
		EXPECT_EQ(entry.chat, menu->FindItem("Invite to Private Chat")->IsEnabled());
		EXPECT_EQ(entry.info, menu->FindItem("Get Info")->IsEnabled());
		EXPECT_EQ(entry.kick, menu->FindItem("Disconnect…")->IsEnabled());
		EXPECT_EQ(entry.kick, menu->FindItem("Ban…")->IsEnabled());
	}
}

// Get Info, Disconnect… and Ban… go to the main window with the selected user.
TEST_F(UserListWindowTest, UserCommandsNameTheSelectedUser)
{
	Add(10, 128, 0, "Ann");
	Add(11, 129, 0, "Bob");
	List()->Select(1);
	for (uint32 command : {kMsgUserGetInfo, kMsgUserDisconnect,
			kMsgUserBan}) {
		// The command comes without a user. The window adds the socket and nickname of the
		// selected row and passes it on under the same code.
		Post(BMessage(command));
		std::vector<BMessage> sent = fTarget->Take();
		ASSERT_EQ(1u, sent.size());
		EXPECT_EQ(command, sent[0].what);
		EXPECT_EQ(11, sent[0].GetUInt16("socket", 0));
		EXPECT_STREQ("Bob", sent[0].GetString("nick", ""));
	}
}

struct DotCase {
	uint16 flags;
	rgb_color dot;
	bool redNick;
};

class UserDotTest : public UserListWindowTest,
	public ::testing::WithParamInterface<DotCase> {
};

// Without a picture the row shows a dot coloured by the whole flags word; bit 1 makes the
// nickname red.
TEST_P(UserDotTest, DotAndNicknameFollowTheFlags)
{
	Add(1, kNoPicture, GetParam().flags, "Someone");
	Image image = RenderList();

	// x = 10 lies within the dot, which stands where a picture would.
	EXPECT_EQ(image.Pixel(4 + 6, RowMiddle(0)), GetParam().dot);
	EXPECT_EQ(NickHas(image, 0, kAdminRed), GetParam().redNick);
	// The two colours exclude each other: a nickname that is not red has to show the list's normal
	// text colour.
	EXPECT_EQ(NickHas(image, 0, ui_color(B_LIST_ITEM_TEXT_COLOR)), !GetParam().redNick);
}

// The values 0 to 3 have a dot colour each, while 4 and 6 take the colour of 0. The nickname looks
// at bit 1 alone: 6 is 4 + 2, so it is red beside a blue dot, and 1 has a red dot beside a normal
// nickname.
INSTANTIATE_TEST_SUITE_P(Flags, UserDotTest, ::testing::Values(
	DotCase{0, {50, 100, 180, 255}, false},
	DotCase{1, {200, 0, 0, 255}, false},
	DotCase{2, {128, 0, 128, 255}, true},
	DotCase{3, {0, 128, 0, 255}, true},
	DotCase{4, {50, 100, 180, 255}, false},
	DotCase{6, {50, 100, 180, 255}, true}));

// A selected row is the desktop's own selection, an administrator's too: red on the
// selection colour would not read.
TEST_F(UserListWindowTest, SelectedRowTakesTheDesktopsSelectionColours)
{
	Add(1, kNoPicture, 0, "Plain");
	Add(2, kNoPicture, 2, "Admin");
	List()->Select(1);
	Settle(fWindow);
	Image image = RenderList();

	rgb_color selected = ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
	// x = 1 is left of the icon, so the row's background shows there.
	EXPECT_EQ(image.Pixel(1, RowMiddle(1)), selected);
	EXPECT_NE(image.Pixel(1, RowMiddle(0)), selected);
	EXPECT_TRUE(NickHas(image, 1, ui_color(B_LIST_SELECTED_ITEM_TEXT_COLOR)));
	EXPECT_FALSE(NickHas(image, 1, kAdminRed));

	List()->Select(0);
	Settle(fWindow);
	image = RenderList();
	EXPECT_TRUE(NickHas(image, 0, ui_color(B_LIST_SELECTED_ITEM_TEXT_COLOR)));
}

// Whether every opaque pixel of the picture shows unchanged with its top-left corner at
// (left, top) of the image.
bool
ShowsPicture(const Image& image, const BBitmap& picture, int32 left, int32 top)
{
	const uint8* bits = (const uint8*)picture.Bits();
	int32 opaque = 0;
	// A bitmap's bounds are inclusive: a picture 16 pixels wide has an integer width of 15, hence
	// the <=.
	for (int32 y = 0; y <= picture.Bounds().IntegerHeight(); y++) {
		for (int32 x = 0; x <= picture.Bounds().IntegerWidth(); x++) {
			// Four bytes to a pixel, in the order blue, green, red, alpha. Rows are BytesPerRow()
			// apart, which may be more than the pixels need.
			const uint8* pixel = bits + y * picture.BytesPerRow() + x * 4;
			// A pixel that is not fully opaque mixes with the row's background, so its colour in
			// the image is not the picture's own.
			if (pixel[3] != 255)
				continue;
			rgb_color expected = {pixel[2], pixel[1], pixel[0], 255};
			if (image.Pixel(left + x, top + y) != expected)
				return false;
			opaque++;
		}
	}
	// A picture without an opaque pixel has had nothing compared, so it does not count as shown.
	return opaque > 0;
}

TEST_F(UserListWindowTest, RowWithAPictureDrawsTheIcon)
{
	// Flags 1 would give a red dot, which the last check looks for, so a dot drawn along with the
	// picture would be noticed.
	Add(1, kPicture, 1, "Pictured");
	Image image = RenderList();

	std::string path = AssetsDir() + "/128.png";
	std::unique_ptr<BBitmap> icon(BTranslationUtils::GetBitmapFile(path.c_str()));
	ASSERT_NE(icon, nullptr);

	// The list's border may shift its rows by a pixel or two within the rendered widget.
	BRect frame = List()->ItemFrame(0);
	int32 left = 4;
	// The picture is 16 pixels high and centred in the row.
	int32 top = (int32)(frame.top + (frame.Height() - 16) / 2);
	bool shown = false;
	for (int32 shift = 0; shift <= 3 && !shown; shift++)
		shown = ShowsPicture(image, *icon, left + shift, top + shift);
	EXPECT_TRUE(shown);
	EXPECT_FALSE(FindPixels(image, [](rgb_color c) { return IsNear(c, {200, 0, 0, 255}, 10); },
		0, (int32)frame.top, 20, (int32)frame.bottom + 3).found)
		<< "no dot for flags 1 when there is a picture";
}


TEST_F(UserListWindowTest, IconCacheHandsOutOnePictureAndRemembersAMiss)
{
	// Both calls give the same pointer, so the bitmap is shared between callers and is not theirs
	// to delete.
	BBitmap* first = fWindow->IconForID(kPicture);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(fWindow->IconForID(kPicture), first);

	const uint16 late = 60002;
	std::string latePath = AssetsDir() + "/" + std::to_string(late) + ".png";
	// Clears away a copy that an interrupted run may have left, so that the first lookup is a
	// miss.
	std::filesystem::remove(latePath);
	EXPECT_EQ(fWindow->IconForID(late), nullptr);

	std::filesystem::copy_file(AssetsDir() + "/128.png", latePath);
	EXPECT_EQ(fWindow->IconForID(late), nullptr) << "the miss is cached";

	UserListWindow* fresh = new UserListWindow(BRect(0, 0, 200, 300), fTarget.get());
	EXPECT_NE(fresh->IconForID(late), nullptr) << "a new window looks again";
	// A BWindow has to be locked when Quit() is called, and Quit() deletes it, so the pointer is
	// not used afterwards.
	ASSERT_TRUE(fresh->Lock());
	fresh->Quit();
	std::filesystem::remove(latePath);
}

TEST_F(UserListWindowTest, FullCacheStillHandsOutPictures)
{
	// Misses are cached like pictures, so ids without a picture are enough to fill the cache to
	// its limit.
	for (int32 i = 0; i < UserListWindow::kMaxCachedIcons; i++)
		EXPECT_EQ(fWindow->IconForID((uint16)(1000 + i)), nullptr);

	BBitmap* uncached = fWindow->IconForID(kPicture);
	ASSERT_NE(uncached, nullptr);
	EXPECT_EQ(uncached->Bounds().IntegerWidth(), 15);
	EXPECT_NE(fWindow->IconForID(kPicture), nullptr);
	EXPECT_EQ(fWindow->IconForID(1000), nullptr) << "cached entries stay";

	Add(1, kPicture, 0, "Late");
	Image image = RenderList();
	// This is the dot colour for flags 0, at the place where the dot would be, so another colour
	// here means that the picture was drawn.
	EXPECT_NE(image.Pixel(4 + 6, RowMiddle(0)), (rgb_color{50, 100, 180, 255}))
		<< "a picture, not a dot";
}

TEST_F(UserListWindowTest, ClosingOnlyMinimizes)
{
	Add(1, 128, 0, "Ann");
	CloseBox(fWindow);
	ASSERT_TRUE(RunUntil([&] { return fWindow->IsMinimized(); }));

	// The window lives on with its rows, so it can still take messages about users while it is
	// minimized.
	EXPECT_TRUE(fMessenger.IsValid());
	EXPECT_EQ(List()->CountItems(), 1);
}

} // namespace
