/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QAbstractButton>
#include <QAccessible>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <Bitmap.h>
#include <Layout.h>
#include <Message.h>
#include <Window.h>

#include "DragSession.h"
#include "KitModifiers.h"

namespace {

// Set by BView::KeyDown() when a view leaves a key to its parent.
thread_local bool sKeyUnhandled = false;

// `unset` is what a dimension without a value becomes: callers pass 0 for minimums and hints, and
// QWIDGETSIZE_MAX for maximums. Large values are caught before the rounding, so the conversion to
// int cannot overflow, and negative ones end at 0.
int
ToPixels(float size, int unset)
{
	if (size == B_SIZE_UNSET)
		return unset;
	if (size >= B_SIZE_UNLIMITED || size >= QWIDGETSIZE_MAX)
		return QWIDGETSIZE_MAX;
	return std::clamp((int)std::lround(size), 0, QWIDGETSIZE_MAX);
}

// The way back from ToPixels(): Qt's largest size becomes B_SIZE_UNLIMITED again, so "no limit"
// survives the round trip, and the -1 of an invalid QSize becomes 0.
BSize
ToBSize(QSize size)
{
	auto dimension = [](int value) -> float {
		return value >= QWIDGETSIZE_MAX ? (float)B_SIZE_UNLIMITED : (float)std::max(0, value);
	};
	return BSize(dimension(size.width()), dimension(size.height()));
}

// Width and height are decided separately, so an explicit width alone leaves the computed height
// in force.
BSize
ComposeSize(BSize explicitSize, BSize size)
{
	if (explicitSize.width != B_SIZE_UNSET)
		size.width = explicitSize.width;
	if (explicitSize.height != B_SIZE_UNSET)
		size.height = explicitSize.height;
	return size;
}

QColor
ToQColor(rgb_color color, bool keepAlpha)
{
	return QColor(color.red, color.green, color.blue, keepAlpha ? color.alpha : 255);
}

// A BRect includes its right and bottom pixels while Width() is only their distance, hence the 1:
// (0, 0, 9, 9) fills 10 by 10 pixels.
QRectF
FillArea(BRect rect)
{
	return QRectF(rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
}

BRect
ToBRect(const QRect& rect)
{
	return BRect(rect.left(), rect.top(), rect.left() + rect.width() - 1,
		rect.top() + rect.height() - 1);
}

// Callers test for 0, which means the low colour throughout, and for 0xff, which means the high
// colour throughout.
bool
IsSolid(const pattern& fill, uint8 value)
{
	for (uint8 row : fill.data) {
		if (row != value)
			return false;
	}
	return true;
}

QString
KeyBytes(QKeyEvent* event)
{
	switch (event->key()) {
		case Qt::Key_Return:
		case Qt::Key_Enter:
			return QString(QChar(B_ENTER));
		case Qt::Key_Escape:
			return QString(QChar(B_ESCAPE));
		case Qt::Key_Tab:
			return QString(QChar(B_TAB));
		case Qt::Key_Backspace:
			return QString(QChar(B_BACKSPACE));
		case Qt::Key_Delete:
			return QString(QChar(B_DELETE));
		case Qt::Key_Left:
			return QString(QChar(B_LEFT_ARROW));
		case Qt::Key_Right:
			return QString(QChar(B_RIGHT_ARROW));
		case Qt::Key_Up:
			return QString(QChar(B_UP_ARROW));
		case Qt::Key_Down:
			return QString(QChar(B_DOWN_ARROW));
		case Qt::Key_Home:
			return QString(QChar(B_HOME));
		case Qt::Key_End:
			return QString(QChar(B_END));
		case Qt::Key_PageUp:
			return QString(QChar(B_PAGE_UP));
		case Qt::Key_PageDown:
			return QString(QChar(B_PAGE_DOWN));
		// Other keys give the text they type. That can be empty, as for a modifier pressed alone,
		// and keyPressEvent() then leaves the key to the parent.
		default:
			return event->text();
	}
}

} // namespace

// The plain widget of a view that draws itself.
class ViewWidget : public QWidget {
public:
	// Carries Qt's events to the view by two routes: paint, frame and key hooks run at once
	// through BWindow::_RunHook(), while mouse events are posted to the window as messages. The
	// view is still under construction here, so nothing beyond its flags is read.
	explicit ViewWidget(BView* view)
		:
		fView(view)
	{
		setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
		setFocusPolicy((view->Flags() & B_NAVIGABLE) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
	}

	BView* View() const { return fView; }

	QSize sizeHint() const override { return _Hint(fView->PreferredSize()); }
	QSize minimumSizeHint() const override { return _Hint(fView->MinSize()); }

protected:
	void paintEvent(QPaintEvent* event) override
	{
		_Locked([this, event] {
			// The painter lives for this one event, and the view can draw only while _PaintOn()
			// holds it.
			QPainter painter(this);
			fView->_PaintOn(&painter, ToBRect(event->rect()));
		});
	}

	void resizeEvent(QResizeEvent* event) override
	{
		QWidget::resizeEvent(event);
		if ((fView->Flags() & B_FRAME_EVENTS) == 0)
			return;
		// Kit sizes are the distance between the outer pixels, so a widget 100 pixels wide reports
		// 99.
		_Locked([this] { fView->FrameResized(width() - 1, height() - 1); });
	}

	void moveEvent(QMoveEvent* event) override
	{
		QWidget::moveEvent(event);
		if ((fView->Flags() & B_FRAME_EVENTS) == 0)
			return;
		_Locked([this] { fView->FrameMoved(BPoint(x(), y())); });
	}

	void mousePressEvent(QMouseEvent* event) override
	{
		_Post(B_MOUSE_DOWN, event, 1);
	}

	void mouseDoubleClickEvent(QMouseEvent* event) override
	{
		// Qt sends this in place of the second press, so the view gets an ordinary B_MOUSE_DOWN
		// whose click count is 2.
		_Post(B_MOUSE_DOWN, event, 2);
	}

	void mouseReleaseEvent(QMouseEvent* event) override
	{
		_Post(B_MOUSE_UP, event, 0);
	}

	void mouseMoveEvent(QMouseEvent* event) override
	{
		_Post(B_MOUSE_MOVED, event, 0);
	}

	void dragEnterEvent(QDragEnterEvent* event) override
	{
		// A drag not accepted here brings no dropEvent(), so only drags with files get that far.
		if (DragSession::HasFiles(event->mimeData()))
			event->acceptProposedAction();
	}

	void dropEvent(QDropEvent* event) override
	{
		DragSession::DropFiles(fView, event->mimeData(),
			mapToGlobal(event->position().toPoint()));
		event->acceptProposedAction();
	}

	void keyPressEvent(QKeyEvent* event) override
	{
		QByteArray bytes = KeyBytes(event).toUtf8();
		if (bytes.isEmpty()) {
			event->ignore();
			return;
		}
		// Cleared before the hook because the flag outlives a key. If the view's KeyDown() ends in
		// the base version the flag comes back true, and ignoring the event makes Qt offer it to
		// the parent widget.
		sKeyUnhandled = false;
		_Locked([this, &bytes] { fView->KeyDown(bytes.constData(), (int32)bytes.size()); });
		if (sKeyUnhandled)
			event->ignore();
	}

private:
	static QSize _Hint(BSize size)
	{
		return QSize(ToPixels(size.width, 0), ToPixels(size.height, 0));
	}

	void _Post(uint32 what, QMouseEvent* event, int32 clicks)
	{
		QPointF where = event->position();
		fView->_PostMouse(what, BPoint(where.x(), where.y()), event, clicks);
	}

	void _Locked(const std::function<void()>& hook)
	{
		BWindow::_RunHook(fView->Window(), hook);
	}

	BView* fView;
};

BView::BView(const char* name, uint32 flags, BLayout* layout)
	:
	BHandler(name),
	fFlags(flags)
{
	// _Init() reads the flags and the name, so both are set in the initializer list; SetLayout()
	// in turn needs the widget that _Init() makes.
	_Init(nullptr);
	if (layout != nullptr)
		SetLayout(layout);
}

BView::BView(BRect frame, const char* name, uint32, uint32 flags)
	:
	BHandler(name),
	fFlags(flags)
{
	_Init(nullptr);
	// The frame includes its last pixels: (10, 10, 109, 59) becomes a widget of 100 by 50.
	fWidget->setGeometry((int)std::lround(frame.left), (int)std::lround(frame.top),
		frame.IntegerWidth() + 1, frame.IntegerHeight() + 1);
}

BView::BView(const char* name, uint32 flags, QWidget* widget)
	:
	BHandler(name),
	fFlags(flags)
{
	_Init(widget);
}

void
BView::_Init(QWidget* widget)
{
	// Remembers whether the view draws itself or wraps a ready Qt widget. Colours, fonts, focus
	// policy and size limits are handled differently for the two.
	fPlainWidget = widget == nullptr;
	fPainter = nullptr;
	fParent = nullptr;
	fWindow = nullptr;
	fTopView = false;
	fHideLevel = 0;
	fLayout = nullptr;
	// The platform's black on white, as the desktop's palette has its document colours.
	fHighColor = ui_color(B_DOCUMENT_TEXT_COLOR);
	fLowColor = ui_color(B_DOCUMENT_BACKGROUND_COLOR);
	fViewColor = fLowColor;
	fDrawingMode = B_OP_COPY;
	fWidget = widget != nullptr ? widget : new ViewWidget(this);
	fWidget->setObjectName(QString::fromUtf8(Name()));
	DragSession::SetView(fWidget, this);
	if (fPlainWidget)
		fWidget->setAcceptDrops(true);
}

BView::~BView()
{
	// Leaves the parent's list first; otherwise the parent would delete this view a second time.
	if (fParent != nullptr) {
		auto& siblings = fParent->fChildren;
		siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
		fParent = nullptr;
	}
	if (fWindow != nullptr)
		fWindow->_RemoveViewHandler(this);
	std::vector<BView*> children;
	// The list is emptied before the loop and each child's parent is cleared, so a child's
	// destructor does not reach back into this half-destroyed view. Children go in reverse order.
	children.swap(fChildren);
	for (auto it = children.rbegin(); it != children.rend(); ++it) {
		(*it)->fParent = nullptr;
		delete *it;
	}
	delete fLayout;
	// Last, because Qt deletes child widgets along with their parent, and the child views delete
	// their own widgets above.
	delete fWidget;
}

void
BView::AttachedToWindow()
{
}

void
BView::AllAttached()
{
}

void
BView::DetachedFromWindow()
{
}

void
BView::AllDetached()
{
}

void
BView::Draw(BRect)
{
}

void
BView::FrameResized(float, float)
{
}

void
BView::FrameMoved(BPoint)
{
}

void
BView::MouseDown(BPoint)
{
}

void
BView::MouseUp(BPoint)
{
}

void
BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}

void
BView::KeyDown(const char*, int32)
{
	// Reached when no override took the key; keyPressEvent() reads the flag once the hook returns.
	sKeyUnhandled = true;
}

void
BView::MakeFocus(bool focus)
{
	if (focus)
		fWidget->setFocus(Qt::OtherFocusReason);
	else if (IsFocus())
		fWidget->clearFocus();
}

bool
BView::IsFocus() const
{
	// Asks the window which of its widgets holds the focus, so the answer can be true while the
	// window is inactive. A focus proxy counts as the view itself.
	QWidget* focus = fWidget->window()->focusWidget();
	return focus != nullptr && (focus == fWidget || fWidget->focusProxy() == focus);
}

void
BView::SetViewColor(rgb_color color)
{
	fViewColor = color;
	// The colour is painted by _PaintOn(), which only a ViewWidget calls, so a wrapped widget has
	// nothing to repaint.
	if (fPlainWidget)
		fWidget->update();
}

void
BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	SetViewColor(make_color(red, green, blue, alpha));
}

