/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "AccountsWindow.h"

#include <Alert.h>
#include <Button.h>
#include <CheckBox.h>
#include <Font.h>
#include <GroupView.h>
#include <Invoker.h>
#include <LayoutBuilder.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>
#include <SeparatorView.h>
#include <String.h>
#include <StringItem.h>
#include <StringView.h>
#include <TextControl.h>
#include <TextView.h>

#include "HotlineProtocol.h"

namespace {

const int32 kGroupsPerColumn = 3;
const int32 kDeleteButton = 1;

}	// namespace


AccountsWindow::AccountsWindow(BRect frame, BLooper* target)
	:
	BWindow(frame, "Accounts", B_TITLED_WINDOW, B_AUTO_UPDATE_SIZE_LIMITS | B_CLOSE_ON_ESCAPE,
		B_CURRENT_WORKSPACE),
	fTarget(target),
	fCreating(false),
	fCheckingLogin(false),
	fListed(false)
{
	fList = new BListView("accountlist");
	fList->SetSelectionMessage(new BMessage(kMsgSelected));
	BScrollView* listScroll = new BScrollView("accountscroll", fList, 0, false, true,
		B_FANCY_BORDER);
	listScroll->SetExplicitMinSize(BSize(140, 200));

	fOpenLogin = new BTextControl("openlogin", "Login:", "", new BMessage(kMsgOpen));
	fOpenButton = new BButton("open", "Open", new BMessage(kMsgOpen));
	fLogin = new BTextControl("login", "Login:", "", nullptr);
	fName = new BTextControl("name", "Name:", "", nullptr);
	fPassword = new BTextControl("password", "Password:", "", nullptr);
	fPassword->TextView()->HideTyping(true);
	fPassword->SetToolTip("Left empty, the account keeps its password");
	fNewButton = new BButton("new", "New", new BMessage(kMsgNew));
	fDeleteButton = new BButton("delete", "Delete…", new BMessage(kMsgDelete));
	fSaveButton = new BButton("save", "Save", new BMessage(kMsgSave));
	fStatus = new BStringView("status", "");

	BLayoutBuilder::Group<>(this, B_VERTICAL, B_USE_DEFAULT_SPACING)
		.SetInsets(B_USE_WINDOW_INSETS)
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 1.0)
			.AddGroup(B_VERTICAL, B_USE_SMALL_SPACING, 0.0)
				.Add(listScroll, 1.0)
				.Add(fOpenLogin)
				.Add(fOpenButton)
			.End()
			.AddGroup(B_VERTICAL, B_USE_SMALL_SPACING, 1.0)
				.Add(fLogin)
				.Add(fName)
				.Add(fPassword)
				.Add(_BuildAccessBoxes())
			.End()
		.End()
		.Add(new BSeparatorView(B_HORIZONTAL, B_PLAIN_BORDER))
		.AddGroup(B_HORIZONTAL, B_USE_DEFAULT_SPACING, 0.0)
			.Add(fStatus)
			.AddGlue(1.0)
			.Add(fNewButton)
			.Add(fDeleteButton)
			.Add(fSaveButton)
		.End();

	float divider = fPassword->StringWidth("Password:") + 8;
	fLogin->SetDivider(divider);
	fName->SetDivider(divider);
	fPassword->SetDivider(divider);
	_New();
	_Ask(kMsgListAccounts);
}


AccountsWindow::~AccountsWindow()
{
	_DeleteRows();
}


void
AccountsWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kHLAccountList:
			_ShowList(message);
			break;
		case kHLAccount:
			_Answered(message);
			break;
		case kHLRequestDone:
			_Answered(message);
			break;
		case kHLTaskError:
			_Refused(message);
			break;
		case kMsgSelected:
			_Selected();
			break;
		case kMsgOpen:
			if (fOpenLogin->TextLength() > 0)
				_Ask(kMsgReadAccount, fOpenLogin->Text());
			break;
		case kMsgNew:
			_New();
			break;
		case kMsgSave:
			_Save();
			break;
		case kMsgDelete:
		case kMsgDeleteAnswer:
			_Delete(message);
			break;
		case AccessPrivileges::kMsgPrivilegesChanged:
			fPrivileges = AccessPrivileges::FromMessage(message);
			_Gate();
			break;
		default:
			BWindow::MessageReceived(message);
			break;
	}
}


