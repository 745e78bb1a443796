/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <GroupLayout.h>

#include <cmath>

#include <QBoxLayout>
#include <QWidget>

#include <View.h>

namespace {

// Weights are floats on the platform and whole stretch factors in Qt.
int
Stretch(float weight)
{
	// Rounds to hundredths: 1.0 becomes 100, 0.25 becomes 25, and 0.004 or a negative weight
	// becomes 0.
	return std::max(0, (int)std::lround(weight * 100));
}

} // namespace

BGroupLayout::BGroupLayout(orientation orientation, float spacing)
	:
	BLayout(new QBoxLayout(orientation == B_HORIZONTAL
		? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom)),
	fOrientation(orientation)
{
	SetSpacing(spacing);
}

QBoxLayout*
BGroupLayout::_Box() const
{
	// The constructor gives BLayout a QBoxLayout and nothing replaces it, so the cast needs no
	// check.
	return static_cast<QBoxLayout*>(QtLayout());
}

void
BGroupLayout::SetSpacing(float spacing)
{
	_Box()->setSpacing(std::max(0, (int)std::lround(compose_spacing(spacing))));
}

bool
BGroupLayout::AddView(BView* child)
{
	return AddView(-1, child, 1.0f);
}

bool
BGroupLayout::AddView(BView* child, float weight)
{
	return AddView(-1, child, weight);
}

bool
BGroupLayout::AddView(int32 index, BView* child, float weight)
{
	// The base call comes first: it refuses null, and passes the child to the owner view or queues
	// it until there is one.
	if (!BLayout::AddView(child))
		return false;
	// Index -1 appends. Other indexes count glue, struts and nested layouts too, as CountItems()
	// does.
	_Box()->insertWidget(index, child->Widget(), Stretch(weight));
	return true;
}

bool
BGroupLayout::AddItem(BLayout* layout, float weight)
{
	// A layout has one parent, so one already nested is refused and its ownership stays unchanged.
	if (layout == nullptr || layout->Layout() != nullptr)
		return false;
	_Box()->addLayout(layout->QtLayout(), Stretch(weight));
	_AdoptLayout(layout);
	return true;
}

void
BGroupLayout::AddGlue(float weight)
{
	_Box()->addStretch(Stretch(weight));
}

void
BGroupLayout::AddStrut(float size)
{
	_Box()->addSpacing(std::max(0, (int)std::lround(compose_spacing(size))));
}

int32
BGroupLayout::CountItems() const
{
	return _Box()->count();
}
