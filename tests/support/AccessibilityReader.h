/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ACCESSIBILITY_READER_H
#define ACCESSIBILITY_READER_H

#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include "AccessibleNode.h"

// A screen reader's end of the accessibility bus: asks the session for the bus, tells the
// registry which events it listens to (before the application starts, so that the
// application sends them from the first), finds the application and keeps the events that
// come.
class AccessibilityReader : public QObject {
	Q_OBJECT

public:
	struct Event {
		std::string kind;	// "StateChanged", "Focus"...
		std::string detail;	// "selected", "focused"...
		int value;
		// What a text change inserted or removed.
		std::string text;
		QString path;
	};

	// False, with the reason, when the bus or its registry cannot be reached.
	bool Connect(const std::string& sessionAddress, std::string* reason);
	// The application's root, once it has joined the bus; invalid when it did not.
	AccessibleNode Application();

	const std::vector<Event>& Events() const { return fEvents; }
	void ClearEvents() { fEvents.clear(); }
	// The texts of the events of the kind and detail that came for the object.
	std::vector<std::string> EventTexts(const std::string& kind, const std::string& detail,
		const AccessibleNode& node) const;
	// Whether an event of the kind and detail came for the object.
	bool HasEvent(const std::string& kind, const std::string& detail, int value,
		const AccessibleNode& node) const;

private slots:
	void _Received(const QDBusMessage& message);

private:
	std::vector<Event> fEvents;
};

#endif // ACCESSIBILITY_READER_H
