// Size of the desktop the main window lives on, in twips (15 twips = 1 pixel).
#pragma once

namespace lumenar::ports {

struct ScreenSize {
    int width = 15360;
    int height = 11520;
};

class Screen {
public:
    virtual ~Screen() = default;
    virtual ScreenSize size() const = 0;
};

} // namespace lumenar::ports
