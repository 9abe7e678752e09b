// The rotation arithmetic: products, rotations built from an axis, and the
// matrix that Draw hands to OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Quaternion.h"

namespace {

// An absolute bound, fit for components of about size one, where neighbouring floats lie roughly
// 1e-7 apart.
constexpr float tolerance = 1e-5f;

// Compares sign as well as size, so q and -q fail here although both turn vectors the same way.
void expectNear(const Quaternion& actual, const Quaternion& expected)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance);
	EXPECT_NEAR(actual.y, expected.y, tolerance);
	EXPECT_NEAR(actual.z, expected.z, tolerance);
	EXPECT_NEAR(actual.w, expected.w, tolerance);
}

float norm(const Quaternion& q)
{
	return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

const Quaternion one{0, 0, 0, 1};
const Quaternion i{1, 0, 0, 0};
const Quaternion j{0, 1, 0, 0};
const Quaternion k{0, 0, 1, 0};

struct ProductCase
{
	const char* name;
	Quaternion p, q, expected;
};

TEST(QuaternionProduct, FollowsHamiltonsRules)
{
	const ProductCase cases[] = {
	    {"i j = k", i, j, k},
	    {"j i = -k", j, i, {0, 0, -1, 0}},
	    {"j k = i", j, k, i},
	    {"k i = j", k, i, j},
	    {"i i = -1", i, i, {0, 0, 0, -1}},
	    {"k k = -1", k, k, {0, 0, 0, -1}},
	    {"1 q = q", one, {0.1f, -0.2f, 0.3f, 0.9f}, {0.1f, -0.2f, 0.3f, 0.9f}},
	    {"q 1 = q", {0.1f, -0.2f, 0.3f, 0.9f}, one, {0.1f, -0.2f, 0.3f, 0.9f}},
	    // Every component of the result needs the old values of both sides.
	    {"(1+i)(1+j) = 1+i+j+k", {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}},
	};
	for (const ProductCase& c : cases) {
		SCOPED_TRACE(c.name);
		expectNear(c.p * c.q, c.expected);
	}
}

TEST(QuaternionProduct, IsAssociativeAndKeepsLengths)
{
	// None of the three has length one, so a product that rescaled its result would fail: the
	// squared lengths of p and q are 0.99 and 0.7, so p * q must have length sqrt(0.693), about
	// 0.832.
	const Quaternion p{0.3f, -0.5f, 0.1f, 0.8f};
	const Quaternion q{-0.7f, 0.2f, 0.4f, 0.1f};
	const Quaternion r{0.2f, 0.9f, -0.3f, -0.4f};
	expectNear((p * q) * r, p * (q * r));
	EXPECT_NEAR(norm(p * q), norm(p) * norm(q), tolerance);
}

struct RotationCase
{
	const char* name;
	Vector3 axis;
	float angle;
	Quaternion expected;
};

TEST(QuaternionSetRotation, NormalisesTheAxis)
{
	// A quaternion holds the sine and cosine of half the angle: for a quarter turn both are those
	// of 45 degrees, sqrt(0.5). The diagonal case turns by 120 degrees, so w is cos 60 = 0.5 and
	// each axis part is sin 60 / sqrt(3) = 0.5.
	const float half = std::sqrt(0.5f);
	const RotationCase cases[] = {
	    {"unit Y, a quarter turn", {0, 1, 0}, float(M_PI / 2), {0, half, 0, half}},
	    {"long Y axis, same turn", {0, 2, 0}, float(M_PI / 2), {0, half, 0, half}},
	    {"X, half a turn", {3, 0, 0}, float(M_PI), {1, 0, 0, 0}},
	    {"no turn", {1, 0, 0}, 0, one},
	    {"diagonal", {1, 1, 1}, float(2 * M_PI / 3), {0.5f, 0.5f, 0.5f, 0.5f}},
	};
	for (const RotationCase& c : cases) {
		SCOPED_TRACE(c.name);
		// Starting away from the identity makes the no-turn case pass only if setRotation really
		// writes the components.
		Quaternion q{0.5f, 0.5f, 0.5f, 0.5f};
		testing::internal::CaptureStdout();
		q.setRotation(c.axis, c.angle);
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
		expectNear(q, c.expected);
	}
}

TEST(QuaternionSetRotation, ReportsAZeroAxisAndLeavesTheIdentity)
{
	Quaternion q{0.5f, 0.5f, 0.5f, 0.5f};
	testing::internal::CaptureStdout();
	q.setRotation(Vector3{0, 0, 0}, 1.0f);
	const std::string out = testing::internal::GetCapturedStdout();
	// Only the fixed pieces of the report are searched for, so the folder before the file name and
	// the line number after it may change.
	EXPECT_TRUE(out.find("Quaternion.cpp:") != std::string::npos) << out;
	EXPECT_TRUE(
	    out.find(": Failed assertion `d != float(0.0)'\nFATAL ERROR: Failed assertion!\n") !=
	    std::string::npos)
	    << out;
	expectNear(q, one);
}

// The matrix must turn a vector v as q v q^-1 does.
TEST(QuaternionMatrix, TurnsVectorsAsTheQuaternionDoes)
{
	Quaternion q;
	q.setRotation(Vector3{1, -2, 0.5f}, 1.1f);
	float m[16];
	q.rotationMatrix(m);
	// Negating x, y and z gives the inverse only at length one, which holds here because
	// setRotation normalises the axis.
	const Quaternion inverse{-q.x, -q.y, -q.z, q.w};
	// The three unit vectors each single out one column of the matrix; the last mixes all three.
	const Vector3 vectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -0.4f, 2}};
	for (const Vector3& v : vectors) {
		const Quaternion turned = q * Quaternion{v.x, v.y, v.z, 0} * inverse;
		// Column-major: element (row r, column c) is m[4 c + r].
		EXPECT_NEAR(m[0] * v.x + m[4] * v.y + m[8] * v.z, turned.x, tolerance);
		EXPECT_NEAR(m[1] * v.x + m[5] * v.y + m[9] * v.z, turned.y, tolerance);
		EXPECT_NEAR(m[2] * v.x + m[6] * v.y + m[10] * v.z, turned.z, tolerance);
	}
	for (int e : {3, 7, 11, 12, 13, 14})
		EXPECT_EQ(m[e], 0) << "element " << e;
	EXPECT_EQ(m[15], 1);
}

} // namespace
