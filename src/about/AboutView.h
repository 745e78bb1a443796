/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ABOUT_VIEW_H
#define ABOUT_VIEW_H

#include <View.h>

class BBitmap;

// The upper part of the About box: the logo, the name line between two rules, and a few
// lines about the program.
class AboutView : public BView {
public:
	// The logo is read from logo.png in the application folder.
	AboutView(const char* appRootPath);
	virtual ~AboutView();

	void Draw(BRect updateRect) override;
	// The name line and the lines below it, read as one text.
	accessible_role AccessibleRole() const override { return B_ACCESSIBLE_TEXT; }
	BString AccessibleName() const override;
	BSize MinSize() override;
	BSize PreferredSize() override;

private:
	BBitmap* fLogo;
};

#endif // ABOUT_VIEW_H
