/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
// Names from a server that try to deceive: saved without the characters that reorder or hide,
// shown so that they reorder nothing after them, and never blank.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "FileTransfer.h"
#include "ServerName.h"

namespace {

#define RLO "\xE2\x80\xAE"
#define LRO "\xE2\x80\xAD"
#define LRI "\xE2\x81\xA6"
#define PDI "\xE2\x81\xA9"
#define FSI "\xE2\x81\xA8"
#define FFFD "\xEF\xBF\xBD"
#define ZWSP "\xE2\x80\x8B"
#define NBSP "\xC2\xA0"
#define ACUTE "\xCC\x81"

struct DeceivingName {
	const char* server;
	// What a download saves it as, and what a row or a line shows.
	const char* saved;
	const char* shown;
};

void
PrintTo(const DeceivingName& name, std::ostream* out)
{
	*out << name.server;
}

class ServerNameTest : public ::testing::TestWithParam<DeceivingName> {};

TEST_P(ServerNameTest, SavesWithoutControlsAndShowsTheirPlaceIsolated)
{
	EXPECT_EQ(BString(GetParam().saved), FileTransfer::SafeFileName(GetParam().server));
	EXPECT_EQ(BString(GetParam().shown), ServerName::Shown(GetParam().server));
}

INSTANTIATE_TEST_SUITE_P(Names, ServerNameTest, ::testing::Values(
	// Plain names, of any script written left to right, stay exactly as they are.
	DeceivingName {"readme.txt", "readme.txt", "readme.txt"},
	DeceivingName {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
	// "invoice" RLO "txt.exe" would show as "invoiceexe.txt" and mirror the rest of the line.
	DeceivingName {"invoice" RLO "txt.exe", "invoicetxt.exe", FSI "invoice" FFFD "txt.exe" PDI},
	DeceivingName {LRO "a" LRI "b" PDI, "ab", FSI FFFD "a" FFFD "b" FFFD PDI},
	// A right-to-left name is isolated so that it cannot pull what follows into its order.
	DeceivingName {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt",
		FSI "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.txt" PDI},
	// Hidden characters inside a name are not saved, and show.
	DeceivingName {"pay" ZWSP "pal.exe", "paypal.exe", "pay" FFFD "pal.exe"},
	DeceivingName {"line\xE2\x80\xA8two", "line_two", "line" FFFD "two"},
	// Names with nothing to see get the fallback and the substitute.
	DeceivingName {ACUTE ACUTE ACUTE, "download", "(unnamed)"},
	DeceivingName {NBSP ZWSP NBSP, "download", "(unnamed)"},
	DeceivingName {RLO, "download", "(unnamed)"},
	DeceivingName {"   ", "download", "(unnamed)"}));


TEST(ServerNameBlank, TellsANameThatShowsNothingFromOneWithAMarkOnALetter)
{
	EXPECT_TRUE(ServerName::IsBlank(""));
	EXPECT_TRUE(ServerName::IsBlank(ACUTE NBSP ZWSP));
	EXPECT_FALSE(ServerName::IsBlank("e" ACUTE));
	EXPECT_FALSE(ServerName::IsBlank("\xFF"));
}


TEST(ServerNameBlank, ANameCutToItsLengthIsNotLeftBlank)
{
	std::string name;
	for (int i = 0; i < 120; i++)
		name += NBSP;
	name += "a";
	EXPECT_EQ(BString("download"), FileTransfer::SafeFileName(name.c_str()));
}

} // namespace
