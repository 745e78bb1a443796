/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <gtest/gtest.h>

#include <memory>

#include <Button.h>
#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Messenger.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include "ConnectWindow.h"
#include "TargetLooper.h"
#include "TextEncoding.h"
#include "WindowTest.h"

namespace {

// Drives the connect dialog through its controls and checks the BMessage it posts to the target
// looper, or that nothing is posted. SetUp opens a window for each fixture test; the tests then
// fill or type into fields found by view name and press a button or a key. A test that expects a
// request waits for the window to close, then takes the messages from fTarget and requires exactly
// one. Parameterized fixtures repeat this for port texts, for the field that gets Enter and for
// the ways of closing. The test of the remembered request builds its own window and target
// instead.
class ConnectWindowTest : public WindowFixture<ConnectWindow> {
protected:
	void SetUp() override { Open(BRect(200, 200, 550, 420)); }

	BTextControl* Field(const char* name)
	{
		// The cast gives null for an unknown name or a view of another type, and callers
		// dereference the result unchecked, so the name must be that of a text control in the
		// window.
		return dynamic_cast<BTextControl*>(fWindow->FindView(name));
	}

	// SetText replaces the whole text, so a loop can refill the same window without leftovers from
	// the previous round.
	void Fill(const char* address, const char* port)
	{
		Field("address")->SetText(address);
		Field("port")->SetText(port);
	}
};

TEST_F(ConnectWindowTest, StartsEmptyWithTheDefaultPortAndAHiddenPassword)
{
	EXPECT_STREQ(fWindow->Title(), "Connect to Server");
	EXPECT_EQ(fWindow->Feel(), B_MODAL_APP_WINDOW_FEEL);
	EXPECT_STREQ(Field("address")->Text(), "");
	EXPECT_STREQ(Field("port")->Text(), "5500");
	EXPECT_STREQ(Field("login")->Text(), "");
	EXPECT_STREQ(Field("password")->Text(), "");
	EXPECT_STREQ(Field("address")->Label(), "Address:");
	EXPECT_STREQ(Field("password")->Label(), "Password:");
	EXPECT_TRUE(Field("password")->TextView()->IsTypingHidden());
	EXPECT_FALSE(Field("login")->TextView()->IsTypingHidden());
	EXPECT_TRUE(Field("address")->TextView()->IsFocus());
	EXPECT_EQ(fWindow->DefaultButton(), fWindow->FindView("connect"));

	// All rows share one divider, so the inputs line up, and it must exceed the width of
	// "Password:" or that label would be cut off.
	float divider = Field("address")->Divider();
	EXPECT_GT(divider, Field("password")->StringWidth("Password:"));
	for (const char* name : {"port", "login", "password"})
		EXPECT_EQ(Field(name)->Divider(), divider) << name;

	BMenuField* encoding = dynamic_cast<BMenuField*>(fWindow->FindView("encoding"));
	ASSERT_NE(encoding, nullptr);
	EXPECT_STREQ(encoding->Label(), "Encoding:");
	EXPECT_EQ(encoding->Divider(), divider);
	EXPECT_STREQ(encoding->Menu()->FindMarked()->Label(), "Automatic");
	// Ties the menu to the enum: a choice added to one and not the other fails here.
	EXPECT_EQ(encoding->Menu()->CountItems(), (int32)TextEncoding::kChoiceCount);
}

TEST_F(ConnectWindowTest, TheChosenEncodingGoesWithTheRequest)
{
	BMenuField* encoding = dynamic_cast<BMenuField*>(fWindow->FindView("encoding"));
	ASSERT_NE(encoding, nullptr);
	BMenuItem* shiftJis = encoding->Menu()->FindItem("Shift JIS");
	ASSERT_NE(shiftJis, nullptr);
	shiftJis->Invoke();
	Fill("localhost", "5500");
	ClickButton(fWindow, "connect");
	ASSERT_TRUE(WaitClosed());

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].GetInt32("encoding", -1), (int32)TextEncoding::kShiftJis);
}

