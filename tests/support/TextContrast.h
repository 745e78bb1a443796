/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef TEXT_CONTRAST_H
#define TEXT_CONTRAST_H

#include <string>
#include <vector>

class QPalette;
class QWidget;

// A palette as a dark desktop theme gives one (grey 36 windows, near-white text).
QPalette DarkPalette();

// Every text that the window and the widgets in it draw, each with the colour it is drawn
// in and the background around it in a picture of the window; one line for each whose
// contrast is below the minimum. Disabled widgets are left out, as a reader expects them dim.
std::vector<std::string> TextContrastFaults(QWidget* window, float minimum);

#endif // TEXT_CONTRAST_H
