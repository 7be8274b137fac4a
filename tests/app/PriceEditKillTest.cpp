// A price the window accepted is in the data file the moment the field is left: a copy of
// the whole program types into a price field of its real window, leaves it and is killed
// (SIGKILL) before its event loop runs again. The next start finds the value, takes the
// file as sound after the unclean-end question, and every data file stays private.
//
// The copy that is killed is this test program itself, started again with kChildVariable
// set: it builds the program as main() does and drives the widgets with QTest.
#include "app/Application.h"
#include "app/Launch.h"
#include "app/MainWindow.h"
#include "lifecycle/SettingsKeys.h"
#include "lifecycle/Startup.h"
#include "store/Schema.h"
#include "support/FakeDialogs.h"
#include "support/FakeStart.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumenar;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = lifecycle::settings::kDataFilePasswordDefault;

// Set in the copy to be killed: the data and program folders, the field, the text typed
// into it and the file written once the field has been left.
constexpr const char* kChildVariable = "LUMENAR_KILL_CHILD";

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int permissionBits(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The copy to be killed. Exit codes above 0 name the step that went wrong; after the
// marker it never returns.
int runChild(int argc, char** argv)
{
    app::disableCoreDumps();
    app::Application::watchTerminationSignals();
    QApplication qt(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const QStringList args = qEnvironmentVariable(kChildVariable).split('\n');
    if (args.size() != 5)
        return 2;
    const QString& data = args[0];
    const QString& program = args[1];
    const QString& fieldName = args[2];
    const QString& typed = args[3];
    const QString& marker = args[4];

    // The real ports: Qt message boxes and the settings file under XDG_CONFIG_HOME.
    app::Application application(
        lifecycle::DataPaths{QFile::encodeName(data).toStdString(), QFile::encodeName(program).toStdString(), "/"});
    if (application.start() != app::Application::Start::WindowShown)
        return 3;
    app::MainWindow* window = application.window();
    if (!QTest::qWaitForWindowExposed(window))
        return 4;
    // The prices pane opens from its button on the calculator.
    auto* prices = window->findChild<QPushButton*>("CmdCalc(3)");
    if (!prices)
        return 5;
    QTest::mouseClick(prices, Qt::LeftButton);
    auto* field = window->findChild<QLineEdit*>(fieldName);
    auto* parked = window->findChild<QPushButton*>("CmdSum(1)");
    if (!field || !field->isVisible() || !parked)
        return 5;

    // A double click empties a price field and puts the caret there; the user types the
    // new value and clicks elsewhere.
    QTest::mouseDClick(field, Qt::LeftButton);
    if (!field->hasFocus() || !field->text().isEmpty())
        return 6;
    QTest::keyClicks(field, typed);
    if (field->text() != typed)
        return 7;
    QTest::mouseClick(parked, Qt::LeftButton);
    if (application.form()->focus() != ui::ControlId::CmdSum_1)
        return 8;

    // What the field shows now, for the parent to see that the value was accepted; renamed
    // into place, so the parent never reads it half written.
    QFile out(marker + ".part");
    if (!out.open(QIODevice::WriteOnly) || out.write(field->text().toUtf8()) <= 0)
        return 9;
    out.close();
    if (!out.rename(marker))
        return 9;
    // No event loop from here on: whatever was not written while the field was left is
    // lost with the kill.
    for (;;)
        ::pause();
}

} // namespace

class PriceEditKillTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    fs::path fsPath(const QString& name) const { return QFile::encodeName(path(name)).toStdString(); }

    lifecycle::DataPaths paths(const QString& data) const { return {fsPath(data), fsPath("program"), "/"}; }

    void writeSettings(const char* shw)
    {
        QFile conf(path("config/Orvane/quarvex.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(QByteArray("[Options]\nSHW=") + shw + "\n");
    }

    // A data file made and ended cleanly, as a previous run leaves it.
    void makeDataFile(const QString& data)
    {
        test::FakeDialogs dialogs;
        test::FakeSettings settings;
        settings.values["Options/SHW"] = "100";
        test::FakeStartScreen screen;
        lifecycle::Startup startup(paths(data), kPassword, "1.0.1", dialogs, settings, screen);
        QCOMPARE(startup.run(), lifecycle::StartOutcome::ShowMainWindow);
        QVERIFY(lifecycle::ShutDown(startup.database(), paths(data), 0).ok());
    }

    static double storedValue(store::Database& db, const QString& sql)
    {
        auto v = db.scalar(sql.toStdString());
        return v && !store::isNull(*v) ? store::toReal(*v) : -1;
    }

private slots:
    void initTestCase()
    {
#ifndef LUMENAR_TEST_HOOKS
        QSKIP("needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON");
#endif
        QVERIFY(m_dir.isValid());
        for (const char* folder : {"program", "home", "config/Orvane", "run"})
            QVERIFY(QDir().mkpath(path(folder)));
        QVERIFY(QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void acceptedValueSurvivesAKill_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<double>("stored");
        // Block prices in ten-thousandths of a dollar; labor and tax as the numbers typed.
        QTest::newRow("8x8 block price") << "TxtPrice(0)" << "25" << "$25.00"
                                         << R"(SELECT "Price List - 1" FROM Prices WHERE Item = '8x8B')" << 250000.0;
        QTest::newRow("labor per panel") << "TxtLabor" << "40" << "$40.00"
                                         << "SELECT Labor FROM Accounts WHERE AcctName = 'Price List - 1'" << 40.0;
        QTest::newRow("tax percent") << "TxtTax" << "7.5" << "7.5%"
                                     << "SELECT Tax FROM Accounts WHERE AcctName = 'Price List - 1'" << 7.5;
    }

    // Before, a value stored later (at the clean end, or by a step queued on the event
    // loop) would be lost here.
    void acceptedValueSurvivesAKill()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, sql);
        QFETCH(double, stored);
        const QString data = "data-" + QString(QTest::currentDataTag()).section(' ', -1);
        const fs::path folder = fsPath(data);
        makeDataFile(data);
        {
            auto db = store::Database::open(folder / "quarvex.010", kPassword);
            QVERIFY(db.ok());
            QVERIFY2(storedValue(*db, sql) != stored, "the value is new to the file");
        }
        writeSettings("1"); // a missing data file would now be asked about

        const QString marker = path("left-" + data);
        const QString dialogLog = path("dialogs-" + data);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("LUMENAR_DIALOG_LOG", dialogLog);
        env.remove("LUMENAR_TEST_FAULT");
        env.insert(kChildVariable, QStringList{path(data), path("program"), field, typed, marker}.join('\n'));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) || child.state() == QProcess::NotRunning, 120000);
        if (child.state() != QProcess::NotRunning) {
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
        }
        QVERIFY2(QFile::exists(marker), qPrintable(QString("the copy ended with %1").arg(child.exitCode())));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(!QFile::exists(dialogLog), readAll(dialogLog).constData());
        QCOMPARE(QString::fromUtf8(readAll(marker)), shown);

        // Every file the killed copy left is private to the user.
        QCOMPARE(permissionBits(folder), 0700);
        for (const auto& entry : fs::directory_iterator(folder))
            QVERIFY2(permissionBits(entry.path()) == 0600, entry.path().filename().c_str());

        // The next start asks about the unclean end only: the file passes the start-up
        // check, so nothing is restored, kept as damaged or made anew.
        test::FakeDialogs dialogs;
        dialogs.answers = {ports::MsgAnswer::Retry};
        test::FakeSettings settings;
        settings.values["Options/SHW"] = "1";
        test::FakeStartScreen screen;
        lifecycle::Startup startup(paths(data), kPassword, "1.0.1", dialogs, settings, screen);
        QCOMPARE(startup.run(), lifecycle::StartOutcome::ShowMainWindow);
        QCOMPARE(int(dialogs.messages.size()), 1);
        QCOMPARE(dialogs.messages[0].buttons, ports::MsgButtons::RetryCancel);
        QCOMPARE(storedValue(startup.database(), sql), stored);
        QVERIFY(lifecycle::ShutDown(startup.database(), paths(data), 0).ok());
        for (const fs::path& where : {folder, fsPath("program")})
            for (const auto& entry : fs::directory_iterator(where))
                QVERIFY2(entry.path().filename().string().rfind(store::kDamagedCopyName, 0) != 0, entry.path().c_str());
        QStringList left = QDir(path(data)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(left, QStringList({"quarvex.000", "quarvex.010"}));
        for (const char* file : {"quarvex.000", "quarvex.010"})
            QCOMPARE(permissionBits(folder / file), 0600);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    PriceEditKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PriceEditKillTest.moc"
