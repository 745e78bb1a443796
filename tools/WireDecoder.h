/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
/*
 * Incremental reader of a Hotline byte stream: bytes go in as they arrive,
 * complete transactions come out.
 */
#ifndef WIRE_DECODER_H
#define WIRE_DECODER_H

#include "HotlineWire.h"

#include <cstddef>
#include <cstdint>
#include <vector>


// A peer that announces more than this is treated as broken.
const uint32_t kWireMaxPayload = 1024 * 1024;


class WireDecoder {
public:
	explicit				WireDecoder(uint32_t maxPayload = kWireMaxPayload);

			void			Feed(const uint8_t* bytes, size_t length);
			// Takes the next complete transaction off the stream.
			bool			Next(WireTransaction* out);
			// Takes raw bytes off the stream (the handshake, for instance).
			bool			Take(size_t count, std::vector<uint8_t>* out);

			// The stream announced a payload above the limit; nothing more
			// comes out.
			bool			Failed() const { return fFailed; }
			size_t			Buffered() const { return fBuffer.size() - fStart; }

private:
			size_t			_PayloadLength(const uint8_t* header) const;
			void			_Compact();

			std::vector<uint8_t> fBuffer;
			size_t			fStart;
			uint32_t		fMaxPayload;
			bool			fFailed;
};


#endif	// WIRE_DECODER_H
