/*
 * Builds, combines, inverts and applies 4x4 transforms on plain float members. Row and column
 * access goes through IndexOf to a flat index, and ElementAt turns that into a member pointer, so
 * the order of kElements must match the declaration order in the struct. Translate, Rotate, Scale
 * and LookAt feed neutral values to TRS, while the two projections fill in elements directly.
 * Matrix products are made of matrix-vector products, one column at a time. No state is shared
 * beyond the constant table.
 */
#include "engine/math/Matrix4x4.h"

#include <array>
#include <cassert>
#include <cstdio>

namespace engine {

namespace {

using Element = float Matrix4x4::*;
// Named elements in storage order, so index access needs no pointer arithmetic.
constexpr std::array<Element, 16> kElements = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30,
    &Matrix4x4::m01, &Matrix4x4::m11, &Matrix4x4::m21, &Matrix4x4::m31,
    &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33};

// With assertions compiled out, the mask still keeps the subscript within the table by wrapping:
// index 16 reaches m00 and -1 reaches m33.
Element ElementAt(int index) {
    assert(index >= 0 && index < 16 && "Matrix4x4 index out of range");
    return kElements[static_cast<std::size_t>(index & 15)];
}

// Row 1, column 3 gives 13, the slot of m13. Without assertions a bad pair can still form a valid
// index: row 4, column 0 gives 4, which is m01.
int IndexOf(int row, int column) {
    assert(row >= 0 && row < 4 && column >= 0 && column < 4 &&
           "Matrix4x4 row or column out of range");
    return row + column * 4;
}

}  // namespace

// Each column is the image of a unit axis, stretched after rotation, so scale acts along the
// object's own axes. With position (5, 0, 0), no rotation and scale 2, m00 is 2 and m03 is 5, so x
// = 1 maps to 7.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const Vector3 right = rotation * Vector3::right() * scale.x;
    const Vector3 up = rotation * Vector3::up() * scale.y;
    const Vector3 forward = rotation * Vector3::forward() * scale.z;
    return FromColumns(Vector4::From(right), Vector4::From(up), Vector4::From(forward),
                       Vector4::From(position, 1.0f));
}

Matrix4x4 Matrix4x4::Translate(Vector3 translation) {
    return TRS(translation, Quaternion::identity(), Vector3::one());
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
    return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
    return TRS(Vector3::zero(), Quaternion::identity(), scale);
}

// The z column points towards the target, whereas Perspective looks down -z, so a view matrix for
// it needs a z flip besides the inverse. When from equals to, the rotation is identity and only
// the translation remains.
Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

// Needs a non-zero aspect, different near and far distances and a fov whose half-angle tangent is
// not zero. With near 1 and far 3, m22 is -2 and m23 is -3: z = -1 gives -1 / 1 = -1, and z = -3
// gives 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float cotangent = 1.0f / Mathf::Tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 m = zero();
    m.m00 = cotangent / aspect;
    m.m11 = cotangent;
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zNear * zFar / depth;
    // Copies -z into w, so the later divide shrinks things with distance. m33 has to stay 0 for
    // this, hence the start from zero() and not identity().
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    // Starting from identity leaves w at 1, so no perspective divide takes effect. Opposite bounds
    // must differ. With left 0 and right 10, m00 is 0.2 and m03 is -1, which maps x = 0 to -1 and
    // x = 10 to 1.
    Matrix4x4 m = identity();
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    return m;
}

float Matrix4x4::operator()(int row, int column) const {
    return this->*ElementAt(IndexOf(row, column));
}
float& Matrix4x4::operator()(int row, int column) {
    return this->*ElementAt(IndexOf(row, column));
}
float Matrix4x4::operator[](int index) const {
    return this->*ElementAt(index);
}
float& Matrix4x4::operator[](int index) {
    return this->*ElementAt(index);
}