void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font == nullptr)
		return;
	if (mask == B_FONT_ALL) {
		fFont = *font;
	} else {
		// With a partial mask the fields left out keep their values: B_FONT_SIZE alone changes
		// neither family nor face.
		if ((mask & B_FONT_FAMILY_AND_STYLE) != 0) {
			font_family family;
			font->GetFamilyAndStyle(&family, nullptr);
			fFont.SetFamilyAndFace(family, font->Face());
		}
		if ((mask & B_FONT_SIZE) != 0)
			fFont.SetSize(font->Size());
		if ((mask & B_FONT_FACE) != 0)
			fFont.SetFace(font->Face());
	}
	// While drawing, the font is the painter's alone: a widget's font change asks for another
	// paint, and a row that switches fonts as it draws would then paint for ever.
	if (fPainter != nullptr) {
		fPainter->setFont(fFont.ToQFont());
		return;
	}
	// A view that draws itself needs no widget font, since _PaintOn() gives fFont to the painter
	// at each paint.
	if (!fPlainWidget && !fTopView)
		fWidget->setFont(fFont.ToQFont());
}

void
BView::GetFont(BFont* font) const
{
	if (font != nullptr)
		*font = fFont;
}

void
BView::GetFontHeight(font_height* height) const
{
	fFont.GetHeight(height);
}

