// JsonObject.h: one JSON object, built field by field and written whole, for
// output that scripts read. The kit's own; the text comes from a well-kept
// JSON writer, so quoting and number formats are never hand-made. Values are
// kept in the order of their names, not of their adding.
#ifndef _JSON_OBJECT_H
#define _JSON_OBJECT_H

#include <SupportDefs.h>

#include <memory>
#include <string>

class BJsonObject
{
public:
	BJsonObject();
	BJsonObject(const BJsonObject& other);
	BJsonObject& operator=(const BJsonObject& other);
	~BJsonObject();

	// A name added again takes the new value.
	void AddString(const char* name, const char* value);
	void AddDouble(const char* name, double value);
	void AddInt64(const char* name, int64 value);
	void AddBool(const char* name, bool value);
	void AddObject(const char* name, const BJsonObject& value);

	// The object as one line of text, without a line break.
	std::string Flatten() const;

private:
	struct Private;
	std::unique_ptr<Private> fPrivate;
};

#endif