TEST_F(ConnectWindowTest, ConnectPostsTheTypedRequestAndCloses)
{
	// Blanks and the tab around the address are dropped, while the space inside the password below
	// must survive. The port is left alone, so the default 5500 is what gets sent.
	TypeText(Field("address"), "  hotline.example.org \t");
	TypeText(Field("login"), "admin");
	TypeText(Field("password"), "s3cret word");
	ClickButton(fWindow, "connect");
	ASSERT_TRUE(WaitClosed());

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_EQ(sent[0].what, (uint32)kMsgStartConnect);
	EXPECT_STREQ(sent[0].GetString("address", ""), "hotline.example.org");
	EXPECT_EQ(sent[0].GetInt16("port", 0), 5500);
	// The "?" fallback tells a missing field from one sent empty.
	EXPECT_STREQ(sent[0].GetString("login", "?"), "admin");
	EXPECT_STREQ(sent[0].GetString("password", "?"), "s3cret word");
	EXPECT_TRUE(sent[0].GetBool("typed", false));
	EXPECT_EQ(sent[0].GetInt32("encoding", -1), (int32)TextEncoding::kAutomatic);
}

// A text for the port field and the port it must yield; uint16 holds the full range up to 65535.
struct PortCase {
	const char* typed;
	uint16 port;
};

// ConnectWindowTest already brings in the gtest Test base, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class ConnectPortTest : public ConnectWindowTest,
	public ::testing::WithParamInterface<PortCase> {
};

TEST_P(ConnectPortTest, PortTextGivesThePortSent)
{
	Fill("localhost", GetParam().typed);
	PressEnter(Field("port"));
	ASSERT_TRUE(WaitClosed());

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	// The field is a signed 16-bit integer, so 60000 arrives as 60000 - 65536 = -5536, and the
	// cast to uint16 restores 60000.
	EXPECT_EQ((uint16)sent[0].GetInt16("port", 0), GetParam().port);
	type_code type = 0;
	ASSERT_EQ(sent[0].GetInfo("port", &type), B_OK);
	EXPECT_EQ(type, (type_code)B_INT16_TYPE);
}

// An empty text falls back to 5500, and surrounding blanks are ignored, so "  42 " gives 42.
INSTANTIATE_TEST_SUITE_P(Ports, ConnectPortTest, ::testing::Values(
	PortCase{"5501", 5501},
	PortCase{"", 5500},
	PortCase{"65535", 65535},
	PortCase{"60000", 60000},
	PortCase{"1", 1},
	PortCase{"  42 ", 42}));

// A text that names no port keeps the window, says so beside the field and sends nothing.
TEST_F(ConnectWindowTest, APortOutsideTheRangeIsRefusedInTheWindow)
{
	BStringView* hint = dynamic_cast<BStringView*>(fWindow->FindView("porthint"));
	ASSERT_NE(nullptr, hint);
	EXPECT_STREQ("", hint->Text());
	// Several of these would pass as valid ports if merely cut to 16 bits: 99999 would become
	// 34463 and -80 would become 65456. The last one overflows even 64 bits.
	for (const char* typed : {"0", "65536", "99999", "-80", "6000x", "abc", "+42",
			"99999999999999999999"}) {
		SCOPED_TRACE(typed);
		Fill("localhost", typed);
		ClickButton(fWindow, "connect");
		Settle(fWindow);
		// The messenger tells whether the window still exists without touching the window pointer.
		EXPECT_TRUE(fMessenger.IsValid());
		EXPECT_TRUE(fTarget->Take().empty());
		EXPECT_STREQ("Must be 1–65535", hint->Text());
		EXPECT_STREQ(typed, Field("port")->Text());
	}
}

