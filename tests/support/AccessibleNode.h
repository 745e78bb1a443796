/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef ACCESSIBLE_NODE_H
#define ACCESSIBLE_NODE_H

#include <string>
#include <vector>

#include <QDBusConnection>
#include <QString>
#include <QVariant>

// One object of an application as a screen reader reaches it over the accessibility bus
// (AT-SPI): read its name, role and states, walk its children, press its actions. Each call is
// a D-Bus call that waits for the answer while the event loop runs, so that the application
// in this same program answers it.
class AccessibleNode {
public:
	// AT-SPI's numbers for the states the tests read.
	enum State {
		kFocused = 12,
		kSelectable = 22,
		kSelected = 23
	};

	AccessibleNode();
	AccessibleNode(const QDBusConnection& connection, const QString& service,
		const QString& path);

	bool IsValid() const { return !fPath.isEmpty(); }
	const QString& Path() const { return fPath; }

	std::string Name() const;
	std::string Description() const;
	std::string Role() const;
	bool Has(State state) const;
	std::vector<AccessibleNode> Children() const;
	AccessibleNode Parent() const;

	// The actions' names, and their key bindings ("" for none).
	std::vector<std::string> Actions() const;
	std::vector<std::string> KeyBindings() const;
	bool DoAction(int index) const;

	// The Text interface's whole text.
	std::string Text() const;
	bool SetText(const std::string& text) const;

	// The Table interface: rows selected, and adding a row to them.
	std::vector<int> SelectedRows() const;
	bool SelectRow(int row) const;

	// The first object below this one (depth first) of the role whose name begins with
	// `name`; invalid when there is none.
	AccessibleNode Find(const std::string& role, const std::string& name = "") const;
	std::vector<AccessibleNode> FindAll(const std::string& role) const;

private:
	QList<QVariant> _Call(const char* interface, const char* method,
		const QList<QVariant>& arguments = {}) const;
	QVariant _Property(const char* interface, const char* name) const;
	static std::vector<AccessibleNode> _References(const QDBusConnection& connection,
		const QVariant& array);
	void _Collect(const std::string& role, const std::string& name, bool first,
		std::vector<AccessibleNode>* found) const;

	QDBusConnection fConnection;
	QString fService;
	QString fPath;
};

#endif // ACCESSIBLE_NODE_H
