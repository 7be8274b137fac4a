// The text-file invoice reaches the disk whole or not at all: a copy of the whole program
// writes a first invoice through the real button, saves another panel and writes the
// invoice again, and is killed (SIGKILL) at each step of that second write (temporary file
// made, bytes written, flushed, renamed, folder flushed) and right after it. The file on
// disk is always the first invoice or the second, byte for byte, never a part of one, and
// the next start leaves nothing else in the folder.
//
// The copy that is killed is this test program itself (see support/KilledCopy.h).
#include "support/ChildWindow.h"
#include "support/KilledCopy.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>

using namespace lumenar;
using ui::ControlId;

namespace {

constexpr int kValueCount = 1;
const QString kFirstOnly = "first";
const QString kWhole = "whole";
const char* const kFileName = "Bob Brown.wri";

// Closes the " Open Text File " menu the button pops up, as a user who does not want it:
// checked every 50 ms, however long the write before it takes.
void dismissMenus()
{
    static QTimer* timer = [] {
        auto* t = new QTimer(qApp);
        QObject::connect(t, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                    menu->close();
            }
        });
        t->start(50);
        return t;
    }();
    (void)timer;
}

QByteArray writtenInvoice(app::Application& application)
{
    return test::readAll(
        QFile::decodeName((application.paths().programFolder / "TextFiles" / kFileName).string().c_str()));
}

int runAction(app::Application& application, const QStringList& values, QByteArray& shown)
{
    const QString& mode = values[0];
    test::ChildWindow w(*application.window(), *application.form());
    if (!w.savePanel("48", "64") || !w.showPane(ControlId::CmdList_0, ControlId::SList))
        return 5;
    // The customer typed in lower case: the window raises the first letters.
    auto* customer = w.widget<QLineEdit>(ControlId::TxtInfo_4);
    if (!customer)
        return 5;
    QTest::mouseClick(customer, Qt::LeftButton);
    QTest::keyClicks(customer, "bob brown");
    if (customer->text() != "Bob Brown")
        return 5;
    dismissMenus();
    if (!w.click(ControlId::CmdInv_10) || writtenInvoice(application).isEmpty())
        return 6;
    if (mode == kFirstOnly) {
        shown = writtenInvoice(application);
        return 0;
    }
    if (!w.savePanel("32", "32") || !w.showPane(ControlId::CmdList_0, ControlId::SList))
        return 7;
    if (mode != kWhole)
        qputenv("LUMENAR_TEST_FAULT", (mode + ":" + kFileName).toUtf8());
    dismissMenus();
    if (!w.click(ControlId::CmdInv_10))
        return 8;
    shown = writtenInvoice(application);
    return 0;
}

} // namespace

class TextInvoiceKillTest : public QObject {
    Q_OBJECT

private:
    test::KillFolders m_folders;

    // Runs a copy in `mode` on a fresh data file and program folder; returns the text
    // invoice it left on disk (empty when there is none) and what it said it wrote.
    QByteArray runCopy(const QString& mode, QByteArray& shown)
    {
        const QString data = "data-" + mode;
        m_folders.makeDataFile(data);
        std::filesystem::remove_all(m_folders.fsPath("program") / "TextFiles");
        m_folders.writeSettings("1");
        const QString marker = m_folders.path("shown-" + data);
        const bool killsItself = mode != kFirstOnly && mode != kWhole;
        m_folders.startAndKill(data, {mode}, marker, m_folders.path("dialogs-" + data),
                               killsItself ? test::KillFolders::Killer::Copy : test::KillFolders::Killer::Test);
        shown = test::readAll(marker);
        const auto file = m_folders.fsPath("program") / "TextFiles" / kFileName;
        return test::readAll(QFile::decodeName(file.string().c_str()));
    }

private slots:
    void initTestCase()
    {
#ifndef LUMENAR_TEST_HOOKS
        QSKIP("needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON");
#endif
        m_folders.make();
    }

    void aKillAtAnyStepLeavesTheOldInvoiceOrTheNewOne()
    {
        QByteArray shown;
        const QByteArray first = runCopy(kFirstOnly, shown);
        QVERIFY(!first.isEmpty());
        QCOMPARE(shown, first);
        // Killed right after the write: the new invoice is on disk.
        const QByteArray second = runCopy(kWhole, shown);
        QCOMPARE(shown, second);
        QVERIFY(second != first);
        QVERIFY(second.contains("Bob Brown"));

        struct Step {
            const char* phase;
            bool renamed;
        };
        const Step steps[] = {{"temp-created", false},
                              {"data-written", false},
                              {"fsynced", false},
                              {"renamed", true},
                              {"folder-synced", true}};
        for (const Step& step : steps) {
            const QByteArray left = runCopy(step.phase, shown);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(left == (step.renamed ? second : first),
                     qPrintable(QString("killed at %1: the file holds %2 bytes").arg(step.phase).arg(left.size())));
            // The next start removes the temporary file that a kill before the rename left.
            test::Reopened next(m_folders.paths("data-" + QString(step.phase)));
            next.expectUncleanEndQuestionOnly();
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(QDir(m_folders.path("program/TextFiles")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     QStringList{kFileName});
        }
    }
};

int main(int argc, char** argv)
{
    return test::killTestMain<TextInvoiceKillTest>(argc, argv, kValueCount, runAction);
}

#include "TextInvoiceKillTest.moc"
