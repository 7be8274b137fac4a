// The window model's timer as a real one.
#pragma once

#include "app/binders/ControlBinder.h"

class QTimer;

namespace lumenar::app {

// The model's one timer, at its interval of a millisecond; the window shows every tick.
class TimerBinder {
public:
    TimerBinder(BinderHost& host, QObject* parent);
    // Runs the timer while the model says its timer runs.
    void sync();

private:
    BinderHost& m_host;
    QTimer* m_timer;
};

} // namespace lumenar::app
