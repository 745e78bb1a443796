/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _VIEW_H
#define _VIEW_H

#include <vector>

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>
#include <String.h>

class BBitmap;
class BLayout;
class BMessage;
class BWindow;
class QMouseEvent;
class QObject;
class QPainter;
class QWidget;

// View flags.
enum {
	B_FULL_UPDATE_ON_RESIZE = 0x80000000UL,
	_B_RESERVED1_ = 0x40000000UL,
	B_WILL_DRAW = 0x20000000UL,
	B_PULSE_NEEDED = 0x10000000UL,
	B_NAVIGABLE_JUMP = 0x08000000UL,
	B_FRAME_EVENTS = 0x04000000UL,
	B_NAVIGABLE = 0x02000000UL,
	B_SUBPIXEL_PRECISE = 0x01000000UL,
	B_DRAW_ON_CHILDREN = 0x00800000UL,
	B_INPUT_METHOD_AWARE = 0x00400000UL,
	B_SCROLL_VIEW_AWARE = 0x00200000UL,
	B_SUPPORTS_LAYOUT = 0x00100000UL,
	B_INVALIDATE_AFTER_LAYOUT = 0x00080000UL
};

// Resizing modes of views placed by frame (no layout).
enum {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = 0x0001,
	B_FOLLOW_RIGHT = 0x0002,
	B_FOLLOW_LEFT_RIGHT = 0x0003,
	B_FOLLOW_H_CENTER = 0x0004,
	B_FOLLOW_TOP = 0x0010,
	B_FOLLOW_BOTTOM = 0x0020,
	B_FOLLOW_TOP_BOTTOM = 0x0030,
	B_FOLLOW_V_CENTER = 0x0040,
	B_FOLLOW_ALL_SIDES = 0x0033,
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES
};

// Mouse transit codes for MouseMoved().
enum {
	B_ENTERED_VIEW = 0,
	B_INSIDE_VIEW,
	B_EXITED_VIEW,
	B_OUTSIDE_VIEW
};

// What a view that draws itself is to a screen reader (kit only: the platform has no such
// notion): a plain pane, a text to read, a picture, or one selectable cell of a grid.
enum accessible_role {
	B_ACCESSIBLE_PANE,
	B_ACCESSIBLE_TEXT,
	B_ACCESSIBLE_PICTURE,
	B_ACCESSIBLE_CELL
};

// A rectangular area of a window that draws itself and takes input. Each view is one QWidget:
// the base class makes a plain widget whose painting calls Draw() with the drawing calls below
// going to a QPainter; controls adopt a Qt widget of their own through the protected
// constructor. Sizes given to the layout (MinSize(), MaxSize(), PreferredSize()) count pixels.
class BView : public BHandler {
public:
	BView(const char* name, uint32 flags, BLayout* layout = nullptr);
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	virtual ~BView();

	// Hooks.
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	virtual void AllDetached();
	virtual void Draw(BRect updateRect);
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void FrameMoved(BPoint newPosition);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void MakeFocus(bool focus = true);
	virtual void SetViewColor(rgb_color color);
	virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	virtual void Show();
	virtual void Hide();

	// Tree.
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	int32 CountChildren() const { return (int32)fChildren.size(); }
	BView* ChildAt(int32 index) const;
	BView* FindView(const char* name) const;
	// The parent view, or null for a view placed directly in a window.
	BView* Parent() const;
	BWindow* Window() const { return fWindow; }
	bool RemoveSelf();

