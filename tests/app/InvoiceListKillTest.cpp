// The invoice list is in the data file the moment a click changed it: a copy of the whole
// program saves panels, moves or deletes a line in its real window and is killed (SIGKILL)
// before its event loop runs again. The next start finds the list as it was shown, in
// order and without gaps, takes the file as sound after the unclean-end question, and
// every data file stays private.
//
// The copy that is killed is this test program itself, started again with kChildVariable
// set: it builds the program as main() does and drives the widgets with QTest.
#include "app/Application.h"
#include "app/Launch.h"
#include "app/MainWindow.h"
#include "lifecycle/SettingsKeys.h"
#include "lifecycle/Startup.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Value.h"
#include "support/FakeDialogs.h"
#include "support/FakeStart.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumenar;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = lifecycle::settings::kDataFilePasswordDefault;

// Set in the copy to be killed: the data and program folders, what to do (the last word
// of the case name) and the file written once it is done.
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

// Drives the real window of the copy to be killed. Each step returns false when the window
// did not do what a user would see it do.
class ChildWindow {
public:
    ChildWindow(app::MainWindow& window, ui::MainForm& form)
        : m_window(window)
        , m_form(form)
    {
    }

    bool click(const QString& name)
    {
        auto* b = m_window.findChild<QPushButton*>(name);
        if (!b || !b->isVisible())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }

    // Width and height on the keypad, as two-digit entries; the W/H/Q key only where the
    // entry did not move on by itself.
    bool solve(const QString& width, const QString& height)
    {
        if (!keypad(width) || (m_form.state().ChkFocus == 0 && !click("CmdNum(11)")) || !keypad(height))
            return false;
        return m_form.state().ChkFocus == 2 || click("CmdNum(11)");
    }

    // A fresh panel of this size, saved to the list.
    bool savePanel(const QString& width, const QString& height)
    {
        const std::size_t before = lines().size();
        return click("CmdCalc(1)") && solve(width, height) && click("CmdList(1)") && lines().size() == before + 1;
    }

    // A click on the text of a line (not its check box) highlights it.
    bool highlight(int row)
    {
        auto* list = m_window.findChild<QListWidget*>("SList");
        if (!list || !list->isVisible() || row >= list->count())
            return false;
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
        return m_form.control(ui::ControlId::SList).selected == row;
    }

    const std::vector<std::string>& lines() { return m_form.control(ui::ControlId::SList).items; }

private:
    bool keypad(const QString& digits)
    {
        for (QChar c : digits)
            if (!click(QString("CmdNum(%1)").arg(c)))
                return false;
        return true;
    }

    app::MainWindow& m_window;
    ui::MainForm& m_form;
};

// The copy to be killed. Exit codes above 0 name the step that went wrong; after the
// marker it never returns.
int runChild(int argc, char** argv)
{
    app::disableCoreDumps();
    app::Application::watchTerminationSignals();
    QApplication qt(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const QStringList args = qEnvironmentVariable(kChildVariable).split('\n');
    if (args.size() != 4)
        return 2;
    const QString& data = args[0];
    const QString& program = args[1];
    const QString& steps = args[2];
    const QString& marker = args[3];

    // The real ports: Qt message boxes and the settings file under XDG_CONFIG_HOME.
    app::Application application(
        lifecycle::DataPaths{QFile::encodeName(data).toStdString(), QFile::encodeName(program).toStdString(), "/"});
    if (application.start() != app::Application::Start::WindowShown)
        return 3;
    app::MainWindow* window = application.window();
    if (!QTest::qWaitForWindowExposed(window))
        return 4;
    ChildWindow w(*window, *application.form());

    // The first deletion asks whether to ask before each one; the user says No. Any other
    // box ends the copy, and the parent finds it in the dialog log.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (!box || !box->isVisible())
                continue;
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                std::_Exit(20);
        }
    });
    answerer.start(20);

    if (!w.savePanel("48", "64") || !w.savePanel("32", "32"))
        return 5;
    if (steps == "up") {
        if (!w.click("CmdList(0)") || !w.highlight(1) || !w.click("CmdInv(3)"))
            return 6;
    } else if (steps == "middle") {
        if (!w.savePanel("40", "40") || !w.click("CmdList(0)") || !w.highlight(1) || !w.click("CmdInv(1)"))
            return 7;
        if (w.lines().size() != 2)
            return 8;
    }
    answerer.stop();

    // The list as the window shows it, for the parent to compare with the file; renamed
    // into place, so the parent never reads it half written.
    QStringList shown;
    for (const std::string& line : w.lines())
        shown << QString::fromStdString(line);
    QFile out(marker + ".part");
    if (!out.open(QIODevice::WriteOnly) || out.write(shown.join('\n').toUtf8()) <= 0)
        return 9;
    out.close();
    if (!out.rename(marker))
        return 9;
    // No event loop from here on: whatever was not written by the clicks is lost with the
    // kill.
    for (;;)
        ::pause();
}

} // namespace

