// The real window: one widget per control of the window model, built once, refreshed
// from the model after every event. Holds no behaviour of its own.
#pragma once

#include "ui/MainForm.h"

#include <QWidget>

#include <map>
#include <string>

namespace lumenar::app {

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(ui::MainForm& form, QWidget* parent = nullptr);

    // Brings every widget in line with the window model.
    void refresh();
    ui::MainForm& form() { return m_form; }
    // The widget that shows a control, nullptr when there is none.
    QWidget* widgetFor(const std::string& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* create(const ui::Control& c);
    void apply(QWidget* w, const ui::Control& c, const ui::Control* before);
    bool handleKey(QKeyEvent* e);
    void afterEvent();

    ui::MainForm& m_form;
    std::map<std::string, QWidget*> m_widgets;
    std::map<std::string, ui::Control> m_applied;
    bool m_refreshing = false;
};

} // namespace lumenar::app
