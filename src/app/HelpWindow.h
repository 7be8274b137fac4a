// The help window: the program's HTML help document in a browser window that the main
// window owns, opened at its contents.
#pragma once

#include "ports/HelpViewer.h"

#include <QPointer>

#include <functional>

class QWidget;
class QTextBrowser;

namespace lumenar::app {

class HelpWindow : public ports::HelpViewer {
public:
    // `owner` gives the main window (or nullptr before it exists).
    explicit HelpWindow(std::function<QWidget*()> owner);
    ~HelpWindow() override;

    bool showContents() override;

private:
    std::function<QWidget*()> m_owner;
    QPointer<QTextBrowser> m_browser;
};

} // namespace lumenar::app
