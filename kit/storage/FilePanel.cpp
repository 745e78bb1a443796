/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <FilePanel.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <Path.h>

namespace {

// An open panel for files and folders alike: a folder selected is chosen by the default
// button, as a file is, and opened by a double click.
class FileOrFolderDialog : public QFileDialog {
public:
	void accept() override
	{
		const QStringList chosen = selectedFiles();
		if (std::any_of(chosen.begin(), chosen.end(),
				[](const QString& path) { return QFileInfo(path).isDir(); })) {
			done(QDialog::Accepted);
			return;
		}
		QFileDialog::accept();
	}
};

} // namespace


BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
	uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message, BRefFilter*,
	bool modal, bool hideWhenDone)
	:
	fMode(mode),
	fTarget(target != nullptr ? *target : be_app_messenger),
	fMessage(message != nullptr ? new BMessage(*message) : nullptr),
	fDialog(mode == B_OPEN_PANEL && (nodeFlavors & B_FILE_NODE) != 0
		&& (nodeFlavors & B_DIRECTORY_NODE) != 0 ? new FileOrFolderDialog() : new QFileDialog()),
	fHideWhenDone(hideWhenDone)
{
	fDialog->setOption(QFileDialog::DontUseNativeDialog, true);
	fDialog->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
	if (mode == B_SAVE_PANEL) {
		fDialog->setAcceptMode(QFileDialog::AcceptSave);
		fDialog->setFileMode(QFileDialog::AnyFile);
	} else if (nodeFlavors == B_DIRECTORY_NODE) {
		fDialog->setFileMode(QFileDialog::Directory);
		fDialog->setOption(QFileDialog::ShowDirsOnly, true);
	} else {
		fDialog->setFileMode(allowMultipleSelection
			? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
	}
	fDialog->setWindowTitle(mode == B_SAVE_PANEL ? "Save" : "Open");
	if (directory != nullptr)
		SetPanelDirectory(directory);
	QObject::connect(fDialog, &QFileDialog::accepted, [this] { _Chosen(); });
	QObject::connect(fDialog, &QFileDialog::rejected, [this] { _Cancelled(); });
}

BFilePanel::~BFilePanel()
{
	// The popup is reached through the dialog, so it is hidden while the dialog still exists.
	_HidePopups();
	delete fDialog;
	delete fMessage;
}

void
BFilePanel::Show()
{
	fDialog->show();
	fDialog->raise();
	fDialog->activateWindow();
}

void
BFilePanel::Hide()
{
	_HidePopups();
	fDialog->hide();
}

bool
BFilePanel::IsShowing() const
{
	return fDialog->isVisible();
}

void
BFilePanel::SetTarget(BMessenger target)
{
	fTarget = target;
}

void
BFilePanel::SetMessage(BMessage* message)
{
	delete fMessage;
	// Null drops the copy, and _Chosen() goes back to its default message codes.
	fMessage = message != nullptr ? new BMessage(*message) : nullptr;
}

void
BFilePanel::SetTitle(const char* title)
{
	fDialog->setWindowTitle(QString::fromUtf8(title != nullptr ? title : ""));
}

void
BFilePanel::SetPanelDirectory(const char* path)
{
	if (path != nullptr)
		fDialog->setDirectory(QString::fromUtf8(path));
}

void
BFilePanel::SetPanelDirectory(const entry_ref* ref)
{
	if (ref != nullptr)
		SetPanelDirectory(ref->path.c_str());
}

// The path completer's list is a window of its own: a path typed and taken with Enter
// leaves it open after the dialog has gone, where it would take the next click.
void
BFilePanel::_HidePopups()
{
	// findChildren() searches the whole tree below the dialog, so completers of nested widgets are
	// found too.
	for (QCompleter* completer : fDialog->findChildren<QCompleter*>()) {
		QAbstractItemView* popup = completer->popup();
		if (popup != nullptr && popup->isVisible())
			popup->hide();
	}
}

void
BFilePanel::_Chosen()
{
	_HidePopups();
	QStringList files = fDialog->selectedFiles();
	// QDialog hides itself before it emits accepted, so a panel that is to stay open is shown
	// again.
	if (!fHideWhenDone)
		fDialog->show();
	if (files.isEmpty())
		return;
	if (fMode == B_SAVE_PANEL) {
		// A copy is filled in, so fMessage does not gather fields from earlier choices.
		BMessage message(fMessage != nullptr ? *fMessage : BMessage(B_SAVE_REQUESTED));
		BPath path(files.first().toUtf8().constData());
		BPath parent;
		// A choice of "/home/notes.txt" is split into the directory "/home" and the name
		// "notes.txt".
		path.GetParent(&parent);
		entry_ref directory(parent.Path());
		message.AddRef("directory", &directory);
		message.AddString("name", path.Leaf());
		fTarget.SendMessage(&message);
		return;
	}
	BMessage message(fMessage != nullptr ? *fMessage : BMessage(B_REFS_RECEIVED));
	// All chosen files go into one message, each added under the same name "refs".
	for (const QString& file : files) {
		entry_ref ref(BPath(file.toUtf8().constData()).Path());
		message.AddRef("refs", &ref);
	}
	fTarget.SendMessage(&message);
}

void
BFilePanel::_Cancelled()
{
	_HidePopups();
	BMessage message(B_CANCEL);
	// Without a message of its own the panel reports 0, not the default code that _Chosen() would
	// use. The dialog stays hidden after a cancel, whatever fHideWhenDone says.
	message.AddInt32("old_what", (int32)(fMessage != nullptr ? fMessage->what : 0));
	fTarget.SendMessage(&message);
}
