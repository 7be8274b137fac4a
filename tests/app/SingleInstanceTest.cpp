// One copy per user and data folder: the lock and socket live only in a folder nobody
// else can enter, and of two claims exactly one wins while the other hands over.
#include "app/SingleInstance.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lumenar;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 65534;

mode_t modeOf(const fs::path& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void runtimeFolder_isTrustedOnlyWhenPrivateAndOurs_data()
    {
        QTest::addColumn<QString>("runtime");   // how XDG_RUNTIME_DIR is set up, "" = unset
        QTest::addColumn<QString>("ownFolder"); // how <tmp>/lumenar-<uid> is, before
        QTest::addColumn<QString>("expected");  // "runtime", "own" or "" (nothing trusted)
        QTest::newRow("private runtime folder") << "private"
                                                << "absent"
                                                << "runtime";
        QTest::newRow("no runtime folder: own folder made") << ""
                                                            << "absent"
                                                            << "own";
        QTest::newRow("runtime folder open to others") << "open"
                                                       << "absent"
                                                       << "own";
        QTest::newRow("runtime folder of another user") << "foreign"
                                                        << "absent"
                                                        << "own";
        QTest::newRow("own folder opened up: closed again") << ""
                                                            << "open"
                                                            << "own";
        QTest::newRow("own name taken by another user") << ""
                                                        << "foreign"
                                                        << "";
        QTest::newRow("own name a symbolic link") << ""
                                                  << "symlink"
                                                  << "";
    }

    void runtimeFolder_isTrustedOnlyWhenPrivateAndOurs()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, ownFolder);
        QFETCH(QString, expected);
        if (::getuid() != 0 && (runtime == "foreign" || ownFolder == "foreign"))
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir dir;
        const fs::path root = dir.path().toStdString();
        const uid_t uid = ::getuid();
        const fs::path run = root / "run";
        const fs::path tmp = root / "tmp";
        const fs::path own = tmp / ("lumenar-" + std::to_string(uid));
        fs::create_directories(tmp);
        if (!runtime.isEmpty()) {
            fs::create_directory(run);
            ::chmod(run.c_str(), runtime == "open" ? 0755 : 0700);
            if (runtime == "foreign")
                QCOMPARE(::chown(run.c_str(), kOtherUser, kOtherUser), 0);
        }
        if (ownFolder == "open" || ownFolder == "foreign") {
            fs::create_directory(own);
            ::chmod(own.c_str(), ownFolder == "open" ? 0755 : 0700);
            if (ownFolder == "foreign")
                QCOMPARE(::chown(own.c_str(), kOtherUser, kOtherUser), 0);
        } else if (ownFolder == "symlink") {
            fs::create_directory(root / "elsewhere");
            fs::create_directory_symlink(root / "elsewhere", own);
        }

        const fs::path got = app::privateRuntimeFolder(runtime.isEmpty() ? nullptr : run.c_str(), tmp, uid);
        const fs::path want = expected == "runtime" ? run : expected == "own" ? own : fs::path();
        QCOMPARE(QString::fromStdString(got.string()), QString::fromStdString(want.string()));
        if (!got.empty())
            QCOMPARE(modeOf(got) & 0777, mode_t(0700));
    }

    // The second claim hands over to the first; a stale socket left by a killed copy
    // does not stop the next one, and a copy that hands over leaves the socket alone.
    void secondClaim_handsOverAndTheFirstIsAsked()
    {
        QTemporaryDir run;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run.path()));
        ::chmod(QFile::encodeName(run.path()).constData(), 0700);
        const fs::path data = fs::path(run.path().toStdString()) / "data";

        app::SingleInstance first(data);
        QCOMPARE(first.claim(), app::SingleInstance::Claim::First);
        QSignalSpy raised(&first, &app::SingleInstance::raiseRequested);
        QDir runDir(run.path());
        const QStringList sockets = runDir.entryList({"*.sock"}, QDir::System);
        QCOMPARE(sockets.size(), 1);

        {
            app::SingleInstance second(data);
            QCOMPARE(second.claim(std::chrono::seconds(5)), app::SingleInstance::Claim::HandedOver);
        }
        QTRY_COMPARE(raised.count(), 1);
        raised.clear();
        QCOMPARE(runDir.entryList({"*.sock"}, QDir::System), sockets);

        // The same folder through a symbolic link is the same copy.
        fs::create_directory(data);
        fs::create_directory_symlink(data, data.parent_path() / "link");
        {
            app::SingleInstance linked(data.parent_path() / "link");
            QCOMPARE(linked.claim(std::chrono::seconds(5)), app::SingleInstance::Claim::HandedOver);
        }
        QTRY_COMPARE(raised.count(), 1);

        // A different data folder is a different copy.
        app::SingleInstance other(fs::path(run.path().toStdString()) / "other");
        QCOMPARE(other.claim(), app::SingleInstance::Claim::First);

        // The first stops answering at its clean end but keeps the lock: a copy started
        // meanwhile waits, and gives up without an answer.
        first.stopAnswering();
        app::SingleInstance waiting(data);
        QCOMPARE(waiting.claim(std::chrono::milliseconds(200)), app::SingleInstance::Claim::NoAnswer);
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void staleSocketOfAKilledCopy_isReplaced()
    {
        QTemporaryDir run;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run.path()));
        ::chmod(QFile::encodeName(run.path()).constData(), 0700);
        const fs::path data = fs::path(run.path().toStdString()) / "data";
        QString socket;
        {
            app::SingleInstance first(data);
            QCOMPARE(first.claim(), app::SingleInstance::Claim::First);
            socket = QDir(run.path()).entryInfoList({"*.sock"}, QDir::System).value(0).filePath();
        }
        // A kill leaves the socket file behind, bound to nobody; the lock goes with the process.
        QVERIFY(!QFile::exists(socket));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socket);
        std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(socket));

        app::SingleInstance next(data);
        QCOMPARE(next.claim(), app::SingleInstance::Claim::First);
        app::SingleInstance after(data);
        QCOMPARE(after.claim(std::chrono::seconds(5)), app::SingleInstance::Claim::HandedOver);
        qunsetenv("XDG_RUNTIME_DIR");
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
