// Keys and mouse presses as the window model sees them, independent of any toolkit's codes.
#pragma once

namespace lumenar::ui {

enum class Key {
    Other,
    Letter,
    Digit,
    Backspace,
    Enter,
    Escape,
    Delete,
    Tab,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    F1,
    F3,
    F12,
    KeypadPlus,
    KeypadMinus,
    Equals, // "=" (or "+") of the main keys
    Minus   // "-" of the main keys
};

struct KeyEvent {
    Key key = Key::Other;
    char ch = 0; // 'A'..'Z' for Letter (upper case), '0'..'9' for Digit
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The left mouse button going down, with the modifier keys held at that moment.
struct MouseEvent {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

} // namespace lumenar::ui