float
BView::StringWidth(const char* string) const
{
	return fFont.StringWidth(string);
}

float
BView::StringWidth(const char* string, int32 length) const
{
	return fFont.StringWidth(string, length);
}

void
BView::TruncateString(BString* string, uint32 mode, float width) const
{
	fFont.TruncateString(string, mode, width);
}

void
BView::Show()
{
	if (--fHideLevel == 0)
		fWidget->setVisible(true);
}

void
BView::Hide()
{
	// Calls are counted, and only the first Hide() touches the widget. After two of them, the
	// first Show() lowers the level to 1 and the second makes the widget visible.
	if (++fHideLevel == 1)
		fWidget->setVisible(false);
}

bool
BView::IsHidden() const
{
	// A view is hidden by its own level, by that of an ancestor or by its window; one at the top
	// of a tree without a window counts as hidden.
	if (fHideLevel > 0)
		return true;
	if (fParent != nullptr)
		return fParent->IsHidden();
	return fWindow == nullptr || fWindow->IsHidden();
}

void
BView::ScrollTo(BPoint where)
{
	// The content of a scroll area is a child of its viewport, and the viewport a child of the
	// area, hence the two steps up. A view that is not such a content does not scroll.
	QWidget* viewport = fWidget->parentWidget();
	QScrollArea* area = viewport != nullptr
		? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
	if (area == nullptr || area->widget() != fWidget)
		return;
	area->horizontalScrollBar()->setValue((int)where.x);
	area->verticalScrollBar()->setValue((int)where.y);
}

