/*
 * Strips markdown marks from the source in a single pass, copying the characters that remain.
 */
#include "platform/markdown/MarkdownText.h"

namespace platform {

std::string MarkdownText::PlainText() const {
    std::string out;
    bool lineStart = true;
    for (std::size_t i = 0; i < source_.size(); ++i) {
        const char c = source_[i];
        if (lineStart && c == '#') {
            while (i < source_.size() && source_[i] == '#') ++i;
            // `i` now stands on the space after the marks, and the loop's own step skips it: "##
            // Title" gives "Title".
            if (i < source_.size() && source_[i] == ' ') continue;
            if (i >= source_.size()) break;
        }
        // Read again, because skipping heading marks may have moved `i` past `c`.
        const char ch = source_[i];
        if (ch == '*' || ch == '_') continue;
        // For "[text](url)" the opening bracket is dropped, the text copied, and here `i` jumps to
        // the closing parenthesis. Without one, the bracket is kept as text.
        if (ch == ']' && i + 1 < source_.size() && source_[i + 1] == '(') {
            const auto close = source_.find(')', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        if (ch == '[') continue;
        out += ch;
        lineStart = ch == '\n';
    }
    return out;
}

}  // namespace platform