bool
AccountsWindow::QuitRequested()
{
	fTarget.SendMessage(kMsgAccountsClosed);
	return true;
}


// The groups in columns, each a bold title over its bits.
BView*
AccountsWindow::_BuildAccessBoxes()
{
	BGroupView* columns = new BGroupView(B_HORIZONTAL, B_USE_DEFAULT_SPACING);
	BGroupView* column = nullptr;
	for (size_t group = 0; group < AccessPrivileges::CountGroups(); group++) {
		if (group % kGroupsPerColumn == 0) {
			column = new BGroupView(B_VERTICAL, 0);
			columns->GroupLayout()->AddView(column);
		}
		const AccessPrivileges::Group& entry = AccessPrivileges::Groups()[group];
		if (group % kGroupsPerColumn != 0)
			column->GroupLayout()->AddStrut(8);
		BStringView* title = new BStringView(nullptr, entry.name);
		title->SetFont(be_bold_font);
		column->GroupLayout()->AddView(title);
		for (size_t i = 0; i < entry.count; i++) {
			BString name;
			name.SetToFormat("access%d", (int)entry.bits[i].bit);
			BCheckBox* box = new BCheckBox(name.String(), entry.bits[i].label, nullptr);
			fAccessBoxes[entry.bits[i].bit] = box;
			column->GroupLayout()->AddView(box);
		}
	}
	column->GroupLayout()->AddGlue(1.0);
	return columns;
}


void
AccountsWindow::_Ask(uint32 what, const char* login)
{
	BMessage request(what);
	if (login != nullptr)
		request.AddString("login", login);
	fTarget.SendMessage(&request);
}


void
AccountsWindow::_ShowList(BMessage* message)
{
	fListed = true;
	fAccounts.clear();
	_DeleteRows();
	const char* login = nullptr;
	for (int32 i = 0; message->FindString("login", i, &login) == B_OK; i++) {
		fAccounts.push_back(HotlineAccount::FromMessage(message, i));
		fList->AddItem(new BStringItem(login));
	}
	// A list asked again after a change leaves the change's line.
	if (fStatus->Text()[0] != '\0')
		return;
	BString status;
	status.SetToFormat("%d account%s", (int)fAccounts.size(), fAccounts.size() == 1 ? "" : "s");
	_SetStatus(status.String());
}


void
AccountsWindow::_DeleteRows()
{
	for (int32 i = fList->CountItems() - 1; i >= 0; i--)
		delete fList->RemoveItem(i);
}


void
AccountsWindow::_ShowAccount(const HotlineAccount& account)
{
	fCreating = false;
	fLogin->SetText(account.Login());
	fLogin->SetEnabled(false);
	fName->SetText(account.Name());
	fPassword->SetText("");
	for (auto& [bit, box] : fAccessBoxes)
		box->SetValue(account.Access().Has((AccessPrivileges::Bit)bit));
	_Gate();
}


// A read that was the check before a create finds the login taken.
void
AccountsWindow::_Answered(BMessage* message)
{
	uint32 kind = message->GetUInt32("kind", 0);
	BString text;
	switch (kind) {
		case kMsgReadAccount:
			if (fCheckingLogin) {
				fCheckingLogin = false;
				text.SetToFormat("There is already an account %s", fLogin->Text());
				_SetStatus(text.String());
				return;
			}
			_ShowAccount(HotlineAccount::FromMessage(message));
			text.SetToFormat("Account %s", fLogin->Text());
			break;
		case kMsgCreateAccount:
			_ShowAccount(_FormAccount());
			text.SetToFormat("Account %s created", fLogin->Text());
			break;
		case kMsgModifyAccount:
			text.SetToFormat("Account %s saved", fLogin->Text());
			break;
		case kMsgDeleteAccount:
			text.SetToFormat("Account %s deleted", fLogin->Text());
			_New();
			break;
		default:
			return;
	}
	_SetStatus(text.String());
	if (fListed && kind != kMsgReadAccount)
		_Ask(kMsgListAccounts);
}


