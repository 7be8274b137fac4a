// Push buttons: a caption or a picture, and the press, click and right click told to the
// model.
#include "app/binders/ControlBinder.h"

#include "app/Pictures.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <bitset>

namespace lumenar::app {

namespace {

// The picture of a button fills it inside its one-pixel border; the style draws it from the
// SVG at the screen's scale. The pictures keep a margin of about a quarter of their size on
// every side, so a narrow button may take one a little wider than itself: only that empty
// margin then falls outside, and the drawing grows to a readable size.
QSize iconSizeFor(const QSize& button)
{
    const int inside = std::max(1, std::min(button.width(), button.height()) - 2);
    const int longSide = std::max(button.width(), button.height()) - 2;
    const int side = std::max(inside, std::min(inside * 3 / 2, longSide));
    return {side, side};
}

class ButtonBinder final : public ControlBinder {
public:
    using ControlBinder::ControlBinder;

    QWidget* create(const ui::Control& c, QWidget* parent) override
    {
        auto* b = new QPushButton(parent);
        const QIcon picture = pictureFor(c.id);
        b->setIcon(picture);
        m_pictured[ui::slot(c.id)] = !picture.isNull();
        BinderHost& h = host();
        QObject::connect(b, &QPushButton::pressed, b, [&h, n = c.id] {
            h.form().mouseDown(n, toMouseEvent(QApplication::keyboardModifiers()));
            h.afterEvent();
        });
        QObject::connect(b, &QPushButton::clicked, b, [&h, n = c.id] {
            h.form().click(n);
            h.afterEvent();
        });
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(b, &QPushButton::customContextMenuRequested, b, [&h, n = c.id] {
            h.form().rightClick(n);
            h.afterEvent();
        });
        return b;
    }

    // A button reports its clicks itself.
    bool mouse(QWidget*, ui::ControlId, const QMouseEvent*) override { return false; }

protected:
    void placed(QWidget* w, const ui::Control&) override
    {
        auto* b = static_cast<QPushButton*>(w);
        if (!b->icon().isNull())
            b->setIconSize(iconSizeFor(b->size()));
    }

    void paint(QWidget* w, const ui::Control& c) override
    {
        // One flat colour, as the window's buttons are drawn everywhere: the style's own
        // shading would paint a gradient over it.
        const QColor back = color(c.backColor);
        useSheet(w,
                 QString("QPushButton { background-color: %1; color: %2; border: 1px solid %3; }"
                         "QPushButton:pressed { background-color: %4; }"
                         "QPushButton:focus { border: 1px dotted %2; }"
                         "QPushButton:disabled { color: %3; }")
                     .arg(back.name(), color(c.foreColor).name(), back.darker(160).name(), back.darker(115).name()));
    }

    bool takesFocus(const ui::Control&) const override { return true; }
    bool pictured(const ui::Control& c) const override { return m_pictured[ui::slot(c.id)]; }

    void showContent(QWidget* w, const ui::Control& c, const ui::Control* before) override
    {
        auto* b = static_cast<QPushButton*>(w);
        if (m_pictured[ui::slot(c.id)]) {
            // The caption is the model's stand-in for the picture: not drawn over it. Only a
            // switch loads the picture again: a full refresh leaves the one it has.
            if (b->icon().isNull() == c.pictureShown)
                b->setIcon(c.pictureShown ? pictureFor(c.id) : QIcon());
        } else if (changed(c, before, &ui::Control::text)) {
            b->setText(QString::fromStdString(c.text));
        }
    }

private:
    std::bitset<ui::kControlCount> m_pictured;
};

} // namespace

std::unique_ptr<ControlBinder> makeButtonBinder(BinderHost& host)
{
    return std::make_unique<ButtonBinder>(host);
}

} // namespace lumenar::app
