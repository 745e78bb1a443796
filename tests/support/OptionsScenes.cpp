/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Scenes of the options window, with the icons of the program's assets folder and the
// tooltip of the current one, and of the About box with its credits part-way through.

#include "OptionsScenes.h"

#include <string>

#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <Application.h>
#include <Looper.h>
#include <Message.h>
#include <Path.h>
#include <Roster.h>
#include <TextControl.h>
#include <View.h>

#include "AboutWindow.h"
#include "CreditsView.h"
#include "IconCell.h"
#include "IconGrid.h"
#include "OptionsWindow.h"

namespace {

// The folder of the running program, as the main window finds it.
std::string
ProgramFolder()
{
	app_info info;
	if (be_app->GetAppInfo(&info) != B_OK)
		return std::string();
	BPath folder;
	if (BPath(info.ref.path.c_str()).GetParent(&folder) != B_OK)
		return std::string();
	return folder.Path();
}

BLooper*
SceneTarget()
{
	static BLooper* target = [] {
		BLooper* looper = new BLooper("options scene target");
		looper->Run();
		return looper;
	}();
	return target;
}

} // namespace

void
OpenOptionsScene()
{
	std::string assets = ProgramFolder() + "/assets";
	OptionsWindow* window = new OptionsWindow(BRect(200, 150, 520, 550), SceneTarget(),
		"Wren", 140, "hltracker.com", assets.c_str());
	window->Show();
	// The tooltip of the pointed-at cell, once the window is laid out.
	IconGrid* grid = static_cast<IconGrid*>(window->FindView("icongrid"));
	IconCell* cell = grid->CellAt(grid->IndexOf(140));
	if (cell == nullptr)
		return;
	QWidget* widget = cell->Widget();
	QTimer::singleShot(400, widget, [widget] {
		QToolTip::showText(widget->mapToGlobal(widget->rect().center()), widget->toolTip(),
			widget);
	});
}

void
OpenAboutScene()
{
	AboutWindow* window = new AboutWindow(ProgramFolder().c_str());
	window->Show();
	// Part-way through, so that the picture shows the credits moving up.
	BView* credits = window->FindView("creditsView");
	BMessage scroll(CreditsView::kMsgScroll);
	for (int i = 0; i < 200; i++)
		window->PostMessage(&scroll, credits);
}
