// The help window in the real program, offscreen: F1 and the tool bar's help button open
// the help document at its contents, from the folder beside the program or from the
// installed layout; without a readable document the user is warned and no window opens.
// The pages link only to places that exist, and what they say of the patterns file's layout
// is what the program reads.
#include "app/HelpWindow.h"
#include "documents/Patterns.h"
#include "documents/TextEncoding.h"
#include "support/AppFixture.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace lumenar;
using ui::ControlId;

// Finds the window by its object name among the application's top-level widgets. A hidden one is
// passed over, so null means no help window is on screen, even if one still exists.
QWidget* helpWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpWindow" && w->isVisible())
            return w;
    return nullptr;
}

// Unlike helpWindow(), this counts hidden windows too, so a second window that was built but never
// shown still makes the count wrong.
int helpWindowCount()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == "HelpWindow" ? 1 : 0;
    return n;
}

QString helpPage(const QString& name)
{
    QFile file(QString(LUMENAR_HELP_SOURCE) + '/' + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Copies only the files directly in `from`, not its subfolders. QFile::copy never overwrites, so a
// file already present in `to` gives false, and files copied before a failure stay there.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + '/' + name, to + '/' + name))
            return false;
    return true;
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;
    QTemporaryDir m_install;
    std::unique_ptr<app::HelpWindow> m_help;

    app::MainWindow* window() { return m_app.window(); }

    // Starts the program with its help looked for from `programFolder`.
    void startWithHelpIn(const QString& programFolder)
    {
        // The parent is looked up through a callback because the main window does not exist until
        // start() below has run.
        m_help = std::make_unique<app::HelpWindow>([this]() -> QWidget* { return window(); }, programFolder);
        m_app.help = m_help.get();
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

private slots:
    // Runs after every data row. The program is stopped while the help object it points to still
    // exists; only then is that object destroyed and the fixture's raw pointer cleared.
    void cleanup()
    {
        m_app.stop();
        m_help.reset();
        m_app.help = nullptr;
    }

    void helpOpensAtTheContents_data()
    {
        QTest::addColumn<QString>("helpFolder");
        QTest::addColumn<QString>("programFolder");
        QTest::newRow("beside the program") << "bin/help"
                                            << "bin";
        // Here the help is not under the program folder: from `bin` it is reached as
        // ../share/lumenar/help.
        QTest::newRow("installed layout") << "share/lumenar/help"
                                          << "bin";
    }

    void helpOpensAtTheContents()
    {
        QFETCH(QString, helpFolder);
        QFETCH(QString, programFolder);
        QTemporaryDir root;
        QVERIFY(copyFolder(LUMENAR_HELP_SOURCE, root.filePath(helpFolder)));
        // The copy above creates `bin` only in the first row; in the installed layout it has to be
        // made separately. mkpath also succeeds on an existing folder.
        QVERIFY(QDir().mkpath(root.filePath(programFolder)));
        startWithHelpIn(root.filePath(programFolder));

        QTest::keyClick(window(), Qt::Key_F1);
        QWidget* help = nullptr;
        // Retries until the window is visible or the timeout ends, and the assignment keeps the
        // pointer for the checks below.
        QTRY_VERIFY((help = helpWindow()) != nullptr);
        QCOMPARE(help->windowTitle(), QString("Lumenar Help"));
        QCOMPARE(help->parentWidget(), static_cast<QWidget*>(window()));
        auto* browser = help->findChild<QTextBrowser*>("HelpBrowser");
        QVERIFY(browser);
        const QString contents = QFileInfo(root.filePath(helpFolder + "/index.html")).absoluteFilePath();
        QCOMPARE(browser->source().toLocalFile(), contents);
        QVERIFY(browser->toPlainText().contains("Contents"));
        QVERIFY(m_app.dialogs.messages.empty());

        // Somewhere else in the document, then the tool bar's help button: the same window
        // comes back at the contents.
        browser->setSource(QUrl::fromLocalFile(QFileInfo(contents).absolutePath() + "/invoice.html"));
        QVERIFY(browser->source().toLocalFile().endsWith("invoice.html"));
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdList_4), Qt::LeftButton);
        auto* helpButton = m_app.control<QPushButton>(ui::indexed(ControlId::CmdOpt_0, 10));
        QVERIFY(helpButton->isVisible());
        QTest::mouseClick(helpButton, Qt::LeftButton);
        // Comparing pointers shows that the first window was reused, not replaced by a similar
        // one.
        QCOMPARE(helpWindow(), help);
        QCOMPARE(helpWindowCount(), 1);
        QCOMPARE(browser->source().toLocalFile(), contents);
        QVERIFY(m_app.dialogs.messages.empty());
    }

    void noReadableDocument_warnsAndOpensNothing_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("no help folder") << false;
        // The path bin/help/index.html exists but is a directory, so a test for existence alone
        // would wrongly accept it.
        QTest::newRow("a folder where the contents page belongs") << true;
    }

    void noReadableDocument_warnsAndOpensNothing()
    {
        QFETCH(bool, folderInItsPlace);
        QTemporaryDir root;
        if (folderInItsPlace)
            QVERIFY(QDir().mkpath(root.filePath("bin/help/index.html")));
        QVERIFY(QDir().mkpath(root.filePath("bin")));
        startWithHelpIn(root.filePath("bin"));

        QTest::keyClick(window(), Qt::Key_F1);
        // There is no retry here: keyClick delivers the key before it returns, so the warning must
        // already be recorded, exactly once.
        QCOMPARE(m_app.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(m_app.dialogs.messages[0].icon, ports::MsgIcon::Warning);
        QVERIFY(QString::fromStdString(m_app.dialogs.messages[0].text).contains("help file"));
        QCOMPARE(helpWindowCount(), 0);
        QVERIFY(window()->isVisible());
    }

    // The help tells the user which two lines of the patterns file the names go between; a
    // name typed there in the file the program writes must reach the pattern list.
    void patternsHelpNamesTheLinesTheProgramReadsBetween()
    {
        const QRegularExpression said("between the two lines of (\\w+)");
        const auto match = said.match(helpPage("tools.html"));
        QVERIFY(match.hasMatch());
        const std::map<QString, char> lineCharacter{{"hyphens", '-'}, {"underscores", '_'}};
        const auto named = lineCharacter.find(match.captured(1));
        QVERIFY2(named != lineCharacter.end(), qPrintable(match.captured(1)));

        std::vector<std::string> lines = documents::patternsFileLines({"Wave"});
        std::vector<std::size_t> ruled;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QString trimmed = QString::fromStdString(lines[i]).trimmed();
            if (!trimmed.isEmpty() && trimmed.count(QChar(named->second)) == trimmed.size())
                ruled.push_back(i);
        }
        QCOMPARE(ruled.size(), std::size_t(2));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(ruled[1]), " Herringbone");
        documents::PatternReader reader;
        reader.feed(documents::encodeTextFile(lines));
        reader.finish();
        QCOMPARE(reader.names(), (std::vector<std::string>{"Wave", "Herringbone"}));
    }

    // Every link between the pages leads to a page of the help and, with a #, to a place
    // marked on it.
    void everyLinkBetweenPagesResolves()
    {
        const QStringList pages = QDir(LUMENAR_HELP_SOURCE).entryList({"*.html"}, QDir::Files);
        QVERIFY(pages.contains("index.html"));
        const QRegularExpression link("href=\"([^\"]*)\"");
        int links = 0;
        for (const QString& page : pages) {
            const QString text = helpPage(page);
            for (auto it = link.globalMatch(text); it.hasNext();) {
                const QString href = it.next().captured(1);
                if (href.contains(':') || href.endsWith(".css"))
                    continue;
                const QString target = href.section('#', 0, 0).isEmpty() ? page : href.section('#', 0, 0);
                const QString anchor = href.section('#', 1);
                const QString where = page + ": " + href;
                QVERIFY2(pages.contains(target), qPrintable(where));
                if (!anchor.isEmpty())
                    QVERIFY2(helpPage(target).contains("name=\"" + anchor + "\""), qPrintable(where));
                ++links;
            }
        }
        QVERIFY(links > 0);
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
