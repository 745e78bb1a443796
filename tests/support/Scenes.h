/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef SCENES_H
#define SCENES_H

#include <functional>
#include <vector>

// A scene opens and fills the windows of one screenshot; the screenshot program runs it with
// a fresh application and saves every window it left open.
struct Scene {
	const char* name;
	std::function<void()> open;
};

const std::vector<Scene>& Scenes();

#endif // SCENES_H