// The window opens with what was typed in the last one, the password left out.
TEST(ConnectWindowLastTest, StartsWithTheLastTypedRequest)
{
	// Declared before the window is created, so the target is still there until the window has
	// been closed at the end.
	TargetLooper target;
	BMessage last(kMsgStartConnect);
	last.AddString("address", "hotline.example.org");
	// Stored the way a request carries it, as -5536; the field must show 60000 again, not the
	// negative number.
	last.AddInt16("port", (int16)60000);
	last.AddString("login", "guest");
	ConnectWindow* window = new ConnectWindow(BRect(200, 200, 550, 420), &target, &last);
	window->Show();
	BMessenger messenger(window);
	Settle(window);
	auto field = [&](const char* name) {
		return dynamic_cast<BTextControl*>(window->FindView(name))->Text();
	};
	EXPECT_STREQ("hotline.example.org", field("address"));
	EXPECT_STREQ("60000", field("port"));
	EXPECT_STREQ("guest", field("login"));
	EXPECT_STREQ("", field("password"));
	CloseWindow(messenger, window);
}

TEST_F(ConnectWindowTest, PortIsCarriedAsItsSixteenBits)
{
	Fill("localhost", "65535");
	ClickButton(fWindow, "connect");
	ASSERT_TRUE(WaitClosed());

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	// All sixteen bits set read as -1 when signed, so a receiver has to convert to uint16 to get
	// 65535 back.
	EXPECT_EQ(sent[0].GetInt16("port", 0), (int16)-1);
}

TEST_F(ConnectWindowTest, BlankAddressSendsNothingAndKeepsTheWindow)
{
	// The port and login are valid, so the blank address alone holds the request back. The address
	// must also stay exactly as typed, blanks included.
	for (const char* address : {"", "   ", " \t "}) {
		Fill(address, "6000");
		Field("login")->SetText("guest");
		ClickButton(fWindow, "connect");
		Settle(fWindow);

		EXPECT_TRUE(fMessenger.IsValid()) << "'" << address << "'";
		EXPECT_TRUE(fTarget->Take().empty()) << "'" << address << "'";
		EXPECT_STREQ(Field("address")->Text(), address);
		EXPECT_STREQ(Field("port")->Text(), "6000");
		EXPECT_STREQ(Field("login")->Text(), "guest");
	}
}

class ConnectEnterTest : public ConnectWindowTest,
	public ::testing::WithParamInterface<const char*> {
};

TEST_P(ConnectEnterTest, EnterInAnyFieldPressesConnect)
{
	Fill("10.0.0.1", "5600");
	// The parameter names the field that has the key press, so each one gets a run with a fresh
	// window.
	PressEnter(Field(GetParam()));
	ASSERT_TRUE(WaitClosed());

	std::vector<BMessage> sent = fTarget->Take();
	ASSERT_EQ(sent.size(), 1u);
	EXPECT_STREQ(sent[0].GetString("address", ""), "10.0.0.1");
	EXPECT_EQ(sent[0].GetInt16("port", 0), 5600);
}

INSTANTIATE_TEST_SUITE_P(Fields, ConnectEnterTest,
	::testing::Values("address", "port", "login", "password"));

enum CloseWay { kCancel, kEscape, kCloseBox };

class ConnectCloseTest : public ConnectWindowTest,
	public ::testing::WithParamInterface<CloseWay> {
};

TEST_P(ConnectCloseTest, ClosingWithoutConnectingSendsNothing)
{
	// A complete request is filled in first; with a blank address nothing would be sent anyway,
	// and the test would prove nothing about closing.
	Fill("localhost", "5500");
	switch (GetParam()) {
		case kCancel:
			ClickButton(fWindow, "cancel");
			break;
		case kEscape:
			PressKey(Field("address"), Qt::Key_Escape);
			break;
		case kCloseBox:
			CloseBox(fWindow);
			break;
	}
	ASSERT_TRUE(WaitClosed());
	EXPECT_TRUE(fTarget->Take().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, ConnectCloseTest,
	::testing::Values(kCancel, kEscape, kCloseBox));

} // namespace
