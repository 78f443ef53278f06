/*
 * Strips tags from rich text in one pass and finds the link under a screen point. Parse builds the
 * shown text and the links together, so link positions count characters of the shown text, not of
 * the tagged source. The public queries each parse afresh, so an index or link obtained earlier
 * fits only while the text and the richText flag stay the same. The hit test lays the shown text
 * out on a fixed grid and looks for the cell that holds the point.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Text::Describe(Describer& d) {
    Graphic::Describe(d);
    d.Field("text", text_).Field("font", font_).Field("fontSize", fontSize_);
}

void RichText::Describe(Describer& d) {
    Text::Describe(d);
    d.Field("richText", richText_);
}

namespace {
// The id of a "<link=...>" tag body (quotes optional); nullopt for other tags.
std::optional<std::string> LinkId(std::string_view body) {
    constexpr std::string_view kLink = "link=";
    // substr stops at the end of the body, so one shorter than the prefix just fails to match.
    if (body.substr(0, kLink.size()) != kLink) return std::nullopt;
    std::string_view id = body.substr(kLink.size());
    // The length test keeps a lone quote from counting as its own partner. Quotes that do not
    // match stay part of the id.
    if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
        id = id.substr(1, id.size() - 2);
    return std::string(id);
}
}  // namespace

RichText::Parsed RichText::Parse() const {
    Parsed out;
    if (!richText_) {
        out.text = text_;
        return out;
    }
    std::optional<Link> open;
    // Ends the open link at the current end of the text.
    auto closeOpen = [&] {
        if (!open) return;
        // "Go <link=a>here</link>!" shows "Go here!", with the link starting at 3 and 4 characters
        // long.
        open->length = static_cast<int>(out.text.size()) - open->firstCharacter;
        open->text = out.text.substr(static_cast<std::size_t>(open->firstCharacter));
        out.links.push_back(*open);
        open.reset();
    };
    std::size_t i = 0;
    while (i < text_.size()) {
        const char c = text_[i];
        const std::size_t close = c == '<' ? text_.find('>', i + 1) : std::string::npos;
        if (c != '<' || close == std::string::npos) {  // plain character (a lone '<' too)
            out.text.push_back(c);
            ++i;
            continue;
        }
        const std::string_view body(text_.data() + i + 1, close - i - 1);
        if (auto id = LinkId(body)) {
            closeOpen();  // an unclosed link ends at the next one
            open = Link{*id, {}, static_cast<int>(out.text.size()), 0};
        } else if (body == "/link") {
            closeOpen();
        }
        i = close + 1;
    }
    // A link that is never closed runs to the end of the text.
    closeOpen();
    return out;
}

std::string RichText::parsedText() const {
    return Parse().text;
}

std::vector<RichText::Link> RichText::links() const {
    return Parse().links;
}

int RichText::FindIntersectingLink(Vector2 screenPoint) const {
    auto rectTransformRef = rectTransform();
    if (!rectTransformRef) return -1;
    const Parsed parsed = Parse();
    if (parsed.links.empty()) return -1;
    const Rect screen = rectTransformRef->ScreenRect();
    const Rect local = rectTransformRef->rect();
    // The size tests come before the divisions below, which need a positive width and height.
    if (screen.width <= 0.0f || screen.height <= 0.0f || !screen.Contains(screenPoint)) return -1;
    // Screen point to local canvas units, measured from the top-left corner.
    const float x = (screenPoint.x - screen.x) / screen.width * local.width;
    // Screen y grows upwards, so the distance is taken from the top edge. With the top at 150, a
    // height of 50 and a local height of 25, a point at 140 lies 5 units down.
    const float yFromTop = (screen.yMax() - screenPoint.y) / screen.height * local.height;
    const float advance = fontSize_ / 2.0f, lineHeight = fontSize_ * 1.2f;
    if (advance <= 0.0f) return -1;
    // A font size of 20 advances 10 per character, so a width of 95 holds 9. The minimum of one
    // keeps the walk going in a rectangle narrower than a character.
    const int perLine = std::max(1, static_cast<int>(local.width / advance));
    // Walk the fixed layout to the character under the point.
    int line = 0, column = 0;
    for (std::size_t i = 0; i < parsed.text.size(); ++i) {
        if (parsed.text[i] == '\n') {
            ++line;
            column = 0;
            continue;
        }
        // Wraps only when another character needs room, so a line that is exactly full and then
        // meets a newline breaks once, not twice.
        if (column >= perLine) {
            ++line;
            column = 0;
        }
        const float cx = static_cast<float>(column) * advance;
        const float cy = static_cast<float>(line) * lineHeight;
        if (x >= cx && x < cx + advance && yFromTop >= cy && yFromTop < cy + lineHeight) {
            const int index = static_cast<int>(i);
            for (std::size_t k = 0; k < parsed.links.size(); ++k) {
                const auto& link = parsed.links[k];
                if (index >= link.firstCharacter && index < link.firstCharacter + link.length)
                    return static_cast<int>(k);
            }
            // The cell is found and cells do not overlap, so no later character can match.
            return -1;
        }
        ++column;
    }
    // The point lies beyond the text, such as to the right of a short line.
    return -1;
}

}  // namespace engine::ui
