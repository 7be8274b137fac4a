// Entry fields: the model keeps the text; every edit is reported and the model's text comes
// back at the refresh.
#include "app/binders/ControlBinder.h"

#include "ui/MainForm.h"

#include <QLineEdit>

#include <algorithm>

namespace lumenar::app {

namespace {

class LineEditBinder final : public ControlBinder {
public:
    using ControlBinder::ControlBinder;

    QWidget* create(const ui::Control& c, QWidget* parent) override
    {
        auto* e = new QLineEdit(parent);
        BinderHost& h = host();
        QObject::connect(e, &QLineEdit::textEdited, e, [&h, n = c.id](const QString& text) {
            if (h.refreshing())
                return;
            h.form().editText(n, text.toStdString());
            h.afterEvent();
        });
        return e;
    }

    bool mouse(QWidget* w, ui::ControlId id, const QMouseEvent* e) override
    {
        // The field places its cursor and selects by the mouse itself.
        ControlBinder::mouse(w, id, e);
        return false;
    }

protected:
    void paint(QWidget* w, const ui::Control& c) override
    {
        // Flat like the buttons and choosers around it.
        const QColor back = color(c.backColor);
        useSheet(w,
                 QString("QLineEdit { background-color: %1; color: %2; border: 1px solid %3;"
                         " padding: 0px 1px; }")
                     .arg(back.name(), color(c.foreColor).name(), back.darker(160).name()));
    }

    bool takesFocus(const ui::Control&) const override { return true; }

    void showContent(QWidget* w, const ui::Control& c, const ui::Control* before) override
    {
        auto* e = static_cast<QLineEdit*>(w);
        if (changed(c, before, &ui::Control::locked))
            e->setReadOnly(c.locked);
        // The limit is for typing: a longer text the model sets (a refused amount behind its
        // message) stands whole, and the limit comes back with the next shorter text.
        const QString text = QString::fromStdString(c.text);
        const int limit = std::max(c.maxLength > 0 ? c.maxLength : 32767, static_cast<int>(text.size()));
        if (e->text() != text) {
            if (text.size() > e->maxLength())
                e->setMaxLength(static_cast<int>(text.size()));
            e->setText(text);
        }
        if (e->maxLength() != limit)
            e->setMaxLength(limit);
        if (changed(c, before, &ui::Control::align))
            e->setAlignment(alignment(c.align));
    }
};

} // namespace

std::unique_ptr<ControlBinder> makeLineEditBinder(BinderHost& host)
{
    return std::make_unique<LineEditBinder>(host);
}

} // namespace lumenar::app
