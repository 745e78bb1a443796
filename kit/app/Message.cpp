/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#include <Message.h>

#include <atomic>
#include <cstring>
#include <utility>

#include <Entry.h>

namespace {

// Stores named, typed values as raw byte strings in a reference-counted block that a message and
// its copies share. The typed Add and Replace calls turn a value into bytes and pass them to
// AddData and ReplaceData; the typed Find, Get and Has calls go through _Value, which walks the
// fields in order and compares names. Code that edits fields reaches them through _Mutable, which
// makes a private copy when the block is shared, while readers use _List and copy nothing.
// Pointers handed out by the finds point into that block.
template<typename T>
std::string
bytes_of(const T& value)
{
	return std::string(reinterpret_cast<const char*>(&value), sizeof(T));
}

// A null string is stored like an empty one, as a single zero byte. The terminator counts in the
// size: "abc" takes 4 bytes, which is also what FindData reports for it.
std::string
bytes_of_string(const char* string)
{
	// Kept with its terminator so that FindString can hand out a C string.
	return std::string(string != nullptr ? string : "", strlen(string != nullptr ? string : ""))
		+ '\0';
}

} // namespace

const size_t kFieldsReserved = 4;

// Shared by a message and its copies; whoever changes shared fields copies them first.
struct BMessage::Fields {
	std::atomic<int32> references{1};
	std::vector<Field> list;
};

int32
BMessage::Field::Count() const
{
	return 1 + (int32)more.size();
}

bool
BMessage::Field::Has(int32 index) const
{
	return index >= 0 && index < Count();
}

// Does no range check, so callers test Has first. Index 0 is the value held in the field itself,
// and later ones are shifted by one: index 2 is more[1].
std::string&
BMessage::Field::At(int32 index)
{
	return index == 0 ? first : more[(size_t)index - 1];
}

const std::string&
BMessage::Field::At(int32 index) const
{
	return index == 0 ? first : more[(size_t)index - 1];
}

void
BMessage::Field::Add(std::string value)
{
	more.push_back(std::move(value));
}

BMessage::BMessage()
	:
	what(0),
	fFields(nullptr),
	fDropped(false)
{
}

BMessage::BMessage(uint32 what)
	:
	what(what),
	fFields(nullptr),
	fDropped(false)
{
}

BMessage::BMessage(const BMessage& other)
	:
	what(other.what),
	fFields(other.fFields),
	fDropped(other.fDropped),
	fDropPoint(other.fDropPoint)
{
	// Relaxed order is enough here: the other message's own reference keeps the block alive while
	// this one is added.
	if (fFields != nullptr)
		fFields->references.fetch_add(1, std::memory_order_relaxed);
}

// Takes over the reference without touching the count. The source is left without fields but keeps
// its what code and drop point.
BMessage::BMessage(BMessage&& other) noexcept
	:
	what(other.what),
	fFields(std::exchange(other.fFields, nullptr)),
	fDropped(other.fDropped),
	fDropPoint(other.fDropPoint)
{
}

BMessage&
BMessage::operator=(const BMessage& other)
{
	if (other.fFields != nullptr)
		other.fFields->references.fetch_add(1, std::memory_order_relaxed);
	_Release();
	what = other.what;
	fFields = other.fFields;
	fDropped = other.fDropped;
	fDropPoint = other.fDropPoint;
	return *this;
}

BMessage&
BMessage::operator=(BMessage&& other) noexcept
{
	// Without this test, _Release would drop the message's own fields before they could be moved.
	if (this == &other)
		return *this;
	_Release();
	what = other.what;
	fFields = std::exchange(other.fFields, nullptr);
	fDropped = other.fDropped;
	fDropPoint = other.fDropPoint;
	return *this;
}

BMessage::~BMessage()
{
	_Release();
}

// The offset into the dragged rectangle is not kept: drags here carry no picture.
BPoint
BMessage::DropPoint(BPoint* offset) const
{
	if (offset != nullptr)
		*offset = BPoint(0, 0);
	return fDropPoint;
}

// The mark lives in the message, not in the shared fields, so copies take it along and MakeEmpty
// does not clear it.
void
BMessage::_SetDropPoint(BPoint where)
{
	fDropped = true;
	fDropPoint = where;
}

