/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Opens the windows of a scene and saves a picture of each, and of the whole screen, into a
// folder: quillfen-screenshots FOLDER SCENE, or --list for the scene names.

#include <cstdio>
#include <cstring>
#include <string>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <Application.h>
#include <Window.h>

#include "Scenes.h"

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

} // namespace

int
main(int argc, char** argv)
{
	if (argc == 2 && strcmp(argv[1], "--list") == 0) {
		for (const Scene& scene : Scenes())
			printf("%s\n", scene.name);
		return 0;
	}
	if (argc != 3) {
		fprintf(stderr, "usage: %s FOLDER SCENE | --list\n", argv[0]);
		return 2;
	}
	for (const Scene& scene : Scenes()) {
		if (strcmp(scene.name, argv[2]) != 0)
			continue;
		BApplication application("application/x-vnd.Quillfen-screenshots");
		return Capture(scene, argv[1]);
	}
	fprintf(stderr, "no scene named %s\n", argv[2]);
	return 2;
}
