// BMessage: typed fields by name, the status and value forms of Find, Replace,
// removal, and copies that share nothing.
#include <Message.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test starts from the same sample message, which has six names, one of them with two
// values, and checks lookups, changes or copies against it. Lookups come in two forms: one returns
// a status and fills a variable, the other returns the value itself, or zero on failure. This
// variable only lends its address to the pointer field; its value is never read.
int gTarget;

// A four-character message code, first character most significant.
constexpr uint32 Code(const char (&text)[5])
{
	// The casts to uint8 keep a negative char from spreading its sign over the higher bytes.
	// "lits" gives 0x6C697473.
	return uint32(uint8(text[0])) << 24 | uint32(uint8(text[1])) << 16 |
	       uint32(uint8(text[2])) << 8 | uint32(uint8(text[3]));
}

// One field of every type the kit and the program use.
BMessage Sample()
{
	BMessage message(Code("lits"));
	// "num" gets two values, 2 at index 0 and 3 at index 1, so seven additions make six names.
	message.AddInt32("num", 2);
	message.AddInt32("num", 3);
	message.AddBool("on", true);
	message.AddFloat("ratio", 0.5f);
	message.AddPoint("where", BPoint(10, 20));
	message.AddPointer("source", &gTarget);
	message.AddString("label", "Blue");
	return message;
}

TEST(Message, EveryTypeComesBackAsAdded)
{
	BMessage message = Sample();
	EXPECT_EQ(message.what, Code("lits"));
	EXPECT_EQ(message.CountNames(), 6);
	int32 num = 0;
	bool on = false;
	float ratio = 0;
	BPoint where;
	void* source = nullptr;
	const char* label = nullptr;
	// Without an index the first value is found.
	EXPECT_EQ(message.FindInt32("num", &num), B_OK);
	EXPECT_EQ(num, 2);
	EXPECT_EQ(message.FindInt32("num", 1, &num), B_OK);
	EXPECT_EQ(num, 3);
	EXPECT_EQ(message.FindBool("on", &on), B_OK);
	EXPECT_TRUE(on);
	EXPECT_EQ(message.FindFloat("ratio", &ratio), B_OK);
	EXPECT_EQ(ratio, 0.5f);
	EXPECT_EQ(message.FindPoint("where", &where), B_OK);
	EXPECT_EQ(where, BPoint(10, 20));
	EXPECT_EQ(message.FindPointer("source", &source), B_OK);
	EXPECT_EQ(source, &gTarget);
	ASSERT_EQ(message.FindString("label", &label), B_OK);
	EXPECT_STREQ(label, "Blue");
	EXPECT_EQ(message.FindInt32("num", 1), 3);
	EXPECT_TRUE(message.FindBool("on"));
	EXPECT_EQ(message.FindFloat("ratio"), 0.5f);
	EXPECT_EQ(message.FindPoint("where"), BPoint(10, 20));
}

struct FindCase
{
	const char* name;
	// Counts the values under one name, from zero.
	int32 index;
	status_t status;
};

void PrintTo(const FindCase& test, std::ostream* out)
{
	*out << (test.name != nullptr ? test.name : "null") << "[" << test.index << "]";
}

class MessageFindInt32 : public testing::TestWithParam<FindCase>
{
};

TEST_P(MessageFindInt32, FailureLeavesTheValueAlone)
{
	BMessage message = Sample();
	// No value in the sample is -99, so a failed find that wrote to the variable would show.
	int32 value = -99;
	EXPECT_EQ(message.FindInt32(GetParam().name, GetParam().index, &value), GetParam().status);
	if (GetParam().status != B_OK) {
		EXPECT_EQ(value, -99);
	}
	// Both forms must agree: index 1 gives 3 in each, while index 2 leaves -99 in the variable and
	// returns 0 here.
	EXPECT_EQ(message.FindInt32(GetParam().name, GetParam().index),
	          GetParam().status == B_OK ? value : 0);
}

// With two values under "num", 2 is the first index past the end and -1 lies before the start. A
// null name counts as one not found, and a name that exists with another type gives B_BAD_TYPE
// instead.
INSTANTIATE_TEST_SUITE_P(
    Message, MessageFindInt32,
    testing::Values(FindCase{"num", 0, B_OK}, FindCase{"num", 1, B_OK},
                    FindCase{"num", 2, B_BAD_INDEX}, FindCase{"num", -1, B_BAD_INDEX},
                    FindCase{"color", 0, B_NAME_NOT_FOUND}, FindCase{nullptr, 0, B_NAME_NOT_FOUND},
                    FindCase{"where", 0, B_BAD_TYPE}, FindCase{"on", 0, B_BAD_TYPE}));

