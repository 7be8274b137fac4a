// The real window: one widget per control of the window model, built once, refreshed
// from the model after every event. Holds no behaviour of its own.
#pragma once

#include "ui/MainForm.h"

#include <QWidget>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QListWidget;
class QMenu;
class QTimer;

#include <QPoint>

#include <array>
#include <bitset>
#include <deque>
#include <optional>
#include <unordered_map>

namespace lumenar::app {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(ui::MainForm& form, QWidget* parent = nullptr);
    ~MainWindow() override { m_form.setBeforeModal({}); }

    // Brings every widget in line with the window model.
    void refresh();
    // Forgets what the widgets were last given, so the next refresh sets every property.
    void invalidate();
    ui::MainForm& form() { return m_form; }
    // Closes the window, which ends the program the clean way, when the model asked for the
    // end; true when it did ask.
    bool endIfRequested();
    // The widget that shows a control, nullptr when there is none.
    QWidget* widgetFor(ui::ControlId id) const { return m_widgets[ui::slot(id)]; }
    // The pop-up menu built for a menu of the model, nullptr when none.
    QMenu* menuFor(ui::MenuId id) const { return m_menus[ui::slot(id)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* create(const ui::Control& c);
    void apply(QWidget* w, const ui::Control& c, const ui::Control* before);
    void applyList(QListWidget* list, const ui::Control& c, const ui::Control* before);
    void refreshMenus();
    void windowMoved();
    void popUp(const ui::MenuRequest& request);
    bool handleKey(QKeyEvent* e);
    // The chooser whose open list holds `w`, nullptr when `w` is not in one of this window's.
    QComboBox* openListOf(const QWidget* w) const;
    // Tab or Shift+Tab in an open list: closes it and moves the focus on. True when used.
    bool leaveList(QComboBox* combo, const QKeyEvent* e);
    // A mouse press on a button: the focus moves to it first. True when the press is used up
    // (a refused entry swallows this click).
    bool pressTakesFocus(QAbstractButton* button);
    void afterEvent();
    void syncFocus();
    // Runs the timer while the model says its timer runs.
    void syncTimer();
    // The control a widget shows, nullopt for any other widget.
    std::optional<ui::ControlId> controlOf(const QObject* widget) const;

    ui::MainForm& m_form;
    std::array<QWidget*, ui::kControlCount> m_widgets{};
    std::bitset<ui::kControlCount> m_pictured; // shows a picture in place of its caption
    std::unordered_map<const QObject*, ui::ControlId> m_ids;
    std::array<std::optional<ui::Control>, ui::kControlCount> m_applied;
    std::array<QMenu*, ui::kMenuCount> m_menus{};
    std::array<std::optional<ui::Menu>, ui::kMenuCount> m_appliedMenus;
    std::deque<QPoint> m_pendingMoves;          // positions set here whose move events are still due
    std::optional<ui::ControlId> m_dropDownDue; // a list asked for by a press, opened at its release
    bool m_refreshing = false;
    bool m_syncingFocus = false;
    QTimer* m_timer = nullptr;
};

} // namespace lumenar::app