void
BView::SetToolTip(const char* text)
{
	QString tip = QString::fromUtf8(text != nullptr ? text : "");
	fWidget->setToolTip(tip);
	QAbstractButton* button = qobject_cast<QAbstractButton*>(fWidget);
	// A button without text has nothing to be read out, so its tip becomes its name.
	if (button != nullptr && button->text().isEmpty())
		button->setAccessibleName(tip);
}

accessible_role
BView::AccessibleRole() const
{
	return B_ACCESSIBLE_PANE;
}

BString
BView::AccessibleName() const
{
	return BString();
}

bool
BView::IsAccessibleSelected() const
{
	return false;
}

void
BView::AccessibleStateChanged()
{
	if (!QAccessible::isActive())
		return;
	QAccessible::State changed;
	// Marks which state changed, not its new value: it is set whether the view was selected or
	// deselected.
	changed.selected = true;
	QAccessibleStateChangeEvent event(fWidget, changed);
	QAccessible::updateAccessibility(&event);
}

void
BView::SetAccessibleName(const char* name)
{
	// Focus given to the view lands on its proxy, so the name has to be there to be announced.
	QWidget* target = fWidget->focusProxy() != nullptr ? fWidget->focusProxy() : fWidget;
	target->setAccessibleName(QString::fromUtf8(name != nullptr ? name : ""));
}

BView*
BView::_DrawnViewOf(QObject* widget)
{
	ViewWidget* drawn = dynamic_cast<ViewWidget*>(widget);
	return drawn != nullptr ? drawn->View() : nullptr;
}

void
BView::_PostMouse(uint32 what, BPoint where, QMouseEvent* event, int32 clicks)
{
	BWindow* window = Window();
	if (window == nullptr)
		return;
	BMessage message(what);
	message.AddFloat("be:where_x", where.x);
	message.AddFloat("be:where_y", where.y);
	// Qt gives the buttons held after the event, so a release does not list the button that was
	// let go.
	message.AddInt32("buttons", (int32)event->buttons());
	message.AddInt32("modifiers", (int32)KitModifiers(event->modifiers()));
	if (clicks > 0)
		message.AddInt32("clicks", clicks);
	message.AddInt64("when", system_time());
	// The view is named as the handler, so the message comes back to it from the window, with the
	// position already in the view's coordinates.
	window->PostMessage(&message, this);
}

void
BView::SetFlags(uint32 flags)
{
	fFlags = flags;
	if (fPlainWidget)
		fWidget->setFocusPolicy((flags & B_NAVIGABLE) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

void
BView::AddChild(BView* child, BView* before)
{
	if (fLayout != nullptr && before == nullptr) {
		fLayout->AddView(child);
		return;
	}
	_AddChild(child, before);
}

void
BView::_AddChild(BView* child, BView* before)
{
	if (child == nullptr || child == this || child->fParent == this)
		return;
	// A view has one parent, so it leaves the old one first, with the detach hooks if that one is
	// in a window.
	if (child->fParent != nullptr)
		child->fParent->RemoveChild(child);
	// A null or unknown `before` is not found, which gives the end of the list, and the child is
	// appended.
	auto position = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(position, child);
	child->fParent = this;
	// setParent() hides a widget, so the show() below must follow it; a child with a hide level
	// above 0 stays hidden.
	if (child->fWidget->parentWidget() != fWidget)
		child->fWidget->setParent(fWidget);
	if (child->fHideLevel <= 0)
		child->fWidget->show();
	if (fWindow != nullptr) {
		child->_Attach(fWindow);
		child->_CallAllAttached();
	}
}

bool
BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fParent != this)
		return false;
	if (fWindow != nullptr) {
		// The hooks run while the child is still in the list and has its window, so they can use
		// both.
		child->_Detach();
		child->_CallAllDetached();
	}
	fChildren.erase(std::remove(fChildren.begin(), fChildren.end(), child), fChildren.end());
	child->fParent = nullptr;
	// A widget without a parent would be a window of its own, so it must not stay visible. The
	// child is not deleted: it now belongs to the caller.
	child->fWidget->hide();
	child->fWidget->setParent(nullptr);
	return true;
}

