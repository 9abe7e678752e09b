// Quaternion: a rotation as four single-precision floats, vector part first and
// the scalar last. Products are never renormalised here: the objects' spins
// rely on unit axes to keep their orientations at unit length.
#ifndef WHORLEX_QUATERNION_H
#define WHORLEX_QUATERNION_H

#include "Vector3.h"

struct Quaternion
{
	float x = 0;
	float y = 0;
	float z = 0;
	float w = 1;

	// Becomes the rotation by angle radians about axis, which need not be of
	// unit length. A zero axis is reported and leaves the identity.
	void setRotation(const Vector3& axis, const float& angle);

	// The Hamilton product: (p * q) turns by q first, then by p.
	Quaternion operator*(const Quaternion& q) const;

	// The rotation matrix of a unit quaternion in OpenGL's column-major order,
	// ready for glMultMatrixf.
	void rotationMatrix(float matrix[16]) const;
};

#endif