void
BMessage::_Release()
{
	// fetch_sub returns the count before the subtraction, so 1 means this was the last owner.
	// Acquire-release order makes the other owners' accesses finish before the delete.
	if (fFields != nullptr && fFields->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
		delete fFields;
	fFields = nullptr;
}

const std::vector<BMessage::Field>&
BMessage::_List() const
{
	static const std::vector<Field> kNone;
	return fFields != nullptr ? fFields->list : kNone;
}

std::vector<BMessage::Field>&
BMessage::_Mutable()
{
	if (fFields == nullptr) {
		fFields = new Fields;
		// Most messages carry a handful of fields: room for them up front saves the
		// vector's growing (and moving every field) as they are added.
		fFields->list.reserve(kFieldsReserved);
		return fFields->list;
	}
	// Acquire: the last other owner's reads of the fields happen before these writes.
	if (fFields->references.load(std::memory_order_acquire) == 1)
		return fFields->list;
	// Copy before letting go: this message's reference keeps the shared block alive while its list
	// is read. The new block starts with one reference, this message's.
	Fields* own = new Fields;
	own->list = fFields->list;
	_Release();
	fFields = own;
	return own->list;
}

BMessage::Field*
BMessage::_FindMutable(const char* name)
{
	// The read-only search comes first so that a missing name does not force a copy of shared
	// fields. Its result can't be reused, because _Mutable may move this message to another list.
	if (name == nullptr || _Find(name) == nullptr)
		return nullptr;
	for (Field& field : _Mutable()) {
		if (field.name == name)
			return &field;
	}
	return nullptr;
}

const BMessage::Field*
BMessage::_Find(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	for (const Field& field : _List()) {
		if (field.name == name)
			return &field;
	}
	return nullptr;
}

// Null stands for a missing name, a wrong type or an index out of range; callers that must tell
// them apart ask _Find afterwards. B_ANY_TYPE accepts any field type.
const std::string*
BMessage::_Value(const char* name, type_code type, int32 index) const
{
	const Field* field = _Find(name);
	if (field == nullptr || !field->Has(index))
		return nullptr;
	if (type != B_ANY_TYPE && field->type != type)
		return nullptr;
	return &field->At(index);
}

status_t
BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	const Field* field = _Find(name);
	if (field == nullptr)
		return name == nullptr ? B_BAD_VALUE : B_NAME_NOT_FOUND;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (countFound != nullptr)
		*countFound = field->Count();
	return B_OK;
}

status_t
BMessage::GetInfo(type_code type, int32 index, const char** nameFound, type_code* typeFound,
	int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	for (const Field& field : _List()) {
		if (type != B_ANY_TYPE && field.type != type)
			continue;
		// The index counts matching fields only. With fields int32, string, int32 and a search for
		// B_INT32_TYPE at index 1, the first match lowers the index to 0, the string is skipped,
		// and the third field is reported.
		if (index-- > 0)
			continue;
		if (nameFound != nullptr)
			*nameFound = field.name.c_str();
		if (typeFound != nullptr)
			*typeFound = field.type;
		if (countFound != nullptr)
			*countFound = field.Count();
		return B_OK;
	}
	return type == B_ANY_TYPE ? B_BAD_INDEX : B_BAD_TYPE;
}

int32
BMessage::CountNames(type_code type) const
{
	int32 count = 0;
	for (const Field& field : _List()) {
		if (type == B_ANY_TYPE || field.type == type)
			count++;
	}
	return count;
}

// Drops only this message's hold on the fields; copies that share them keep theirs, and the what
// code stays.
status_t
BMessage::MakeEmpty()
{
	_Release();
	return B_OK;
}

