// Text metrics with fixed widths, the same for every font name: every character as wide
// as half its font size (10 twips to the point), bold ones a tenth wider, and a line 23
// twips to the point. Characters are UTF-8 characters, not bytes.
#pragma once

#include "ports/TextMetrics.h"

#include <cmath>

namespace lumenar::test {

class FakeTextMetrics : public ports::TextMetrics {
public:
    int textWidth(std::string_view text, const ports::Font& font) const override
    {
        int characters = 0;
        for (char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++characters;
        }
        return static_cast<int>(std::lround(characters * font.points * (font.bold ? 11 : 10)));
    }
    int lineHeight(const ports::Font& font) const override { return static_cast<int>(std::lround(font.points * 23)); }
};

} // namespace lumenar::test
