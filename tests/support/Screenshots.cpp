/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Opens the windows of a scene and saves a picture of each, and of the whole screen, into a
// folder: quillfen-screenshots [--dark] FOLDER SCENE, or --list for the scene names.
// quillfen-screenshots --check light|dark SCENE opens the scene in that palette and tells
// every text of its windows that is too faint on its background.

#include <cstdio>
#include <cstring>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <Application.h>
#include <Window.h>

#include "Scenes.h"
#include "TextContrast.h"

namespace {

// Lets the windows lay themselves out and paint.
void
Settle(int milliseconds)
{
	QElapsedTimer timer;
	timer.start();
	while (timer.elapsed() < milliseconds)
		QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

std::string
FileName(const std::string& scene, int index, const char* title)
{
	std::string name = scene + "-" + std::to_string(index) + "-";
	for (const char* c = title; *c != '\0'; c++)
		name += isalnum((unsigned char)*c) ? (char)tolower((unsigned char)*c) : '-';
	return name + ".png";
}

int
Capture(const Scene& scene, const std::string& folder)
{
	scene.open();
	Settle(800);
	int saved = 0;
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		BWindow* window = be_app->WindowAt(i);
		if (window->IsHidden())
			continue;
		std::string path = folder + "/" + FileName(scene.name, i, window->Title());
		if (!window->Widget()->grab().save(QString::fromStdString(path), "PNG"))
			return 1;
		printf("%s\n", path.c_str());
		saved++;
	}
	QScreen* screen = QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		std::string path = folder + "/" + scene.name + "-screen.png";
		screen->grabWindow(0).save(QString::fromStdString(path), "PNG");
		printf("%s\n", path.c_str());
	}
	return saved > 0 ? 0 : 1;
}

int
Check(const Scene& scene)
{
	scene.open();
	// Long enough to lay out and paint; what a scene fills it waits for itself.
	Settle(300);
	int faults = 0;
	for (int32 i = 0; i < be_app->CountWindows(); i++) {
		BWindow* window = be_app->WindowAt(i);
		if (window->IsHidden())
			continue;
		for (const std::string& fault : TextContrastFaults(window->Widget(), 4.5f)) {
			fprintf(stderr, "%s: %s\n", scene.name, fault.c_str());
			faults++;
		}
	}
	return faults == 0 ? 0 : 1;
}

const Scene*
FindScene(const char* name)
{
	for (const Scene& scene : Scenes()) {
		if (strcmp(scene.name, name) == 0)
			return &scene;
	}
	fprintf(stderr, "no scene named %s\n", name);
	return nullptr;
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc == 2 && strcmp(argv[1], "--list") == 0) {
		for (const Scene& scene : Scenes())
			printf("%s\n", scene.name);
		return 0;
	}
	bool check = argc == 4 && strcmp(argv[1], "--check") == 0;
	bool darkCapture = argc == 4 && strcmp(argv[1], "--dark") == 0;
	if (argc != 3 && !check && !darkCapture) {
		fprintf(stderr, "usage: %s [--dark] FOLDER SCENE | --check light|dark SCENE | --list\n",
			argv[0]);
		return 2;
	}
	const Scene* scene = FindScene(argv[argc - 1]);
	if (scene == nullptr)
		return 2;
	BApplication application("application/x-vnd.Quillfen-screenshots");
	if (darkCapture || (check && strcmp(argv[2], "dark") == 0))
		QApplication::setPalette(DarkPalette());
	return check ? Check(*scene) : Capture(*scene, argv[argc - 2]);
}
