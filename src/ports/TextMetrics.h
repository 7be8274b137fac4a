// Text measured in a named font, in twips (1440 to the inch), for whichever device the
// text is drawn on: the screen or a printer. No toolkit types here.
#pragma once

#include <string>
#include <string_view>

namespace lumenar::ports {

struct Font {
    std::string name = "Times New Roman";
    double points = 10;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const Font&, const Font&) = default;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width of `text` (UTF-8, one line) in `font`, in twips; 0 for "".
    virtual int textWidth(std::string_view text, const Font& font) const = 0;
    // Height of a line in `font`, in twips: how far the next line's top is below this one's.
    virtual int lineHeight(const Font& font) const = 0;
};

} // namespace lumenar::ports