bool
BView::RemoveSelf()
{
	return fParent != nullptr && fParent->RemoveChild(this);
}

BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= (int32)fChildren.size())
		return nullptr;
	return fChildren[index];
}

BView*
BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	// The view itself is tested before its children, and each child's subtree before the next
	// child, so of several views with one name the first in that order is returned.
	if (strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

BView*
BView::Parent() const
{
	// The top view belongs to the window's inner workings, so a view placed directly in a window
	// reports no parent.
	if (fParent != nullptr && fParent->fTopView)
		return nullptr;
	return fParent;
}

void
BView::_Attach(BWindow* window)
{
	// The window and the handler are in place before AttachedToWindow(), so the hook can use them.
	// A parent's hook runs before its children's, and the size limits are set last, when the hooks
	// may have changed them.
	fWindow = window;
	window->_AddViewHandler(this);
	AttachedToWindow();
	for (BView* child : fChildren)
		child->_Attach(window);
	_UpdateSizeConstraints();
}

void
BView::_CallAllAttached()
{
	// Children first: when a view's AllAttached() runs, its whole subtree has been attached and
	// told so.
	for (BView* child : fChildren)
		child->_CallAllAttached();
	AllAttached();
}

void
BView::_Detach()
{
	DetachedFromWindow();
	for (BView* child : fChildren)
		child->_Detach();
}

void
BView::_CallAllDetached()
{
	for (BView* child : fChildren)
		child->_CallAllDetached();
	AllDetached();
	// The window is kept through both detach passes and let go only after AllDetached(), so that
	// the hooks can still reach it.
	if (fWindow != nullptr)
		fWindow->_RemoveViewHandler(this);
	fWindow = nullptr;
}

void
BView::_MakeTopView(BWindow* window)
{
	// The top view gets its window here without _Attach(), so no attach hooks run for it. The mark
	// also keeps SetFont() and _UpdateSizeConstraints() away from its widget.
	fTopView = true;
	fWindow = window;
}

BRect
BView::Bounds() const
{
	// A widget of 100 by 50 pixels has the bounds (0, 0, 99, 49); ResizeTo(99, 49) is the call
	// that makes it that size.
	return BRect(0, 0, fWidget->width() - 1, fWidget->height() - 1);
}

BRect
BView::Frame() const
{
	return ToBRect(fWidget->geometry());
}

void
BView::MoveTo(BPoint where)
{
	fWidget->move((int)std::lround(where.x), (int)std::lround(where.y));
}

void
BView::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}

void
BView::MoveBy(float dx, float dy)
{
	MoveTo(fWidget->x() + dx, fWidget->y() + dy);
}

void
BView::ResizeTo(float width, float height)
{
	fWidget->resize((int)std::lround(width) + 1, (int)std::lround(height) + 1);
}

void
BView::ResizeBy(float dx, float dy)
{
	// Turns the pixel width into a kit width before adding, because ResizeTo() adds the 1 back:
	// growing 100 pixels by 10 passes 109 and gives 110.
	ResizeTo(fWidget->width() - 1 + dx, fWidget->height() - 1 + dy);
}

BPoint
BView::ConvertToScreen(BPoint point) const
{
	QPointF global = fWidget->mapToGlobal(QPointF(point.x, point.y));
	return BPoint(global.x(), global.y());
}

void
BView::DragMessage(BMessage* message, BRect, BHandler*)
{
	if (message != nullptr)
		DragSession::Start(*message);
}

void
BView::MessageReceived(BMessage* message)
{
	if (!message->WasDropped()) {
		BHandler::MessageReceived(message);
		return;
	}
	// A dropped message that nobody handled climbs from view to view. fParent is used rather than
	// Parent(), so the climb includes the top view before it reaches the window.
	if (fParent != nullptr)
		fParent->MessageReceived(message);
	else if (Window() != nullptr)
		Window()->MessageReceived(message);
}

