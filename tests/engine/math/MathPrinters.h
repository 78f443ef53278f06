/*
 * Gives GoogleTest readable text for the math types when an expectation fails or a test calls
 * testing::PrintToString. The overloads sit in the same namespace as the types because GoogleTest
 * finds PrintTo by argument-dependent lookup, and they are inline so several test sources can
 * include them.
 */
#pragma once
// GoogleTest printers with enough digits to see why an approximate comparison failed.

#include <iomanip>
#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << std::setprecision(7) << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << std::setprecision(7) << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << std::setprecision(7) << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
// Adds the Euler angles, since four raw components are hard to picture as a rotation.
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << std::setprecision(7) << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w
        << ") euler " << q.eulerAngles().ToString();
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << c.ToString();
}
inline void PrintTo(const Color32& c, std::ostream* os) {
    *os << c.ToString();
}
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.ToString();
}
// The leading newline starts the matrix on its own line.
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
    *os << "\n" << m.ToString();
}

}  // namespace engine
