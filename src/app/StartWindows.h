// The start window "Start" and the message window "StartMsg" shown while the program
// starts, the hourglass pointer and the pause that keeps them painting.
#pragma once

#include "ports/StartScreen.h"

#include <memory>

class QWidget;

namespace lumenar::app {

class StartWindows : public ports::StartScreen {
public:
    StartWindows();
    ~StartWindows() override;

    void showStart() override;
    void hideStart() override;
    void closeStart() override;
    bool startVisible() const override;
    void showStartMsg() override;
    void closeStartMsg() override;
    bool startMsgShown() const override;
    void setBusy(bool busy) override;
    void pause(double seconds) override;

private:
    std::unique_ptr<QWidget> m_start;
    std::unique_ptr<QWidget> m_startMsg;
    bool m_busy = false;
};

} // namespace lumenar::app