status_t
BMessage::RemoveName(const char* name)
{
	Field* field = _FindMutable(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// _FindMutable has already made the list private, so this call returns the same list and the
	// pointer difference gives the field's position.
	std::vector<Field>& list = _Mutable();
	list.erase(list.begin() + (field - list.data()));
	return B_OK;
}

status_t
BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes, bool,
	int32)
{
	// B_ANY_TYPE is a wildcard in searches, so no field may be stored under it. Null data is
	// accepted with a size of 0, which stores an empty value.
	if (name == nullptr || type == B_ANY_TYPE || numBytes < 0
			|| (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	// The bytes are copied before the fields are touched, so data may point at a value of this
	// same message, even though adding can move the fields in memory.
	std::string value(static_cast<const char*>(data), (size_t)numBytes);
	Field* field = _FindMutable(name);
	if (field == nullptr) {
		_Mutable().push_back(Field{name, type, std::move(value), {}});
		return B_OK;
	}
	if (field->type != type)
		return B_BAD_TYPE;
	// A repeated name appends: AddInt32 with 5 and then 7 under one name gives a field with 5 in
	// first, 7 in more, and a count of 2.
	field->Add(std::move(value));
	return B_OK;
}

template<typename T>
status_t
BMessage::_AddValue(const char* name, type_code type, const T& value)
{
	std::string bytes = bytes_of(value);
	return AddData(name, type, bytes.data(), (ssize_t)bytes.size());
}

template<typename T>
status_t
BMessage::_FindValue(const char* name, type_code type, int32 index, T* value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	const std::string* bytes = _Value(name, type, index);
	// The size must match too: a value put in through AddData under this type may be shorter or
	// longer than T.
	if (bytes == nullptr || bytes->size() != sizeof(T))
		return _Find(name) == nullptr ? B_NAME_NOT_FOUND : B_BAD_TYPE;
	// memcpy because the string's bytes carry no promise of alignment for T.
	memcpy(value, bytes->data(), sizeof(T));
	return B_OK;
}

template<typename T>
status_t
BMessage::_ReplaceValue(const char* name, type_code type, int32 index, const T& value)
{
	std::string bytes = bytes_of(value);
	return ReplaceData(name, type, index, bytes.data(), (ssize_t)bytes.size());
}

status_t
BMessage::AddString(const char* name, const char* string)
{
	std::string bytes = bytes_of_string(string);
	return AddData(name, B_STRING_TYPE, bytes.data(), (ssize_t)bytes.size());
}

status_t
BMessage::AddString(const char* name, const BString& string)
{
	return AddString(name, string.String());
}

status_t
BMessage::AddBool(const char* name, bool value)
{
	return _AddValue(name, B_BOOL_TYPE, value);
}

status_t
BMessage::AddInt16(const char* name, int16 value)
{
	return _AddValue(name, B_INT16_TYPE, value);
}

status_t
BMessage::AddUInt16(const char* name, uint16 value)
{
	return _AddValue(name, B_UINT16_TYPE, value);
}

status_t
BMessage::AddInt32(const char* name, int32 value)
{
	return _AddValue(name, B_INT32_TYPE, value);
}

status_t
BMessage::AddUInt32(const char* name, uint32 value)
{
	return _AddValue(name, B_UINT32_TYPE, value);
}

status_t
BMessage::AddInt64(const char* name, int64 value)
{
	return _AddValue(name, B_INT64_TYPE, value);
}

status_t
BMessage::AddFloat(const char* name, float value)
{
	return _AddValue(name, B_FLOAT_TYPE, value);
}

status_t
BMessage::AddPointer(const char* name, const void* pointer)
{
	return _AddValue(name, B_POINTER_TYPE, pointer);
}

status_t
BMessage::AddRef(const char* name, const entry_ref* ref)
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	// Only the path is stored, without a terminator, so FindRef must rebuild it from the size.
	return AddData(name, B_REF_TYPE, ref->path.data(), (ssize_t)ref->path.size());
}

status_t
BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
	ssize_t* numBytes) const
{
	if (data == nullptr)
		return B_BAD_VALUE;
	const std::string* bytes = _Value(name, type, index);
	if (bytes == nullptr) {
		const Field* field = _Find(name);
		if (field == nullptr)
			return B_NAME_NOT_FOUND;
		return type != B_ANY_TYPE && field->type != type ? B_BAD_TYPE : B_BAD_INDEX;
	}
	*data = bytes->data();
	if (numBytes != nullptr)
		*numBytes = (ssize_t)bytes->size();
	return B_OK;
}

status_t
BMessage::FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

status_t
BMessage::FindString(const char* name, int32 index, const char** string) const
{
	const void* data;
	status_t result = FindData(name, B_STRING_TYPE, index, &data, nullptr);
	if (result == B_OK && string != nullptr)
		*string = static_cast<const char*>(data);
	return string == nullptr ? B_BAD_VALUE : result;
}

status_t
BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}

status_t
BMessage::FindString(const char* name, int32 index, BString* string) const
{
	const char* text;
	status_t result = FindString(name, index, &text);
	if (result == B_OK && string != nullptr)
		string->SetTo(text);
	return string == nullptr ? B_BAD_VALUE : result;
}

status_t
BMessage::FindString(const char* name, BString* string) const
{
	return FindString(name, 0, string);
}

