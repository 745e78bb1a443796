// The screenshot scenes. To add one, write a function that creates and shows windows (and
// posts them whatever fills them), and list it in Scenes() below.

#include "Scenes.h"

#include <string>

#include <Application.h>
#include <Bitmap.h>
#include <Button.h>
#include <LayoutBuilder.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Path.h>
#include <Roster.h>
#include <SeparatorView.h>
#include <StringView.h>
#include <TranslationUtils.h>
#include <View.h>
#include <Window.h>

#include "MainWindow.h"

namespace {

std::string
AssetsFolder()
{
	app_info info;
	if (be_app->GetAppInfo(&info) != B_OK)
		return std::string();
	BPath path(info.ref.path.c_str());
	BPath folder;
	path.GetParent(&folder);
	folder.Append("assets");
	return folder.Path();
}

BButton*
IconButton(const char* name, const char* label, const char* icon, bool enabled = true)
{
	BButton* button = new BButton(name, label, new BMessage('demo'));
	std::string path = AssetsFolder() + "/" + icon;
	if (BBitmap* bitmap = BTranslationUtils::GetBitmap(path.c_str())) {
		button->SetIcon(bitmap);
		delete bitmap;
	}
	button->SetEnabled(enabled);
	return button;
}

// Shapes, text and a picture drawn through the view's drawing calls.
class DemoDrawing : public BView {
public:
	DemoDrawing()
		:
		BView("drawing", B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
		fIcon(BTranslationUtils::GetBitmap((AssetsFolder() + "/137.png").c_str()))
	{
		SetViewUIColor(B_DOCUMENT_BACKGROUND_COLOR);
		SetExplicitMinSize(BSize(300, 90));
	}

	~DemoDrawing() override { delete fIcon; }

	void Draw(BRect) override
	{
		BRect bounds = Bounds();
		SetHighColor(tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_2_TINT));
		StrokeRect(bounds);
		SetHighColor(200, 0, 0);
		FillEllipse(BRect(10, 10, 21, 21));
		SetHighColor(tint_color(make_color(200, 0, 0), B_DARKEN_2_TINT));
		StrokeEllipse(BRect(10, 10, 21, 21));
		SetHighColor(50, 100, 180);
		FillRect(BRect(30, 10, 41, 21));
		if (fIcon != nullptr) {
			SetDrawingMode(B_OP_ALPHA);
			DrawBitmap(fIcon, BRect(50, 8, 65, 23));
			SetDrawingMode(B_OP_COPY);
		}
		font_height height;
		GetFontHeight(&height);
		SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
		DrawString("Plain text on its baseline", BPoint(10, 45));
		BFont bold(be_bold_font);
		SetFont(&bold);
		SetHighColor(0, 0, 180);
		DrawString("Bold: ", BPoint(10, 45 + height.ascent + height.descent + 4));
		SetFont(be_plain_font);
		SetHighColor(0, 128, 0);
		DrawString("then plain at the pen");
		SetHighColor(180, 180, 180);
		StrokeLine(BPoint(10, bounds.bottom - 8), BPoint(bounds.right - 10, bounds.bottom - 8));
	}

private:
	BBitmap* fIcon;
};

void
OpenKitDemo()
{
	BWindow* window = new BWindow(BRect(40, 40, 520, 260), "Kit demo", B_TITLED_WINDOW,
		B_NOT_ZOOMABLE | B_AUTO_UPDATE_SIZE_LIMITS);
	BMenuBar* menuBar = new BMenuBar("menubar");
	BMenu* server = new BMenu("Server");
	server->AddItem(new BMenuItem("Connect…", new BMessage('demo'), 'K'));
	server->AddItem(new BMenuItem("Disconnect", new BMessage('demo'), 'D'));
	server->AddSeparatorItem();
	server->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
	menuBar->AddItem(server);
	menuBar->AddItem(new BMenu("Windows"));

	BStringView* status = new BStringView("status", "Not connected");
	BStringView* title = new BStringView("title", "Buttons with icons");
	title->SetFont(be_bold_font);
	BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
		.Add(menuBar)
		.AddGroup(B_VERTICAL, B_USE_DEFAULT_SPACING)
			.SetInsets(B_USE_WINDOW_INSETS)
			.Add(title)
			.AddGroup(B_HORIZONTAL, B_USE_HALF_ITEM_SPACING)
				.Add(IconButton("connect", "Connect", "2000.png"))
				.Add(IconButton("disconnect", "Disconnect", "412.png", false))
				.Add(new BSeparatorView(B_VERTICAL, B_PLAIN_BORDER))
				.Add(IconButton("chat", "Chat", "238.png"))
				.AddGlue()
				.Add(IconButton("options", "Options", "419.png"))
			.End()
			.Add(new BSeparatorView(B_HORIZONTAL, B_PLAIN_BORDER))
			.Add(new DemoDrawing())
		.End()
		.AddGroup(B_HORIZONTAL, 0)
			.SetInsets(B_USE_HALF_ITEM_INSETS, 2, B_USE_HALF_ITEM_INSETS, B_USE_HALF_ITEM_INSETS)
			.Add(status)
		.End();
	window->Show();
}

void
OpenMainWindow()
{
	(new MainWindow())->Show();
}

} // namespace

const std::vector<Scene>&
Scenes()
{
	static const std::vector<Scene> scenes = {
		{"kit-demo", OpenKitDemo},
		{"main", OpenMainWindow},
	};
	return scenes;
}
