// The invoice's PDF that E-mail Invoice writes reaches the disk whole or not at all: a copy
// of the whole program e-mails a first invoice, saves another panel and e-mails again, and
// is killed (SIGKILL) at each step of that second write (temporary file made, bytes
// written, flushed, renamed, folder flushed) and right after it. The PDF on disk is always
// a whole PDF of the first invoice or of the second, never a part of one, and the next
// start leaves nothing else in the folder. The desktop's mail helpers are stand-ins that
// only record what they were asked.
//
// The copy that is killed is this test program itself (see support/KilledCopy.h).
#include "support/ChildWindow.h"
#include "support/KilledCopy.h"

#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>

using namespace lumenar;
using ui::ControlId;

namespace {

constexpr int kValueCount = 1;
const QString kFirstOnly = "first";
const QString kWhole = "whole";
const char* const kFileName = "Bob Brown.pdf";

QString pdfPath(app::Application& application)
{
    return QFile::decodeName((application.paths().programFolder / "TextFiles" / kFileName).string().c_str());
}

// Stand-ins for xdg-email and xdg-mime first on the PATH: a mail program is set up, and a
// mail asked for is only written down.
bool useMailStandIns(app::Application& application)
{
    const QString bin = QFile::decodeName((application.paths().programFolder / "mail-bin").string().c_str());
    if (!QDir().mkpath(bin))
        return false;
    const std::pair<const char*, const char*> scripts[] = {{"xdg-email", "#!/bin/sh\nexit 0\n"},
                                                           {"xdg-mime", "#!/bin/sh\necho mail.desktop\n"}};
    for (const auto& [name, body] : scripts) {
        QFile f(bin + "/" + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(body) <= 0)
            return false;
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
    return true;
}

bool emailInvoice(app::Application& application)
{
    application.form()->menuClick({ui::MenuId::MnuCalc_7, 11});
    application.window()->refresh();
    return QFile::exists(pdfPath(application));
}

int runAction(app::Application& application, const QStringList& values, QByteArray& shown)
{
    const QString& mode = values[0];
    test::ChildWindow w(*application.window(), *application.form());
    if (!useMailStandIns(application))
        return 5;
    if (!w.savePanel("48", "64") || !w.showPane(ControlId::CmdList_0, ControlId::SList))
        return 5;
    auto* customer = w.widget<QLineEdit>(ControlId::TxtInfo_4);
    if (!customer)
        return 5;
    QTest::mouseClick(customer, Qt::LeftButton);
    QTest::keyClicks(customer, "bob brown");
    if (customer->text() != "Bob Brown" || !emailInvoice(application))
        return 6;
    if (mode != kFirstOnly) {
        if (!w.savePanel("32", "32") || !w.showPane(ControlId::CmdList_0, ControlId::SList))
            return 7;
        if (mode != kWhole)
            qputenv("LUMENAR_TEST_FAULT", (mode + ":" + kFileName).toUtf8());
        if (!emailInvoice(application))
            return 8;
    }
    shown = test::readAll(pdfPath(application));
    return 0;
}

// The text of a PDF; empty when it is not a whole one.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class EmailPdfKillTest : public QObject {
    Q_OBJECT

private:
    test::KillFolders m_folders;

    // Runs a copy in `mode` on a fresh data file and program folder; returns the text of
    // the PDF it left (empty when there is none or it is not whole).
    QString runCopy(const QString& mode)
    {
        const QString data = "data-" + mode;
        m_folders.makeDataFile(data);
        std::filesystem::remove_all(m_folders.fsPath("program") / "TextFiles");
        m_folders.writeSettings("1");
        const QString marker = m_folders.path("shown-" + data);
        const bool killsItself = mode != kFirstOnly && mode != kWhole;
        m_folders.startAndKill(data, {mode}, marker, m_folders.path("dialogs-" + data),
                               killsItself ? test::KillFolders::Killer::Copy : test::KillFolders::Killer::Test);
        return pdfText(m_folders.path("program/TextFiles/") + kFileName);
    }

private slots:
    void initTestCase()
    {
#ifndef LUMENAR_TEST_HOOKS
        QSKIP("needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON");
#endif
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("needs pdftotext (poppler-utils)");
        m_folders.make();
    }

    void aKillAtAnyStepLeavesTheOldPdfOrTheNewOne()
    {
        const QString first = runCopy(kFirstOnly);
        QVERIFY2(first.contains("48 x 64") && !first.contains("32 x 32"), qPrintable(first));
        const QString second = runCopy(kWhole);
        QVERIFY2(second.contains("48 x 64") && second.contains("32 x 32"), qPrintable(second));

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
            const QString left = runCopy(step.phase);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(left.contains("48 x 64") && left.contains("32 x 32") == step.renamed,
                     qPrintable(QString("killed at %1: the PDF reads\n%2").arg(step.phase, left)));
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
    return test::killTestMain<EmailPdfKillTest>(argc, argv, kValueCount, runAction);
}

#include "EmailPdfKillTest.moc"