// One server never lists its accounts: the user opens one by its login instead. A login
// found free by the check before a create is created now.
void
AccountsWindow::_Refused(BMessage* message)
{
	uint32 kind = message->GetUInt32("kind", 0);
	const char* error = message->GetString("error", "The server refused");
	BString text;
	if (kind == kMsgListAccounts) {
		fListed = false;
		text.SetToFormat("No list of accounts (%s): open one by its login", error);
		_SetStatus(text.String());
		return;
	}
	if (kind == kMsgReadAccount && fCheckingLogin) {
		fCheckingLogin = false;
		_SendSave(kMsgCreateAccount);
		return;
	}
	_SetStatus(error);
}


void
AccountsWindow::_Selected()
{
	int32 index = fList->CurrentSelection();
	if (index < 0 || index >= (int32)fAccounts.size())
		return;
	_ShowAccount(fAccounts[index]);
}


void
AccountsWindow::_New()
{
	fCreating = true;
	fCheckingLogin = false;
	fList->DeselectAll();
	fLogin->SetEnabled(true);
	fLogin->SetText("");
	fName->SetText("");
	fPassword->SetText("");
	for (auto& [bit, box] : fAccessBoxes)
		box->SetValue(B_CONTROL_OFF);
	_Gate();
}


// One server overwrites an account that exists: a new login is read first, and created
// only when the server has no such account.
void
AccountsWindow::_Save()
{
	if (fLogin->TextLength() == 0) {
		_SetStatus("An account needs a login");
		return;
	}
	if (!fCreating) {
		_SendSave(kMsgModifyAccount);
		return;
	}
	fCheckingLogin = true;
	_Ask(kMsgReadAccount, fLogin->Text());
}


void
AccountsWindow::_SendSave(uint32 what)
{
	BMessage save(what);
	_FormAccount().AddTo(&save);
	if (fPassword->TextLength() > 0)
		save.AddString("newpassword", fPassword->Text());
	fTarget.SendMessage(&save);
}


void
AccountsWindow::_Delete(BMessage* answer)
{
	if (fCreating || fLogin->TextLength() == 0)
		return;
	if (answer->what == kMsgDeleteAnswer) {
		if (answer->GetInt32("which", 0) == kDeleteButton)
			_Ask(kMsgDeleteAccount, fLogin->Text());
		return;
	}
	BString question;
	question.SetToFormat("Delete the account %s?", fLogin->Text());
	BAlert* alert = new BAlert("Delete Account", question.String(), "Cancel", "Delete",
		nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	alert->SetShortcut(0, B_ESCAPE);
	alert->Go(new BInvoker(new BMessage(kMsgDeleteAnswer), this));
}


HotlineAccount
AccountsWindow::_FormAccount() const
{
	uint8 none[AccessPrivileges::kFieldSize] = {};
	AccessPrivileges access = AccessPrivileges::FromBits(none);
	for (const auto& [bit, box] : fAccessBoxes)
		access.Set((AccessPrivileges::Bit)bit, box->Value() == B_CONTROL_ON);
	return HotlineAccount(fLogin->Text(), fName->Text(), access);
}


void
AccountsWindow::_SetStatus(const char* text)
{
	fStatus->SetText(text);
}


// What the user's own account may do: create for a new account, modify for one opened.
void
AccountsWindow::_Gate()
{
	fOpenButton->SetEnabled(fPrivileges.May(AccessPrivileges::kReadAccounts));
	fNewButton->SetEnabled(fPrivileges.May(AccessPrivileges::kCreateAccounts));
	fDeleteButton->SetEnabled(!fCreating && fPrivileges.May(AccessPrivileges::kDeleteAccounts));
	fSaveButton->SetEnabled(fPrivileges.May(fCreating ? AccessPrivileges::kCreateAccounts
		: AccessPrivileges::kModifyAccounts));
}
