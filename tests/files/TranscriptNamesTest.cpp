/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// The transfers' transcript lines name files as a server named them: a name with a
// right-to-left override shows the override as a mark and is isolated from the rest of the
// line, whichever line it is.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TargetLooper.h"
#include "Transcript.h"

namespace {

const char* const kDeceiving = "invoice\xE2\x80\xAEtxt.exe";
const char* const kShown = "\xE2\x81\xA8invoice\xEF\xBF\xBDtxt.exe\xE2\x81\xA9";

struct Line {
	const char* what;
	std::function<void(const Transcript&)> write;
};

void
PrintTo(const Line& line, std::ostream* out)
{
	*out << line.what;
}

class TranscriptNamesTest : public ::testing::TestWithParam<Line> {};

TEST_P(TranscriptNamesTest, ShowsTheNameIsolatedWithoutItsControls)
{
	TargetLooper chat;
	Transcript transcript;
	transcript.SetTarget(BMessenger(&chat));
	GetParam().write(transcript);
	std::vector<BMessage> lines = chat.Take();
	ASSERT_EQ(1u, lines.size());
	std::string text = lines[0].GetString("text", "");
	EXPECT_NE(std::string::npos, text.find(kShown)) << text;
	EXPECT_EQ(std::string::npos, text.find("\xE2\x80\xAE")) << text;
}

INSTANTIATE_TEST_SUITE_P(Lines, TranscriptNamesTest, ::testing::Values(
	Line {"requested", [](const Transcript& t) { t.DownloadRequested(kDeceiving); }},
	Line {"downloading", [](const Transcript& t) { t.Downloading(kDeceiving, 2048); }},
	Line {"folder failed", [](const Transcript& t) { t.DownloadFolderFailed(kDeceiving, ""); }},
	Line {"failed", [](const Transcript& t) { t.TransferDone(true, false, kDeceiving, "x"); }},
	Line {"saved", [](const Transcript& t) { t.DownloadSaved(kDeceiving, "/tmp"); }},
	Line {"cancelled", [](const Transcript& t) { t.TransferCancelled(true, kDeceiving); }}));

} // namespace
