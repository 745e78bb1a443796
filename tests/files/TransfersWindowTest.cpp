/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfers window fed as the main window feeds it: rows newest first, each state's words
// and buttons, Stop and Resume reaching the target with the transfer's id, Show opening the
// folder with the desktop, the rate over the last seconds, closing that only hides, and a
// bound on the rows a long session keeps.

#include <filesystem>
#include <unistd.h>

#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <Button.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <StatusBar.h>
#include <StringView.h>

#include "TargetLooper.h"
#include "TransferRow.h"
#include "UnitText.h"
#include "TransfersWindow.h"
#include "UiTestSupport.h"
#include "UrlCatcher.h"

namespace fs = std::filesystem;

namespace {

// bigtime_t counts microseconds, so this is one second in the time stamps handed to SetProgress
// below.
const bigtime_t kSecond = 1000000;


// Tests drive the window only through messages, as another looper would, then read its views
// directly. Sending does not wait for handling, so a test must call ProcessEvents or RunUntil
// between Add or Update and any look at a row. What the window sends out lands in fTarget.
class TransfersWindowTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		// The window's messenger points at fTarget, a fixture member, so the target is still there
		// when TearDown quits the window.
		fWindow = new TransfersWindow(BRect(50, 50, 550, 450), BMessenger(&fTarget),
			QF_TEST_ASSETS_DIR);
		fMessenger = BMessenger(fWindow);
		fWindow->Show();
	}

	void TearDown() override
	{
		// Quit needs the looper's lock and deletes the window itself, so there is no delete here
		// and fWindow must not be used afterwards. ProcessEvents then lets what the quitting left
		// queued run before the next test.
		if (fWindow->Lock())
			fWindow->Quit();
		ProcessEvents();
	}

	// Announces a single file. A folder's message carries "files" instead of "total", so the
	// folder test builds its own.
	void Add(int32 id, bool upload, const char* name, int64 total = 1000)
	{
		BMessage add(kMsgAddTransfer);
		add.AddInt32("id", id);
		add.AddBool("upload", upload);
		add.AddString("name", name);
		add.AddInt64("total", total);
		fMessenger.SendMessage(&add);
	}

	// The position is sent with every update, but reason and localPath are left out of the message
	// when null. A null path thus stands for a transfer that has no local file yet.
	void Update(int32 id, TransferRow::State state, const char* localPath = nullptr,
		int32 position = 0, const char* reason = nullptr)
	{
		BMessage update(kMsgUpdateTransfer);
		update.AddInt32("id", id);
		update.AddInt32("state", state);
		update.AddInt32("position", position);
		if (reason != nullptr)
			update.AddString("reason", reason);
		if (localPath != nullptr)
			update.AddString("localpath", localPath);
		fMessenger.SendMessage(&update);
	}

	// Gives null when the row is absent, when it has no view of that name, or when the view is of
	// another type. Names such as "state" and "stop" repeat in every row, which is why the search
	// starts at the row and not at the window.
	template<typename T>
	T* Find(int32 id, const char* name)
	{
		TransferRow* row = fWindow->RowFor(id);
		return row != nullptr ? dynamic_cast<T*>(row->FindView(name)) : nullptr;
	}

	// A button that does not exist counts as not visible, the same as a hidden one.
	bool Visible(int32 id, const char* button)
	{
		BButton* found = Find<BButton>(id, button);
		return found != nullptr && !found->IsHidden();
	}

	TransfersWindow* fWindow = nullptr;
	BMessenger fMessenger;
	TargetLooper fTarget;
};


TEST_F(TransfersWindowTest, NewestRowComesFirst)
{
	Add(1, false, "first.txt");
	Add(2, true, "second.txt");
	Add(3, false, "third.txt");
	ProcessEvents();
	ASSERT_EQ(3, fWindow->CountRows());
	// Coordinates grow downwards, so the newest row has the smallest top: 3 above 2 above 1, the
	// reverse of the order they were added in.
	float third = fWindow->RowFor(3)->Frame().top;
	float second = fWindow->RowFor(2)->Frame().top;
	float first = fWindow->RowFor(1)->Frame().top;
	EXPECT_LT(third, second);
	EXPECT_LT(second, first);
	EXPECT_STREQ("second.txt", Find<BStringView>(2, "name")->Text());
	EXPECT_TRUE(fWindow->RowFor(2)->IsUpload());
}


