/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The main() of window test programs: the application first, then the tests.

#include <gtest/gtest.h>

#include <Application.h>

#include "UiTestSupport.h"

int
main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	EnsureApplication();
	int result = RUN_ALL_TESTS();
	delete be_app;
	return result;
}
