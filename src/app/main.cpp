/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <cstdio>
#include <cstring>

#include "App.h"

namespace {

const char* const kUsage =
	"Usage: quillfen [--help | --version]\n"
	"A client for Hotline servers: chat, private messages, the users online, files and\n"
	"tracker listings. It opens its main window; Connect asks for a server.\n"
	"\n"
	"  --help     show this text\n"
	"  --version  show the version\n";

} // namespace


int
main(int argc, char** argv)
{
	if (argc > 1) {
		if (strcmp(argv[1], "--version") == 0) {
			printf("quillfen %s\n", QF_VERSION);
			return 0;
		}
		if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
			fputs(kUsage, stdout);
			return 0;
		}
		fprintf(stderr, "quillfen: unknown option %s\n%s", argv[1], kUsage);
		return 2;
	}
	App* app = new App();
	app->Run();
	delete app;
	return 0;
}
