// Quaternion: see Quaternion.h.
#include "Quaternion.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "error.h"

void Quaternion::setRotation(const Vector3& axis, const float& angle)
{
	const float d = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
	if (!WHORLEX_CHECK(d != float(0.0))) {
		*this = Quaternion();
		return;
	}
	// Dividing by the length here normalises the axis within the sine factor, so the result has
	// unit length: axis (0, 0, 2) with angle pi gives d = 2, s = 0.5 and about (0, 0, 1, 0).
	const float s = std::sin(angle * 0.5) / d;
	x = s * axis.x;
	y = s * axis.y;
	z = s * axis.z;
	w = std::cos(angle * 0.5);
}

Quaternion Quaternion::operator*(const Quaternion& q) const
{
	return Quaternion{
	    w * q.x + x * q.w + y * q.z - z * q.y,
	    w * q.y + y * q.w + z * q.x - x * q.z,
	    w * q.z + z * q.w + x * q.y - y * q.x,
	    w * q.w - x * q.x - y * q.y - z * q.z,
	};
}

void Quaternion::rotationMatrix(float matrix[16]) const
{
	const float x2 = x + x;
	const float y2 = y + y;
	const float z2 = z + z;
	// Each group of four is one column. The terms assume unit length, as nothing here divides by
	// it; (0, 0, 1, 0) gives the diagonal -1, -1, 1, 1, a half turn about Z.
	const float columns[16] = {
	    1 - (y2 * y + z2 * z),
	    z2 * w + y2 * x,
	    z2 * x - y2 * w,
	    0,
	    y2 * x - z2 * w,
	    1 - (z2 * z + x2 * x),
	    z2 * y + x2 * w,
	    0,
	    z2 * x + y2 * w,
	    z2 * y - x2 * w,
	    1 - (x2 * x + y2 * y),
	    0,
	    0,
	    0,
	    0,
	    1,
	};
	std::copy(std::begin(columns), std::end(columns), matrix);
}
