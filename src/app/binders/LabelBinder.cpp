// Labels show a caption; images and picture labels show their picture in its place.
#include "app/binders/ControlBinder.h"

#include "app/Pictures.h"
#include "app/binders/Accessible.h"

#include <QLabel>
#include <QPainter>

#include <array>
#include <bitset>
#include <utility>

namespace lumenar::app {

namespace {

// An image control: its picture is painted at the size and screen scale of the moment, so
// it stays sharp wherever the window goes; it shows no text.
class PictureLabel : public QLabel {
public:
    PictureLabel(QIcon picture, QWidget* parent)
        : QLabel(parent)
        , m_picture(std::move(picture))
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter p(this);
        m_picture.paint(&p, contentsRect());
    }

private:
    QIcon m_picture;
};

class LabelBinder final : public ControlBinder {
public:
    using ControlBinder::ControlBinder;

    QWidget* create(const ui::Control& c, QWidget* parent) override
    {
        QIcon picture = pictureFor(c.id);
        const bool pictured = !picture.isNull();
        m_pictured[ui::slot(c.id)] = pictured;
        auto* l = pictured ? new PictureLabel(std::move(picture), parent) : new QLabel(parent);
        l->setMouseTracking(true);
        return l;
    }

protected:
    void paint(QWidget* w, const ui::Control& c) override
    {
        usePalette(w, c, !c.transparent && c.kind == ui::ControlKind::Label);
    }

    bool pictured(const ui::Control& c) const override { return m_pictured[ui::slot(c.id)]; }

    void showContent(QWidget* w, const ui::Control& c, const ui::Control* before) override
    {
        // The role lives in a widget property, slow to look up: set only a new one.
        if (const QAccessible::Role role = roleOf(c); role != m_roles[ui::slot(c.id)]) {
            setAccessibleRole(w, role);
            m_roles[ui::slot(c.id)] = role;
        }
        // The caption of a picture is the model's stand-in for it: not drawn over it.
        if (m_pictured[ui::slot(c.id)])
            return;
        auto* l = static_cast<QLabel*>(w);
        if (changed(c, before, &ui::Control::text))
            l->setText(QString::fromStdString(c.text));
        if (changed(c, before, &ui::Control::align))
            l->setAlignment(alignment(c.align));
    }

private:
    // A label the user clicks is a button (or a link, underlined, like the web address) to
    // a reader, whatever its looks.
    QAccessible::Role roleOf(const ui::Control& c) const
    {
        if (decorative(c.id))
            return QAccessible::NoRole;
        if (c.pointingHand || clickableLabel(c.id))
            return c.underline ? QAccessible::Link : QAccessible::Button;
        return m_pictured[ui::slot(c.id)] ? QAccessible::Graphic : QAccessible::StaticText;
    }

    std::bitset<ui::kControlCount> m_pictured;
    // The role each label was given; UserRole before the first.
    std::array<QAccessible::Role, ui::kControlCount> m_roles = [] {
        std::array<QAccessible::Role, ui::kControlCount> none;
        none.fill(QAccessible::UserRole);
        return none;
    }();
};

} // namespace

std::unique_ptr<ControlBinder> makeLabelBinder(BinderHost& host)
{
    return std::make_unique<LabelBinder>(host);
}

} // namespace lumenar::app
