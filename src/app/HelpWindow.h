// The help window: the program's HTML help document in a browser window that the main
// window owns, opened at its contents.
#pragma once

#include "ports/HelpViewer.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class QTextBrowser;
class QUrl;

namespace lumenar::app {

class HelpWindow : public ports::HelpViewer {
public:
    // `owner` gives the main window (or nullptr before it exists). `programFolder` is the
    // folder the document is looked for from; empty means the running program's own.
    explicit HelpWindow(std::function<QWidget*()> owner, QString programFolder = {});
    ~HelpWindow() override;
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    bool showContents() override;

    // The contents page's possible places, first found wins: the help folder beside the
    // program (a build tree), then the installed layout (bin/ beside share/lumenar/help/).
    static QStringList contentsCandidates(const QString& programFolder);

private:
    QString findContents() const;
    void build(QWidget* owner);
    void follow(const QUrl& link);

    std::function<QWidget*()> m_owner;
    QString m_programFolder;
    QString m_contents;
    QPointer<QWidget> m_window;
    QPointer<QTextBrowser> m_browser;
};

} // namespace lumenar::app
