#pragma once
// 4x4 float matrix for transforms and projections. Element mRC is row R, column C;
// storage is column-major (m00, m10, m20, m30, m01, ...), as in the engine, and vectors
// are columns: M * v, so in A * B the transform B applies first. Projections follow
// the OpenGL clip-space convention (camera looks down -z, depth -1..1).

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    // --- Elements (column-major) ---------------------------------------------------
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    // --- Constants and constructors ------------------------------------------------
    [[nodiscard]] static constexpr Matrix4x4 zero() { return {}; }
    [[nodiscard]] static constexpr Matrix4x4 identity() {
        return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    }
    /// From four columns.
    [[nodiscard]] static constexpr Matrix4x4 FromColumns(Vector4 c0, Vector4 c1, Vector4 c2,
                                                         Vector4 c3) {
        return {c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w,
                c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w};
    }
    /// Translation, then rotation, then scale applied to a point in reverse order:
    /// TRS(p, q, s) * v == p + q * Scale(s, v).
    [[nodiscard]] static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    [[nodiscard]] static Matrix4x4 Translate(Vector3 translation);
    [[nodiscard]] static Matrix4x4 Rotate(Quaternion rotation);
    [[nodiscard]] static Matrix4x4 Scale(Vector3 scale);
    /// Object-to-world matrix placed at from, facing to, with up as near to up as possible.
    [[nodiscard]] static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
    /// Perspective projection; fov is the vertical field of view in degrees.
    [[nodiscard]] static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    [[nodiscard]] static Matrix4x4 Ortho(float left, float right, float bottom, float top,
                                         float zNear, float zFar);

    // --- Element access ------------------------------------------------------------
    [[nodiscard]] float operator()(int row, int column) const;
    [[nodiscard]] float& operator()(int row, int column);
    /// Column-major index 0..15.
    [[nodiscard]] float operator[](int index) const;
    [[nodiscard]] float& operator[](int index);
    [[nodiscard]] Vector4 GetColumn(int index) const;
    [[nodiscard]] Vector4 GetRow(int index) const;
    void SetColumn(int index, Vector4 column);
    void SetRow(int index, Vector4 row);

    // --- Queries -------------------------------------------------------------------
    /// Zero matrix when this one is singular.
    [[nodiscard]] Matrix4x4 inverse() const;
    [[nodiscard]] Matrix4x4 transpose() const;
    [[nodiscard]] float determinant() const;
    [[nodiscard]] bool isIdentity() const;
    /// Translation part (column 3).
    [[nodiscard]] Vector3 GetPosition() const { return {m03, m13, m23}; }
    /// Rotation of the upper 3x3 part, scale removed (assumes no shear).
    [[nodiscard]] Quaternion rotation() const;
    /// Lengths of the three axis columns.
    [[nodiscard]] Vector3 lossyScale() const;
    [[nodiscard]] std::string ToString() const;

    // --- Transforming ---------------------------------------------------------------
    /// Full projective transform of a point (divides by w).
    [[nodiscard]] Vector3 MultiplyPoint(Vector3 point) const;
    /// Affine transform of a point (rotation, scale, translation; no projection).
    [[nodiscard]] Vector3 MultiplyPoint3x4(Vector3 point) const;
    /// Direction transform (no translation).
    [[nodiscard]] Vector3 MultiplyVector(Vector3 vector) const;
};

[[nodiscard]] Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
[[nodiscard]] Vector4 operator*(const Matrix4x4& lhs, Vector4 vector);
/// Column by column with Vector4's approximate equality.
[[nodiscard]] bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
