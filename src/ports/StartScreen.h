// The windows shown while the program starts: the start window "Start", the message
// window "StartMsg" shown while a new data file is made, the hourglass pointer, and a
// pause that keeps windows painting.
#pragma once

namespace lumenar::ports {

class StartScreen {
public:
    virtual ~StartScreen() = default;
    virtual void showStart() = 0;
    virtual void hideStart() = 0;
    virtual void closeStart() = 0;
    virtual bool startVisible() const = 0;
    virtual void showStartMsg() = 0;
    virtual void closeStartMsg() = 0;
    virtual bool startMsgShown() const = 0;
    virtual void setBusy(bool busy) = 0;
    // Returns after `seconds`, processing pending window events meanwhile.
    virtual void pause(double seconds) = 0;
};

} // namespace lumenar::ports
