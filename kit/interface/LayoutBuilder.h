/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _LAYOUT_BUILDER_H
#define _LAYOUT_BUILDER_H

#include <GroupLayout.h>
#include <GroupView.h>
#include <View.h>
#include <Window.h>

// Builds nested groups in one expression:
//   BLayoutBuilder::Group<>(window, B_VERTICAL, 0)
//       .Add(view)
//       .AddGroup(B_HORIZONTAL, B_USE_HALF_ITEM_SPACING, 1.0f)
//           .SetInsets(B_USE_HALF_ITEM_INSETS, B_USE_HALF_ITEM_INSETS, B_USE_HALF_ITEM_INSETS, 0)
//           .Add(button)
//           .AddGlue()
//       .End();
namespace BLayoutBuilder {

// Wraps a BGroupLayout in calls that can be chained: each adder changes the layout at once and
// returns the builder, so there is no final build step. AddGroup() steps down into a nested
// builder that points back to its parent, and End() steps back up. A builder holds plain pointers
// and deletes nothing; the layouts belong to the views or layouts they are attached to.
template<typename ParentBuilder = void*>
class Group {
public:
	typedef Group<ParentBuilder> ThisBuilder;
	// The parent's type is part of the nested type, so End() returns the exact builder one level
	// up: Group<> gives Group<Group<>>, whose End() gives Group<> again.
	typedef Group<ThisBuilder> GroupBuilder;

	Group(orientation orientation = B_HORIZONTAL, float spacing = B_USE_DEFAULT_SPACING)
		:
		fLayout((new BGroupView(orientation, spacing))->GroupLayout()),
		fParent(nullptr)
	{
	}

	Group(BWindow* window, orientation orientation = B_HORIZONTAL,
		float spacing = B_USE_DEFAULT_SPACING)
		:
		fLayout(new BGroupLayout(orientation, spacing)),
		fParent(nullptr)
	{
		window->SetLayout(fLayout);
	}

	Group(BView* view, orientation orientation = B_HORIZONTAL,
		float spacing = B_USE_DEFAULT_SPACING)
		:
		fLayout(new BGroupLayout(orientation, spacing)),
		fParent(nullptr)
	{
		view->SetLayout(fLayout);
	}

	// Wraps a layout that exists already and installs it nowhere; AddGroup() relies on this after
	// attaching the layout itself.
	Group(BGroupLayout* layout) : fLayout(layout), fParent(nullptr) {}
	Group(BGroupView* view) : fLayout(view->GroupLayout()), fParent(nullptr) {}

	BGroupLayout* Layout() const { return fLayout; }
	BView* View() const { return fLayout->Owner(); }
	ThisBuilder& GetLayout(BGroupLayout** layout)
	{
		*layout = fLayout;
		return *this;
	}

	ThisBuilder& Add(BView* view)
	{
		fLayout->AddView(view);
		return *this;
	}
	ThisBuilder& Add(BView* view, float weight)
	{
		fLayout->AddView(view, weight);
		return *this;
	}
	ThisBuilder& Add(BLayout* layout, float weight = 1.0f)
	{
		// The result is dropped, so a null or already nested layout is skipped and the chain goes
		// on.
		fLayout->AddItem(layout, weight);
		return *this;
	}

	GroupBuilder AddGroup(orientation orientation, float spacing = B_USE_DEFAULT_SPACING,
		float weight = 1.0f)
	{
		BGroupLayout* layout = new BGroupLayout(orientation, spacing);
		// Attached before the builder is returned, so views added further down the chain go
		// straight to the owner view if there is one.
		fLayout->AddItem(layout, weight);
		GroupBuilder builder(layout);
		// The nested builder keeps the address of this one, which must outlive it. Within a single
		// expression that holds, as temporaries last until its end.
		builder.SetParent(this);
		return builder;
	}

	GroupBuilder AddGroup(BGroupView* view, float weight = 1.0f)
	{
		fLayout->AddView(view, weight);
		GroupBuilder builder(view);
		builder.SetParent(this);
		return builder;
	}

	ThisBuilder& AddGlue(float weight = 1.0f)
	{
		fLayout->AddGlue(weight);
		return *this;
	}
	ThisBuilder& AddStrut(float size)
	{
		fLayout->AddStrut(size);
		return *this;
	}

	ThisBuilder& SetInsets(float left, float top, float right, float bottom)
	{
		fLayout->SetInsets(left, top, right, bottom);
		return *this;
	}
	ThisBuilder& SetInsets(float horizontal, float vertical)
	{
		fLayout->SetInsets(horizontal, vertical);
		return *this;
	}
	ThisBuilder& SetInsets(float insets)
	{
		fLayout->SetInsets(insets);
		return *this;
	}

	// Call this only on a builder that came from AddGroup() or was given a parent; an outermost
	// builder has a null fParent.
	ParentBuilder& End() { return *fParent; }

	void SetParent(ParentBuilder* parent) { fParent = parent; }

	// Lets a whole chain be passed where a BGroupLayout pointer is wanted, such as to Add() of
	// another builder.
	operator BGroupLayout*() { return fLayout; }

private:
	BGroupLayout* fLayout;
	ParentBuilder* fParent;
};

} // namespace BLayoutBuilder

#endif // _LAYOUT_BUILDER_H