BPoint
BView::ConvertFromScreen(BPoint point) const
{
	QPointF local = fWidget->mapFromGlobal(QPointF(point.x, point.y));
	return BPoint(local.x(), local.y());
}

BRect
BView::ConvertToScreen(BRect rect) const
{
	return BRect(ConvertToScreen(rect.LeftTop()), ConvertToScreen(rect.RightBottom()));
}

BRect
BView::ConvertFromScreen(BRect rect) const
{
	return BRect(ConvertFromScreen(rect.LeftTop()), ConvertFromScreen(rect.RightBottom()));
}

BSize
BView::MinSize()
{
	BSize size(0, 0);
	// A layout decides first, then a wrapped widget's own hint; a view that draws itself starts
	// from 0. Explicit dimensions replace the result last.
	if (fLayout != nullptr)
		size = ToBSize(fLayout->QtLayout()->totalMinimumSize());
	else if (!fPlainWidget)
		size = ToBSize(fWidget->minimumSizeHint().expandedTo(QSize(0, 0)));
	return ComposeSize(fExplicitMinSize, size);
}

BSize
BView::MaxSize()
{
	BSize size(B_SIZE_UNLIMITED, B_SIZE_UNLIMITED);
	if (fLayout != nullptr)
		size = ToBSize(fLayout->QtLayout()->totalMaximumSize());
	return ComposeSize(fExplicitMaxSize, size);
}

BSize
BView::PreferredSize()
{
	if (fLayout != nullptr)
		return ToBSize(fLayout->QtLayout()->totalSizeHint());
	if (!fPlainWidget)
		return ToBSize(fWidget->sizeHint().expandedTo(QSize(0, 0)));
	// A self-drawing view must not ask its widget here: ViewWidget::sizeHint() calls
	// PreferredSize(), and the two would call each other without end.
	return MinSize();
}

void
BView::SetExplicitMinSize(BSize size)
{
	fExplicitMinSize = size;
	InvalidateLayout();
}

void
BView::SetExplicitMaxSize(BSize size)
{
	fExplicitMaxSize = size;
	InvalidateLayout();
}

void
BView::SetLayout(BLayout* layout)
{
	if (layout == fLayout)
		return;
	if (fLayout != nullptr) {
		// Fetched before the kit layout is deleted, since it can be reached only through that. Qt
		// refuses a second layout on a widget, so the old one must be gone before setLayout().
		QLayout* previous = fLayout->QtLayout();
		delete fLayout;
		delete previous;
	}
	fLayout = layout;
	if (layout == nullptr)
		return;
	fWidget->setLayout(layout->QtLayout());
	layout->_SetOwner(this);
}

void
BView::InvalidateLayout(bool descendants)
{
	if (descendants) {
		for (BView* child : fChildren)
			child->InvalidateLayout(true);
	}
	_UpdateSizeConstraints();
	if (fLayout != nullptr)
		fLayout->QtLayout()->invalidate();
}

void
BView::_UpdateSizeConstraints()
{
	if (fTopView)
		return;
	// A self-drawing view gets all four limits, with 0 and Qt's maximum where nothing is set. For
	// a wrapped widget only explicit dimensions are applied, so it keeps its own limits in the
	// others.
	if (fPlainWidget) {
		BSize min = MinSize();
		BSize max = MaxSize();
		fWidget->setMinimumSize(ToPixels(min.width, 0), ToPixels(min.height, 0));
		fWidget->setMaximumSize(ToPixels(max.width, QWIDGETSIZE_MAX),
			ToPixels(max.height, QWIDGETSIZE_MAX));
	} else {
		if (fExplicitMinSize.IsWidthSet())
			fWidget->setMinimumWidth(ToPixels(fExplicitMinSize.width, 0));
		if (fExplicitMinSize.IsHeightSet())
			fWidget->setMinimumHeight(ToPixels(fExplicitMinSize.height, 0));
		if (fExplicitMaxSize.IsWidthSet())
			fWidget->setMaximumWidth(ToPixels(fExplicitMaxSize.width, QWIDGETSIZE_MAX));
		if (fExplicitMaxSize.IsHeightSet())
			fWidget->setMaximumHeight(ToPixels(fExplicitMaxSize.height, QWIDGETSIZE_MAX));
	}
	// Tells the layout around the widget to ask for its sizes again.
	fWidget->updateGeometry();
}

void
BView::SetHighColor(rgb_color color)
{
	fHighColor = color;
}

void
BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	fHighColor = make_color(red, green, blue, alpha);
}

