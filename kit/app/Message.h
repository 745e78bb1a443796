/*
 * Copyright 2026, The Quillfen developers. All rights reserved.
 * Distributed under the terms of the MIT License.
 */
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <string>
#include <vector>

#include <AppDefs.h>
#include <Point.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

// Carries a command code and a list of named values from one part of a program to another. Add
// methods append a value to the field of that name; values are read back by name, type and index,
// Replace methods overwrite one that exists, and Remove methods take it out. The typed methods
// rest on the ones that handle raw bytes. The field list sits behind one pointer that copies
// share, so a copy is cheap and the first change to a shared list pays for duplicating it.
struct entry_ref;

// A message: a what code and named, typed fields, each holding one or more values.
// Find functions leave the output untouched when the field, type or index is missing.
// Copies share their fields until one of them changes (a posted message costs no deep copy);
// a message and its copies may be used from different threads.
class BMessage {
public:
	BMessage();
	// Not explicit, so a bare command code converts to a message without fields where a BMessage
	// is expected.
	BMessage(uint32 what);
	BMessage(const BMessage& other);
	// The message moved from stays usable: it has no fields and keeps its what code.
	BMessage(BMessage&& other) noexcept;
	BMessage& operator=(const BMessage& other);
	BMessage& operator=(BMessage&& other) noexcept;
	// Virtual, so that a derived message can be deleted through a BMessage pointer.
	virtual ~BMessage();

	// Held by each message itself, outside the shared fields: setting it copies nothing and does
	// not show in copies.
	uint32 what;

	// A message the user dropped on a view, and where, in screen coordinates.
	bool WasDropped() const { return fDropped; }
	BPoint DropPoint(BPoint* offset = nullptr) const;

	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
	status_t GetInfo(type_code type, int32 index, const char** nameFound, type_code* typeFound,
		int32* countFound = nullptr) const;
	int32 CountNames(type_code type) const;
	bool IsEmpty() const { return _List().empty(); }
	status_t MakeEmpty();
	status_t RemoveName(const char* name);

	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
		bool isFixedSize = true, int32 count = 1);
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const BString& string);
	status_t AddBool(const char* name, bool value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddUInt16(const char* name, uint16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddUInt32(const char* name, uint32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddPointer(const char* name, const void* pointer);
	status_t AddRef(const char* name, const entry_ref* ref);

	status_t FindData(const char* name, type_code type, int32 index, const void** data,
		ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, const void** data,
		ssize_t* numBytes) const;
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, BString* string) const;
	status_t FindString(const char* name, int32 index, BString* string) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindUInt16(const char* name, uint16* value) const;
	status_t FindUInt16(const char* name, int32 index, uint16* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindUInt32(const char* name, uint32* value) const;
	status_t FindUInt32(const char* name, int32 index, uint32* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindPointer(const char* name, void** pointer) const;
	status_t FindPointer(const char* name, int32 index, void** pointer) const;
	status_t FindRef(const char* name, entry_ref* ref) const;
	status_t FindRef(const char* name, int32 index, entry_ref* ref) const;

	// The value at index 0, or the fallback when there is none of that type.
	const char* GetString(const char* name, const char* defaultValue = nullptr) const;
	bool GetBool(const char* name, bool defaultValue = false) const;
	// The result does not show whether the fallback was used; where that matters, call HasInt16()
	// or FindInt16().
	int16 GetInt16(const char* name, int16 defaultValue) const;
	uint16 GetUInt16(const char* name, uint16 defaultValue) const;
	int32 GetInt32(const char* name, int32 defaultValue) const;
	uint32 GetUInt32(const char* name, uint32 defaultValue) const;
	int64 GetInt64(const char* name, int64 defaultValue) const;
	void* GetPointer(const char* name, const void* defaultValue = nullptr) const;

	bool HasData(const char* name, type_code type, int32 index = 0) const;
	bool HasString(const char* name, int32 index = 0) const;
	bool HasInt16(const char* name, int32 index = 0) const;
	bool HasInt32(const char* name, int32 index = 0) const;
	bool HasInt64(const char* name, int32 index = 0) const;
	bool HasRef(const char* name, int32 index = 0) const;

	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
		ssize_t numBytes);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceInt32(const char* name, int32 index, int32 value);

private:
	friend class DragSession;

	// Most fields hold one value: it is kept in the field itself, without a vector (and an
	// allocation) of its own.
	struct Field {
		std::string name;
		type_code type;
		std::string first;
		std::vector<std::string> more;

		int32 Count() const;
		bool Has(int32 index) const;
		std::string& At(int32 index);
		const std::string& At(int32 index) const;
		void Add(std::string value);
	};

	// Defined in Message.cpp, so the reference count and the list can be reached only from there.
	struct Fields;

	const std::vector<Field>& _List() const;
	// The fields to change: this message's own, copied first when they are shared.
	std::vector<Field>& _Mutable();
	void _Release();
	// The pointer leads into the list and goes stale once a field is added or removed.
	Field* _FindMutable(const char* name);
	const Field* _Find(const char* name) const;
	const std::string* _Value(const char* name, type_code type, int32 index) const;
	// The bodies of these templates are in Message.cpp; a call from another source file would have
	// nothing to instantiate.
	template<typename T> status_t _AddValue(const char* name, type_code type, const T& value);
	template<typename T> status_t _FindValue(const char* name, type_code type, int32 index,
		T* value) const;
	template<typename T> status_t _ReplaceValue(const char* name, type_code type, int32 index,
		const T& value);

	void _SetDropPoint(BPoint where);

	Fields* fFields;
	bool fDropped;
	BPoint fDropPoint;
};

#endif // _MESSAGE_H
