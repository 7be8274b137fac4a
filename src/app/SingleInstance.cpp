#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumenar::app {

namespace fs = std::filesystem;

namespace {

constexpr int kConnectMs = 500;
const QByteArray kRaise = "raise\n";

bool ownedPrivateFolder(const struct stat& st, uid_t uid)
{
    return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 077) == 0;
}

// A file in the private folder that this user owns: the socket of a copy of ours.
bool ownedBy(const fs::path& p, uid_t uid)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 && st.st_uid == uid;
}

} // namespace

fs::path privateRuntimeFolder(const char* xdgRuntimeDir, const fs::path& tempFolder, uid_t uid)
{
    struct stat st;
    if (xdgRuntimeDir && *xdgRuntimeDir == '/' && ::lstat(xdgRuntimeDir, &st) == 0 && ownedPrivateFolder(st, uid))
        return xdgRuntimeDir;

    const fs::path own = tempFolder / ("lumenar-" + std::to_string(uid));
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    // lstat: a symbolic link planted under our name is never followed.
    if (::lstat(own.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return {};
    // Ours but opened up (a umask or a hand's chmod): close it again before use.
    if ((st.st_mode & 077) != 0 && ::chmod(own.c_str(), 0700) != 0)
        return {};
    return own;
}

SingleInstance::SingleInstance(const fs::path& dataFolder, QObject* parent)
    : QObject(parent)
{
    // One data folder reached through a symbolic link is still one folder.
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(dataFolder, ec);
    const QByteArray folder = QByteArray::fromStdString((ec ? dataFolder : canonical).string());
    const std::string hash =
        QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16).toStdString();
    const char* xdg = ::getenv("XDG_RUNTIME_DIR");
    const char* tmp = ::getenv("TMPDIR");
    const fs::path run = privateRuntimeFolder(xdg, tmp && *tmp == '/' ? tmp : "/tmp", ::getuid());
    if (!run.empty()) {
        // The lock file stays when the copy ends: removing it would let a copy waiting on
        // the old file and one creating a new file both hold "the" lock.
        m_lockFile = run / ("lumenar-" + hash + ".lock");
        m_socketFile = run / ("lumenar-" + hash + ".sock");
    }
}

SingleInstance::~SingleInstance()
{
    delete m_server; // removes our socket before the lock goes
    m_server = nullptr;
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds wait)
{
    if (m_lockFile.empty())
        return Claim::First; // no safe place: the exclusive open of the data file still guards it
    // O_CLOEXEC: programs started from the window must not inherit (and keep) the lock.
    const int fd = ::open(m_lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Claim::First;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lockFd = fd;
            listen();
            return Claim::First;
        }
        // The holder may not be listening yet (started a moment ago) or may be ending.
        if (handOver()) {
            ::close(fd);
            return Claim::HandedOver;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return Claim::NoAnswer;
        }
        QThread::msleep(20);
    }
}

bool SingleInstance::handOver()
{
    if (!ownedBy(m_socketFile, ::getuid()))
        return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(m_socketFile.string()));
    if (!socket.waitForConnected(kConnectMs))
        return false;
    socket.write(kRaise);
    const bool sent = socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return sent;
}

void SingleInstance::listen()
{
    // Only the lock holder gets here, so a socket file left behind is a dead copy's.
    ::unlink(m_socketFile.c_str());
    m_server = new QLocalServer(this);
    if (!m_server->listen(QString::fromStdString(m_socketFile.string()))) {
        // Runs without answering; later copies then wait for the lock and give up.
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server->nextPendingConnection()) {
            auto check = [this, s] {
                if (s->readAll().contains("raise"))
                    emit raiseRequested();
            };
            connect(s, &QLocalSocket::readyRead, this, check);
            if (s->bytesAvailable() > 0)
                check();
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
}

void SingleInstance::stopAnswering()
{
    delete m_server;
    m_server = nullptr;
}

} // namespace lumenar::app