void
BView::SetLowColor(rgb_color color)
{
	fLowColor = color;
}

void
BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
	fLowColor = make_color(red, green, blue, alpha);
}

void
BView::SetHighUIColor(color_which which, float tint)
{
	SetHighColor(tint_color(ui_color(which), tint));
}

void
BView::SetLowUIColor(color_which which, float tint)
{
	SetLowColor(tint_color(ui_color(which), tint));
}

void
BView::SetViewUIColor(color_which which, float tint)
{
	SetViewColor(tint_color(ui_color(which), tint));
}

void
BView::_PaintOn(QPainter* painter, BRect updateRect)
{
	// The background is filled even for a view without B_WILL_DRAW; a transparent view colour
	// leaves what lies beneath.
	if (fViewColor != B_TRANSPARENT_COLOR)
		painter->fillRect(FillArea(updateRect), ToQColor(fViewColor, true));
	if ((fFlags & B_WILL_DRAW) == 0)
		return;
	// Outside this call fPainter is null, and the drawing methods then paint nothing. The previous
	// painter is put back rather than null, so a nested paint does not cut off the outer one.
	QPainter* previous = fPainter;
	fPainter = painter;
	painter->setFont(fFont.ToQFont());
	Draw(updateRect);
	fPainter = previous;
}

// Copy and over ignore the colour's alpha as the platform does; alpha mode blends with it.
void
BView::_ApplyPen(const pattern& stroke) const
{
	bool alpha = fDrawingMode == B_OP_ALPHA;
	// A line has one colour: low for a pattern of zeros or in erase mode, high for any other
	// pattern, mixed ones included.
	rgb_color color = IsSolid(stroke, 0) || fDrawingMode == B_OP_ERASE ? fLowColor : fHighColor;
	QPen pen(ToQColor(color, alpha));
	// One pixel wide at any scale, as the platform's pen of size 1.
	pen.setWidthF(0);
	fPainter->setPen(pen);
	fPainter->setBrush(Qt::NoBrush);
	// Difference takes the distance between the colours per channel: 255 drawn over 200 leaves 55,
	// so a white pen inverts.
	fPainter->setCompositionMode(fDrawingMode == B_OP_INVERT
		? QPainter::CompositionMode_Difference : QPainter::CompositionMode_SourceOver);
}

void
BView::_ApplyBrush(const pattern& fill) const
{
	bool alpha = fDrawingMode == B_OP_ALPHA;
	fPainter->setPen(Qt::NoPen);
	fPainter->setCompositionMode(fDrawingMode == B_OP_INVERT
		? QPainter::CompositionMode_Difference : QPainter::CompositionMode_SourceOver);
	if (IsSolid(fill, 0) || fDrawingMode == B_OP_ERASE) {
		fPainter->setBrush(ToQColor(fLowColor, alpha));
		return;
	}
	if (IsSolid(fill, 0xff)) {
		fPainter->setBrush(ToQColor(fHighColor, alpha));
		return;
	}
	// A mixed pattern is drawn as high-coloured dots, and the opaque background fills the gaps
	// with the low colour. The Fill methods set the mode back to transparent, since it stays on
	// the painter.
	fPainter->setBackgroundMode(Qt::OpaqueMode);
	fPainter->setBackground(ToQColor(fLowColor, alpha));
	fPainter->setBrush(QBrush(ToQColor(fHighColor, alpha), Qt::Dense4Pattern));
}

void
BView::FillRect(BRect rect, const pattern& fill)
{
	if (fPainter == nullptr || !rect.IsValid())
		return;
	_ApplyBrush(fill);
	fPainter->drawRect(FillArea(rect));
	fPainter->setBackgroundMode(Qt::TransparentMode);
}

void
BView::StrokeRect(BRect rect, const pattern& stroke)
{
	if (fPainter == nullptr || !rect.IsValid())
		return;
	_ApplyPen(stroke);
	// No 1 is added here, because Qt's outline covers one pixel more than the size it is given:
	// (0, 0, 9, 9) strokes pixels 0 to 9, the edge of the area FillRect() fills.
	fPainter->drawRect(QRect((int)std::lround(rect.left), (int)std::lround(rect.top),
		(int)std::lround(rect.Width()), (int)std::lround(rect.Height())));
}

void
BView::FillEllipse(BRect rect, const pattern& fill)
{
	if (fPainter == nullptr || !rect.IsValid())
		return;
	_ApplyBrush(fill);
	fPainter->setRenderHint(QPainter::Antialiasing, true);
	fPainter->drawEllipse(FillArea(rect));
	fPainter->setRenderHint(QPainter::Antialiasing, false);
	fPainter->setBackgroundMode(Qt::TransparentMode);
}

