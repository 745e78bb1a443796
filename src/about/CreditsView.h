/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef CREDITS_VIEW_H
#define CREDITS_VIEW_H

#include <View.h>

class BMessageRunner;

// A band of credits that scrolls upward without end, driven by a timer that lives as long
// as the view.
class CreditsView : public BView {
public:
	enum {
		kMsgScroll = 'scrl'
	};

	CreditsView();
	virtual ~CreditsView();

	void AttachedToWindow() override;
	void MessageReceived(BMessage* message) override;
	void Draw(BRect updateRect) override;
	BSize MinSize() override;
	BSize PreferredSize() override;
	BSize MaxSize() override;

private:
	static bool _IsHeading(const char* line);

	float fScrollOffset;
	float fLineHeight;
	float fTotalHeight;
	BMessageRunner* fRunner;
};

#endif // CREDITS_VIEW_H
