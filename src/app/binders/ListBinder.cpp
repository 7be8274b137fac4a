// Lists: the entries and marks are the model's; the list shows them and reports each click.
#include "app/binders/ControlBinder.h"

#include "ui/MainForm.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace lumenar::app {

namespace {

// A list whose entries each toggle: Space toggles the line the arrow keys moved to, as a
// click on it does.
class ToggleList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
            emit clicked(currentIndex());
            return;
        }
        QListWidget::keyPressEvent(e);
    }
};

class ListBinder final : public ControlBinder {
public:
    using ControlBinder::ControlBinder;

    QWidget* create(const ui::Control& c, QWidget* parent) override
    {
        auto* list = c.checkable ? new QListWidget(parent) : new ToggleList(parent);
        // Its own selecting by mouse or key is off.
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (c.checkable)
            wireChecks(list, c.id);
        else
            wireToggles(list, c.id);
        return list;
    }

    bool mouse(QWidget* w, ui::ControlId id, const QMouseEvent* e) override
    {
        auto* list = qobject_cast<QListWidget*>(w);
        if (list)
            return ControlBinder::mouse(w, id, e);
        // On the viewport: a click on the list's empty part is a click on the list, whose
        // reaction brings back the current panel's line. It runs once the list has cleared
        // its highlight on this release (which the model hears as a selection change).
        // Clicks on lines come as the list's signals.
        list = static_cast<QListWidget*>(w->parentWidget());
        if (e->type() == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton
            && !list->indexAt(e->position().toPoint()).isValid()) {
            BinderHost& h = host();
            QTimer::singleShot(0, list, [&h, id] {
                h.form().click(id);
                h.afterEvent();
            });
        }
        return false;
    }

protected:
    bool takesFocus(const ui::Control&) const override { return true; }
    void showContent(QWidget* w, const ui::Control& c, const ui::Control* before) override;

private:
    // Every click toggles an entry, the second of a double click too.
    void wireToggles(QListWidget* list, ui::ControlId n);
    // A line's check box reports its new mark; a click elsewhere on a line highlights it, a
    // double click opens it.
    void wireChecks(QListWidget* list, ui::ControlId n);
    static void showChecks(QListWidget* list, const ui::Control& c);
    static void showMarks(QListWidget* list, const ui::Control& c);
};

void ListBinder::wireToggles(QListWidget* list, ui::ControlId n)
{
    BinderHost& h = host();
    auto toggled = [&h, n](const QModelIndex& index) {
        if (h.refreshing() || !index.isValid())
            return;
        h.form().comboSelect(n, index.row());
        h.forget(n);
        h.afterEvent();
    };
    QObject::connect(list, &QListWidget::clicked, list, toggled);
    QObject::connect(list, &QListWidget::doubleClicked, list, toggled);
}

void ListBinder::wireChecks(QListWidget* list, ui::ControlId n)
{
    BinderHost& h = host();
    QObject::connect(list, &QListWidget::itemChanged, list, [&h, list, n](QListWidgetItem* item) {
        if (h.refreshing())
            return;
        h.form().itemChecked(n, list->row(item), item->checkState() == Qt::Checked);
        h.forget(n);
        h.afterEvent();
    });
    QObject::connect(list, &QListWidget::clicked, list, [&h, n](const QModelIndex& index) {
        if (h.refreshing() || !index.isValid())
            return;
        h.form().comboSelect(n, index.row());
        h.form().click(n);
        h.afterEvent();
    });
    // The highlight the list shows is the model's: a press on its empty part that clears
    // it, or Up and Down that move it, are told to the model at once.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [&h, list, n] {
        if (h.refreshing())
            return;
        const auto chosen = list->selectedItems();
        h.form().comboSelect(n, chosen.isEmpty() ? -1 : list->row(chosen.first()));
        h.afterEvent();
    });
    QObject::connect(list, &QListWidget::doubleClicked, list, [&h, n](const QModelIndex& index) {
        if (h.refreshing() || !index.isValid())
            return;
        h.form().doubleClick(n);
        h.afterEvent();
    });
}

void ListBinder::showContent(QWidget* w, const ui::Control& c, const ui::Control* before)
{
    auto* list = static_cast<QListWidget*>(w);
    const QSignalBlocker quiet(list);
    if (!before || before->items != c.items || before->align != c.align) {
        list->clear();
        for (const auto& entry : c.items) {
            auto* item = new QListWidgetItem(QString::fromStdString(entry), list);
            item->setTextAlignment(alignment(c.align));
            if (c.checkable)
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    // Whole rows only, the list ending just below its last full row rather than cutting
    // one in half.
    if (list->count() > 0) {
        const int frame = 2 * list->frameWidth();
        const int row = std::max(1, list->sizeHintForRow(0));
        const int rows = std::max(1, (px(c.height) - frame) / row);
        list->resize(px(c.width), std::min(px(c.height), frame + rows * row));
    }
    if (c.checkable)
        showChecks(list, c);
    else
        showMarks(list, c);
}

void ListBinder::showChecks(QListWidget* list, const ui::Control& c)
{
    // The check boxes show the marks; the highlight is the one selected line.
    for (int i = 0; i < list->count(); ++i) {
        const bool on = i < static_cast<int>(c.marked.size()) && c.marked[i];
        list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    if (c.selected >= 0 && c.selected < list->count())
        list->setCurrentRow(c.selected, QItemSelectionModel::ClearAndSelect);
    else
        list->clearSelection();
}

void ListBinder::showMarks(QListWidget* list, const ui::Control& c)
{
    QItemSelectionModel* marks = list->selectionModel();
    QItemSelection shown;
    for (int i = 0; i < list->count(); ++i) {
        if (i < static_cast<int>(c.marked.size()) && c.marked[i]) {
            const QModelIndex at = list->model()->index(i, 0);
            shown.select(at, at);
        }
    }
    marks->select(shown, QItemSelectionModel::ClearAndSelect);
    if (c.selected >= 0 && c.selected < list->count()) {
        const QModelIndex at = list->model()->index(c.selected, 0);
        marks->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        list->scrollTo(at);
    } else {
        marks->clearCurrentIndex();
    }
}

} // namespace

std::unique_ptr<ControlBinder> makeListBinder(BinderHost& host)
{
    return std::make_unique<ListBinder>(host);
}

} // namespace lumenar::app
