/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include "HotlineWire.h"


// Converts transactions between their in-memory form and the big-endian byte layout sent over the
// connection. Builders for single fields feed WireRequest and WireReply, which fill in the sizes
// before WireEncode or WireEncodeAsIs turns the result into bytes. In the other direction,
// WireParseParams splits a payload into fields, and the accessors of WireTransaction read them by
// type number. The functions share no state, and those taking a raw pointer rely on the caller for
// enough readable bytes.
uint16_t
WireRead16(const uint8_t* bytes)
{
	return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}


uint32_t
WireRead32(const uint8_t* bytes)
{
	// Each byte is widened before the shift, since a top byte of 0x80 or more would otherwise
	// reach the sign bit of an int.
	return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16)
		| (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}


void
WireAppend16(std::vector<uint8_t>* out, uint16_t value)
{
	out->push_back(static_cast<uint8_t>(value >> 8));
	out->push_back(static_cast<uint8_t>(value));
}


void
WireAppend32(std::vector<uint8_t>* out, uint32_t value)
{
	WireAppend16(out, static_cast<uint16_t>(value >> 16));
	WireAppend16(out, static_cast<uint16_t>(value));
}


// Packs the first four encoded bytes into one number: flags 0, isReply 1 and type 107 give
// 0x0001006B.
uint32_t
WireTransaction::TypeWord() const
{
	return (static_cast<uint32_t>(flags) << 24) | (static_cast<uint32_t>(isReply) << 16) | type;
}


// Returns the first match when a type occurs twice. The pointer refers into params, so changing
// that vector can invalidate it.
const WireParam*
WireTransaction::Find(uint16_t fieldType) const
{
	for (const WireParam& param : params) {
		if (param.type == fieldType)
			return &param;
	}
	return nullptr;
}


bool
WireTransaction::Has(uint16_t fieldType) const
{
	return Find(fieldType) != nullptr;
}


std::string
WireTransaction::Text(uint16_t fieldType) const
{
	const WireParam* param = Find(fieldType);
	if (param == nullptr)
		return std::string();
	std::string text(param->data.begin(), param->data.end());
	// Cuts at the first NUL byte; without one, find() returns npos and substr() keeps the whole
	// text.
	return text.substr(0, text.find('\0'));
}


uint32_t
WireTransaction::Int(uint16_t fieldType, uint32_t fallback) const
{
	const WireParam* param = Find(fieldType);
	if (param == nullptr)
		return fallback;
	const std::vector<uint8_t>& data = param->data;
	// The sender chooses the width of a number, so the data length decides how it is read. Any
	// other length, including 0 or 3, counts as no number and yields the fallback.
	switch (data.size()) {
		case 1:
			return data[0];
		case 2:
			return WireRead16(data.data());
		case 4:
			return WireRead32(data.data());
		default:
			return fallback;
	}
}


std::vector<uint8_t>
WireTransaction::Payload() const
{
	// The size check also keeps the iterator below from passing the end when raw is empty or
	// short.
	if (raw.size() <= kWireHeaderSize)
		return std::vector<uint8_t>();
	return std::vector<uint8_t>(raw.begin() + kWireHeaderSize, raw.end());
}


WireParam
WireInt16(uint16_t type, uint16_t value)
{
	WireParam param;
	param.type = type;
	WireAppend16(&param.data, value);
	return param;
}


WireParam
WireInt32(uint16_t type, uint32_t value)
{
	WireParam param;
	param.type = type;
	WireAppend32(&param.data, value);
	return param;
}


WireParam
WireText(uint16_t type, std::string_view text)
{
	WireParam param;
	param.type = type;
	param.data.assign(text.begin(), text.end());
	return param;
}


WireParam
WireBytes(uint16_t type, const std::vector<uint8_t>& bytes)
{
	WireParam param;
	param.type = type;
	param.data = bytes;
	return param;
}


WireParam
WireCredential(uint16_t type, std::string_view text)
{
	WireParam param = WireText(type, text);
	// Inverts every bit, so 'a' (0x61) is sent as 0x9E; WireDecodeCredential inverts again to get
	// the text back.
	for (uint8_t& byte : param.data)
		byte = static_cast<uint8_t>(~byte);
	return param;
}


