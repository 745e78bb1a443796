/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Every window outlives the main window it reports to: a dialog left open while the program
// ends, or a window still handling its last message. Its answer must then go nowhere, and
// never into whatever took the freed target's place.

#include <functional>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include <ListView.h>
#include <Messenger.h>
#include <TextControl.h>

#include "AgreementWindow.h"
#include "ChatWindow.h"
#include "ConnectWindow.h"
#include "MessageWindow.h"
#include "OptionsWindow.h"
#include "TargetLooper.h"
#include "UserListWindow.h"
#include "WindowTest.h"

namespace {

struct GoneTargetCase {
	const char* name;
	std::function<BWindow*(BLooper* target)> open;
	// Does what makes the window post to its target.
	std::function<void(BWindow* window)> answer;
};

void
PrintTo(const GoneTargetCase& what, std::ostream* out)
{
	*out << what.name;
}

BTextControl*
TextField(BWindow* window, const char* name)
{
	return dynamic_cast<BTextControl*>(window->FindView(name));
}

void
TypeAndEnter(BWindow* window, const char* field, const char* text)
{
	TypeText(TextField(window, field), text);
	PressEnter(TextField(window, field));
}

const GoneTargetCase kCases[] = {
	{"connect",
		[](BLooper* target) { return new ConnectWindow(BRect(200, 200, 550, 420), target); },
		[](BWindow* window) { TypeAndEnter(window, "address", "localhost"); }},
	{"agreement",
		[](BLooper* target) {
			return new AgreementWindow(BRect(150, 150, 600, 500), target, "Be kind.");
		},
		[](BWindow* window) { ClickButton(window, "accept"); }},
	{"options",
		[](BLooper* target) {
			return new OptionsWindow(BRect(200, 150, 520, 550), target, "Wren", 128, "",
				"/nonexistent/assets");
		},
		[](BWindow* window) { ClickButton(window, "save"); }},
	{"chat",
		[](BLooper* target) { return new ChatWindow(BRect(100, 180, 650, 550), target); },
		[](BWindow* window) {
			BMessage enable(kMsgEnableChat);
			enable.AddBool("enabled", true);
			window->PostMessage(&enable);
			Settle(window);
			TypeAndEnter(window, "chatinput", "hello");
		}},
	{"message",
		[](BLooper* target) {
			return new MessageWindow(BRect(200, 200, 550, 420), target, 7, "Ann");
		},
		[](BWindow* window) { TypeAndEnter(window, "pminput", "hello"); }},
	{"users",
		[](BLooper* target) { return new UserListWindow(BRect(660, 180, 880, 550), target); },
		[](BWindow* window) {
			BMessage add(kMsgAddUser);
			add.AddUInt16("socket", 20);
			add.AddString("nick", "Bob");
			window->PostMessage(&add);
			Settle(window);
			BListView* list = dynamic_cast<BListView*>(window->FindView("userlist"));
			list->Select(0);
			PressEnter(list);
		}},
};

class GoneTargetTest : public ::testing::TestWithParam<GoneTargetCase> {
};

// The freed target's memory is handed straight to a new looper of the same size, as the
// allocator likes to do: a window holding a raw pointer would post into it (and an
// address-sanitized build reports the use of freed memory).
TEST_P(GoneTargetTest, AnAnswerAfterTheTargetHasGoneReachesNobody)
{
	TargetLooper* target = new TargetLooper();
	BWindow* window = GetParam().open(target);
	window->Show();
	BMessenger messenger(window);
	Settle(window);

	ASSERT_TRUE(target->Lock());
	target->Quit();
	auto successor = std::make_unique<TargetLooper>();

	GetParam().answer(window);
	// Some windows close themselves once they have answered.
	RunUntil([&] { return !messenger.IsValid() || window->CountQueuedMessages() == 0; });
	ProcessEvents();

	EXPECT_TRUE(successor->Take().empty());
	CloseWindow(messenger, window);
}

INSTANTIATE_TEST_SUITE_P(Windows, GoneTargetTest, ::testing::ValuesIn(kCases),
	[](const ::testing::TestParamInfo<GoneTargetCase>& info) { return info.param.name; });

} // namespace
