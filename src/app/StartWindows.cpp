/*
 * Creates two small frameless windows on demand, paints them with plain functions and runs the
 * busy pointer and the waiting around them. The first show call builds its window and places it on
 * the screen; later ones only show it again, until a close destroys it and the next show starts
 * afresh. PaintedWindow fills the background and leaves the rest to the paint function it was
 * given. pause() waits inside an event loop, so windows already shown still get their paint
 * events.
 */
#include "app/StartWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace lumenar::app {

namespace {

// 1440 twips to the inch at 96 pixels to the inch. Divisions by it are whole-number ones: 5955
// twips give 397 pixels.
constexpr int kTwipsPerPixel = 15;
// The number beside each colour has its bytes in the order blue, green, red, while QColor takes
// red first.
const QColor kBackground(0x92, 0xB0, 0xB0); // 0x00B0B092
const QColor kLight(0xBE, 0xCF, 0xCF);      // 0x00CFCFBE

// A small glass-block panel: the program's picture.
void paintLogo(QPainter& p, const QRect& r)
{
    // A 48 pixel square gives cells of 16 and blocks of 14. The one-pixel outline reaches one
    // pixel past the block on the right and below, which leaves a gap of one pixel between
    // neighbours.
    const int cell = r.width() / 3;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            QRect block(r.left() + col * cell, r.top() + row * cell, cell - 2, cell - 2);
            p.fillRect(block, QColor(0xC8, 0xE0, 0xE8));
            p.setPen(QColor(0x60, 0x78, 0x80));
            p.drawRect(block);
        }
    }
}

// A frameless start-up window of a fixed size in twips, painted by `paint`.
class PaintedWindow : public QWidget {
public:
    // The paint function is a bare pointer, so it can carry no state of its own. There is no
    // parent widget: the unique_ptr in StartWindows is the sole owner.
    PaintedWindow(const char* name, int widthTwips, int heightTwips, void (*paint)(QPainter&, const QRect&))
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool)
        , m_paint(paint)
    {
        setObjectName(name);
        setFixedSize(widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kBackground);
        m_paint(p, rect());
    }

private:
    void (*m_paint)(QPainter&, const QRect&);
};

void paintStart(QPainter& p, const QRect& r)
{
    paintLogo(p, QRect(8, 8, 48, 48));
    QFont title("Arial");
    title.setPointSizeF(15.75);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    const int top = 200 / kTwipsPerPixel;
    const QRect line(70, top, r.width() - 80, 28);
    p.setPen(Qt::black);
    p.drawText(line, Qt::AlignLeft | Qt::AlignTop, "LUMENAR");
    // The light copy goes over the black one, 20 / 15 + 1 = 2 pixels lower, so the black shows as
    // an edge above it. Swapping the two draws would turn the effect round.
    p.setPen(kLight);
    p.drawText(line.translated(0, 20 / kTwipsPerPixel + 1), Qt::AlignLeft | Qt::AlignTop, "LUMENAR");
    QFont small("Arial");
    small.setPointSizeF(7.5);
    p.setFont(small);
    p.setPen(Qt::black);
    p.drawText(QRect(70, r.height() - 18, r.width() - 80, 14), Qt::AlignLeft, "Copyright \u00A9 Orvane Software");
}

void paintStartMsg(QPainter& p, const QRect& r)
{
    paintLogo(p, QRect(10, 12, 36, 36));
    QFont font("Arial");
    font.setPointSizeF(8.25);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    // The logo ends at pixel 46, so the text is centred in what lies right of pixel 50, not in the
    // whole window.
    p.drawText(r.adjusted(50, 0, 0, 0), Qt::AlignCenter, "Initializing Lumenar Data Files");
}

QRect screenRect()
{
    if (auto* s = QGuiApplication::primaryScreen())
        return s->geometry();
    return QRect(0, 0, 1024, 768);
}

} // namespace

// Constructor and destructor are defined here because the header only declares QWidget, and
// unique_ptr needs the full type to delete it.
StartWindows::StartWindows() = default;

StartWindows::~StartWindows()
{
    // Takes back a wait cursor that is still set, which would otherwise outlive this object.
    setBusy(false);
}

void StartWindows::showStart()
{
    if (!m_start) {
        m_start = std::make_unique<PaintedWindow>("Start", 5955, 990, paintStart);
        const QRect s = screenRect();
        // Centred across, with a third of the free height above: on 1024 x 768 the 397 x 66 window
        // lands at 313, 234.
        m_start->move((s.width() - m_start->width()) / 2, (s.height() - m_start->height()) / 3);
    }
    m_start->show();
}

void StartWindows::hideStart()
{
    if (m_start)
        m_start->hide();
}

void StartWindows::closeStart()
{
    m_start.reset();
}

bool StartWindows::startVisible() const
{
    return m_start && m_start->isVisible();
}

void StartWindows::showStartMsg()
{
    if (!m_startMsg) {
        m_startMsg = std::make_unique<PaintedWindow>("StartMsg", 5340, 900, paintStartMsg);
        const QRect s = screenRect();
        m_startMsg->move((s.width() - m_startMsg->width()) / 2, (s.height() - m_startMsg->height()) / 2);
    }
    m_startMsg->show();
}

void StartWindows::closeStartMsg()
{
    m_startMsg.reset();
}

bool StartWindows::startMsgShown() const
{
    return m_startMsg && m_startMsg->isVisible();
}

void StartWindows::setBusy(bool busy)
{
    // Qt stacks override cursors, and each one set needs its own restore. Ignoring a repeated
    // state keeps at most one of ours on the stack, so a single setBusy(false) ends any number of
    // setBusy(true) calls.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void StartWindows::pause(double seconds)
{
    // A monotonic clock: the pause never stretches when the wall clock jumps.
    QElapsedTimer clock;
    clock.start();
    // Fractions of a millisecond are cut off. Zero or a negative time skips the loop below and
    // returns without handling any event.
    const qint64 ms = static_cast<qint64>(seconds * 1000);
    // The process sleeps in a local event loop until the timer ends it, so windows repaint
    // and termination notices arrive at almost no processor cost. A precise timer never
    // fires early, and a loop ended early by someone else is simply resumed.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // What is left is worked out from the full time on every round: if a pause of 1500 ms is
    // broken off after 400, the timer starts again with 1100.
    for (qint64 left = ms; left > 0; left = ms - clock.elapsed()) {
        timer.start(static_cast<int>(left));
        loop.exec();
    }
}

} // namespace lumenar::app