// Each state's words and the buttons it offers.
struct StateCase {
	const char* name;
	bool upload;
	TransferRow::State state;
	// Decides whether the update carries a local path. In the table a failed or cancelled download
	// offers Resume only with one, and an upload of a single file offers neither Resume nor Show
	// even when it has one.
	bool localFile;
	const char* text;
	bool stop;
	bool resume;
	bool show;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in StateCase's namespace;
// without it a failure would print the struct's raw bytes.
void
PrintTo(const StateCase& state, std::ostream* out)
{
	*out << state.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test beside the one TransfersWindowTest already has.
class TransferStateTest : public TransfersWindowTest,
	public ::testing::WithParamInterface<StateCase> {};

TEST_P(TransferStateTest, ShowsItsWordsAndButtons)
{
	const StateCase& state = GetParam();
	Add(7, state.upload, "file.bin");
	// Position 3 and the reason go out in every case, so the test also shows that states other
	// than queued and failed leave them out of their words.
	Update(7, state.state, state.localFile ? "/tmp/Downloads/file.bin" : nullptr, 3,
		"the server stopped sending");
	ProcessEvents();
	EXPECT_STREQ(state.text, Find<BStringView>(7, "state")->Text());
	EXPECT_EQ(state.stop, Visible(7, "stop"));
	EXPECT_EQ(state.resume, Visible(7, "resume"));
	EXPECT_EQ(state.show, Visible(7, "show"));

	// The context menu offers what the buttons do, and Retry, Remove and Clear Finished.
	std::unique_ptr<BPopUpMenu> menu(fWindow->RowFor(7)->BuildMenu());
	// An ASSERT cannot be used in a lambda that returns a value, so a missing label is recorded as
	// a failure and then counts as disabled, which keeps the null item from being dereferenced.
	auto enabled = [&](const char* label) {
		BMenuItem* item = menu->FindItem(label);
		EXPECT_NE(nullptr, item) << label;
		return item != nullptr && item->IsEnabled();
	};
	EXPECT_EQ(state.stop, enabled("Stop"));
	EXPECT_EQ(state.resume, enabled("Resume"));
	// For a single file Retry depends on the failure alone: "failed_before_a_file" has no path to
	// resume from, yet may be retried.
	EXPECT_EQ(state.state == TransferRow::kFailed, enabled("Retry"));
	EXPECT_EQ(state.show, enabled("Show in Folder"));
	// Remove is the opposite of Stop: a row leaves the list only once its transfer is no longer
	// waiting, queued or moving.
	EXPECT_EQ(!state.stop, enabled("Remove from List"));
	EXPECT_TRUE(enabled("Clear Finished"));
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, TransferStateTest, ::testing::Values(
	StateCase {"waiting", false, TransferRow::kWaiting, false, "Waiting for the server", true,
		false, false},
	StateCase {"queued", false, TransferRow::kQueued, false, "Queued at position 3", true, false,
		false},
	StateCase {"downloading", false, TransferRow::kMoving, true, "Downloading", true, false,
		false},
	StateCase {"uploading", true, TransferRow::kMoving, true, "Uploading", true, false, false},
	StateCase {"complete", false, TransferRow::kComplete, true, "Complete", false, false, true},
	StateCase {"complete_upload", true, TransferRow::kComplete, true, "Complete", false, false,
		false},
	StateCase {"failed", false, TransferRow::kFailed, true,
		"Failed: the server stopped sending", false, true, false},
	StateCase {"failed_before_a_file", false, TransferRow::kFailed, false,
		"Failed: the server stopped sending", false, false, false},
	StateCase {"cancelled", false, TransferRow::kCancelled, true, "Cancelled", false, true,
		false},
	StateCase {"cancelled_upload", true, TransferRow::kCancelled, true, "Cancelled", false, false,
		false}),
	[](const ::testing::TestParamInfo<StateCase>& info) { return info.param.name; });


// A folder's row tells its files, and offers Resume, an upload's too, while files are left.
TEST_F(TransfersWindowTest, FolderRowsTellTheirFilesAndResumeWhatIsLeft)
{
	// Resume follows the count of files left: failed at 4 of 5 offers it, failed at 5 of 5 does
	// not, since nothing remains to fetch.
	const struct {
		bool upload;
		TransferRow::State state;
		int32 done;
		const char* reason;
		const char* text;
		bool stop;
		bool resume;
		bool show;
	} cases[] = {
		{false, TransferRow::kMoving, 2, nullptr, "Downloading: 2 of 5 files, now b.jpg", true,
			false, false},
		{true, TransferRow::kWaiting, 0, nullptr, "Waiting for the server: 0 of 5 files", true,
			false, false},
		{true, TransferRow::kCancelled, 3, nullptr, "Cancelled: 3 of 5 files", false, true,
			false},
		{false, TransferRow::kFailed, 4, "1 file failed", "Failed: 4 of 5 files, 1 file failed",
			false, true, false},
		{false, TransferRow::kFailed, 5, "2 more files left out",
			"Failed: 5 of 5 files, 2 more files left out", false, false, false},
		{false, TransferRow::kComplete, 5, nullptr, "Complete: 5 of 5 files", false, false,
			true},
	};
	int32 id = 10;
	for (const auto& c : cases) {
		SCOPED_TRACE(c.text);
		BMessage add(kMsgAddTransfer);
		// The rows pile up in one window, so each case takes a fresh id, 11 to 16, and cannot read
		// the row of the case before it.
		add.AddInt32("id", ++id);
		add.AddBool("upload", c.upload);
		add.AddString("name", "Photos");
		// The presence of "files" marks a folder, even at 0; the update below raises the count to
		// 5.
		add.AddInt32("files", 0);
		fMessenger.SendMessage(&add);
		BMessage update(kMsgUpdateTransfer);
		update.AddInt32("id", id);
		update.AddInt32("state", c.state);
		if (c.reason != nullptr)
			update.AddString("reason", c.reason);
		update.AddInt32("filesdone", c.done);
		update.AddInt32("files", 5);
		// Sent in every case, though only the moving folder's words may name the current file.
		update.AddString("current", "b.jpg");
		update.AddString("localpath", "/tmp/Downloads/Photos");
		fMessenger.SendMessage(&update);
		ProcessEvents();
		EXPECT_STREQ(c.text, Find<BStringView>(id, "state")->Text());
		EXPECT_EQ(c.stop, Visible(id, "stop"));
		EXPECT_EQ(c.resume, Visible(id, "resume"));
		EXPECT_EQ(c.show, Visible(id, "show"));
		std::unique_ptr<BPopUpMenu> menu(fWindow->RowFor(id)->BuildMenu());
		EXPECT_EQ(c.resume, menu->FindItem("Resume")->IsEnabled());
		// Unlike a single file's, a folder's Retry also needs files left, so it stays disabled
		// after a failure at 5 of 5.
		EXPECT_EQ(c.state == TransferRow::kFailed && c.resume,
			menu->FindItem("Retry")->IsEnabled());
	}
}


TEST_F(TransfersWindowTest, StopAndResumeReachTheTarget)
{
	// Row 4 gets no update, which shows that a row just added already offers Stop. Row 5 needs
	// both the cancelled state and a path to offer Resume.
	Add(4, false, "a.bin");
	Add(5, false, "b.bin");
	Update(5, TransferRow::kCancelled, "/tmp/Downloads/b.bin");
	ProcessEvents();
	Click(Find<BButton>(4, "stop"));
	Click(Find<BButton>(5, "resume"));
	ProcessEvents();
	std::vector<BMessage> sent = fTarget.Take();
	ASSERT_EQ(2u, sent.size());
	EXPECT_EQ((uint32)TransfersWindow::kMsgStopTransfer, sent[0].what);
	// No row has the id 0, so a message without an "id" field fails here instead of passing by
	// chance.
	EXPECT_EQ(4, sent[0].GetInt32("id", 0));
	EXPECT_EQ((uint32)TransfersWindow::kMsgResumeTransfer, sent[1].what);
	EXPECT_EQ(5, sent[1].GetInt32("id", 0));
}


TEST_F(TransfersWindowTest, ShowOpensTheFolderOfTheFile)
{
	// The process id keeps test processes running at the same time out of each other's folder.
	// Only the folder is made; the file inside it never exists.
	fs::path folder = fs::temp_directory_path() / ("qf-show-" + std::to_string(getpid()));
	fs::create_directories(folder);
	// Has to be in place before the click, as it is what receives the "file" URL in the desktop's
	// stead.
	UrlCatcher catcher("file");
	Add(6, false, "Welcome 2.txt");
	Update(6, TransferRow::kComplete, (folder / "Welcome 2.txt").c_str());
	ProcessEvents();
	Click(Find<BButton>(6, "show"));
	ProcessEvents();
	ASSERT_EQ(1u, catcher.opened.size());
	EXPECT_EQ(QUrl::fromLocalFile(QString::fromStdString(folder.string())), catcher.opened[0]);
	// An opened folder must not also be reported to the target as a failure.
	EXPECT_TRUE(fTarget.Take().empty());
	fs::remove_all(folder);
}


// Without a file manager (none answers offscreen) the main window is told, for the
// transcript.
TEST_F(TransfersWindowTest, ShowWithoutAFileManagerSaysSo)
{
	fs::path folder = fs::temp_directory_path() / ("qf-show-" + std::to_string(getpid()));
	fs::create_directories(folder);
	Add(7, false, "Notes.txt");
	Update(7, TransferRow::kComplete, (folder / "Notes.txt").c_str());
	ProcessEvents();
	Click(Find<BButton>(7, "show"));
	std::vector<BMessage> sent;
	// The report may come later than the click, so the target is polled, and what each poll takes
	// is gathered in sent so that no message is lost between rounds.
	ASSERT_TRUE(RunUntil([&] {
		for (BMessage& message : fTarget.Take())
			sent.push_back(message);
		return !sent.empty();
	}));
	ASSERT_EQ(1u, sent.size());
	EXPECT_EQ((uint32)kMsgShowFailed, sent[0].what);
	EXPECT_STREQ(folder.c_str(), sent[0].GetString("folder", ""));
	fs::remove_all(folder);
}


TEST_F(TransfersWindowTest, ClosingOnlyHides)
{
	Add(1, false, "kept.txt");
	ProcessEvents();
	fMessenger.SendMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(RunUntil([&] { return fWindow->IsHidden(); }));
	// A valid messenger means the looper is still running, so the close request hid the window
	// without ending it, and the row and a later Show still work.
	EXPECT_TRUE(fMessenger.IsValid());
	EXPECT_EQ(1, fWindow->CountRows());
	fWindow->Show();
	EXPECT_TRUE(RunUntil([&] { return !fWindow->IsHidden(); }));
}


// Rows added while the window was hidden keep their own height when it shows, none covers
// another, and the list scrolls to the last of them.
TEST_F(TransfersWindowTest, RowsKeepTheirHeightAndTheListScrolls)
{
	// As the main window makes it: running, and never shown before the rows come.
	if (fWindow->Lock())
		fWindow->Quit();
	// SetUp's window was already shown, so it is replaced. Both fWindow and fMessenger must be set
	// anew: the old messenger names a deleted looper, and TearDown quits whatever fWindow points
	// at.
	fWindow = new TransfersWindow(BRect(50, 50, 550, 450), BMessenger(&fTarget),
		QF_TEST_ASSETS_DIR);
	fMessenger = BMessenger(fWindow);
	// Starts message handling without showing the window, so the rows are added while it is
	// hidden.
	fWindow->Run();
	const int32 kRows = 9;
	for (int32 id = 1; id <= kRows; id++)
		Add(id, false, "row.bin");
	ASSERT_TRUE(RunUntil([&] { return fWindow->CountRows() == kRows; }));
	fWindow->Show();
	RunUntil([&] { return fWindow->CountQueuedMessages() == 0; });
	ProcessEvents();
	float height = -1;
	// Starting at -1 lets the first row begin at 0.
	float previousBottom = -1;
	// Newest first: row kRows is on top.
	for (int32 id = kRows; id >= 1; id--) {
		TransferRow* row = fWindow->RowFor(id);
		BRect frame = row->Frame();
		SCOPED_TRACE(id);
		// A BRect's height is bottom minus top with both edges included: a frame from 0 to 49 has
		// height 49 but covers 50 pixels, hence the 1 added.
		EXPECT_GE(frame.Height() + 1, row->MinSize().height);
		if (height >= 0) {
			EXPECT_FLOAT_EQ(height, frame.Height());
		}
		height = frame.Height();
		// Strictly greater, because the bottom edge still belongs to the row above; an equal value
		// would be an overlap of one pixel.
		EXPECT_GT(frame.top, previousBottom);
		previousBottom = frame.bottom;
	}
	BView* scroll = fWindow->FindView("scroll");
	BView* list = fWindow->FindView("transfers");
	ASSERT_NE(nullptr, scroll);
	ASSERT_NE(nullptr, list);
	EXPECT_GE(list->Bounds().Height(), kRows * height) << "the rows do not fit";
	EXPECT_LT(scroll->Bounds().Height(), list->Bounds().Height()) << "nothing to scroll";
}


// A long name is cut in its middle and shown whole as a tooltip, a long refusal is cut at its
// end, and neither pushes a row's buttons out of the window.
TEST_F(TransfersWindowTest, LongNamesAndReasonsKeepTheButtonsInside)
{
	// 94 characters: 17 before the run of x, 60 in it and 17 after, so both ends can be recognised
	// once the middle is cut.
	std::string name = "a-very-long-name-" + std::string(60, 'x') + "-that-ends.tar.gz";
	std::string reason(60000, 'r');
	Add(1, false, name.c_str());
	Update(1, TransferRow::kMoving);
	Add(2, false, "short.bin");
	Update(2, TransferRow::kFailed, "/tmp/short.bin", 0, reason.c_str());
	// Messages are handled in order, so once the last one sent has taken effect, row 1 is up to
	// date too. The null check comes first because the row may not exist yet.
	ASSERT_TRUE(RunUntil([&] { return fWindow->RowFor(2) != nullptr
		&& fWindow->RowFor(2)->TransferState() == TransferRow::kFailed; }));
	RunUntil([&] { return fWindow->CountQueuedMessages() == 0; });
	ProcessEvents();

	BRect window = fWindow->Frame();
	for (auto [id, button] : {std::pair{1, "stop"}, std::pair{2, "resume"}}) {
		SCOPED_TRACE(button);
		BButton* shown = Find<BButton>(id, button);
		ASSERT_NE(nullptr, shown);
		ASSERT_FALSE(shown->IsHidden());
		// The window's Frame is in screen coordinates, so the button's bounds are converted before
		// the two are compared.
		BRect frame = shown->ConvertToScreen(shown->Bounds());
		EXPECT_LE(frame.right, window.right);
		EXPECT_GE(frame.left, window.left);
	}
	BStringView* shownName = Find<BStringView>(1, "name");
	EXPECT_EQ(name, shownName->Text());
	std::string visible = shownName->VisibleText().String();
	EXPECT_LT(visible.size(), name.size());
	// With a start position of 0, rfind can match only at the very beginning, so this tests a
	// prefix; the next line tests the suffix by expecting "tar.gz" 6 characters before the end.
	EXPECT_EQ(0u, visible.rfind("a-very", 0)) << visible;
	EXPECT_EQ(visible.size() - 6, visible.rfind("tar.gz")) << visible;
	EXPECT_EQ(QString::fromStdString(name), shownName->Widget()->toolTip());
	BStringView* state = Find<BStringView>(2, "state");
	EXPECT_LT(state->VisibleText().Length(), 1000);
	EXPECT_EQ(QString::fromStdString("Failed: " + reason), state->Widget()->toolTip());
}


// Whichever button a row shows, or none, its bar has the length of every other row's; a
// cancelled bar is not in the failure's colour.
TEST_F(TransfersWindowTest, BarsHaveOneLengthAndCancelledIsNoFailure)
{
	// Between them the rows cover each button and none: 1 shows Stop, 2 Resume and 3 Show, while
	// 4, cancelled without a path, and 5, a failed upload, show no button.
	const TransferRow::State states[] = {TransferRow::kMoving, TransferRow::kFailed,
		TransferRow::kComplete, TransferRow::kCancelled, TransferRow::kFailed};
	for (int32 id = 1; id <= 5; id++) {
		Add(id, id == 5, "file.bin");
		Update(id, states[id - 1], id < 4 ? "/tmp/Downloads/file.bin" : nullptr);
	}
	ASSERT_TRUE(RunUntil([&] { return fWindow->RowFor(5) != nullptr
		&& fWindow->RowFor(5)->TransferState() == TransferRow::kFailed; }));
	RunUntil([&] { return fWindow->CountQueuedMessages() == 0; });
	ProcessEvents();
	float width = Find<BStatusBar>(1, "progress")->Bounds().Width();
	for (int32 id = 2; id <= 5; id++)
		EXPECT_FLOAT_EQ(width, Find<BStatusBar>(id, "progress")->Bounds().Width()) << id;
	rgb_color failed = Find<BStatusBar>(2, "progress")->BarColor();
	rgb_color cancelled = Find<BStatusBar>(4, "progress")->BarColor();
	EXPECT_FALSE(failed == cancelled);
}


// The rate is what came over the last seconds, not since the start; the time left follows it.
TEST(TransferRowTest, RateFollowsTheLastSeconds)
{
	// The row is used without a window, and the time is an argument of SetProgress, so ten seconds
	// of transfer are played without waiting.
	TransferRow row(1, false, "big.iso", nullptr);
	row.SetState(TransferRow::kMoving);
	const uint64 total = 100 * 1024 * 1024;
	row.SetProgress(0, total, 0);
	row.SetProgress(100, total, kSecond / 4);
	EXPECT_EQ(0, row.Rate()) << "too short a time to tell";
	// 10 MiB/s for five seconds, then 1 MiB/s for five.
	for (int i = 1; i <= 5; i++)
		row.SetProgress(i * 10485760ULL, total, i * kSecond);
	// The fast part ends with 50 MiB at five seconds; a tenth of the rate is allowed as tolerance.
	EXPECT_NEAR(10485760, row.Rate(), 1048576);
	for (int i = 1; i <= 5; i++)
		row.SetProgress(52428800ULL + i * 1048576ULL, total, (5 + i) * kSecond);
	// The average since the start would be 55 MiB in 10 s, or 5.5 MiB/s. The narrow tolerance
	// passes only if samples from the fast part have dropped out.
	EXPECT_NEAR(1048576, row.Rate(), 1024);
	BStatusBar* bar = dynamic_cast<BStatusBar*>(row.FindView("progress"));
	ASSERT_NE(nullptr, bar);
	EXPECT_STREQ("55.0 MiB of 100.0 MiB", bar->Text());
	// 45 MiB are left of the 100, which at 1 MiB/s takes 45 s.
	EXPECT_STREQ("1.0 MiB/s, 45 s left", bar->TrailingText());
	// Compared as a fraction, so the bar may use any scale for its maximum.
	EXPECT_FLOAT_EQ(55.0f / 100.0f, bar->CurrentValue() / bar->MaxValue());

	// A resumed or restarted transfer measures anew.
	row.SetProgress(0, total, 11 * kSecond);
	// The byte count fell from 55 MiB to 0, so the earlier samples no longer apply; measured
	// against them the rate would be negative.
	EXPECT_EQ(0, row.Rate());
}


TEST(TransferRowTest, SizesAndDurationsReadAsPeopleSayThem)
{
	EXPECT_EQ(BString("0 B"), UnitText::Size(0));
	EXPECT_EQ(BString("1023 B"), UnitText::Size(1023));
	EXPECT_EQ(BString("1.0 KiB"), UnitText::Size(1024));
	EXPECT_EQ(BString("1.5 MiB"), UnitText::Size(1572864));
	// One byte short of 4 GiB, which rounds up to 4.0 and would turn negative in a signed 32-bit
	// count.
	EXPECT_EQ(BString("4.0 GiB"), UnitText::Size(4294967295ULL));
	// A part of a second counts as a whole one, so 44.2 reads as 45.
	EXPECT_EQ(BString("45 s"), UnitText::Duration(44.2));
	EXPECT_EQ(BString("3 min 20 s"), UnitText::Duration(200));
	// 7500 is 2 × 3600 + 5 × 60; from an hour on, the text is in hours and minutes.
	EXPECT_EQ(BString("2 h 5 min"), UnitText::Duration(7500));
	// A negative estimate reads as zero and never shows a minus sign.
	EXPECT_EQ(BString("0 s"), UnitText::Duration(-3));
}

} // namespace

