#include "app/HelpWindow.h"

#include <QTextBrowser>
#include <QWidget>

namespace lumenar::app {

HelpWindow::HelpWindow(std::function<QWidget*()> owner)
    : m_owner(std::move(owner))
{
}

HelpWindow::~HelpWindow()
{
    delete m_browser;
}

bool HelpWindow::showContents()
{
    // The help document arrives with the help window's own change.
    return false;
}

} // namespace lumenar::app
