/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * The server's accounts: a list where the server gives one (348), else an
 * account opened by its login (352); New, Save and Delete (350, 353, 351);
 * the access bits as named check boxes in groups. A password is never shown:
 * its field stays empty, and a save with it empty keeps the account's own.
 * The window never talks to the client: it asks the main window, which hands
 * it every reply to its requests with "kind", the request it answers.
 */
#ifndef ACCOUNTS_WINDOW_H
#define ACCOUNTS_WINDOW_H

#include <map>
#include <vector>

#include <Messenger.h>
#include <Window.h>

#include "AccessPrivileges.h"
#include "HotlineAccount.h"
#include "WindowMessages.h"

class BButton;
class BCheckBox;
class BListView;
class BLooper;
class BStringView;
class BTextControl;

class AccountsWindow : public BWindow {
public:
	AccountsWindow(BRect frame, BLooper* target);
	virtual ~AccountsWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	enum {
		kMsgSelected = 'acsl',
		kMsgNew = 'acnw',
		kMsgSave = 'acsv',
		kMsgDelete = 'acde',
		kMsgDeleteAnswer = 'acda',
		kMsgOpen = 'acop'
	};

	BView* _BuildAccessBoxes();
	void _Ask(uint32 what, const char* login = nullptr);
	void _ShowList(BMessage* message);
	void _DeleteRows();
	void _ShowAccount(const HotlineAccount& account);
	void _Answered(BMessage* message);
	void _Refused(BMessage* message);
	void _Selected();
	void _New();
	void _Save();
	void _SendSave(uint32 what);
	void _Delete(BMessage* answer);
	HotlineAccount _FormAccount() const;
	void _SetStatus(const char* text);
	void _Gate();

	BListView* fList;
	BTextControl* fLogin;
	BTextControl* fName;
	BTextControl* fPassword;
	BTextControl* fOpenLogin;
	BButton* fOpenButton;
	BButton* fNewButton;
	BButton* fSaveButton;
	BButton* fDeleteButton;
	BStringView* fStatus;
	std::map<int32, BCheckBox*> fAccessBoxes;
	std::vector<HotlineAccount> fAccounts;
	BMessenger fTarget;
	AccessPrivileges fPrivileges;
	// The form holds an account not yet on the server.
	bool fCreating;
	// A create waits for the check that its login is free.
	bool fCheckingLogin;
	// The server lists its accounts.
	bool fListed;
};

#endif // ACCOUNTS_WINDOW_H
