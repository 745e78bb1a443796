/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Layout.h>

#include <cmath>

#include <QLayout>
#include <QWidget>

#include <InterfaceDefs.h>
#include <View.h>

namespace {

// Keeps three things in step: the Qt layout, the view that owns it and the layouts nested in it.
// Views added before there is an owner wait in a queue, and _SetOwner() hands them over and passes
// the owner down to nested layouts.
int
Inset(float value)
{
	return std::max(0, (int)std::lround(compose_spacing(value)));
}

} // namespace

BLayout::BLayout(QLayout* layout)
	:
	fLayout(layout),
	fOwner(nullptr),
	fParent(nullptr)
{
	fLayout->setContentsMargins(0, 0, 0, 0);
}

BLayout::~BLayout()
{
	// Nested layouts must go first: their Qt layouts still have a parent here, so their
	// destructors leave them to be deleted with fLayout.
	fChildren.clear();
	// A layout installed on a widget or inside another layout goes with it.
	if (fLayout->parent() == nullptr)
		delete fLayout;
}

bool
BLayout::AddView(BView* child)
{
	if (child == nullptr)
		return false;
	if (fOwner != nullptr)
		fOwner->_AddChild(child, nullptr);
	else
		fPendingViews.push_back(child);
	return true;
}

void
BLayout::SetInsets(float left, float top, float right, float bottom)
{
	fLayout->setContentsMargins(Inset(left), Inset(top), Inset(right), Inset(bottom));
}

void
BLayout::SetInsets(float horizontal, float vertical)
{
	SetInsets(horizontal, vertical, horizontal, vertical);
}

void
BLayout::SetInsets(float insets)
{
	SetInsets(insets, insets, insets, insets);
}

void
BLayout::InvalidateLayout(bool)
{
	fLayout->invalidate();
}

void
BLayout::_SetOwner(BView* owner)
{
	fOwner = owner;
	if (owner == nullptr)
		return;
	std::vector<BView*> pending;
	// Emptying the queue first means a later call cannot add the same views twice.
	pending.swap(fPendingViews);
	for (BView* view : pending)
		owner->_AddChild(view, nullptr);
	for (auto& child : fChildren)
		child->_SetOwner(owner);
}

void
BLayout::_AdoptLayout(BLayout* child)
{
	child->fParent = this;
	fChildren.emplace_back(child);
	// Without an owner yet, the nested layout's views stay queued until _SetOwner() reaches it.
	child->_SetOwner(fOwner);
}
