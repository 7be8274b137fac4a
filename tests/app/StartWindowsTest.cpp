// The start-up pause, offscreen: it lasts at least its length, sleeps instead of polling,
// and delivers the window's events, timers and signal notices that arrive meanwhile.
#include "app/StartWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <ctime>
#include <fcntl.h>
#include <unistd.h>

using namespace lumenar;

namespace {

QWidget* shownWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class StartWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void pauseLastsItsLengthAsleep()
    {
        app::StartWindows screen;
        screen.showStart();
        screen.pause(0.01); // the window's first paint and Qt's own set-up, not measured

        for (double seconds : {0.1, 0.25}) {
            QElapsedTimer wall;
            const std::clock_t cpu0 = std::clock();
            wall.start();
            screen.pause(seconds);
            const qint64 wallMs = wall.elapsed();
            const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
            QVERIFY2(wallMs >= static_cast<qint64>(seconds * 1000), qPrintable(QString::number(wallMs)));
            // Polling would use about the whole pause; a sleeping one only its wake-ups.
            QVERIFY2(cpuMs < 0.3 * static_cast<double>(wallMs),
                     qPrintable(QStringLiteral("%1 ms of processor time in %2 ms").arg(cpuMs).arg(wallMs)));
        }
    }

    void pauseDeliversWhatArrivesDuringIt()
    {
        app::StartWindows screen;
        screen.showStart();
        QWidget* start = shownWindow("Start");
        QVERIFY(start);
        PaintCounter counter;
        start->installEventFilter(&counter);

        // A termination request reaches the program as a byte on a pipe.
        int fds[2];
        QCOMPARE(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        QSocketNotifier notifier(fds[0], QSocketNotifier::Read);
        bool noticed = false;
        connect(&notifier, &QSocketNotifier::activated, this, [&] {
            char byte;
            (void)::read(fds[0], &byte, 1);
            noticed = true;
        });

        QElapsedTimer wall;
        qint64 timerAt = -1;
        qint64 postedAt = -1;
        QTimer::singleShot(30, this, [&] {
            timerAt = wall.elapsed();
            start->update();
            QMetaObject::invokeMethod(
                this, [&] { postedAt = wall.elapsed(); }, Qt::QueuedConnection);
            (void)::write(fds[1], "t", 1);
        });
        wall.start();
        screen.pause(0.1);
        const qint64 pauseMs = wall.elapsed();
        ::close(fds[0]);
        ::close(fds[1]);

        QVERIFY(timerAt >= 0 && timerAt < pauseMs);
        QVERIFY(postedAt >= timerAt && postedAt <= pauseMs);
        QVERIFY(noticed);
        QVERIFY2(counter.paints >= 1, "the start window did not repaint during the pause");
        QVERIFY(pauseMs >= 100);
    }
};

QTEST_MAIN(StartWindowsTest)
#include "StartWindowsTest.moc"
