/*
 * Verifies transform and projection matrices by applying them to points and comparing with an
 * independent calculation, such as quaternion rotation or view-frustum trigonometry. A shared
 * table of poses drives both the agreement test and the inverse test. Other cases fix the element
 * layout, multiplication order and decomposition. Products with inverses go through a tolerance
 * helper, while most other comparisons use the math types' own equality.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathPrinters.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

// Inputs for Matrix4x4::TRS, with the rotation as Euler angles in degrees.
struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Covers the identity, a pure yaw, uneven scale, a small scale with pitch near 90, and a mirrored
// axis. No scale component may be zero, because the inverse test expects each pose to be
// invertible.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 8}, {30, -45, 60}, {2, 3, 0.5f}},
    {{100, -20, 3}, {89, 10, -170}, {0.1f, 0.1f, 0.1f}},
    {{0, 0, 0}, {-120, 200, 15}, {1, -1, 1}},
};

TEST(Matrix4x4Test, TRSAgreesWithQuaternionRotation) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -4, 5}};
    for (const Pose& pose : kPoses) {
        const Quaternion rotation = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, rotation, pose.scale);
        for (const Vector3& p : points) {
            // Scale comes first, then rotation, then translation. Another order would differ for
            // the poses with uneven scale or an offset.
            const Vector3 expected = pose.position + rotation * Vector3::Scale(pose.scale, p);
            EXPECT_EQ(m.MultiplyPoint3x4(p), expected) << testing::PrintToString(pose.euler);
            // MultiplyPoint also divides by w, which is 1 for a TRS matrix, so both point
            // functions must agree.
            EXPECT_EQ(m.MultiplyPoint(p), expected) << testing::PrintToString(pose.euler);
            // Directions take rotation and scale but not translation.
            EXPECT_EQ(m.MultiplyVector(p), rotation * Vector3::Scale(pose.scale, p));
        }
    }
}

// Element-wise within tol: products of inverses carry float error that grows with the
// translation and the inverse scale, beyond the engine's fixed 1e-5 equality.
testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
    // Walks the flat storage and stops at the first element out of tolerance, naming its index.
    for (int i = 0; i < 16; ++i) {
        if (std::abs(a[i] - b[i]) > tol) {
            return testing::AssertionFailure()
                   << "element " << i << " differs:" << testing::PrintToString(a) << " vs "
                   << testing::PrintToString(b);
        }
    }
    return testing::AssertionSuccess();
}

TEST(Matrix4x4Test, InverseUndoesTheTransform) {
    for (const Pose& pose : kPoses) {
        const Matrix4x4 m =
            Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        const Matrix4x4 inverse = m.inverse();
        // Both orders are tested, so the result has to work as a right and a left inverse.
        EXPECT_TRUE(Near(m * inverse, Matrix4x4::identity())) << testing::PrintToString(pose.euler);
        EXPECT_TRUE(Near(inverse * m, Matrix4x4::identity()));
        const Vector3 p{7, -3, 2};
        const Vector3 back = inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p));
        EXPECT_NEAR(Vector3::Distance(back, p), 0.0f, 1e-4f);
    }
    // The bottom row of a projection is not (0, 0, 0, 1), so an inverse that handles just
    // rotation, scale and translation would fail here.
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 1000.0f);
    EXPECT_TRUE(Near(projection * projection.inverse(), Matrix4x4::identity()));
    // A flattening scale has no inverse: the zero matrix, not infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4Test, StorageIsColumnMajorWithRowColumnNames) {
    // With no rotation the scale sits on the diagonal and the translation in column 3, so each
    // element can be predicted.
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {4, 5, 6});
    EXPECT_EQ(m.m03, 1.0f);
    EXPECT_EQ(m.m13, 2.0f);
    EXPECT_EQ(m.m23, 3.0f);
    // The flat index is row + 4 * column: 0 + 4 * 3 = 12. Likewise m[5] is row 1 of column 1, the
    // y scale.
    EXPECT_EQ(m[12], 1.0f);  // element 12 is row 0 of column 3
    EXPECT_EQ(m(1, 3), 2.0f);
    EXPECT_EQ(m[5], 5.0f);
    EXPECT_EQ(m.GetColumn(3), (Vector4{1, 2, 3, 1}));
    EXPECT_EQ(m.GetRow(0), (Vector4{4, 0, 0, 1}));
    EXPECT_EQ(m.GetPosition(), (Vector3{1, 2, 3}));
    // Without rotation the determinant is the product of the scales, 4 * 5 * 6.
    EXPECT_FLOAT_EQ(m.determinant(), 120.0f);
    EXPECT_EQ(m.transpose().GetRow(3), (Vector4{1, 2, 3, 1}));
    Matrix4x4 edited = Matrix4x4::identity();
    edited.SetRow(2, {9, 8, 7, 6});
    EXPECT_EQ(edited.m20, 9.0f);
    EXPECT_EQ(edited.m23, 6.0f);
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
    EXPECT_FALSE(edited.isIdentity());
}

TEST(Matrix4x4Test, ProductAppliesTheRightHandSideFirstAndDecomposes) {
    const Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one());
    const Matrix4x4 b = Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(30, 0, 0), {2, 2, 2});
    const Vector3 p{1, 2, 3};
    EXPECT_EQ((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)));

    const Quaternion q = Quaternion::Euler(25, -60, 110);
    // Uneven scale stretches the matrix columns, so rotation() has to remove it before recovering
    // q, and lossyScale() has to report it despite the rotation.
    const Matrix4x4 m = Matrix4x4::TRS({3, 4, 5}, q, {2, 0.5f, 3});
    EXPECT_EQ(m.rotation(), q);
    EXPECT_EQ(m.lossyScale(), (Vector3{2, 0.5f, 3}));
    EXPECT_EQ(Matrix4x4::Rotate(q).rotation(), q);
    // The result turns local +Z toward the target: looking at -Z from the origin is a half turn
    // about up.
    EXPECT_EQ(Matrix4x4::LookAt({0, 0, 0}, {0, 0, -3}, Vector3::up()).rotation(),
              Quaternion::Euler(0, 180, 0));
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToClipDepth) {
    const float zNear = 0.3f;
    const float zFar = 1000.0f;
    const Matrix4x4 m = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, zNear, zFar);
    // These two elements make w equal to -z, so visible points have negative z and the divide
    // shrinks them with distance.
    EXPECT_EQ(m.m32, -1.0f);
    EXPECT_EQ(m.m33, 0.0f);
    EXPECT_NEAR(m.MultiplyPoint({0, 0, -zNear}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(m.MultiplyPoint({0, 0, -zFar}).z, 1.0f, 1e-4f);
    // The top edge of a 60 degree view at distance d is d * tan(30).
    const float distance = 10.0f;
    const float top = distance * Mathf::Tan(30.0f * Mathf::Deg2Rad);
    EXPECT_NEAR(m.MultiplyPoint({0, top, -distance}).y, 1.0f, 1e-5f);
    // The horizontal half-extent is the vertical one times the aspect ratio, so this point lies on
    // the right edge.
    EXPECT_NEAR(m.MultiplyPoint({top * 16.0f / 9.0f, 0, -distance}).x, 1.0f, 1e-5f);

    const Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    // The right, top, near corner of the box must land on the matching corner of clip space.
    EXPECT_EQ(ortho.MultiplyPoint({2, 1, -0.1f}), (Vector3{1, 1, -1}));
}

}  // namespace
}  // namespace engine
