// JsonObjectTest: the kit's JSON object as a script reading the output sees
// it: every kind of value, text that needs quoting, nesting, a name given
// twice, and copies that stay apart.
#include <JsonObject.h>

#include <gtest/gtest.h>

namespace {

TEST(JsonObject, WritesEveryKindOfValueOnOneLine)
{
	BJsonObject inner;
	inner.AddDouble("median", 2.5);
	BJsonObject object;
	object.AddString("renderer", "llvmpipe \"quoted\"\nnext\\line");
	object.AddInt64("frames", 9007199254740993LL / 1024);
	object.AddBool("software", true);
	object.AddObject("frame_time_ms", inner);
	EXPECT_EQ(object.Flatten(),
	          "{\"frame_time_ms\":{\"median\":2.5},\"frames\":8796093022208,"
	          "\"renderer\":\"llvmpipe \\\"quoted\\\"\\nnext\\\\line\",\"software\":true}");
}

TEST(JsonObject, ANameGivenAgainTakesTheNewValueAndCopiesStayApart)
{
	BJsonObject object;
	object.AddString("platform", "X11");
	BJsonObject copy(object);
	object.AddString("platform", "Wayland");
	EXPECT_EQ(object.Flatten(), "{\"platform\":\"Wayland\"}");
	EXPECT_EQ(copy.Flatten(), "{\"platform\":\"X11\"}");
	copy = object;
	EXPECT_EQ(copy.Flatten(), "{\"platform\":\"Wayland\"}");
	EXPECT_EQ(BJsonObject().Flatten(), "{}");
}

} // namespace
