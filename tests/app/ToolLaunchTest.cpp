// The real window starts a real program: the desktop calculator is the first one found on
// the PATH, here a test-only folder holding one stand-in, started detached by the real
// shell adapter. Exit closes the window.
#include "support/AppFixture.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using namespace lumenar;
using ui::ControlId;

} // namespace

class ToolLaunchTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;
    app::QtShell m_shell;

private slots:
    void calculator_isTheFirstOneOnThePath()
    {
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString marker = bin.filePath("started");
        // Only the last of the calculators tried is there.
        QFile program(bin.filePath("xcalc"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(QString("#!/bin/sh\necho \"$0\" > '%1.part' && /bin/mv '%1.part' '%1'\n").arg(marker).toUtf8());
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        m_app.shellPort = &m_shell;
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdList_4), Qt::LeftButton);
        auto* calculator = m_app.control<QPushButton>(ControlId::CmdOpt_7);
        QVERIFY(calculator->isVisible());
        QTest::mouseClick(calculator, Qt::LeftButton);
        qputenv("PATH", path);

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll().trimmed(), QFile::encodeName(bin.filePath("xcalc")));
        QVERIFY(m_app.dialogs.messages.empty());
        QVERIFY(calculator->isEnabled());
        m_app.stop();
    }

    void exit_closesTheWindow()
    {
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdList_4), Qt::LeftButton);
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdOpt_5), Qt::LeftButton);
        QTRY_VERIFY(!m_app.window()->isVisible());
        m_app.stop();
    }
};

QTEST_MAIN(ToolLaunchTest)
#include "ToolLaunchTest.moc"
