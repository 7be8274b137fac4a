// The desktop the main window lives on: its size in twips (15 twips = 1 pixel), its fonts'
// text widths and its bell.
#pragma once

#include <string_view>

namespace lumenar::ports {

struct ScreenSize {
    int width = 15360;
    int height = 11520;
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual ScreenSize size() const = 0;
    // Width of `text` in twips in the given font.
    virtual int textWidth(std::string_view text, std::string_view fontName, double points, bool bold) const = 0;
    // The system's short warning sound.
    virtual void beep() = 0;
};

} // namespace lumenar::ports
