// Message.h: a message is a 32-bit code ("what") with named, typed fields. A
// name may hold several values of one type; index 0 is the first.
#ifndef _MESSAGE_H
#define _MESSAGE_H

#include <AppDefs.h>
#include <Point.h>
#include <SupportDefs.h>

#include <string>
#include <variant>
#include <vector>

class BMessage
{
public:
	BMessage();
	explicit BMessage(uint32 what);
	BMessage(const BMessage& other);
	BMessage& operator=(const BMessage& other);
	~BMessage();

	uint32 what;

	status_t AddInt32(const char* name, int32 value);
	status_t AddBool(const char* name, bool value);
	status_t AddFloat(const char* name, float value);
	status_t AddPoint(const char* name, BPoint value);
	status_t AddPointer(const char* name, const void* value);
	status_t AddString(const char* name, const char* value);

	// Status forms: B_OK, or B_NAME_NOT_FOUND / B_BAD_TYPE / B_BAD_INDEX with the
	// out value left alone.
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindPoint(const char* name, BPoint* value) const;
	status_t FindPointer(const char* name, void** value) const;
	// The text stays valid until the message changes or is destroyed.
	status_t FindString(const char* name, const char** value) const;
	status_t FindString(const char* name, int32 index, const char** value) const;

	// Value forms: the value, or 0 (false, origin, null) when absent.
	int32 FindInt32(const char* name, int32 index = 0) const;
	bool FindBool(const char* name, int32 index = 0) const;
	float FindFloat(const char* name, int32 index = 0) const;
	BPoint FindPoint(const char* name, int32 index = 0) const;

	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplacePoint(const char* name, BPoint value);
	status_t ReplacePointer(const char* name, const void* value);

	bool HasName(const char* name) const;
	status_t RemoveName(const char* name);
	void MakeEmpty();
	int32 CountNames() const;

private:
	using Value = std::variant<int32, bool, float, BPoint, const void*, std::string>;
	struct Field
	{
		std::string name;
		std::vector<Value> values;
	};

	template <typename T> status_t Add(const char* name, T value);
	template <typename T> status_t Find(const char* name, int32 index, T* value) const;
	template <typename T> status_t Replace(const char* name, T value);
	// Where the value is kept, or the status that says why there is none.
	template <typename T> status_t Locate(const char* name, int32 index, const T** stored) const;
	const Field* FieldNamed(const char* name) const;
	Field* FieldNamed(const char* name);

	std::vector<Field> fFields;
};

#endif
