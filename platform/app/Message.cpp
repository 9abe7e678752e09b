// BMessage: a code and named, typed fields. A name holds values of one type
// only; asking for another type, a missing name or a missing index gives a
// status and leaves the caller's value alone, never a guess.
#include <Message.h>

#include <algorithm>
#include <utility>

BMessage::BMessage() : what(0)
{
}

BMessage::BMessage(uint32 what) : what(what)
{
}

BMessage::BMessage(const BMessage& other) = default;

BMessage& BMessage::operator=(const BMessage& other) = default;

BMessage::~BMessage() = default;

// Searches linearly, in the order the names were first added. The result points into fFields, so
// it holds only until a field is added or removed. A null name matches nothing, which is why the
// Find methods report it as B_NAME_NOT_FOUND.
const BMessage::Field* BMessage::FieldNamed(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	auto found = std::find_if(fFields.begin(), fFields.end(),
	                          [name](const Field& field) { return field.name == name; });
	return found == fFields.end() ? nullptr : &*found;
}

BMessage::Field* BMessage::FieldNamed(const char* name)
{
	return const_cast<Field*>(std::as_const(*this).FieldNamed(name));
}

// The first value fixes a field's type, so comparing T with front() is enough to keep all its
// values alike. front() needs a field that is never empty: a new field gets its value below before
// anyone can look it up.
template <typename T> status_t BMessage::Add(const char* name, T value)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	Field* field = FieldNamed(name);
	if (field == nullptr) {
		fFields.push_back(Field{name, {}});
		field = &fFields.back();
	} else if (!std::holds_alternative<T>(field->values.front())) {
		return B_BAD_TYPE;
	}
	field->values.emplace_back(std::move(value));
	return B_OK;
}

// Gives the address of the stored value, not a copy, so that FindString can hand out characters
// that outlast the call.
template <typename T>
status_t BMessage::Locate(const char* name, int32 index, const T** stored) const
{
	const Field* field = FieldNamed(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	if (!std::holds_alternative<T>(field->values.front()))
		return B_BAD_TYPE;
	// The sign is tested before the cast, which would turn -1 into a huge size. With two values, 0
	// and 1 pass and 2 gives B_BAD_INDEX.
	if (index < 0 || static_cast<size_t>(index) >= field->values.size())
		return B_BAD_INDEX;
	*stored = &std::get<T>(field->values[index]);
	return B_OK;
}

// A null value pointer is allowed and turns the call into a test for name, type and index.
template <typename T> status_t BMessage::Find(const char* name, int32 index, T* value) const
{
	const T* stored = nullptr;
	status_t status = Locate(name, index, &stored);
	if (status == B_OK && value != nullptr)
		*value = *stored;
	return status;
}

// Changes the first value only: 4, 5 replaced with 9 becomes 9, 5. A missing name is added
// instead, and a null name ends up there too, to be refused with B_BAD_VALUE.
template <typename T> status_t BMessage::Replace(const char* name, T value)
{
	Field* field = FieldNamed(name);
	if (field == nullptr)
		return Add(name, std::move(value));
	if (!std::holds_alternative<T>(field->values.front()))
		return B_BAD_TYPE;
	field->values.front() = std::move(value);
	return B_OK;
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
	return Add(name, value);
}

status_t BMessage::AddBool(const char* name, bool value)
{
	return Add(name, value);
}

status_t BMessage::AddFloat(const char* name, float value)
{
	return Add(name, value);
}

status_t BMessage::AddPoint(const char* name, BPoint value)
{
	return Add(name, value);
}

// Only the address is stored, as const void*; FindPointer has to ask for that same type to match.
status_t BMessage::AddPointer(const char* name, const void* value)
{
	return Add(name, value);
}

status_t BMessage::AddString(const char* name, const char* value)
{
	if (value == nullptr)
		return B_BAD_VALUE;
	return Add(name, std::string(value));
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
	return Find(name, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return Find(name, index, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
	return Find(name, 0, value);
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
	return Find(name, 0, value);
}

status_t BMessage::FindPoint(const char* name, BPoint* value) const
{
	return Find(name, 0, value);
}

status_t BMessage::FindPointer(const char* name, void** value) const
{
	const void* stored = nullptr;
	status_t status = Find(name, 0, &stored);
	if (status == B_OK && value != nullptr)
		*value = const_cast<void*>(stored);
	return status;
}

status_t BMessage::FindString(const char* name, const char** value) const
{
	return FindString(name, 0, value);
}

status_t BMessage::FindString(const char* name, int32 index, const char** value) const
{
	const std::string* stored = nullptr;
	status_t status = Locate(name, index, &stored);
	// The characters belong to the message: the caller must not free them, and must copy them
	// before the message is changed or destroyed.
	if (status == B_OK && value != nullptr)
		*value = stored->c_str();
	return status;
}

// The status is dropped here, so a stored 0 and a failed look-up look the same; the forms that
// return a status tell them apart.
int32 BMessage::FindInt32(const char* name, int32 index) const
{
	int32 value = 0;
	Find(name, index, &value);
	return value;
}

bool BMessage::FindBool(const char* name, int32 index) const
{
	bool value = false;
	Find(name, index, &value);
	return value;
}

float BMessage::FindFloat(const char* name, int32 index) const
{
	float value = 0;
	Find(name, index, &value);
	return value;
}

BPoint BMessage::FindPoint(const char* name, int32 index) const
{
	BPoint value;
	Find(name, index, &value);
	return value;
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
	return Replace(name, value);
}

status_t BMessage::ReplacePoint(const char* name, BPoint value)
{
	return Replace(name, value);
}

status_t BMessage::ReplacePointer(const char* name, const void* value)
{
	return Replace(name, value);
}

bool BMessage::HasName(const char* name) const
{
	return FieldNamed(name) != nullptr;
}

status_t BMessage::RemoveName(const char* name)
{
	const Field* field = FieldNamed(name);
	if (field == nullptr)
		return B_NAME_NOT_FOUND;
	// The pointer's distance from data() is the field's index, which gives erase its iterator.
	// Later fields move down one place and keep their order.
	fFields.erase(fFields.begin() + (field - fFields.data()));
	return B_OK;
}

// The code in what stays as it was.
void BMessage::MakeEmpty()
{
	fFields.clear();
}

// Counts names, not values: three values under one name count as 1.
int32 BMessage::CountNames() const
{
	return static_cast<int32>(fFields.size());
}
