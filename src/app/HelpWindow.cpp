#include "app/HelpWindow.h"

#include "app/binders/ControlBinder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace lumenar::app {

HelpWindow::HelpWindow(std::function<QWidget*()> owner, QString programFolder)
    : m_owner(std::move(owner))
    , m_programFolder(std::move(programFolder))
{
}

HelpWindow::~HelpWindow()
{
    // Owned by the main window once that exists; a window made without one is ours.
    if (m_window && !m_window->parent())
        delete m_window;
}

QStringList HelpWindow::contentsCandidates(const QString& programFolder)
{
    const QDir dir(programFolder);
    return {QDir::cleanPath(dir.filePath("help/index.html")),
            QDir::cleanPath(dir.filePath("../share/lumenar/help/index.html"))};
}

QString HelpWindow::findContents() const
{
    const QString folder = m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
    for (const QString& candidate : contentsCandidates(folder)) {
        // Readable means it opens: a file without read permission, or a folder of that
        // name, does not count.
        QFile file(candidate);
        if (QFileInfo(candidate).isFile() && file.open(QIODevice::ReadOnly))
            return QFileInfo(candidate).absoluteFilePath();
    }
    return {};
}

bool HelpWindow::showContents()
{
    const QString contents = findContents();
    if (contents.isEmpty())
        return false;
    m_contents = contents;
    if (!m_window)
        build(m_owner ? m_owner() : nullptr);
    // The help reads at the main window's size, as it stands when the help is opened.
    const QFont font = zoomedFont();
    if (m_window->font() != font) {
        m_window->setFont(font);
        m_window->resize(QSize(680, 560) * zoomFactor());
    }
    m_browser->setSource(QUrl::fromLocalFile(m_contents));
    m_browser->clearHistory();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void HelpWindow::build(QWidget* owner)
{
    // A window of its own that stays with the main window and closes with it.
    m_window = new QWidget(owner, Qt::Window);
    m_window->setObjectName("HelpWindow");
    m_window->setWindowTitle("Lumenar Help");
    m_window->resize(680, 560);

    auto* contentsButton = new QPushButton("Contents", m_window);
    auto* backButton = new QPushButton("Back", m_window);
    auto* forwardButton = new QPushButton("Forward", m_window);
    m_browser = new QTextBrowser(m_window);
    m_browser->setObjectName("HelpBrowser");
    // Links are followed here only within the help folder; anything else goes to the
    // desktop, so the help window never turns into a web browser.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    QObject::connect(m_browser.data(), &QTextBrowser::anchorClicked, m_window.data(),
                     [this](const QUrl& link) { follow(link); });

    QObject::connect(contentsButton, &QPushButton::clicked, m_browser.data(), &QTextBrowser::home);
    QObject::connect(backButton, &QPushButton::clicked, m_browser.data(), &QTextBrowser::backward);
    QObject::connect(forwardButton, &QPushButton::clicked, m_browser.data(), &QTextBrowser::forward);
    QObject::connect(m_browser.data(), &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    QObject::connect(m_browser.data(), &QTextBrowser::forwardAvailable, forwardButton, &QPushButton::setEnabled);
    backButton->setEnabled(false);
    forwardButton->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton);
    buttons->addWidget(backButton);
    buttons->addWidget(forwardButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(m_window);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
}

void HelpWindow::follow(const QUrl& link)
{
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile()) {
        const QString helpFolder = QFileInfo(m_contents).absolutePath() + '/';
        const QString path = QFileInfo(target.toLocalFile()).absoluteFilePath();
        if (path.startsWith(helpFolder)) {
            m_browser->setSource(target);
            return;
        }
    }
    QDesktopServices::openUrl(target);
}

} // namespace lumenar::app
