/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "App.h"


int
main()
{
	App* app = new App();
	app->Run();
	delete app;
	return 0;
}
