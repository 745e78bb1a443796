/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <UTF8.h>

#include <cerrno>
#include <cstring>
#include <map>

#include <iconv.h>

namespace {

// The C library's names for the encodings, in the order of the conversion constants. Shift
// JIS is read as the Windows code page, which keeps 0x5C and 0x7E the ASCII characters.
const char* const kCharsets[] = {
	"ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5",
	"ISO-8859-6", "ISO-8859-7", "ISO-8859-8", "ISO-8859-9", "ISO-8859-10",
	"MACINTOSH", "CP932", "EUC-JP", "ISO-2022-JP", "CP1252",
	"UCS-2BE", "KOI8-R", "CP1251", "CP866", "CP437",
	"EUC-KR", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "BIG5",
	"GB18030", "UTF-16BE", "CP1250"
};
const uint32 kCharsetCount = sizeof(kCharsets) / sizeof(kCharsets[0]);

const char kReplacement[] = "\xEF\xBF\xBD";
const size_t kReplacementLength = 3;

// The escapes that choose JIS's character sets; a shift state is an index into this.
const char* const kJisEscapes[] = {"\x1B(B", "\x1B(J", "\x1B$@", "\x1B$B"};
const int32 kJisStates = 4;
const size_t kJisEscapeLength = 3;

const iconv_t kNoConverter = (iconv_t)-1;


// Opening a converter loads tables: each thread keeps the ones it has used.
struct ConverterCache {
	~ConverterCache()
	{
		for (auto& entry : converters)
			iconv_close(entry.second);
	}

	iconv_t
	Get(uint32 encoding, bool toUtf8)
	{
		uint32 key = encoding * 2 + (toUtf8 ? 1 : 0);
		auto found = converters.find(key);
		if (found != converters.end())
			return found->second;
		const char* charset = kCharsets[encoding];
		iconv_t converter = toUtf8 ? iconv_open("UTF-8", charset) : iconv_open(charset, "UTF-8");
		if (converter != kNoConverter)
			converters[key] = converter;
		return converter;
	}

	std::map<uint32, iconv_t> converters;
};

thread_local ConverterCache sConverters;


iconv_t
OpenConverter(uint32 encoding, bool toUtf8)
{
	if (encoding >= kCharsetCount)
		return kNoConverter;
	iconv_t converter = sConverters.Get(encoding, toUtf8);
	if (converter != kNoConverter)
		iconv(converter, nullptr, nullptr, nullptr, nullptr);
	return converter;
}


bool
Put(char** out, size_t* outLeft, const char* bytes, size_t length)
{
	if (*outLeft < length)
		return false;
	memcpy(*out, bytes, length);
	*out += length;
	*outLeft -= length;
	return true;
}


// The bytes an unconvertible character takes in the source: one for a byte that is not
// valid there; in UTF-8 a lead byte and its continuation bytes.
size_t
SkipLength(const char* in, size_t inLeft, bool toUtf8)
{
	size_t length = 1;
	if (toUtf8)
		return length;
	while (length < inLeft && length < 4 && ((uint8)in[length] & 0xC0) == 0x80)
		length++;
	return length;
}


struct Conversion {
	char* in;
	size_t inLeft;
	char* out;
	size_t outLeft;
};


void
Run(iconv_t converter, Conversion* conversion, bool toUtf8, char substitute)
{
	bool replacement = toUtf8 && substitute == B_SUBSTITUTE;
	const char* mark = replacement ? kReplacement : &substitute;
	size_t markLength = replacement ? kReplacementLength : 1;
	while (conversion->inLeft > 0) {
		if (iconv(converter, &conversion->in, &conversion->inLeft, &conversion->out,
				&conversion->outLeft) != (size_t)-1)
			return;
		// E2BIG: dst is full; EINVAL: src ends inside a character. Both wait for the next
		// call with what is left.
		if (errno != EILSEQ)
			return;
		if (!Put(&conversion->out, &conversion->outLeft, mark, markLength))
			return;
		size_t skip = SkipLength(conversion->in, conversion->inLeft, toUtf8);
		conversion->in += skip;
		conversion->inLeft -= skip;
	}
}


// The shift state after the escapes among the bytes, starting from the given one.
int32
JisStateAfter(const char* bytes, size_t length, int32 state)
{
	for (size_t i = 0; i + kJisEscapeLength <= length; i++) {
		if (bytes[i] != '\x1B')
			continue;
		for (int32 candidate = 0; candidate < kJisStates; candidate++) {
			if (memcmp(bytes + i, kJisEscapes[candidate], kJisEscapeLength) == 0)
				state = candidate;
		}
	}
	return state;
}


// Puts the converter into the shift state an earlier call ended in.
void
EnterJisState(iconv_t converter, int32 state)
{
	if (state <= 0 || state >= kJisStates)
		return;
	char* escape = const_cast<char*>(kJisEscapes[state]);
	size_t escapeLeft = kJisEscapeLength;
	char unused;
	char* out = &unused;
	size_t outLeft = 0;
	iconv(converter, &escape, &escapeLeft, &out, &outLeft);
}


// The converter for a call, once its arguments are sound.
status_t
OpenFor(uint32 encoding, bool toUtf8, const char* src, int32* srcLen, char* dst,
	int32* dstLen, iconv_t* converter)
{
	if (src == nullptr || srcLen == nullptr || dst == nullptr || dstLen == nullptr
			|| *srcLen < 0 || *dstLen < 0)
		return B_BAD_VALUE;
	*converter = OpenConverter(encoding, toUtf8);
	return *converter != kNoConverter ? B_OK : B_ERROR;
}

}	// namespace


status_t
convert_to_utf8(uint32 srcEncoding, const char* src, int32* srcLen, char* dst, int32* dstLen,
	int32* state, char substitute)
{
	iconv_t converter;
	status_t status = OpenFor(srcEncoding, true, src, srcLen, dst, dstLen, &converter);
	if (status != B_OK)
		return status;

	bool shifting = srcEncoding == B_JIS_CONVERSION && state != nullptr;
	if (shifting)
		EnterJisState(converter, *state);
	Conversion conversion = {const_cast<char*>(src), (size_t)*srcLen, dst, (size_t)*dstLen};
	Run(converter, &conversion, true, substitute);
	*srcLen = (int32)(conversion.in - src);
	*dstLen = (int32)(conversion.out - dst);
	if (shifting)
		*state = JisStateAfter(src, *srcLen, *state);
	return B_OK;
}


status_t
convert_from_utf8(uint32 dstEncoding, const char* src, int32* srcLen, char* dst, int32* dstLen,
	int32* state, char substitute)
{
	iconv_t converter;
	status_t status = OpenFor(dstEncoding, false, src, srcLen, dst, dstLen, &converter);
	if (status != B_OK)
		return status;

	// JIS output returns to ASCII at the end of every call, so each piece stands alone; the
	// room for that escape is kept free.
	size_t reserve = dstEncoding == B_JIS_CONVERSION ? kJisEscapeLength : 0;
	size_t room = (size_t)*dstLen;
	if (room < reserve) {
		*srcLen = 0;
		*dstLen = 0;
		return B_OK;
	}
	Conversion conversion = {const_cast<char*>(src), (size_t)*srcLen, dst, room - reserve};
	Run(converter, &conversion, false, substitute);
	conversion.outLeft += reserve;
	iconv(converter, nullptr, nullptr, &conversion.out, &conversion.outLeft);
	*srcLen = (int32)(conversion.in - src);
	*dstLen = (int32)(conversion.out - dst);
	if (state != nullptr)
		*state = 0;
	return B_OK;
}
