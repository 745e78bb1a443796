/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Hotline transaction wire format, encoded and decoded on the server's side.
 *
 * This is deliberately separate from the client's own encoder: the loopback
 * servers check the client's bytes against an independent reading of the
 * protocol.
 */
#ifndef HOTLINE_WIRE_H
#define HOTLINE_WIRE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>


const size_t kWireHeaderSize = 22;
const size_t kWireParamHeaderSize = 4;
const size_t kWireHandshakeSize = 12;
const size_t kWireHandshakeAnswerSize = 8;
// The type word of a reply, as the common servers send it: 00 01 00 00.
const uint32_t kWireReplyWord = 0x00010000;


struct WireParam {
	uint16_t				type = 0;
	std::vector<uint8_t>	data;
};


struct WireTransaction {
	uint8_t					flags = 0;
	uint8_t					isReply = 0;
	uint16_t				type = 0;
	uint32_t				id = 0;
	uint32_t				error = 0;
	uint32_t				totalSize = 0;
	uint32_t				dataSize = 0;
	uint16_t				paramCount = 0;
	std::vector<WireParam>	params;
	// The bytes the transaction arrived as (header and payload); empty for
	// one built in memory.
	std::vector<uint8_t>	raw;

			uint32_t		TypeWord() const;

			const WireParam* Find(uint16_t fieldType) const;
			bool			Has(uint16_t fieldType) const;
			// Bytes of the field up to a NUL, empty when absent.
			std::string		Text(uint16_t fieldType) const;
			// A 1, 2 or 4 byte big-endian integer; 4-byte values whole.
			uint32_t		Int(uint16_t fieldType, uint32_t fallback = 0) const;
			// The bytes after the 22-byte header: the parameters.
			std::vector<uint8_t> Payload() const;
};


WireParam			WireInt16(uint16_t type, uint16_t value);
WireParam			WireInt32(uint16_t type, uint32_t value);
WireParam			WireText(uint16_t type, std::string_view text);
WireParam			WireBytes(uint16_t type, const std::vector<uint8_t>& bytes);
// Login and password travel with every byte complemented.
WireParam			WireCredential(uint16_t type, std::string_view text);
std::string			WireDecodeCredential(const WireParam& param);
// One field 300 of a user-list reply.
WireParam			WireUserEntry(uint16_t socket, uint16_t icon, uint16_t color,
						std::string_view nick);

WireTransaction		WireRequest(uint16_t type, std::vector<WireParam> params = {});
WireTransaction		WireReply(uint32_t id, uint32_t error,
						std::vector<WireParam> params = {});

// Sets totalSize, dataSize and paramCount from the parameters.
void				WireComputeSizes(WireTransaction* transaction);
// Encodes with sizes computed from the parameters.
std::vector<uint8_t> WireEncode(const WireTransaction& transaction);
// Encodes the header fields exactly as they are set, so that a test can send
// sizes that do not match the parameters.
std::vector<uint8_t> WireEncodeAsIs(const WireTransaction& transaction);

// Parses the parameters that follow the header the way a tolerant peer does:
// a parameter that runs past the end stops the walk.
std::vector<WireParam> WireParseParams(const uint8_t* payload, size_t length);

uint16_t			WireRead16(const uint8_t* bytes);
uint32_t			WireRead32(const uint8_t* bytes);
void				WireAppend16(std::vector<uint8_t>* out, uint16_t value);
void				WireAppend32(std::vector<uint8_t>* out, uint32_t value);


#endif	// HOTLINE_WIRE_H