std::string
WireDecodeCredential(const WireParam& param)
{
	std::string text;
	for (uint8_t byte : param.data)
		text.push_back(static_cast<char>(static_cast<uint8_t>(~byte)));
	return text;
}


WireParam
WireUserEntry(uint16_t socket, uint16_t icon, uint16_t color, std::string_view nick)
{
	WireParam param;
	param.type = 300;
	WireAppend16(&param.data, socket);
	WireAppend16(&param.data, icon);
	WireAppend16(&param.data, color);
	// The nickname's length precedes its bytes, so "Bob" gives 8 + 3 = 11 bytes of data.
	WireAppend16(&param.data, static_cast<uint16_t>(nick.size()));
	param.data.insert(param.data.end(), nick.begin(), nick.end());
	return param;
}


WireTransaction
WireRequest(uint16_t type, std::vector<WireParam> params)
{
	WireTransaction transaction;
	transaction.type = type;
	transaction.params = std::move(params);
	WireComputeSizes(&transaction);
	return transaction;
}


WireTransaction
WireReply(uint32_t id, uint32_t error, std::vector<WireParam> params)
{
	WireTransaction transaction;
	transaction.isReply = 1;
	transaction.id = id;
	transaction.error = error;
	transaction.params = std::move(params);
	WireComputeSizes(&transaction);
	return transaction;
}


void
WireComputeSizes(WireTransaction* transaction)
{
	// Starts at 2 for the parameter count, which the size includes: a lone 16-bit field gives 2 +
	// 4 + 2 = 8, and no fields give 2.
	uint32_t size = 2;
	for (const WireParam& param : transaction->params)
		size += static_cast<uint32_t>(kWireParamHeaderSize + param.data.size());
	transaction->totalSize = size;
	transaction->dataSize = size;
	transaction->paramCount = static_cast<uint16_t>(transaction->params.size());
}


std::vector<uint8_t>
WireEncode(const WireTransaction& transaction)
{
	// Works on a copy, so stale sizes in the caller's transaction are neither used nor corrected.
	WireTransaction sized = transaction;
	WireComputeSizes(&sized);
	return WireEncodeAsIs(sized);
}


// Writes the stored sizes and count unchecked; after editing params, call WireComputeSizes first
// or use WireEncode.
std::vector<uint8_t>
WireEncodeAsIs(const WireTransaction& transaction)
{
	std::vector<uint8_t> out;
	out.reserve(kWireHeaderSize + transaction.totalSize);
	out.push_back(transaction.flags);
	out.push_back(transaction.isReply);
	WireAppend16(&out, transaction.type);
	WireAppend32(&out, transaction.id);
	WireAppend32(&out, transaction.error);
	WireAppend32(&out, transaction.totalSize);
	WireAppend32(&out, transaction.dataSize);
	WireAppend16(&out, transaction.paramCount);
	for (const WireParam& param : transaction.params) {
		WireAppend16(&out, param.type);
		WireAppend16(&out, static_cast<uint16_t>(param.data.size()));
		out.insert(out.end(), param.data.begin(), param.data.end());
	}
	return out;
}


// The payload must start at the first field, after the parameter count. Fields with no data are
// kept.
std::vector<WireParam>
WireParseParams(const uint8_t* payload, size_t length)
{
	std::vector<WireParam> params;
	size_t position = 0;
	while (position + kWireParamHeaderSize <= length) {
		uint16_t type = WireRead16(payload + position);
		size_t dataLength = WireRead16(payload + position + 2);
		position += kWireParamHeaderSize;
		// A field cut short ends the parse, and the complete ones before it are still returned.
		// With 10 bytes, a 2-byte field ends at 6; a next header claiming 5 bytes would need 15,
		// so it is dropped.
		if (position + dataLength > length)
			break;
		WireParam param;
		param.type = type;
		param.data.assign(payload + position, payload + position + dataLength);
		params.push_back(std::move(param));
		position += dataLength;
	}
	return params;
}