Vector4 Matrix4x4::GetColumn(int index) const {
    const Matrix4x4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
    const Matrix4x4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

void Matrix4x4::SetColumn(int index, Vector4 column) {
    for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
}

void Matrix4x4::SetRow(int index, Vector4 row) {
    for (int column = 0; column < 4; ++column) (*this)(index, column) = row[column];
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion in double: float loses too much on near-singular transforms.
    std::array<double, 16> a{};
    for (int i = 0; i < 16; ++i) a[static_cast<std::size_t>(i)] = (*this)[i];
    const auto at = [&a](int row, int column) {
        return a[static_cast<std::size_t>(row + column * 4)];
    };
    // The s values are 2x2 minors of rows 0 and 1, the c values those of rows 2 and 3. The
    // determinant and all sixteen results reuse these twelve. For a diagonal of 2, 4, 5, 1, s0 is
    // 8, c5 is 5 and det is 40, so element (0, 0) becomes 4 * 5 / 40 = 0.5.
    const double s0 = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
    const double s1 = at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2);
    const double s2 = at(0, 0) * at(1, 3) - at(1, 0) * at(0, 3);
    const double s3 = at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2);
    const double s4 = at(0, 1) * at(1, 3) - at(1, 1) * at(0, 3);
    const double s5 = at(0, 2) * at(1, 3) - at(1, 2) * at(0, 3);
    const double c5 = at(2, 2) * at(3, 3) - at(3, 2) * at(2, 3);
    const double c4 = at(2, 1) * at(3, 3) - at(3, 1) * at(2, 3);
    const double c3 = at(2, 1) * at(3, 2) - at(3, 1) * at(2, 2);
    const double c2 = at(2, 0) * at(3, 3) - at(3, 0) * at(2, 3);
    const double c1 = at(2, 0) * at(3, 2) - at(3, 0) * at(2, 2);
    const double c0 = at(2, 0) * at(3, 1) - at(3, 0) * at(2, 1);
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero counts as singular, because small determinants are normal: a uniform
    // scale of 0.001 has one near 1e-9 and must still invert. Infinite or NaN determinants also
    // yield the zero matrix.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    const double k = 1.0 / det;

    Matrix4x4 r{};
    // Values arrive already transposed: the one set at (row, column) is the cofactor of (column,
    // row).
    const auto set = [&r, k](int row, int column, double value) {
        r(row, column) = static_cast<float>(value * k);
    };
    set(0, 0, at(1, 1) * c5 - at(1, 2) * c4 + at(1, 3) * c3);
    set(0, 1, -at(0, 1) * c5 + at(0, 2) * c4 - at(0, 3) * c3);
    set(0, 2, at(3, 1) * s5 - at(3, 2) * s4 + at(3, 3) * s3);
    set(0, 3, -at(2, 1) * s5 + at(2, 2) * s4 - at(2, 3) * s3);
    set(1, 0, -at(1, 0) * c5 + at(1, 2) * c2 - at(1, 3) * c1);
    set(1, 1, at(0, 0) * c5 - at(0, 2) * c2 + at(0, 3) * c1);
    set(1, 2, -at(3, 0) * s5 + at(3, 2) * s2 - at(3, 3) * s1);
    set(1, 3, at(2, 0) * s5 - at(2, 2) * s2 + at(2, 3) * s1);
    set(2, 0, at(1, 0) * c4 - at(1, 1) * c2 + at(1, 3) * c0);
    set(2, 1, -at(0, 0) * c4 + at(0, 1) * c2 - at(0, 3) * c0);
    set(2, 2, at(3, 0) * s4 - at(3, 1) * s2 + at(3, 3) * s0);
    set(2, 3, -at(2, 0) * s4 + at(2, 1) * s2 - at(2, 3) * s0);
    set(3, 0, -at(1, 0) * c3 + at(1, 1) * c1 - at(1, 2) * c0);
    set(3, 1, at(0, 0) * c3 - at(0, 1) * c1 + at(0, 2) * c0);
    set(3, 2, -at(3, 0) * s3 + at(3, 1) * s1 - at(3, 2) * s0);
    set(3, 3, at(2, 0) * s3 - at(2, 1) * s1 + at(2, 2) * s0);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r{};
    for (int row = 0; row < 4; ++row) r.SetColumn(row, GetRow(row));
    return r;
}

