/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The main() of test programs that read their windows over the accessibility bus: the bus and
// the reader first, then the application, then the tests.

#include <gtest/gtest.h>

#include <Application.h>

#include "AccessibilityBus.h"
#include "AccessibilityReader.h"
#include "AccessibilityTest.h"
#include "UiTestSupport.h"

namespace {

AccessibilityReader* sReader = nullptr;
std::string sUnavailable;

} // namespace


AccessibilityReader*
SharedReader(std::string* whyNot)
{
	*whyNot = sUnavailable;
	return sReader;
}


int
main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	AccessibilityBus bus;
	std::string reason = "the tests are only listed";
	bool started = !GTEST_FLAG_GET(list_tests) && bus.Start(&reason);
	// The reader's connections need Qt's application object; the registry must know what the
	// reader listens to before the application joins the bus.
	EnsureApplication();
	AccessibilityReader reader;
	if (started && reader.Connect(bus.SessionAddress(), &reason))
		sReader = &reader;
	else
		sUnavailable = reason;
	int result = RUN_ALL_TESTS();
	delete be_app;
	return result;
}
