// Frames hold other controls; shapes are lines drawn over them.
#include "app/binders/ControlBinder.h"

#include "app/binders/Accessible.h"

#include <QFrame>
#include <QGroupBox>

namespace lumenar::app {

namespace {

class FrameBinder final : public ControlBinder {
public:
    using ControlBinder::ControlBinder;

    QWidget* create(const ui::Control& c, QWidget* parent) override
    {
        QWidget* w = nullptr;
        if (!c.text.empty()) {
            // A frame with a caption names the group of options it holds; the caption
            // breaks the frame's top line, so the first option stays clear of it.
            const QColor back = color(c.backColor);
            w = new QGroupBox(parent);
            w->setStyleSheet(QString("QGroupBox { border: 1px solid %1; margin-top: 6px; }"
                                     "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0px 1px;"
                                     " background-color: %2; }")
                                 .arg(back.darker(150).name(), back.name()));
        } else {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::StyledPanel);
            f->setFrameShadow(QFrame::Sunken);
            // A pane to a reader, named for what it holds, not a bare border.
            setAccessibleRole(f, QAccessible::Grouping);
            w = f;
        }
        // Moving over a frame hides the hover clear button, so frames report every move.
        w->setMouseTracking(true);
        return w;
    }

protected:
    void paint(QWidget* w, const ui::Control& c) override { usePalette(w, c, !c.transparent); }

    void showContent(QWidget* w, const ui::Control& c, const ui::Control* before) override
    {
        if (auto* group = qobject_cast<QGroupBox*>(w); group && changed(c, before, &ui::Control::text))
            group->setTitle(QString::fromStdString(c.text));
    }
};

class ShapeBinder final : public ControlBinder {
public:
    using ControlBinder::ControlBinder;

    QWidget* create(const ui::Control&, QWidget* parent) override
    {
        auto* f = new QFrame(parent);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        // An outline or line only: nothing for a reader.
        setAccessibleRole(f, QAccessible::NoRole);
        return f;
    }

protected:
    void paint(QWidget* w, const ui::Control& c) override
    {
        useSheet(w, QString("border: 2px solid %1; background: transparent;").arg(color(c.foreColor).name()));
    }

    void showContent(QWidget*, const ui::Control&, const ui::Control*) override {}
};

} // namespace

std::unique_ptr<ControlBinder> makeFrameBinder(BinderHost& host)
{
    return std::make_unique<FrameBinder>(host);
}

std::unique_ptr<ControlBinder> makeShapeBinder(BinderHost& host)
{
    return std::make_unique<ShapeBinder>(host);
}

} // namespace lumenar::app