	// Geometry.
	BRect Bounds() const;
	BRect Frame() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	// Starts dragging a copy of the message; it is dropped on the view under the pointer when
	// the button comes up (see DragSession). The rectangle and the reply handler are not used:
	// the drag shows no picture and is not answered.
	void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = nullptr);
	// A dropped message the view does not take goes to its parent, and from the top view to
	// the window, as it goes to the next handler on the platform.
	void MessageReceived(BMessage* message) override;

	BPoint ConvertToScreen(BPoint point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	BRect ConvertToScreen(BRect rect) const;
	BRect ConvertFromScreen(BRect rect) const;

	uint32 Flags() const { return fFlags; }
	void SetFlags(uint32 flags);
	// Scrolls the view so that where shows at the top left of its scroll view, or as near as
	// the scroll bars go. Only the target of a BScrollView scrolls.
	void ScrollTo(BPoint where);
	// The text shown when the pointer rests on the view; null or "" for none.
	void SetToolTip(const char* text);
	bool IsHidden() const;
	bool IsFocus() const;

	// Kit only, for screen readers. A view that draws itself says what it is, its name and
	// whether it is the selected one, and calls AccessibleStateChanged() when that changes.
	virtual accessible_role AccessibleRole() const;
	virtual BString AccessibleName() const;
	virtual bool IsAccessibleSelected() const;
	void AccessibleStateChanged();
	// Names what has no label of its own: a text field without one, a pane. An icon-only
	// button takes its tooltip as its name.
	void SetAccessibleName(const char* name);
	// The view that draws itself behind a widget the reader asks about, or null.
	static BView* _DrawnViewOf(QObject* widget);

	// Layout.
	virtual BSize MinSize();
	virtual BSize MaxSize();
	virtual BSize PreferredSize();
	void SetExplicitMinSize(BSize size);
	void SetExplicitMaxSize(BSize size);
	virtual void SetLayout(BLayout* layout);
	BLayout* GetLayout() const { return fLayout; }
	// Makes the layout ask the view's sizes again and lay the window out anew.
	virtual void InvalidateLayout(bool descendants = false);

	// Drawing state.
	void SetHighColor(rgb_color color);
	void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	void SetLowColor(rgb_color color);
	void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	void SetHighUIColor(color_which which, float tint = B_NO_TINT);
	void SetLowUIColor(color_which which, float tint = B_NO_TINT);
	void SetViewUIColor(color_which which, float tint = B_NO_TINT);
	rgb_color LowColor() const { return fLowColor; }
	rgb_color ViewColor() const { return fViewColor; }
	void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
	// B_OP_ALPHA always blends by each pixel's alpha over what is there (B_PIXEL_ALPHA,
	// B_ALPHA_OVERLAY), the one blending the program asks for.
	void SetBlendingMode(source_alpha, alpha_function) {}
	BPoint PenLocation() const { return fPenLocation; }

	void GetFont(BFont* font) const;
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void TruncateString(BString* string, uint32 mode, float width) const;

	// Drawing; these work inside Draw() (or wherever the kit has given the view a painter).
	void FillRect(BRect rect, const pattern& pattern = B_SOLID_HIGH);
	void StrokeRect(BRect rect, const pattern& pattern = B_SOLID_HIGH);
	void FillEllipse(BRect rect, const pattern& pattern = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, const pattern& pattern = B_SOLID_HIGH);
	void FillEllipse(BPoint center, float xRadius, float yRadius,
		const pattern& pattern = B_SOLID_HIGH);
	void StrokeEllipse(BPoint center, float xRadius, float yRadius,
		const pattern& pattern = B_SOLID_HIGH);
	void StrokeLine(BPoint start, BPoint end, const pattern& pattern = B_SOLID_HIGH);
	void StrokeLine(BPoint end, const pattern& pattern = B_SOLID_HIGH);
	// The text's baseline starts at the point; the pen ends after the text.
	void DrawString(const char* string, BPoint location);
	void DrawString(const char* string, int32 length, BPoint location);
	void DrawString(const char* string);
	void DrawString(const char* string, int32 length);
	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap, BRect viewRect);
	void DrawBitmap(const BBitmap* bitmap, BRect bitmapRect, BRect viewRect);
	void Invalidate();
	void Invalidate(BRect rect);

	// Kit only: the Qt widget of the view, and the painter the drawing calls use (set by the
	// kit around Draw(); a list view sets it around each row's DrawItem()).
	QWidget* Widget() const { return fWidget; }
	QPainter* Painter() const { return fPainter; }
	void SetPainter(QPainter* painter) { fPainter = painter; }
	// Kit only: posts a mouse event at where (in the widget's coordinates) to the window as a
	// message for this view, so that its hook runs in turn with the window's other messages
	// and CurrentMessage() has the details.
	void _PostMouse(uint32 what, BPoint where, QMouseEvent* event, int32 clicks);
	// Kit only: draws the view into the painter as the paint event does.
	void _PaintOn(QPainter* painter, BRect updateRect);

protected:
	// Adopts a Qt widget of a control's own; the view owns and deletes it.
	BView(const char* name, uint32 flags, QWidget* widget);
	// Kit only: hands the view's sizes to the Qt layout. Views that adopt a widget keep the
	// widget's own size hints and only pass explicit sizes on.
	virtual void _UpdateSizeConstraints();

private:
	friend class BWindow;
	friend class BLayout;
	friend class ViewWidget;

	void _Init(QWidget* widget);
	void _AddChild(BView* child, BView* before);
	void _Attach(BWindow* window);
	void _Detach();
	void _CallAllAttached();
	void _CallAllDetached();
	void _MakeTopView(BWindow* window);
	void _ApplyPen(const pattern& pattern) const;
	void _ApplyBrush(const pattern& pattern) const;
	void _DrawText(const char* string, int32 length, BPoint location);

	QWidget* fWidget;
	bool fPlainWidget;
	QPainter* fPainter;
	BView* fParent;
	BWindow* fWindow;
	bool fTopView;
	std::vector<BView*> fChildren;
	uint32 fFlags;
	int32 fHideLevel;
	BLayout* fLayout;
	BSize fExplicitMinSize;
	BSize fExplicitMaxSize;
	rgb_color fHighColor;
	rgb_color fLowColor;
	rgb_color fViewColor;
	BFont fFont;
	drawing_mode fDrawingMode;
	BPoint fPenLocation;
};

#endif // _VIEW_H
