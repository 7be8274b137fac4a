#include "app/PanelDrawingWindow.h"

#include "app/DrawingPainter.h"
#include "app/binders/ControlBinder.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace lumenar::app {

namespace {

constexpr int kSwatch = 18; // legend swatches, in pixels
constexpr int kMargin = 12; // around the drawing
const QSize kDefaultSize(760, 500);
const QSize kSmallestSize(480, 320);

} // namespace

// The drawing itself, as large as the window lets it be.
class PanelDrawingWindow::Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName("DrawingCanvas");
        setAccessibleName("Panel drawing");
        setMinimumSize(160, 160);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

    void setDrawing(const std::optional<drawing::PanelDrawing>* drawing)
    {
        m_drawing = drawing;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_drawing || !*m_drawing)
            return;
        QPainter p(this);
        paintPanelDrawing(p, **m_drawing, QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin));
    }

private:
    const std::optional<drawing::PanelDrawing>* m_drawing = nullptr;
};

PanelDrawingWindow::PanelDrawingWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName("PanelDrawing");
    setWindowTitle("Panel Drawing");
    setMinimumSize(kSmallestSize);
    resize(kDefaultSize);

    m_canvas = new Canvas(this);
    m_size = new QLabel(this);
    m_size->setObjectName("LblDrawingSize");
    m_size->setWordWrap(true);
    m_opening = new QLabel(this);
    m_opening->setObjectName("LblDrawingOpening");
    m_opening->setWordWrap(true);
    m_note = new QLabel(this);
    m_note->setObjectName("LblDrawingNote");
    m_note->setWordWrap(true);
    m_saveButton = new QPushButton("&Save Drawing...", this);
    m_saveButton->setObjectName("CmdSaveDrawing");
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        if (m_save)
            m_save();
    });

    auto* side = new QVBoxLayout;
    side->addWidget(m_size);
    side->addWidget(m_opening);
    m_legend = new QGridLayout;
    m_legend->setHorizontalSpacing(8);
    m_legend->setColumnStretch(1, 1);
    side->addLayout(m_legend);
    side->addWidget(m_note);
    side->addStretch(1);
    side->addWidget(m_saveButton);
    m_side = new QWidget(this);
    auto* sideBox = m_side;
    sideBox->setLayout(side);

    auto* row = new QHBoxLayout(this);
    row->addWidget(m_canvas, 1);
    row->addWidget(sideBox);

    setView({});
    setSaveAction({});
}

void PanelDrawingWindow::setSaveAction(std::function<void()> save)
{
    m_save = std::move(save);
    m_saveButton->setVisible(bool(m_save));
}

void PanelDrawingWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelDrawingWindow::openOrRaise()
{
    if (!m_shownOnce && parentWidget()) {
        // Beside the main window the first time, where it hides none of it when the screen
        // has room.
        const QRect owner = parentWidget()->frameGeometry();
        QPoint at(owner.right() + 8, owner.top());
        if (const QScreen* screen = parentWidget()->screen()) {
            // On the side with more room, narrowed to it while it leaves the smallest size.
            const QRect room = screen->availableGeometry();
            const int right = room.right() - owner.right() - 8;
            const int left = owner.left() - room.left() - 8;
            const int fit = std::max(right, left);
            if (fit < width() && fit >= minimumWidth())
                resize(fit, height());
            if (right >= width())
                at.setX(owner.right() + 8);
            else if (left >= width())
                at.setX(owner.left() - 8 - width());
            else
                at.setX(std::max(room.left(), room.right() - width()));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
        }
        move(at);
        m_shownOnce = true;
    }
    followZoom();
    show();
    raise();
    activateWindow();
}

void PanelDrawingWindow::followZoom()
{
    if (m_zoomShown == zoomFactor())
        return;
    m_zoomShown = zoomFactor();
    // Its text, and the column beside the drawing, at the main window's size.
    const QFont font = zoomedFont();
    setFont(font);
    QFont big = font;
    big.setBold(true);
    big.setPointSizeF(font.pointSizeF() * 1.15);
    m_size->setFont(big);
    m_side->setFixedWidth(static_cast<int>(220 * m_zoomShown));
    const QSize smallest = kSmallestSize * m_zoomShown;
    setMinimumSize(smallest);
    resize(size().expandedTo(smallest));
    rebuildLegend();
}

void PanelDrawingWindow::setView(ui::DrawingView view)
{
    followZoom();
    const bool legendChanged = view.lines != m_view.lines;
    const bool drawingChanged = view.drawing != m_view.drawing;
    m_view = std::move(view);
    setWindowTitle(QString::fromStdString(m_view.title));
    m_size->setText(QString::fromStdString(m_view.size));
    m_size->setVisible(!m_view.size.empty());
    m_opening->setText(QString::fromStdString(m_view.opening));
    m_opening->setVisible(!m_view.opening.empty());
    m_note->setText(QString::fromStdString(m_view.note));
    m_note->setVisible(!m_view.note.empty());
    m_saveButton->setEnabled(m_view.drawing.has_value());
    if (legendChanged)
        rebuildLegend();
    if (drawingChanged)
        m_canvas->setDrawing(&m_view.drawing);
}

void PanelDrawingWindow::rebuildLegend()
{
    while (auto* item = m_legend->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int row = 0;
    for (const auto& line : m_view.lines) {
        const int side = static_cast<int>(kSwatch * zoomFactor());
        QPixmap swatch(side, side);
        swatch.fill(Qt::transparent);
        {
            QPainter p(&swatch);
            paintLegendPiece(p, line.kind, QRectF(0, 0, side, side));
        }
        auto* picture = new QLabel(this);
        picture->setPixmap(swatch);
        // The swatch is read as what it shows.
        picture->setAccessibleName(QString::fromStdString(line.caption));
        auto* caption = new QLabel(QString::fromStdString(line.caption), this);
        auto* count = new QLabel(QString::fromStdString(line.count), this);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setObjectName(QString("LblDrawingCount(%1)").arg(row));
        m_legend->addWidget(picture, row, 0);
        m_legend->addWidget(caption, row, 1);
        m_legend->addWidget(count, row, 2);
        ++row;
    }
}

} // namespace lumenar::app
