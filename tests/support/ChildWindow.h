// The user's hand on the real window of a copy to be killed (see KilledCopy.h): clicks,
// typing and the invoice list, through QTest. Controls are found by id, as in the window
// tests (Widgets.h). Each step returns false when the window did not do what a user would
// see it do, a missing control included, so the copy can end with a code naming the step.
#pragma once

#include "app/MainWindow.h"
#include "support/Widgets.h"
#include "ui/ControlId.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>

namespace lumenar::test {

class ChildWindow {
public:
    ChildWindow(app::MainWindow& window, ui::MainForm& form)
        : m_window(window)
        , m_form(form)
    {
    }

    // The window's widget of control `id` as a T, nullptr when there is none of that kind.
    template <typename T>
    T* widget(ui::ControlId id)
    {
        return controlWidget<T>(&m_window, id);
    }

    // A click on a button, an option or a check box.
    bool click(ui::ControlId id)
    {
        auto* b = widget<QAbstractButton>(id);
        if (!b || !b->isVisible())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }

    // Shows the pane whose `widget` is hidden by a click on its `button`.
    bool showPane(ui::ControlId button, ui::ControlId shown)
    {
        auto* w = widget<QWidget>(shown);
        if (w && !w->isVisible())
            click(button);
        return w && w->isVisible();
    }

    // Chooses the entry `text` (blanks aside) of a combo box, as its drop-down list does.
    bool choose(ui::ControlId combo, const QString& text)
    {
        auto* box = widget<QComboBox>(combo);
        if (!box || !box->isVisible())
            return false;
        for (int i = 0; i < box->count(); ++i) {
            if (box->itemText(i).trimmed() == text) {
                box->setCurrentIndex(i);
                emit box->activated(i);
                return true;
            }
        }
        return false;
    }

    // Width and height on the keypad, as two-digit entries; the W/H/Q key only where the
    // entry did not move on by itself.
    bool solve(const QString& width, const QString& height)
    {
        if (!keypad(width) || (m_form.state().ChkFocus == 0 && !click(ui::ControlId::CmdNum_11)) || !keypad(height))
            return false;
        return m_form.state().ChkFocus == 2 || click(ui::ControlId::CmdNum_11);
    }

    // A fresh panel of this size, saved to the list.
    bool savePanel(const QString& width, const QString& height)
    {
        const std::size_t before = lines().size();
        return click(ui::ControlId::CmdCalc_1) && solve(width, height) && click(ui::ControlId::CmdList_1)
            && lines().size() == before + 1;
    }

    // A double click empties a price field and puts the caret there; the user types the new
    // value. The field is left by whatever the user does next.
    bool typePrice(ui::ControlId field, const QString& typed)
    {
        auto* edit = widget<QLineEdit>(field);
        if (!edit || !edit->isVisible())
            return false;
        QTest::mouseDClick(edit, Qt::LeftButton);
        if (!edit->hasFocus() || !edit->text().isEmpty())
            return false;
        QTest::keyClicks(edit, typed);
        return edit->text() == typed;
    }

    QListWidget* list(ui::ControlId id = ui::ControlId::SList)
    {
        auto* l = widget<QListWidget>(id);
        return l && l->isVisible() ? l : nullptr;
    }

    // A click on the text of a line (not its check box) highlights it.
    bool highlight(int row)
    {
        if (!clickLine(row, false))
            return false;
        return m_form.control(ui::ControlId::SList).selected == row;
    }

    // A click on the check box of a line, where the list draws it, turns its mark over.
    bool toggleCheck(int row)
    {
        auto* l = list();
        if (!l || row >= l->count())
            return false;
        const bool was = l->item(row)->checkState() == Qt::Checked;
        return clickLine(row, true) && l->item(row)->checkState() == (was ? Qt::Unchecked : Qt::Checked);
    }

    // A click on the entry `text` (blanks aside) of a list without check boxes.
    bool clickEntry(ui::ControlId listId, const QString& text)
    {
        auto* l = list(listId);
        for (int row = 0; l && row < l->count(); ++row) {
            if (l->item(row)->text().trimmed() == text) {
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
                return true;
            }
        }
        return false;
    }

    // The first click highlights the line, the second opens it.
    bool doubleClickLine(int row)
    {
        if (!highlight(row))
            return false;
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, textPoint(list(), row));
        return true;
    }

    const std::vector<std::string>& lines() { return m_form.control(ui::ControlId::SList).items; }
    const std::vector<bool>& marks() { return m_form.control(ui::ControlId::SList).marked; }

private:
    bool keypad(const QString& digits)
    {
        for (QChar c : digits)
            if (!c.isDigit() || !click(ui::indexed(ui::ControlId::CmdNum_0, c.digitValue())))
                return false;
        return true;
    }

    static QPoint textPoint(QListWidget* l, int row)
    {
        const QRect r = l->visualItemRect(l->item(row));
        return {r.right() - 4, r.center().y()};
    }

    bool clickLine(int row, bool checkBox)
    {
        auto* l = list();
        if (!l || row >= l->count())
            return false;
        const QRect r = l->visualItemRect(l->item(row));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          checkBox ? QPoint(r.left() + 10, r.center().y()) : textPoint(l, row));
        return true;
    }

    app::MainWindow& m_window;
    ui::MainForm& m_form;
};

// Answers the message boxes the copy shows while it lives: `answer` names the button to
// click for a box's text. A box it gives no button for (NoButton) ends the copy with code
// 20; the parent finds that box in the dialog log.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<QMessageBox::StandardButton(const QString& text)> answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [answer = std::move(answer)] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible())
                    continue;
                QAbstractButton* button = box->button(answer(box->text()));
                if (!button)
                    std::_Exit(20);
                button->click();
            }
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

} // namespace lumenar::test
