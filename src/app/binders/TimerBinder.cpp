/*
 * A repeating QTimer passes each timeout to the form as a tick; it is created stopped, and sync()
 * starts or stops it.
 */
#include "app/binders/TimerBinder.h"

#include "ui/MainForm.h"

#include <QTimer>

namespace lumenar::app {

TimerBinder::TimerBinder(BinderHost& host, QObject* parent)
    : m_host(host)
    , m_timer(new QTimer(parent))
{
    m_timer->setInterval(1);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [&host] {
        host.form().timerTick();
        host.afterEvent();
    });
}

void TimerBinder::sync()
{
    const bool runs = m_host.form().timerRunning();
    // Calling start() on an active QTimer would restart its interval, so a running one is left
    // alone.
    if (runs && !m_timer->isActive())
        m_timer->start();
    else if (!runs && m_timer->isActive())
        m_timer->stop();
}

} // namespace lumenar::app
