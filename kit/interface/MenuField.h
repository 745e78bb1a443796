/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MENU_FIELD_H
#define _MENU_FIELD_H

#include <String.h>
#include <View.h>

class BMenu;
class QLabel;
class QPushButton;

// A label and a button that pops up a menu (a QPushButton with the menu's QMenu). The field
// owns the menu; its items post to the field's window unless they have a target. The button
// shows the marked item's label when the menu takes its label from the marked item, the
// menu's name otherwise.
class BMenuField : public BView {
public:
	BMenuField(const char* name, const char* label, BMenu* menu,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BMenuField();

	BMenu* Menu() const { return fMenu; }

	virtual void SetLabel(const char* label);
	const char* Label() const { return fLabel.String(); }
	// The x of the button's left edge: the label column's width.
	virtual void SetDivider(float position);
	float Divider() const { return fDivider; }
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;

private:
	friend class BMenu;

	void _UpdateLabel();
	void _LayoutLabel();

	QLabel* fLabelWidget;
	QPushButton* fButton;
	BMenu* fMenu;
	BString fLabel;
	float fDivider;
	bool fDividerSet;
};

#endif // _MENU_FIELD_H
