// Combo boxes: the model's entries and choice; a choice by the user is reported.
#include "app/binders/ControlBinder.h"

#include "ui/MainForm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace lumenar::app {

namespace {

// A chooser whose open list is as wide as its longest entry needs, however narrow the box:
// the type list lies under a cell too narrow for "Estimate".
class ChooserBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        QAbstractItemView* list = view();
        int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
        if (count() > maxVisibleItems())
            width += list->verticalScrollBar()->sizeHint().width();
        list->setMinimumWidth(width);
        QComboBox::showPopup();
        // Widened, it grows to the left from the box's right edge, so that a box at the
        // window's right edge keeps its list over it and inside the window.
        QWidget* popup = list->window();
        const int right = mapToGlobal(QPoint(this->width(), 0)).x();
        if (popup->width() > this->width() && popup->x() + popup->width() > right) {
            const int screenLeft = screen() ? screen()->availableGeometry().left() : 0;
            popup->move(std::max(screenLeft, right - popup->width()), popup->y());
        }
    }
};

class ChooserBinder final : public ControlBinder {
public:
    using ControlBinder::ControlBinder;

    QWidget* create(const ui::Control& c, QWidget* parent) override
    {
        auto* cb = new ChooserBox(parent);
        BinderHost& h = host();
        QObject::connect(cb, &QComboBox::activated, cb, [&h, n = c.id](int index) {
            if (h.refreshing())
                return;
            h.form().comboSelect(n, index);
            h.afterEvent();
        });
        return cb;
    }

    bool mouse(QWidget*, ui::ControlId id, const QMouseEvent* e) override
    {
        // The combo boxes take no keyboard focus of their own; a press on one is its focus
        // arriving, as far as the window model is concerned.
        if (e->type() == QEvent::MouseButtonPress) {
            host().form().setFocus(id);
            host().afterEvent();
        }
        return false;
    }

protected:
    void placed(QWidget* w, const ui::Control& c) override
    {
        // The pattern list is never seen itself, only its drop-down list, which takes the
        // list's width: one point of it stays, behind the drop-down button.
        if (c.id == ui::ControlId::CmbPttn)
            w->setMask(QRegion(std::max(px(c.width) - 1, 0), 0, 1, 1));
    }

    void paint(QWidget* w, const ui::Control& c) override
    {
        // Flat like the buttons. The drop-down button beside every chooser is its arrow, so
        // the box draws none of its own.
        const QColor back = color(c.backColor);
        useSheet(w,
                 QString("QComboBox { background-color: %1; color: %2; border: 1px solid %3;"
                         " padding: 0px 3px; }"
                         "QComboBox::drop-down { width: 0px; border: none; }"
                         "QComboBox::down-arrow { image: none; }")
                     .arg(back.name(), color(c.foreColor).name(), back.darker(160).name()));
    }

    bool takesFocus(const ui::Control&) const override { return true; }

    void showContent(QWidget* w, const ui::Control& c, const ui::Control* before) override
    {
        auto* cb = static_cast<QComboBox*>(w);
        if (changed(c, before, &ui::Control::items)) {
            cb->clear();
            for (const auto& item : c.items)
                cb->addItem(QString::fromStdString(item));
        }
        if (cb->currentIndex() != c.selected)
            cb->setCurrentIndex(c.selected);
    }
};

} // namespace

std::unique_ptr<ControlBinder> makeChooserBinder(BinderHost& host)
{
    return std::make_unique<ChooserBinder>(host);
}

} // namespace lumenar::app
