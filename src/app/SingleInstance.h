// One running copy per user and data folder. The copy that holds a lock file in the user's
// private runtime folder is the one; it answers on a local socket beside the lock, and a
// later copy asks it to come to the front and ends.
#pragma once

#include <QObject>

#include <chrono>
#include <filesystem>

#include <sys/types.h>

class QLocalServer;

namespace lumenar::app {

// A folder for this user's lock and socket that nobody else can enter or replace:
// XDG_RUNTIME_DIR when it is such a folder, else "lumenar-<uid>" in the temporary folder,
// made 0700 when missing. Empty when neither can be trusted (owned by another user, a
// symbolic link, or open to others and not ours to close).
std::filesystem::path privateRuntimeFolder(const char* xdgRuntimeDir, const std::filesystem::path& tempFolder,
                                           uid_t uid);

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,      // this copy runs: it holds the lock (or no private folder exists to hold one)
        HandedOver, // another copy runs and was asked to come to the front
        NoAnswer,   // another copy holds the lock but never answered
    };

    explicit SingleInstance(const std::filesystem::path& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and starts answering, or hands over to the copy holding it. Taking
    // the lock is the check: of two copies started together exactly one gets it, and the
    // other waits up to `wait` for it to answer. The lock lasts as long as this object.
    Claim claim(std::chrono::milliseconds wait = std::chrono::seconds(10));
    // Stops answering (at the clean end) but keeps the lock, so a copy started meanwhile
    // waits until this one has finished with the data file.
    void stopAnswering();

signals:
    void raiseRequested();

private:
    bool handOver();
    void listen();

    std::filesystem::path m_lockFile;
    std::filesystem::path m_socketFile;
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;
};

} // namespace lumenar::app
