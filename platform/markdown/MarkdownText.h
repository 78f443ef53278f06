#pragma once
// Stand-in for the markdown text component: it holds a markdown source and
// renders it. Headless nothing is drawn; the plain text (markup dropped)
// is what a reader would see, for tests and the console.

#include <string>

#include "engine/core/Component.h"

namespace platform {

class MarkdownText : public engine::Component {
public:
    [[nodiscard]] const std::string& source() const { return source_; }
    void SetSource(std::string source) { source_ = std::move(source); }
    /// The source without heading marks, emphasis and link targets.
    [[nodiscard]] std::string PlainText() const;

    void Describe(engine::Describer& d) override { d.Field("source", source_); }

private:
    std::string source_;
};

}  // namespace platform
