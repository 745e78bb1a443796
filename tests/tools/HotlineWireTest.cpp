/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineWire.h"
#include "WireDecoder.h"

#include <gtest/gtest.h>


using Bytes = std::vector<uint8_t>;


// Checks the wire code in both directions. The encoding tests build transactions with WireRequest
// or WireReply and compare the result with bytes written out by hand, and the lookup tests read
// parameters back through Int and Text. The WireDecoder tests push hand-written bytes in with Feed
// and take transactions out with Next, in small pieces, with a parameter cut short and with an
// excessive size.
TEST(HotlineWire, EncodesRequestWithComputedSizes)
{
	WireTransaction chat = WireRequest(105, {WireText(101, "hi")});
	chat.id = 7;
	chat.totalSize = 99;	// overwritten by the encoder
	Bytes expected = {0, 0, 0, 105, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 8, 0, 1,
		0x00, 0x65, 0x00, 0x02, 'h', 'i'};
	EXPECT_EQ(WireEncode(chat), expected);
}


TEST(HotlineWire, EncodesReplyWordAndErrorThenKeepsForgedSizesAsIs)
{
	WireTransaction reply = WireReply(3, 1, {WireInt32(108, 0x01020304)});
	Bytes encoded = WireEncode(reply);
	Bytes header(encoded.begin(), encoded.begin() + 16);
	// The total of 10 is 2 for the parameter count, 4 for the parameter's type and length, and 4
	// for the integer. The leading 0, 1, 0, 0 marks a reply.
	EXPECT_EQ(header, (Bytes {0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 10}));

	reply.totalSize = 0x7FFFFFFF;
	reply.dataSize = 4;
	reply.paramCount = 9;
	Bytes forged = WireEncodeAsIs(reply);
	// Bytes 12 to 21 hold the total size, the data size and the parameter count, so this slice
	// shows all three forged values unchanged.
	EXPECT_EQ(Bytes(forged.begin() + 12, forged.begin() + 22),
		(Bytes {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 4, 0, 9}));
}


TEST(HotlineWire, BuildsUserEntryAndCredential)
{
	EXPECT_EQ(WireUserEntry(5, 128, 2, "Al").data,
		(Bytes {0, 5, 0, 128, 0, 2, 0, 2, 'A', 'l'}));
	WireParam login = WireCredential(105, "abc");
	// Each byte is complemented: 'a' is 0x61 and goes out as 0x9E.
	EXPECT_EQ(login.data, (Bytes {0x9E, 0x9D, 0x9C}));
	EXPECT_EQ(WireDecodeCredential(login), "abc");
}


TEST(HotlineWire, IntegerLookupTakesOneTwoOrFourBytes)
{
	struct Case {
		Bytes		data;
		uint32_t	expected;
	};
	const Case cases[] = {
		{{0x2A}, 0x2A},
		{{0x01, 0x02}, 0x0102},
		{{0x00, 0x01, 0x00, 0x2A}, 0x1002A},
		{{0x01, 0x02, 0x03}, 77},	// no such width: the fallback
		{{}, 77},
	};
	for (const Case& c : cases) {
		WireTransaction transaction = WireRequest(1, {WireBytes(103, c.data)});
		EXPECT_EQ(transaction.Int(103, 77), c.expected) << c.data.size() << " bytes";
	}
	// A parameter that is absent gives the fallback just as one of an odd width does.
	EXPECT_EQ(WireRequest(1).Int(103, 77), 77u);
}


TEST(HotlineWire, TextStopsAtNul)
{
	WireTransaction transaction = WireRequest(1, {WireBytes(101, {'a', 'b', 0, 'c'})});
	EXPECT_EQ(transaction.Text(101), "ab");
	EXPECT_EQ(transaction.Text(102), "");
}


TEST(WireDecoder, ByteAtATimeGivesTheSameTransactions)
{
	Bytes stream = {0, 0, 0, 105, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 8, 0, 1,
		0x00, 0x65, 0x00, 0x02, 'h', 'i',
		0, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0};
	WireDecoder decoder;
	std::vector<WireTransaction> out;
	for (uint8_t byte : stream) {
		decoder.Feed(&byte, 1);
		WireTransaction transaction;
		// Next is called until it returns false, so nothing complete stays behind before the next
		// byte is fed.
		while (decoder.Next(&transaction))
			out.push_back(transaction);
	}
	ASSERT_EQ(out.size(), 2u);
	EXPECT_EQ(out[0].type, 105);
	EXPECT_EQ(out[0].id, 7u);
	EXPECT_EQ(out[0].Text(101), "hi");
	// The first transaction is 28 bytes long, 22 of header and 6 of parameter, and raw must not
	// reach into the second.
	EXPECT_EQ(out[0].raw, Bytes(stream.begin(), stream.begin() + 28));
	EXPECT_EQ(out[1].TypeWord(), kWireReplyWord);
	EXPECT_EQ(out[1].error, 1u);
	EXPECT_TRUE(out[1].params.empty());
	EXPECT_EQ(decoder.Buffered(), 0u);
}


TEST(WireDecoder, TruncatedParameterEndsTheWalk)
{
	// One good parameter, then one that claims 5 bytes but has 2.
	Bytes stream = {0, 0, 0, 105, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 13, 0, 2,
		0x00, 0x65, 0x00, 0x01, 'x', 0x00, 0x66, 0x00, 0x05, 'A', 'B'};
	WireDecoder decoder;
	decoder.Feed(stream.data(), stream.size());
	WireTransaction transaction;
	// The total of 13 is right: 2 for the count, 5 for the good parameter and 6 for the cut one.
	// The framing is therefore complete and Next succeeds; paramCount keeps the header's 2
	// although only one parameter was taken.
	ASSERT_TRUE(decoder.Next(&transaction));
	ASSERT_EQ(transaction.params.size(), 1u);
	EXPECT_EQ(transaction.Text(101), "x");
	EXPECT_EQ(transaction.paramCount, 2);
}


TEST(WireDecoder, HugePayloadFailsInsteadOfBuffering)
{
	Bytes header = {0, 0, 0, 105, 0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
		0, 0};
	// Only the 22 header bytes are fed, so the decoder has to fail from the announced size of
	// 0xFFFFFFFF alone, without waiting for a payload.
	WireDecoder decoder(1024);
	decoder.Feed(header.data(), header.size());
	WireTransaction transaction;
	EXPECT_FALSE(decoder.Next(&transaction));
	EXPECT_TRUE(decoder.Failed());
}