void
BView::StrokeEllipse(BRect rect, const pattern& stroke)
{
	if (fPainter == nullptr || !rect.IsValid())
		return;
	_ApplyPen(stroke);
	fPainter->setRenderHint(QPainter::Antialiasing, true);
	// The half pixel puts the smoothed line on pixel centres, so it is not smeared over two rows.
	// Smoothing is switched off afterwards to keep later shapes sharp.
	fPainter->drawEllipse(QRectF(rect.left + 0.5, rect.top + 0.5, rect.Width(),
		rect.Height()));
	fPainter->setRenderHint(QPainter::Antialiasing, false);
}

void
BView::FillEllipse(BPoint center, float xRadius, float yRadius, const pattern& fill)
{
	FillEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), fill);
}

void
BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, const pattern& stroke)
{
	StrokeEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius,
		center.y + yRadius), stroke);
}

void
BView::StrokeLine(BPoint start, BPoint end, const pattern& stroke)
{
	// The pen moves even when there is no painter, so the calls that continue from it have the
	// same start either way.
	fPenLocation = end;
	if (fPainter == nullptr)
		return;
	_ApplyPen(stroke);
	fPainter->drawLine(QPoint((int)std::lround(start.x), (int)std::lround(start.y)),
		QPoint((int)std::lround(end.x), (int)std::lround(end.y)));
}

void
BView::StrokeLine(BPoint end, const pattern& stroke)
{
	StrokeLine(fPenLocation, end, stroke);
}

void
BView::DrawString(const char* string, BPoint location)
{
	_DrawText(string, -1, location);
}

void
BView::DrawString(const char* string, int32 length, BPoint location)
{
	_DrawText(string, length, location);
}

void
BView::DrawString(const char* string)
{
	_DrawText(string, -1, fPenLocation);
}

void
BView::DrawString(const char* string, int32 length)
{
	_DrawText(string, length, fPenLocation);
}

void
BView::_DrawText(const char* string, int32 length, BPoint location)
{
	if (string == nullptr)
		return;
	if (length < 0)
		length = (int32)strlen(string);
	// Stops at a terminator inside the given length, so a length larger than the string is cut
	// down to it.
	length = (int32)strnlen(string, length);
	// Moves the pen by the width of the text in the view's font, so a following DrawString()
	// without a location continues on the same baseline.
	fPenLocation = BPoint(location.x + fFont.StringWidth(string, length), location.y);
	if (fPainter == nullptr)
		return;
	// An earlier shape in invert mode leaves its composition mode on the painter, so it is set
	// again before the text.
	fPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
	fPainter->setPen(ToQColor(fHighColor, fDrawingMode == B_OP_ALPHA));
	fPainter->setFont(fFont.ToQFont());
	fPainter->drawText(QPointF(location.x, location.y), QString::fromUtf8(string, length));
}

void
BView::DrawBitmap(const BBitmap* bitmap)
{
	DrawBitmap(bitmap, fPenLocation);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (fPainter == nullptr || bitmap == nullptr || !bitmap->IsValid())
		return;
	fPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
	fPainter->drawImage(QPointF(where.x, where.y), bitmap->Image());
}

void
BView::DrawBitmap(const BBitmap* bitmap, BRect viewRect)
{
	if (bitmap == nullptr)
		return;
	DrawBitmap(bitmap, bitmap->Bounds(), viewRect);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BRect bitmapRect, BRect viewRect)
{
	if (fPainter == nullptr || bitmap == nullptr || !bitmap->IsValid() || !viewRect.IsValid()
		|| !bitmapRect.IsValid())
		return;
	fPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
	fPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
	// Both rectangles gain their last row and column: a bitmap with the bounds (0, 0, 31, 31) is
	// taken as 32 by 32 pixels and scaled to the view's area.
	fPainter->drawImage(FillArea(viewRect), bitmap->Image(), FillArea(bitmapRect));
	fPainter->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void
BView::Invalidate()
{
	// update() only asks for a paint; Draw() runs later from the event loop, and several requests
	// may be merged into one.
	fWidget->update();
}

void
BView::Invalidate(BRect rect)
{
	if (!rect.IsValid())
		return;
	// The left and top edges are rounded down, and the 1 includes the last column and row: (10,
	// 10, 19, 19) repaints 10 by 10 pixels.
	fWidget->update(QRect((int)std::floor(rect.left), (int)std::floor(rect.top),
		rect.IntegerWidth() + 1, rect.IntegerHeight() + 1));
}
