/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <InterfaceDefs.h>

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include <Point.h>

// Supplies shared drawing constants and turns symbolic colours and spacings into concrete values
// from the Qt application. ui_color() answers a few colours with fixed values, sends the rest
// through PaletteRole() to the palette, and uses FallbackColor() when there is no application or
// no matching role. compose_spacing() reads the style's metrics in the same way and has its own
// numbers for when qApp is null. tint_color() is plain arithmetic and needs no application.
const BPoint B_ORIGIN(0, 0);
const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
const rgb_color B_TRANSPARENT_32_BIT = B_TRANSPARENT_COLOR;
const pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
const pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};
const pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};

namespace {

rgb_color
FromQColor(const QColor& color)
{
	return make_color(color.red(), color.green(), color.blue(), color.alpha());
}

// Writes *role only when it returns true, so callers must test the result before they read the
// role. Several colours share one role: link text, hover and active links all come out as Link.
bool
PaletteRole(color_which which, QPalette::ColorRole* role)
{
	switch (which) {
		case B_PANEL_BACKGROUND_COLOR:
		case B_MENU_BACKGROUND_COLOR:
		case B_STATUS_BAR_COLOR:
			*role = QPalette::Window;
			return true;
		case B_PANEL_TEXT_COLOR:
		case B_MENU_ITEM_TEXT_COLOR:
		case B_WINDOW_TEXT_COLOR:
			*role = QPalette::WindowText;
			return true;
		case B_DOCUMENT_BACKGROUND_COLOR:
		case B_CONTROL_BACKGROUND_COLOR:
		case B_LIST_BACKGROUND_COLOR:
			*role = QPalette::Base;
			return true;
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_LIST_ITEM_TEXT_COLOR:
			*role = QPalette::Text;
			return true;
		case B_MENU_SELECTED_BACKGROUND_COLOR:
		case B_LIST_SELECTED_BACKGROUND_COLOR:
		case B_CONTROL_HIGHLIGHT_COLOR:
		case B_KEYBOARD_NAVIGATION_COLOR:
		case B_NAVIGATION_PULSE_COLOR:
		case B_CONTROL_MARK_COLOR:
		case B_WINDOW_TAB_COLOR:
			*role = QPalette::Highlight;
			return true;
		case B_MENU_SELECTED_ITEM_TEXT_COLOR:
		case B_LIST_SELECTED_ITEM_TEXT_COLOR:
			*role = QPalette::HighlightedText;
			return true;
		case B_CONTROL_BORDER_COLOR:
		case B_MENU_SELECTED_BORDER_COLOR:
		case B_WINDOW_BORDER_COLOR:
		case B_WINDOW_INACTIVE_BORDER_COLOR:
			*role = QPalette::Mid;
			return true;
		case B_SHINE_COLOR:
			*role = QPalette::Light;
			return true;
		case B_SHADOW_COLOR:
			*role = QPalette::Shadow;
			return true;
		case B_TOOL_TIP_BACKGROUND_COLOR:
			*role = QPalette::ToolTipBase;
			return true;
		case B_TOOL_TIP_TEXT_COLOR:
			*role = QPalette::ToolTipText;
			return true;
		case B_SCROLL_BAR_THUMB_COLOR:
		case B_WINDOW_INACTIVE_TAB_COLOR:
			*role = QPalette::Button;
			return true;
		case B_WINDOW_INACTIVE_TEXT_COLOR:
			*role = QPalette::PlaceholderText;
			return true;
		case B_LINK_TEXT_COLOR:
		case B_LINK_HOVER_COLOR:
		case B_LINK_ACTIVE_COLOR:
			*role = QPalette::Link;
			return true;
		case B_LINK_VISITED_COLOR:
			*role = QPalette::LinkVisited;
			return true;
		default:
			return false;
	}
}

// The platform's own colours, used before there is an application palette.
rgb_color
FallbackColor(color_which which)
{
	switch (which) {
		case B_DOCUMENT_BACKGROUND_COLOR:
		case B_CONTROL_BACKGROUND_COLOR:
		case B_LIST_BACKGROUND_COLOR:
		case B_SHINE_COLOR:
		case B_LIST_SELECTED_ITEM_TEXT_COLOR:
			return make_color(255, 255, 255);
		case B_LIST_SELECTED_BACKGROUND_COLOR:
		case B_MENU_SELECTED_BACKGROUND_COLOR:
			return make_color(0, 96, 192);
		case B_PANEL_TEXT_COLOR:
		case B_DOCUMENT_TEXT_COLOR:
		case B_CONTROL_TEXT_COLOR:
		case B_LIST_ITEM_TEXT_COLOR:
		case B_MENU_ITEM_TEXT_COLOR:
		case B_SHADOW_COLOR:
			return make_color(0, 0, 0);
		// Also reached with an application running, for a colour without a palette role such as
		// B_NO_COLOR.
		default:
			return make_color(216, 216, 216);
	}
}

} // namespace

