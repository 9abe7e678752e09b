// Rect.h: a rectangle that includes its edges: a rectangle from left 0 to right
// 9 is ten pixels wide, and Width() is right - left = 9.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

class BRect {
public:
	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
	constexpr BRect(BPoint leftTop, BPoint rightBottom)
		: left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	int IntegerWidth() const;
	int IntegerHeight() const;
	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }
	bool IsValid() const { return left <= right && top <= bottom; }
	bool Contains(BPoint point) const;

	BRect& OffsetTo(float x, float y);
	BRect& OffsetTo(BPoint where) { return OffsetTo(where.x, where.y); }
	BRect& OffsetBy(float dx, float dy);
	BRect OffsetToCopy(float x, float y) const;

	bool operator==(const BRect& other) const;
	bool operator!=(const BRect& other) const { return !(*this == other); }

	float left;
	float top;
	float right;
	float bottom;
};

#endif
