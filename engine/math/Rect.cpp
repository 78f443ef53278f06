/*
 * Formats a rectangle's four fields with two decimals; snprintf cuts text that would not fit the
 * 128-byte buffer.
 */
#include "engine/math/Rect.h"

#include <cstdio>

namespace engine {

std::string Rect::ToString() const {
    char text[128];
    std::snprintf(text, sizeof text, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)",
                  static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                  static_cast<double>(height));
    return text;
}

}  // namespace engine
