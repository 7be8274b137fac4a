// Size of the desktop the main window lives on, in twips (15 twips = 1 pixel).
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
};

} // namespace lumenar::ports
