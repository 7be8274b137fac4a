// The real window: one widget per control of the window model, built once, refreshed
// from the model after every event. Holds no behaviour of its own.
#pragma once

#include "ui/MainForm.h"

#include <QWidget>

class QMenu;

#include <QPoint>

#include <deque>
#include <map>
#include <string>

namespace lumenar::app {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(ui::MainForm& form, QWidget* parent = nullptr);

    // Brings every widget in line with the window model.
    void refresh();
    // Forgets what the widgets were last given, so the next refresh sets every property.
    void invalidate();
    ui::MainForm& form() { return m_form; }
    // The widget that shows a control, nullptr when there is none.
    QWidget* widgetFor(const std::string& name) const;
    // The pop-up menu built for a menu of the model ("MnuCalc(3)"), nullptr when none.
    QMenu* menuFor(const std::string& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* create(const ui::Control& c);
    void apply(QWidget* w, const ui::Control& c, const ui::Control* before);
    void refreshMenus();
    void windowMoved();
    void popUp(const ui::MenuRequest& request);
    bool handleKey(QKeyEvent* e);
    void afterEvent();

    ui::MainForm& m_form;
    std::map<std::string, QWidget*> m_widgets;
    std::map<std::string, ui::Control> m_applied;
    std::map<std::string, QMenu*> m_menus;
    std::map<std::string, ui::Menu> m_appliedMenus;
    std::deque<QPoint> m_pendingMoves; // positions set here whose move events are still due
    bool m_refreshing = false;
};

} // namespace lumenar::app