rgb_color
ui_color(color_which which)
{
	// These three have no palette role, so they are settled first and stay the same with or
	// without an application.
	if (which == B_SUCCESS_COLOR)
		return make_color(0, 148, 0);
	if (which == B_FAILURE_COLOR)
		return make_color(200, 0, 0);
	if (which == B_DESKTOP_COLOR)
		return make_color(51, 102, 152);
	QPalette::ColorRole role;
	// The order matters: without an application the palette is not consulted, and role is set only
	// if PaletteRole() succeeds.
	if (qApp == nullptr || !PaletteRole(which, &role))
		return FallbackColor(which);
	// Asking for the Active group keeps the result the same whether or not a window has the focus.
	return FromQColor(QApplication::palette().color(QPalette::Active, role));
}

rgb_color
tint_color(rgb_color color, float tint)
{
	auto channel = [tint](uint8 value) -> uint8 {
		// Below 1.0 the distance to white shrinks: 100 at 0.59 gives 255 - 155 * 0.59 = 163.55,
		// stored as 163. From 1.0 up the value itself shrinks: 100 at 1.295 gives 70.5, stored as
		// 70.
		float result = tint < 1.0f ? 255.0f - (255.0f - value) * tint : value * (2.0f - tint);
		// Tints outside 0 to 2 would leave the byte range, and converting such a float to uint8 is
		// undefined. For example, 100 at 2.5 gives -50, which is clamped to 0.
		return (uint8)std::clamp(result, 0.0f, 255.0f);
	};
	return make_color(channel(color.red), channel(color.green), channel(color.blue),
		color.alpha);
}

float
compose_spacing(float spacing)
{
	// Only values from -1009 to -1000 count as constants; any other value, negative ones included,
	// goes back as it is, so callers that need a size clamp it themselves.
	if (spacing > -1000 || spacing < -1009)
		return spacing;
	float item = 6;
	float window = 11;
	if (qApp != nullptr) {
		QStyle* style = QApplication::style();
		// A Qt style may answer -1 for this metric, so the floor of 4 keeps the derived spacings
		// positive.
		item = std::max(4, style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
		QStyleOption option;
		// Marks the query as being for a top-level window, whose margin a style may make larger
		// than that of a nested layout.
		option.state |= QStyle::State_Window;
		window = std::max(item, (float)style->pixelMetric(QStyle::PM_LayoutLeftMargin,
			&option));
	}
	// With the built-in item of 6, half gives 3, small 5 (from 4.2), corner 8 (from 7.632), big 11
	// (from 10.8) and border 3.
	switch ((int)spacing) {
		case B_USE_HALF_ITEM_SPACING:
			return std::ceil(item * 0.5f);
		case B_USE_WINDOW_SPACING:
			return window;
		case B_USE_SMALL_SPACING:
			return std::ceil(item * 0.7f);
		case B_USE_CORNER_SPACING:
			return std::ceil(item * 1.272f);
		case B_USE_BIG_SPACING:
			return std::ceil(item * 1.8f);
		case B_USE_BORDER_SPACING:
			// Rounds down where the half spacing rounds up: an item of 5 gives 2 here and 3 there.
			return std::max(1.0f, std::floor(item * 0.5f));
		// Serves the default and item constants, and the values in the range that have no
		// constant.
		default:
			return item;
	}
}
