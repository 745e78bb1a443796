/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _ACCESSIBLE_FACTORY_H
#define _ACCESSIBLE_FACTORY_H

class QAccessibleInterface;
class QObject;
class QString;

// Gives Qt's accessibility the kit's own interfaces: the windows, the list views, the text
// views and the views that draw themselves. Qt's own serve every other widget.
class AccessibleFactory {
public:
	// Once, when the application is made.
	static void Install();

private:
	static QAccessibleInterface* _Create(const QString& className, QObject* object);
};

#endif // _ACCESSIBLE_FACTORY_H
