/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef WINDOW_TEST_H
#define WINDOW_TEST_H

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include <Button.h>
#include <GraphicsDefs.h>
#include <Messenger.h>
#include <View.h>
#include <Window.h>

#include "TargetLooper.h"
#include "UiTestSupport.h"

// A rendered view, read pixel by pixel.
class Image {
public:
	Image(const QImage& image) : fImage(image) {}

	int32 Width() const { return fImage.width(); }
	int32 Height() const { return fImage.height(); }
	rgb_color Pixel(int32 x, int32 y) const { return PixelAt(fImage, x, y); }

private:
	QImage fImage;
};

// The smallest box around the pixels that matched.
struct PixelBox {
	bool found = false;
	int32 left = 0;
	int32 top = 0;
	int32 right = 0;
	int32 bottom = 0;
};

inline bool
IsNear(rgb_color color, rgb_color wanted, int tolerance)
{
	color.alpha = wanted.alpha;
	return SameColor(color, wanted, tolerance);
}

// Pixels matching the test inside the box (inclusive; right or bottom -1 for the edge).
inline PixelBox
FindPixels(const Image& image, const std::function<bool(rgb_color)>& matches,
	int32 left = 0, int32 top = 0, int32 right = -1, int32 bottom = -1)
{
	if (right < 0 || right >= image.Width())
		right = image.Width() - 1;
	if (bottom < 0 || bottom >= image.Height())
		bottom = image.Height() - 1;
	PixelBox box;
	for (int32 y = top; y <= bottom; y++) {
		for (int32 x = left; x <= right; x++) {
			if (!matches(image.Pixel(x, y)))
				continue;
			if (!box.found) {
				box = PixelBox{true, x, y, x, y};
				continue;
			}
			box.left = std::min(box.left, x);
			box.right = std::max(box.right, x);
			box.top = std::min(box.top, y);
			box.bottom = std::max(box.bottom, y);
		}
	}
	return box;
}

// Lets the window handle everything posted to it so far, then paint.
inline void
Settle(BWindow* window)
{
	RunUntil([&] { return window->CountQueuedMessages() == 0; });
	ProcessEvents();
}

inline void
ClickButton(BWindow* window, const char* name)
{
	Click(dynamic_cast<BButton*>(window->FindView(name)));
	ProcessEvents();
}

// Closes a window the test still has, without asking it.
inline void
CloseWindow(const BMessenger& messenger, BWindow* window)
{
	if (window != nullptr && messenger.IsValid() && window->Lock())
		window->Quit();
	ProcessEvents();
}

// One window of the kind W under test, built with a frame, a recording target and whatever
// else its constructor takes, then shown and settled; closed at the end if still there.
template<typename W>
class WindowFixture : public ::testing::Test {
protected:
	template<typename... Extra>
	void Open(BRect frame, Extra&&... extra)
	{
		fTarget = std::make_unique<TargetLooper>();
		fWindow = new W(frame, fTarget.get(), std::forward<Extra>(extra)...);
		fWindow->Show();
		fMessenger = BMessenger(fWindow);
		Settle(fWindow);
	}

	void TearDown() override { CloseWindow(fMessenger, fWindow); }

	// For a window that closes itself: waits until it has gone.
	bool WaitClosed()
	{
		bool closed = RunUntil([&] { return !fMessenger.IsValid(); });
		if (closed)
			fWindow = nullptr;
		return closed;
	}

	std::unique_ptr<TargetLooper> fTarget;
	W* fWindow = nullptr;
	BMessenger fMessenger;
};

#endif // WINDOW_TEST_H
