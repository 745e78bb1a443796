/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Roster.h>

#include <filesystem>

#include <QDesktopServices>
#include <QUrl>

#include <Errors.h>

namespace {

const BRoster sRoster;

} // namespace

const BRoster* be_roster = &sRoster;

app_info::app_info()
	:
	thread(-1),
	team(-1),
	port(-1),
	flags(0),
	signature()
{
}

BRoster::BRoster()
{
}

status_t
BRoster::Launch(const entry_ref* ref, const BMessage*, team_id* appTeam) const
{
	if (appTeam != nullptr)
		*appTeam = -1;
	std::error_code error;
	if (ref == nullptr || ref->path.empty() || !std::filesystem::exists(ref->path, error))
		return B_ENTRY_NOT_FOUND;
	QUrl url = QUrl::fromLocalFile(QString::fromStdString(ref->path));
	if (!QDesktopServices::openUrl(url))
		return B_LAUNCH_FAILED;
	return B_OK;
}
