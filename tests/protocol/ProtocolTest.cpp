/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineProtocol.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>


namespace {

struct Param {
	uint16					type;
	std::vector<uint8>		data;

	// EXPECT_EQ on two vectors of Param compares them element by element through this operator, so
	// type and bytes must both match.
	bool operator==(const Param& other) const
	{
		return type == other.type && data == other.data;
	}
};


// Gathers the visited parameters in payload order; the visitor returns true each time so that the
// walk goes on to the end.
std::vector<Param>
Walk(const std::vector<uint8>& payload)
{
	std::vector<Param> params;
	HotlineIterateParams(payload.data(), payload.size(),
		[&](uint16 type, const uint8* data, uint16 len) {
			params.push_back({type, std::vector<uint8>(data, data + len)});
			return true;
		});
	return params;
}


struct WalkCase {
	const char*				name;
	std::vector<uint8>		payload;
	std::vector<Param>		expected;
};

}	// namespace


TEST(ParameterWalkerTest, DeliversWholeParametersOnly)
{
	// A parameter is a big-endian type and length, two bytes each, then the data: 00 65 00 03 41
	// 42 43 gives type 101 with three bytes. The 00 66 after it is shorter than a four-byte header
	// and yields nothing.
	const WalkCase cases[] = {
		{"empty", {}, {}},
		{"three bytes", {0x00, 0x65, 0x00}, {}},
		{"trailing bytes ignored", {0x00, 0x65, 0x00, 0x03, 0x41, 0x42, 0x43, 0x00, 0x66},
			{{101, {0x41, 0x42, 0x43}}}},
		{"claims more than follows", {0x00, 0x65, 0x00, 0x05, 0x41, 0x42}, {}},
		{"zero length", {0x00, 0x71, 0x00, 0x00}, {{113, {}}}},
		{"truncated after whole ones",
			{0x00, 0x67, 0x00, 0x02, 0x00, 0x07, 0x00, 0x65, 0x00, 0x01, 0x7A,
				0x00, 0x66, 0xFF, 0xFF, 0x41},
			{{103, {0x00, 0x07}}, {101, {0x7A}}}},
		{"largest length claimed over a short payload", {0xFF, 0xFF, 0xFF, 0xFF}, {}},
	};
	for (const WalkCase& test : cases)
		EXPECT_EQ(Walk(test.payload), test.expected) << test.name;
}


TEST(ParameterWalkerTest, VisitorReturningFalseStopsTheWalk)
{
	// Two whole parameters, so a walk that ignored the visitor's false would count 2.
	const std::vector<uint8> payload = {0x00, 0x65, 0x00, 0x01, 0x41, 0x00, 0x66, 0x00, 0x01,
		0x42};
	int visited = 0;
	HotlineIterateParams(payload.data(), payload.size(), [&](uint16, const uint8*, uint16) {
		visited++;
		return false;
	});
	EXPECT_EQ(visited, 1);
}


TEST(CredentialTest, ComplementsEveryByteAndUndoesItself)
{
	std::vector<uint8> login = {'a', 'b', 'c'};
	HotlineEncodeCredential(login.data(), (uint32)login.size());
	// Each byte becomes 0xFF minus itself: 'a' is 0x61, giving 0x9E.
	EXPECT_EQ(login, (std::vector<uint8> {0x9E, 0x9D, 0x9C}));
	HotlineEncodeCredential(login.data(), (uint32)login.size());
	EXPECT_EQ(login, (std::vector<uint8> {'a', 'b', 'c'}));

	// The length bounds the change in place: 0 touches nothing, and 2 leaves the third byte at
	// 0x42.
	std::vector<uint8> edges = {0x00, 0xFF, 0x42};
	HotlineEncodeCredential(edges.data(), 0);
	EXPECT_EQ(edges, (std::vector<uint8> {0x00, 0xFF, 0x42}));
	HotlineEncodeCredential(edges.data(), 2);
	EXPECT_EQ(edges, (std::vector<uint8> {0xFF, 0x00, 0x42}));
}

