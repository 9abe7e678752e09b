// BRect: the few operations that are not one line in the header.
#include <Rect.h>

#include <cmath>

int BRect::IntegerWidth() const
{
	// Rounds a fraction up: a width of 9.2 gives 10, while left 0 and right 9 give 9, one less
	// than the pixels covered.
	return static_cast<int>(std::ceil(right - left));
}

int BRect::IntegerHeight() const
{
	return static_cast<int>(std::ceil(bottom - top));
}

bool BRect::Contains(BPoint point) const
{
	return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

BRect& BRect::OffsetTo(float x, float y)
{
	// The far edges move while left and top still hold old values: going from 10..19 to 0 adds -10
	// to right, giving 0..9.
	right += x - left;
	bottom += y - top;
	left = x;
	top = y;
	return *this;
}

BRect& BRect::OffsetBy(float dx, float dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
	return *this;
}

BRect BRect::OffsetToCopy(float x, float y) const
{
	BRect copy = *this;
	return copy.OffsetTo(x, y);
}

bool BRect::operator==(const BRect& other) const
{
	return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}
