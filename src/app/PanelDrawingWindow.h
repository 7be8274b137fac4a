// The "Panel Drawing" window: the current panel's face to scale beside its size, its blocks
// by kind with a legend, and "Save Drawing...". Owned by the main window, which hands it a
// fresh view after every event while it is open. Escape closes it.
#pragma once

#include "ui/DrawingView.h"

#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace lumenar::app {

class PanelDrawingWindow : public QWidget {
    Q_OBJECT
public:
    explicit PanelDrawingWindow(QWidget* owner);

    // Shows `view`; repaints only what changed.
    void setView(ui::DrawingView view);
    const ui::DrawingView& view() const { return m_view; }
    // What "Save Drawing..." runs.
    void setSaveAction(std::function<void()> save);
    // Opens the window, or brings it forward when it is open.
    void openOrRaise();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Canvas;
    void rebuildLegend();
    // Fonts and the side column at the main window's size, when it changed.
    void followZoom();

    ui::DrawingView m_view;
    Canvas* m_canvas = nullptr;
    QWidget* m_side = nullptr;
    double m_zoomShown = 0;
    QLabel* m_size = nullptr;
    QLabel* m_opening = nullptr;
    QGridLayout* m_legend = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_saveButton = nullptr;
    std::function<void()> m_save;
    bool m_shownOnce = false;
};

} // namespace lumenar::app
