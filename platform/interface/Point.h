// Point.h: a point in a view's or the screen's coordinates (logical pixels,
// y growing downwards).
#ifndef _POINT_H
#define _POINT_H

class BPoint {
public:
	constexpr BPoint() : x(0), y(0) {}
	constexpr BPoint(float x, float y) : x(x), y(y) {}

	bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const BPoint& other) const { return !(*this == other); }
	BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }

	float x;
	float y;
};

#endif