TEST(Message, ValueFormsGiveZeroWhenAbsentOrOfAnotherType)
{
	BMessage message = Sample();
	// One name is absent, the other holds a string; the value forms do not tell these apart.
	for (const char* name : {"missing", "label"}) {
		EXPECT_EQ(message.FindInt32(name), 0) << name;
		EXPECT_FALSE(message.FindBool(name)) << name;
		EXPECT_EQ(message.FindFloat(name), 0.0f) << name;
		EXPECT_EQ(message.FindPoint(name), BPoint()) << name;
	}
	// The variables start out non-null, so a failed find that cleared them would be noticed.
	void* pointer = &gTarget;
	EXPECT_EQ(message.FindPointer("num", &pointer), B_BAD_TYPE);
	EXPECT_EQ(pointer, &gTarget);
	const char* text = "kept";
	EXPECT_EQ(message.FindString("source", &text), B_BAD_TYPE);
	EXPECT_STREQ(text, "kept");
}

TEST(Message, ANameHoldsOneTypeOnly)
{
	BMessage message = Sample();
	EXPECT_EQ(message.AddFloat("num", 1.0f), B_BAD_TYPE);
	// Index 2 is where a third value would have landed.
	EXPECT_EQ(message.FindInt32("num", 2), 0) << "the refused value was stored";
	// Replacing does not change a field's type either, and the old values stay.
	EXPECT_EQ(message.ReplacePoint("num", BPoint(1, 1)), B_BAD_TYPE);
	EXPECT_EQ(message.FindInt32("num"), 2);
	// Adding under a null name is a bad value, whereas finding one reports a name not found.
	EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
	EXPECT_EQ(message.AddString("label", nullptr), B_BAD_VALUE);
	EXPECT_EQ(message.CountNames(), 6);
}

TEST(Message, ReplaceChangesTheFirstValueOrAdds)
{
	BMessage message = Sample();
	// Only index 0 changes: 2, 3 becomes 5, 3.
	EXPECT_EQ(message.ReplaceInt32("num", 5), B_OK);
	EXPECT_EQ(message.FindInt32("num", 0), 5);
	EXPECT_EQ(message.FindInt32("num", 1), 3);
	EXPECT_EQ(message.ReplacePoint("where", BPoint(-1, 2)), B_OK);
	EXPECT_EQ(message.FindPoint("where"), BPoint(-1, 2));
	int other = 0;
	EXPECT_EQ(message.ReplacePointer("source", &other), B_OK);
	void* source = nullptr;
	message.FindPointer("source", &source);
	EXPECT_EQ(source, &other);
	// "color" is not in the sample, so this adds it and the count goes from six names to seven.
	EXPECT_EQ(message.ReplaceInt32("color", 4), B_OK);
	EXPECT_EQ(message.FindInt32("color"), 4);
	EXPECT_EQ(message.CountNames(), 7);
}

TEST(Message, RemoveNameTakesEveryValueOfTheName)
{
	BMessage message = Sample();
	// Both values go in one call, which leaves five of the six names.
	EXPECT_EQ(message.RemoveName("num"), B_OK);
	EXPECT_FALSE(message.HasName("num"));
	EXPECT_EQ(message.FindInt32("num"), 0);
	EXPECT_EQ(message.RemoveName("num"), B_NAME_NOT_FOUND);
	EXPECT_TRUE(message.HasName("label"));
	EXPECT_EQ(message.CountNames(), 5);
	// The type belongs to the name only while it has values; AddFloat on an existing "num" is
	// refused.
	EXPECT_EQ(message.AddPoint("num", BPoint(3, 4)), B_OK) << "the name is free for any type now";
	message.MakeEmpty();
	EXPECT_EQ(message.CountNames(), 0);
	// MakeEmpty drops the fields but keeps the message code.
	EXPECT_EQ(message.what, Code("lits"));
}

TEST(Message, CopiesShareNothing)
{
	BMessage original = Sample();
	BMessage copy(original);
	// Assignment is checked beside the copy constructor, since either could share data by itself.
	BMessage assigned;
	assigned = original;
	// The original is changed in each way a copy could notice: its code, a value, a removed name
	// and an added one.
	original.what = Code("fog ");
	original.ReplaceInt32("num", 9);
	original.RemoveName("label");
	original.AddInt32("extra", 1);
	for (const BMessage* message : {&copy, &assigned}) {
		EXPECT_EQ(message->what, Code("lits"));
		EXPECT_EQ(message->FindInt32("num"), 2);
		EXPECT_FALSE(message->HasName("extra"));
		const char* label = nullptr;
		// The original has dropped its label by now, so the text must come from the copy's own
		// storage.
		ASSERT_EQ(message->FindString("label", &label), B_OK);
		EXPECT_STREQ(label, "Blue");
	}
}

} // namespace
