/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AccessibilityReader.h"

#include <QDBusReply>
#include <QDBusVariant>

#include "UiTestSupport.h"

namespace {

// Qt keeps connections by name within the process, so Application() gets back the one Connect()
// opened by passing this same name.
const char* const kConnectionName = "quillfen-reader";
const char* const kRegistry = "org.a11y.atspi.Registry";
const int kCallTimeoutMs = 20000;

} // namespace


bool
AccessibilityReader::Connect(const std::string& sessionAddress, std::string* reason)
{
	// The session bus is only asked for the accessibility bus's address. It needs a connection
	// name of its own, since connectToBus() returns the existing connection when a name is already
	// in use.
	QDBusConnection session = QDBusConnection::connectToBus(
		QString::fromStdString(sessionAddress), "quillfen-reader-session");
	QDBusMessage ask = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
		"org.a11y.Bus", "GetAddress");
	QDBusMessage address = session.call(ask, QDBus::Block, kCallTimeoutMs);
	if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
		*reason = "no accessibility bus: " + address.errorMessage().toStdString();
		return false;
	}
	QDBusConnection bus = QDBusConnection::connectToBus(address.arguments().first().toString(),
		kConnectionName);
	if (!bus.isConnected()) {
		*reason = "the accessibility bus did not take the connection";
		return false;
	}
	// Registration comes before the application joins, and each call waits for its reply, so the
	// registry knows all three kinds once Connect() returns true.
	for (const char* event : {"object:state-changed:", "object:text-changed:", "focus:"}) {
		QDBusMessage listen = QDBusMessage::createMethodCall(kRegistry,
			"/org/a11y/atspi/registry", kRegistry, "RegisterEvent");
		listen << QString(event) << QStringList() << QString();
		QDBusMessage reply = bus.call(listen, QDBus::Block, kCallTimeoutMs);
		if (reply.type() != QDBusMessage::ReplyMessage) {
			*reason = "the registry did not answer: " + reply.errorMessage().toStdString();
			return false;
		}
	}
	// Empty service, path and signal name match any sender, object and member of the interface, so
	// _Received() stores everything and the queries filter later.
	for (const char* interface : {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Focus"})
		bus.connect(QString(), QString(), interface, QString(), this,
			SLOT(_Received(QDBusMessage)));
	return true;
}


AccessibleNode
AccessibilityReader::Application()
{
	QDBusConnection bus(kConnectionName);
	AccessibleNode root(bus, kRegistry, "/org/a11y/atspi/accessible/root");
	std::vector<AccessibleNode> applications;
	// The condition stores each answer in applications, so the last list read is still there after
	// the wait, empty if nothing joined.
	RunUntil([&] { return !(applications = root.Children()).empty(); }, 20000);
	return applications.empty() ? AccessibleNode() : applications.front();
}


// All four must match the same event. For a state change, value 1 means the state was set and 0
// that it was cleared.
bool
AccessibilityReader::HasEvent(const std::string& kind, const std::string& detail, int value,
	const AccessibleNode& node) const
{
	for (const Event& event : fEvents) {
		if (event.kind == kind && event.detail == detail && event.value == value
			&& event.path == node.Path())
			return true;
	}
	return false;
}


// Texts come in order of arrival with repeats kept; the event's value is not compared.
std::vector<std::string>
AccessibilityReader::EventTexts(const std::string& kind, const std::string& detail,
	const AccessibleNode& node) const
{
	std::vector<std::string> texts;
	for (const Event& event : fEvents) {
		if (event.kind == kind && event.detail == detail && event.path == node.Path())
			texts.push_back(event.text);
	}
	return texts;
}


// A StateChanged signal with arguments "focused", 1, 0 and a variant becomes kind "StateChanged",
// detail "focused", value 1; the third argument is not kept.
void
AccessibilityReader::_Received(const QDBusMessage& message)
{
	QList<QVariant> arguments = message.arguments();
	Event event;
	event.kind = message.member().toStdString();
	event.detail = arguments.size() > 0 ? arguments[0].toString().toStdString() : "";
	event.value = arguments.size() > 1 ? arguments[1].toInt() : 0;
	event.path = message.path();
	// The fourth argument is a D-Bus variant, which Qt delivers wrapped in QDBusVariant, so it is
	// unwrapped before being read as text.
	if (arguments.size() > 3)
		event.text = arguments[3].value<QDBusVariant>().variant().toString().toStdString();
	fEvents.push_back(event);
}
