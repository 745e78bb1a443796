/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AccessibleNode.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

// Answers come in milliseconds; this is the limit for a loaded machine.
const int kCallTimeoutMs = 20000;

const char* const kAccessible = "org.a11y.atspi.Accessible";
const char* const kAction = "org.a11y.atspi.Action";

// An invalid variant, which is what _Property() returns for a failed call, turns into an empty
// string here, so the string getters need no check of their own.
std::string
Utf8(const QVariant& value)
{
	return value.toString().toStdString();
}

} // namespace


// Leaves fPath empty, so IsValid() is false and _Call() returns before it uses the unconnected
// fConnection. Every getter but Parent() then gives its empty value.
AccessibleNode::AccessibleNode()
	:
	fConnection(QString())
{
}


AccessibleNode::AccessibleNode(const QDBusConnection& connection, const QString& service,
	const QString& path)
	:
	fConnection(connection),
	fService(service),
	fPath(path)
{
}


std::string
AccessibleNode::Name() const
{
	return Utf8(_Property(kAccessible, "Name"));
}


std::string
AccessibleNode::Description() const
{
	return Utf8(_Property(kAccessible, "Description"));
}


std::string
AccessibleNode::Role() const
{
	QList<QVariant> reply = _Call(kAccessible, "GetRoleName");
	return reply.isEmpty() ? std::string() : Utf8(reply.first());
}


// The states come as an array of 32-bit words, lowest states first. kSelected (23) is word 0, bit
// 23; a state 40 would be word 1, bit 8. A failed call or a reply with too few words reads as not
// set.
bool
AccessibleNode::Has(State state) const
{
	QList<QVariant> reply = _Call(kAccessible, "GetState");
	if (reply.isEmpty())
		return false;
	const QDBusArgument argument = reply.first().value<QDBusArgument>();
	QList<uint> words;
	argument >> words;
	int word = (int)state / 32;
	return word < words.size() && (words[word] & (1u << ((int)state % 32))) != 0;
}


std::vector<AccessibleNode>
AccessibleNode::Children() const
{
	QList<QVariant> reply = _Call(kAccessible, "GetChildren");
	return reply.isEmpty() ? std::vector<AccessibleNode>() : _References(fConnection,
		reply.first());
}


AccessibleNode
AccessibleNode::Parent() const
{
	QVariant parent = _Property(kAccessible, "Parent");
	// The const matters: QDBusArgument has reading and writing overloads of beginStructure() and
	// endStructure(), and a const object selects the reading ones.
	const QDBusArgument argument = parent.value<QDBusArgument>();
	QString service;
	QDBusObjectPath path;
	argument.beginStructure();
	argument >> service >> path;
	argument.endStructure();
	// A reference names its own service, so the parent may belong to another service than this
	// node; only the connection is carried over.
	return AccessibleNode(fConnection, service, path.path());
}


// Asks for the count first, then for each name in a call of its own. A failed name still adds "",
// so that a position in the result stays the index DoAction() takes. Without the Action interface
// the count is 0 and the result empty.
std::vector<std::string>
AccessibleNode::Actions() const
{
	std::vector<std::string> names;
	int count = _Property(kAction, "NActions").toInt();
	for (int i = 0; i < count; i++) {
		QList<QVariant> reply = _Call(kAction, "GetName", {i});
		names.push_back(reply.isEmpty() ? std::string() : Utf8(reply.first()));
	}
	return names;
}


// Keeps the same indexes as Actions(): entry i is the binding of action i, with "" also standing
// for a failed call.
std::vector<std::string>
AccessibleNode::KeyBindings() const
{
	std::vector<std::string> bindings;
	int count = _Property(kAction, "NActions").toInt();
	for (int i = 0; i < count; i++) {
		QList<QVariant> reply = _Call(kAction, "GetKeyBinding", {i});
		bindings.push_back(reply.isEmpty() ? std::string() : Utf8(reply.first()));
	}
	return bindings;
}


// False means either that the application refused or that the call itself failed; the two can't be
// told apart.
bool
AccessibleNode::DoAction(int index) const
{
	QList<QVariant> reply = _Call(kAction, "DoAction", {index});
	return !reply.isEmpty() && reply.first().toBool();
}


