/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ACCESSIBILITY_TEST_H
#define ACCESSIBILITY_TEST_H

#include <string>

class AccessibilityReader;

// In a test program linked with a11y_test_support, whose main() starts the accessibility bus
// before the application: the reader on that bus, or null with the reason it is missing.
AccessibilityReader* SharedReader(std::string* whyNot);

#endif // ACCESSIBILITY_TEST_H