// Defines two overloads per type, one for index 0 and one for a given index. The C++ type must
// have the size of the one that the matching Add stored, or _FindValue refuses the value.
#define QF_FIND(Name, Type, Code) \
	status_t BMessage::Find##Name(const char* n, Type* v) const \
	{ return _FindValue(n, Code, 0, v); } \
	status_t BMessage::Find##Name(const char* n, int32 i, Type* v) const \
	{ return _FindValue(n, Code, i, v); }

QF_FIND(Bool, bool, B_BOOL_TYPE)
QF_FIND(Int16, int16, B_INT16_TYPE)
QF_FIND(UInt16, uint16, B_UINT16_TYPE)
QF_FIND(Int32, int32, B_INT32_TYPE)
QF_FIND(UInt32, uint32, B_UINT32_TYPE)
QF_FIND(Int64, int64, B_INT64_TYPE)
QF_FIND(Float, float, B_FLOAT_TYPE)
QF_FIND(Pointer, void*, B_POINTER_TYPE)

#undef QF_FIND

status_t
BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
	if (ref == nullptr)
		return B_BAD_VALUE;
	const void* data;
	ssize_t size;
	status_t result = FindData(name, B_REF_TYPE, index, &data, &size);
	if (result == B_OK)
		ref->path.assign(static_cast<const char*>(data), (size_t)size);
	return result;
}

status_t
BMessage::FindRef(const char* name, entry_ref* ref) const
{
	return FindRef(name, 0, ref);
}

const char*
BMessage::GetString(const char* name, const char* defaultValue) const
{
	const char* value;
	return FindString(name, &value) == B_OK ? value : defaultValue;
}

#define QF_GET(Name, Type) \
	Type BMessage::Get##Name(const char* n, Type fallback) const \
	{ Type v; return Find##Name(n, &v) == B_OK ? v : fallback; }

QF_GET(Bool, bool)
QF_GET(Int16, int16)
QF_GET(UInt16, uint16)
QF_GET(Int32, int32)
QF_GET(UInt32, uint32)
QF_GET(Int64, int64)

#undef QF_GET

void*
BMessage::GetPointer(const char* name, const void* defaultValue) const
{
	void* value;
	return FindPointer(name, &value) == B_OK ? value : const_cast<void*>(defaultValue);
}

bool
BMessage::HasData(const char* name, type_code type, int32 index) const
{
	return _Value(name, type, index) != nullptr;
}

bool
BMessage::HasString(const char* name, int32 index) const
{
	return HasData(name, B_STRING_TYPE, index);
}

bool
BMessage::HasInt16(const char* name, int32 index) const
{
	return HasData(name, B_INT16_TYPE, index);
}

bool
BMessage::HasInt32(const char* name, int32 index) const
{
	return HasData(name, B_INT32_TYPE, index);
}

bool
BMessage::HasInt64(const char* name, int32 index) const
{
	return HasData(name, B_INT64_TYPE, index);
}

bool
BMessage::HasRef(const char* name, int32 index) const
{
	return HasData(name, B_REF_TYPE, index);
}

status_t
BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	if (numBytes < 0 || (data == nullptr && numBytes > 0))
		return B_BAD_VALUE;
	// The checks run on the read-only fields, so a call that fails leaves shared fields shared.
	// The type must match exactly: B_ANY_TYPE is refused here, as no field is stored with it.
	const Field* found = _Find(name);
	if (found == nullptr)
		return B_NAME_NOT_FOUND;
	if (found->type != type)
		return B_BAD_TYPE;
	if (!found->Has(index))
		return B_BAD_INDEX;
	// Looked up again because found may point into the shared block, which this message leaves
	// when its fields are copied.
	Field* field = _FindMutable(name);
	field->At(index) = std::string(static_cast<const char*>(data), (size_t)numBytes);
	return B_OK;
}

status_t
BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	std::string bytes = bytes_of_string(string);
	return ReplaceData(name, B_STRING_TYPE, index, bytes.data(), (ssize_t)bytes.size());
}

status_t
BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}

#define QF_REPLACE(Name, Type, Code) \
	status_t BMessage::Replace##Name(const char* n, Type v) \
	{ return _ReplaceValue(n, Code, 0, v); }

QF_REPLACE(Bool, bool, B_BOOL_TYPE)
QF_REPLACE(Int32, int32, B_INT32_TYPE)

#undef QF_REPLACE

status_t
BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
	return _ReplaceValue(name, B_INT32_TYPE, index, value);
}