std::string
AccessibleNode::Text() const
{
	// The end offset -1 stands for the end of the text, so the length need not be asked for first.
	QList<QVariant> reply = _Call("org.a11y.atspi.Text", "GetText", {0, -1});
	return reply.isEmpty() ? std::string() : Utf8(reply.first());
}


bool
AccessibleNode::SetText(const std::string& text) const
{
	QList<QVariant> reply = _Call("org.a11y.atspi.EditableText", "SetTextContents",
		{QString::fromStdString(text)});
	return !reply.isEmpty() && reply.first().toBool();
}


// An empty result means no selected rows or a failed call.
std::vector<int>
AccessibleNode::SelectedRows() const
{
	QList<QVariant> reply = _Call("org.a11y.atspi.Table", "GetSelectedRows");
	if (reply.isEmpty())
		return {};
	const QDBusArgument argument = reply.first().value<QDBusArgument>();
	QList<int> rows;
	argument >> rows;
	return std::vector<int>(rows.begin(), rows.end());
}


bool
AccessibleNode::SelectRow(int row) const
{
	QList<QVariant> reply = _Call("org.a11y.atspi.Table", "AddRowSelection", {row});
	return !reply.isEmpty() && reply.first().toBool();
}


// The empty default name matches any object of the role, since every name begins with "".
AccessibleNode
AccessibleNode::Find(const std::string& role, const std::string& name) const
{
	std::vector<AccessibleNode> found;
	_Collect(role, name, true, &found);
	return found.empty() ? AccessibleNode() : found.front();
}


// Walks the whole tree below this node, parents before their children; the node itself is not
// tested.
std::vector<AccessibleNode>
AccessibleNode::FindAll(const std::string& role) const
{
	std::vector<AccessibleNode> found;
	_Collect(role, "", false, &found);
	return found;
}


// Every failure ends as an empty list: an invalid node, an error reply or a timeout. A method that
// answers without values gives the same, so callers test isEmpty() before they use first().
QList<QVariant>
AccessibleNode::_Call(const char* interface, const char* method,
	const QList<QVariant>& arguments) const
{
	if (!IsValid())
		return {};
	QDBusMessage call = QDBusMessage::createMethodCall(fService, fPath, interface, method);
	call.setArguments(arguments);
	QDBusMessage reply = fConnection.call(call, QDBus::BlockWithGui, kCallTimeoutMs);
	if (reply.type() != QDBusMessage::ReplyMessage)
		return {};
	return reply.arguments();
}


// Get wraps the value in a D-Bus variant, which is unwrapped here so that callers see the plain
// value.
QVariant
AccessibleNode::_Property(const char* interface, const char* name) const
{
	QList<QVariant> reply = _Call("org.freedesktop.DBus.Properties", "Get",
		{QString(interface), QString(name)});
	if (reply.isEmpty())
		return QVariant();
	return reply.first().value<QDBusVariant>().variant();
}


// Reads an array of (service, path) structures. Each structure has to be closed before atEnd() is
// asked again, or the reading position would still be inside it.
std::vector<AccessibleNode>
AccessibleNode::_References(const QDBusConnection& connection, const QVariant& array)
{
	std::vector<AccessibleNode> nodes;
	const QDBusArgument argument = array.value<QDBusArgument>();
	argument.beginArray();
	while (!argument.atEnd()) {
		QString service;
		QDBusObjectPath path;
		argument.beginStructure();
		argument >> service >> path;
		argument.endStructure();
		nodes.emplace_back(connection, service, path.path());
	}
	argument.endArray();
	return nodes;
}


void
AccessibleNode::_Collect(const std::string& role, const std::string& name, bool first,
	std::vector<AccessibleNode>* found) const
{
	for (const AccessibleNode& child : Children()) {
		// Stops the siblings once a deeper call has found a match. After a match on the child
		// itself the recursion below still runs, but returns at its first child.
		if (first && !found->empty())
			return;
		// The role is compared whole, the name only as a prefix: "Send" finds "Send file", while
		// an object named "Se" is no match. The name is asked for only if the role fits, which
		// saves a bus call.
		if (child.Role() == role && child.Name().compare(0, name.size(), name) == 0)
			found->push_back(child);
		child._Collect(role, name, first, found);
	}
}
