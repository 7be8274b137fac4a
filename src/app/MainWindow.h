// The real window: one widget per control of the window model, built once, refreshed
// from the model after every event. Holds no behaviour of its own: a binder for each kind
// of control makes and sets its widgets and tells the model of their events; the window
// composes them, keeps the focus in step with the model and routes the events.
#pragma once

#include "app/binders/ControlBinder.h"
#include "ui/MainForm.h"

#include <QPoint>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QFocusEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lumenar::app {

class MenuBinder;
class PanelDrawingWindow;
class TimerBinder;

class MainWindow : public QWidget, private BinderHost {
    Q_OBJECT
public:
    explicit MainWindow(ui::MainForm& form, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Brings every widget in line with the window model.
    void refresh();
    // Forgets what the widgets were last given, so the next refresh sets every property.
    void invalidate();
    ui::MainForm& form() override { return m_form; }
    // Closes the window, which ends the program the clean way, when the model asked for the
    // end; true when it did ask.
    bool endIfRequested();
    // The widget that shows a control, nullptr when there is none.
    QWidget* widgetFor(ui::ControlId id) const { return m_widgets[ui::slot(id)]; }
    // The pop-up menu built for a menu of the model, nullptr when none.
    QMenu* menuFor(ui::MenuId id) const;
    // The panel drawing window, once it was asked for; nullptr before.
    PanelDrawingWindow* drawingWindow() const { return m_drawing; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refreshing() const override { return m_refreshing; }
    void afterEvent() override;
    void forget(ui::ControlId id) override { m_applied[ui::slot(id)].reset(); }
    QWidget* widgetOf(ui::ControlId id) const override { return widgetFor(id); }

    // Frames first, each after the frame that holds it, so that every control finds its
    // parent; then the rest in the model's order.
    void createControls();
    void createFrame(const ui::Control& c);
    QWidget* create(const ui::Control& c);
    void stackControls();
    // The window's own size, place and title.
    void placeWindow();
    void windowMoved();
    // Selections the model asked for in its entry fields.
    void selectRequested();
    bool handleKey(QKeyEvent* e);
    // The chooser whose open list holds `w`, nullptr when `w` is not in one of this window's.
    QComboBox* openListOf(const QWidget* w) const;
    // Tab or Shift+Tab in an open list: closes it and moves the focus on. True when used.
    bool leaveList(QComboBox* combo, const QKeyEvent* e);
    // Tab, Shift+Tab or a click moved the focus to `w`.
    void focusArrived(QWidget* w, const QFocusEvent* e);
    // A mouse event on a widget of the window, to the binder of its control. True when used up.
    bool routeMouse(QWidget* w, const QMouseEvent* e);
    // A mouse press on a button: the focus moves to it first. True when the press is used up
    // (a refused entry swallows this click).
    bool pressTakesFocus(QAbstractButton* button);
    void syncFocus();
    // Widgets are made and given their geometry and fonts at `percent` from now on.
    void useZoom(int percent);
    // Chains the widgets in the model's Tab order, anew when the shown controls change.
    void applyTabOrder();
    // Opens the drawing window when the last event asked for it, and keeps it on the
    // current panel while it is open.
    void syncDrawing();
    // The control a widget shows, nullopt for any other widget.
    std::optional<ui::ControlId> controlOf(const QObject* widget) const;

    ui::MainForm& m_form;
    BinderSet m_binders;
    std::array<QWidget*, ui::kControlCount> m_widgets{};
    std::array<ControlBinder*, ui::kControlCount> m_binderOf{};
    std::unordered_map<const QObject*, ui::ControlId> m_ids;
    std::array<std::optional<ui::Control>, ui::kControlCount> m_applied;
    std::vector<ui::ControlId> m_tabOrder; // the order last chained
    std::unique_ptr<MenuBinder> m_menus;
    std::unique_ptr<TimerBinder> m_timer;
    PanelDrawingWindow* m_drawing = nullptr;    // a child window, made when first asked for
    std::deque<QPoint> m_pendingMoves;          // positions set here whose move events are still due
    std::optional<ui::ControlId> m_dropDownDue; // a list asked for by a press, opened at its release
    bool m_refreshing = false;
    int m_zoomApplied = 100; // the window's size in percent, as the widgets were last given it
    bool m_syncingFocus = false;
};

} // namespace lumenar::app