// Expands along the top row in float, while inverse() works in double, so a zero here does not
// reliably predict a zero matrix there. A negative result means the transform mirrors.
float Matrix4x4::determinant() const {
    const Matrix4x4& m = *this;
    const auto minor = [&m](int c0, int c1, int c2) {
        // 3x3 determinant of rows 1..3 and the given columns.
        return m(1, c0) * (m(2, c1) * m(3, c2) - m(3, c1) * m(2, c2)) -
               m(1, c1) * (m(2, c0) * m(3, c2) - m(3, c0) * m(2, c2)) +
               m(1, c2) * (m(2, c0) * m(3, c1) - m(3, c0) * m(2, c1));
    };
    return m00 * minor(1, 2, 3) - m01 * minor(0, 2, 3) + m02 * minor(0, 1, 3) -
           m03 * minor(0, 1, 2);
}

// Compares exactly, unlike operator==, so a matrix multiplied by its own inverse can fail this
// test through rounding alone.
bool Matrix4x4::isIdentity() const {
    const Matrix4x4 one = identity();
    for (int i = 0; i < 16; ++i) {
        if ((*this)[i] != one[i]) return false;
    }
    return true;
}

// Passes the forward and up columns to LookRotation, which normalises away their scale and
// rebuilds the right axis itself. A zero forward column gives identity.
Quaternion Matrix4x4::rotation() const {
    return Quaternion::LookRotation({m02, m12, m22}, {m01, m11, m21});
}

// Lengths carry no sign, so a scale of (-2, 3, 1) reads back as (2, 3, 1).
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3{m00, m10, m20}.magnitude(), Vector3{m01, m11, m21}.magnitude(),
            Vector3{m02, m12, m22}.magnitude()};
}

std::string Matrix4x4::ToString() const {
    std::string text;
    char line[128];
    for (int row = 0; row < 4; ++row) {
        const Vector4 r = GetRow(row);
        std::snprintf(line, sizeof line, "%.5f\t%.5f\t%.5f\t%.5f\n", static_cast<double>(r.x),
                      static_cast<double>(r.y), static_cast<double>(r.z), static_cast<double>(r.w));
        text += line;
    }
    return text;
}

// The resulting w must not be zero. Under Perspective, a point at z = 0 has w = 0 and gives
// non-finite components.
Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    const Vector4 v = *this * Vector4::From(point, 1.0f);
    const float inverseW = 1.0f / v.w;
    return {v.x * inverseW, v.y * inverseW, v.z * inverseW};
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint only when that row is (0,
// 0, 0, 1).
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const {
    return MultiplyVector(point) + GetPosition();
}

// Scale still changes the vector's length. Surface normals under uneven scale need the inverse
// transpose instead.
Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
    return {m00 * vector.x + m01 * vector.y + m02 * vector.z,
            m10 * vector.x + m11 * vector.y + m12 * vector.z,
            m20 * vector.x + m21 * vector.y + m22 * vector.z};
}

// Each result column is lhs applied to the matching column of rhs. Writing into a separate r keeps
// m = m * m correct.
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    Matrix4x4 r{};
    for (int column = 0; column < 4; ++column) r.SetColumn(column, lhs * rhs.GetColumn(column));
    return r;
}

Vector4 operator*(const Matrix4x4& lhs, Vector4 v) {
    return {lhs.m00 * v.x + lhs.m01 * v.y + lhs.m02 * v.z + lhs.m03 * v.w,
            lhs.m10 * v.x + lhs.m11 * v.y + lhs.m12 * v.z + lhs.m13 * v.w,
            lhs.m20 * v.x + lhs.m21 * v.y + lhs.m22 * v.z + lhs.m23 * v.w,
            lhs.m30 * v.x + lhs.m31 * v.y + lhs.m32 * v.z + lhs.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int column = 0; column < 4; ++column) {
        if (!(a.GetColumn(column) == b.GetColumn(column))) return false;
    }
    return true;
}

}  // namespace engine
