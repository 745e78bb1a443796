/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _GROUP_LAYOUT_H
#define _GROUP_LAYOUT_H

#include <InterfaceDefs.h>
#include <Layout.h>

class QBoxLayout;

// A row or a column (a QBoxLayout). Weights share out the room left over among the items
// that can grow; an item's weight is 1.0 unless given.
class BGroupLayout : public BLayout {
public:
	BGroupLayout(orientation orientation, float spacing = B_USE_DEFAULT_SPACING);

	orientation Orientation() const { return fOrientation; }
	void SetSpacing(float spacing);

	bool AddView(BView* child) override;
	bool AddView(BView* child, float weight);
	bool AddView(int32 index, BView* child, float weight = 1.0f);
	// Adds a nested layout, which this layout then owns.
	bool AddItem(BLayout* layout, float weight = 1.0f);
	// Room that grows (glue) or a fixed gap (strut), in pixels.
	void AddGlue(float weight = 1.0f);
	void AddStrut(float size);
	int32 CountItems() const;

private:
	QBoxLayout* _Box() const;

	orientation fOrientation;
};

#endif // _GROUP_LAYOUT_H
