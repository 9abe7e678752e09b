// Vector3: a direction or a point in single precision, the axis type of the
// object rotations. A plain value; it never normalises itself.
#ifndef WHORLEX_VECTOR3_H
#define WHORLEX_VECTOR3_H

struct Vector3
{
	float x = 0;
	float y = 0;
	float z = 0;
};

#endif
