// The Qt side of the clock, the file dialogs, the shell and the text measures. The desktop
// itself is never reached: web and file addresses go to a recorder installed as their
// handler, and the only program started is the shell.
#include "app/QtPorts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPdfWriter>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace lumenar;
namespace fs = std::filesystem;

namespace {

fs::path pathOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void touch(const QString& path)
{
    std::ofstream(pathOf(path)) << "x";
}

} // namespace

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class QtPortsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_folder; // not ASCII, so paths cross as bytes without being mangled

    // Opens a dialog through `show` and lets `act` handle it once it is up; a dialog still
    // open after `act` (a check failed) is rejected, so that the test cannot hang.
    template <class Show>
    auto withDialog(Show show, std::function<void(QFileDialog*)> act)
    {
        bool acted = false;
        QTimer::singleShot(0, this, [&] {
            const auto closeLeftover = qScopeGuard([] {
                if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    open->reject();
            });
            QFileDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
            act(dialog);
            acted = true;
        });
        const auto result = show();
        if (!acted)
            qFatal("the file dialog closed before it was handled");
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.filePath("Factures \u00E9t\u00E9");
        QVERIFY(QDir().mkpath(m_folder));
        // Qt's own dialogs, whatever the desktop offers.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void clock_nowIsTheLocalCalendarTime()
    {
        // A zone seven hours behind UTC: a clock reading UTC, or a month counted from 0,
        // shows.
        qputenv("TZ", "XYZ+7");
        ::tzset();
        app::QtClock clock;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const std::time_t before = std::time(nullptr);
            const ports::DateTime now = clock.now();
            if (std::time(nullptr) != before)
                continue; // a second turned over meanwhile
            std::tm tm{};
            ::localtime_r(&before, &tm);
            QCOMPARE(now,
                     (ports::DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec}));
            return;
        }
        QFAIL("the second never held still");
    }

    void clock_monotonicReadingCoversAWait()
    {
        app::QtClock clock;
        const auto first = clock.monotonic();
        QTest::qSleep(30);
        QVERIFY(clock.monotonic() - first >= std::chrono::milliseconds(30));
    }

    void openDialog_showsTheRequestAndReturnsTheChosenFile()
    {
        touch(m_folder + "/Jones Glass.wri");
        touch(m_folder + "/notes.txt");
        int refreshed = 0;
        app::QtFileDialog files({}, [&] { ++refreshed; });
        const ports::FileRequest request{" Text Files", pathOf(m_folder), "", "Text Files (*.wri *.txt)", "wri"};

        const auto chosen = withDialog([&] { return files.openFile(request); },
                                       [&](QFileDialog* dialog) {
                                           QCOMPARE(refreshed, 1);
                                           QCOMPARE(dialog->objectName(), QString("OpenFileDialog"));
                                           QCOMPARE(dialog->windowTitle(), QString(" Text Files"));
                                           QCOMPARE(dialog->directory().absolutePath(), m_folder);
                                           QCOMPARE(dialog->nameFilters(), QStringList{"Text Files (*.wri *.txt)"});
                                           QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
                                           dialog->selectFile("Jones Glass.wri");
                                           static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its override
                                       });
        QCOMPARE(chosen, std::optional<fs::path>(pathOf(m_folder + "/Jones Glass.wri")));

        const auto cancelled =
            withDialog([&] { return files.openFile(request); }, [](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(cancelled, std::optional<fs::path>());
    }

    void saveDialog_proposesTheNameAndAddsTheSuffix()
    {
        app::QtFileDialog files;
        const ports::FileRequest request{"Save as PDF", pathOf(m_folder), "Jones Glass.pdf", "PDF files (*.pdf)",
                                         "pdf"};
        const auto chosen =
            withDialog([&] { return files.saveFile(request); },
                       [&](QFileDialog* dialog) {
                           QCOMPARE(dialog->objectName(), QString("SaveFileDialog"));
                           QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                           QCOMPARE(dialog->selectedFiles(), QStringList{m_folder + "/Jones Glass.pdf"});
                           dialog->selectFile("estimate");
                           static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its override
                       });
        QCOMPARE(chosen, std::optional<fs::path>(pathOf(m_folder + "/estimate.pdf")));
        QVERIFY(!QFile::exists(m_folder + "/estimate.pdf"));
    }

    void shell_opensFilesAndAddressesAsTheDesktopsUrls()
    {
        UrlRecorder desktop;
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        QDesktopServices::setUrlHandler("https", &desktop, "open");
        const auto unset = qScopeGuard([] {
            QDesktopServices::unsetUrlHandler("file");
            QDesktopServices::unsetUrlHandler("https");
        });
        touch(m_folder + "/Comments.txt");
        const QString home = QDir::currentPath();
        const auto back = qScopeGuard([&] { QDir::setCurrent(home); });
        QVERIFY(QDir::setCurrent(m_folder));

        app::QtShell shell;
        QVERIFY(shell.openFile(pathOf(m_folder + "/Comments.txt")));
        QVERIFY(shell.openFile("Comments.txt")); // from the program folder, as the core names it
        QVERIFY(shell.openAddress("https://www.orvane.example/"));
        const QUrl comments = QUrl::fromLocalFile(m_folder + "/Comments.txt");
        QCOMPARE(desktop.urls, (QList<QUrl>{comments, comments, QUrl("https://www.orvane.example/")}));

        desktop.urls.clear();
        QVERIFY(!shell.openFile(pathOf(m_folder + "/missing.wri")));
        QVERIFY(!shell.openAddress("www.orvane.example")); // no scheme: not an address
        QVERIFY(!shell.openAddress(""));
        QCOMPARE(desktop.urls, QList<QUrl>());
    }

    void shell_startsAProgramDetachedWithEachArgumentWhole()
    {
        const QString out = m_folder + "/arguments";
        app::QtShell shell;
        QVERIFY(shell.startDetached("sh",
                                    {"-c", "f=$1; shift; printf '%s\\n' \"$@\" > \"$f.part\" && mv \"$f.part\" \"$f\"",
                                     "sh", pathOf(out).string(), "two words", "it's", "\u00E9t\u00E9", ""}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 30000);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QString("two words\nit's\n\u00E9t\u00E9\n\n"));

        touch(m_folder + "/not-a-program");
        QVERIFY(!shell.startDetached(pathOf(m_folder + "/not-a-program"), {}));
        QVERIFY(!shell.startDetached(pathOf(m_folder + "/missing-program"), {}));
    }

    // The desktop's mail program, as the desktop's helpers answer: stand-ins for xdg-email
    // and xdg-mime on the PATH, the second saying what program it names for mailto:. The
    // E-mail Invoice command then starts the stand-in xdg-email, which records what it got.
    void shell_asksTheDesktopForItsMailProgramAndStartsTheMail()
    {
        const QString bin = m_folder + "/mail-bin";
        QVERIFY(QDir().mkpath(bin));
        auto script = [&](const QString& name, const QByteArray& body) {
            QFile f(bin + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + body);
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        };
        const QByteArray oldPath = qgetenv("PATH");
        const auto restore = qScopeGuard([&] { qputenv("PATH", oldPath); });
        app::QtShell shell;
        // Neither helper on the PATH yet.
        qputenv("PATH", QFile::encodeName(bin));
        QCOMPARE(shell.mailClient(), ports::MailClient::HelperMissing);

        const QString got = m_folder + "/mail-arguments";
        script("xdg-email",
               "f='" + QFile::encodeName(got) + "'; printf '%s\\n' \"$@\" > \"$f.part\" && mv \"$f.part\" \"$f\"\n");
        script("xdg-mime", "exit 0\n");
        qputenv("PATH", QFile::encodeName(bin) + ":/usr/bin:/bin");
        QCOMPARE(shell.mailClient(), ports::MailClient::NotSetUp);
        script("xdg-mime", "echo mail-program.desktop\n");
        QCOMPARE(shell.mailClient(), ports::MailClient::Ready);

        QVERIFY(shell.startDetached("xdg-email", {"--attach", "/tmp/a b.pdf", "--subject", "Invoice A-12"}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(got), 30000);
        QFile file(got);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QString("--attach\n/tmp/a b.pdf\n--subject\nInvoice A-12\n"));
    }

    void textMetrics_giveTheSameTwipsOnScreenAndPaper()
    {
        QPdfWriter paper(m_dir.filePath("metrics.pdf"));
        paper.setResolution(1200);
        app::QtTextMetrics onPaper(&paper);
        app::QtTextMetrics onScreen;
        const std::string text = "Jones Glass Company, 48 x 64 Vent (24x16) / Decora";
        const ports::Font times{"Times New Roman", 11, false, false};

        const int width = onPaper.textWidth(text, times);
        QVERIFY(width > 0);
        QCOMPARE(onPaper.textWidth("", times), 0);
        // Converted by the wrong resolution a width is off several times over; the screen's
        // hinted glyphs may differ by a few percent.
        QVERIFY2(std::abs(onScreen.textWidth(text, times) - width) <= width / 20,
                 qPrintable(QString("%1 on screen, %2 on paper").arg(onScreen.textWidth(text, times)).arg(width)));
        const int doubled = onPaper.textWidth(text, {"Times New Roman", 22, false, false});
        QVERIFY(std::abs(doubled - 2 * width) <= width / 50);
        QVERIFY(onPaper.textWidth(text, {"Times New Roman", 11, true, false}) > width);
        // UTF-8 is read as characters: three e-acute are narrower than their six bytes read
        // one by one would be.
        QVERIFY(onPaper.textWidth("\u00E9\u00E9\u00E9", times)
                < onPaper.textWidth("\u00C3\u00A9\u00C3\u00A9\u00C3\u00A9", times));

        // A line is a little more than the font's size: 11 points are 220 twips.
        for (const app::QtTextMetrics* metrics : {&onPaper, &onScreen}) {
            const int line = metrics->lineHeight(times);
            QVERIFY2(line > 220 && line < 330, qPrintable(QString::number(line)));
        }
    }
};

QTEST_MAIN(QtPortsTest)
#include "QtPortsTest.moc"