class InvoiceListKillTest : public QObject {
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

    void listSurvivesAKill_data()
    {
        QTest::addColumn<QStringList>("sizes");   // FSize by Position after the restart
        QTest::addColumn<QString>("dialogLog");   // the boxes the killed copy showed
        // The newest saved panel heads the list, checked.
        QTest::newRow("two saves") << QStringList{"32 x 32", "48 x 64"} << "";
        QTest::newRow("moved up") << QStringList{"48 x 64", "32 x 32"} << "";
        QTest::newRow("deleted middle") << QStringList{"40 x 40", "48 x 64"}
                                        << "Do you want to be prompted before deleting panels?\n";
    }

    void listSurvivesAKill()
    {
        QFETCH(QStringList, sizes);
        QFETCH(QString, dialogLog);
        const QString steps = QString(QTest::currentDataTag()).section(' ', -1);
        const QString data = "data-" + steps;
        const fs::path folder = fsPath(data);
        makeDataFile(data);
        writeSettings("1"); // a missing data file would now be asked about

        const QString marker = path("shown-" + data);
        const QString dialogs = path("dialogs-" + data);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("LUMENAR_DIALOG_LOG", dialogs);
        env.remove("LUMENAR_TEST_FAULT");
        env.insert(kChildVariable, QStringList{path(data), path("program"), steps, marker}.join('\n'));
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
        QCOMPARE(QString::fromUtf8(readAll(dialogs)), dialogLog);
        const QStringList shown = QString::fromUtf8(readAll(marker)).split('\n');

        // Every file the killed copy left is private to the user.
        QCOMPARE(permissionBits(folder), 0700);
        for (const auto& entry : fs::directory_iterator(folder))
            QVERIFY2(permissionBits(entry.path()) == 0600, entry.path().filename().c_str());

        // The next start asks about the unclean end only: the file passes the start-up
        // check, so nothing is restored, kept as damaged or made anew.
        test::FakeDialogs answers;
        answers.answers = {ports::MsgAnswer::Retry};
        test::FakeSettings settings;
        settings.values["Options/SHW"] = "1";
        test::FakeStartScreen screen;
        lifecycle::Startup startup(paths(data), kPassword, "1.0.1", answers, settings, screen);
        QCOMPARE(startup.run(), lifecycle::StartOutcome::ShowMainWindow);
        QCOMPARE(int(answers.messages.size()), 1);
        QCOMPARE(answers.messages[0].buttons, ports::MsgButtons::RetryCancel);

        // The lines as the window showed them, at Positions 0..n-1, all still checked.
        auto rows = startup.database().query(
            "SELECT Qty || ' - ' || Size, FSize, Position, PnlSelect FROM Save ORDER BY Position, rowid");
        QVERIFY(rows.ok());
        QStringList lines, stored;
        std::int64_t expected = 0;
        for (const auto& row : *rows) {
            lines << QString::fromStdString(store::toText(row.at(0)));
            stored << QString::fromStdString(store::toText(row.at(1)));
            QCOMPARE(store::toInt(row.at(2)), expected++);
            QCOMPARE(store::toInt(row.at(3)), std::int64_t{1});
        }
        QCOMPARE(lines, shown);
        QCOMPARE(stored, sizes);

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
    InvoiceListKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "InvoiceListKillTest.moc"
