// Every copy and replacement of the data file and its copies, and of the documents the
// user writes, goes through here, so that:
// - the target is always either the old file or the complete new one: the bytes go to a
//   temp file beside it, which is flushed to disk and renamed over the target, and the
//   folder is flushed so that the rename survives a power cut;
// - the temp file cannot be redirected: it gets a fresh unpredictable name and is created
//   exclusively, never through an existing file or symbolic link;
// - nothing becomes readable by other users unless asked: a file gets exactly the mode it
//   is written with, 0600 unless the caller names another (data files are always 0600 or
//   narrower; a document may get the user's usual mode, userModeFor).
// Writes go through FileSink so that a test can make one fail halfway. POSIX; no Qt.
#pragma once

#include "base/Result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace lumenar::base {

// Owner read and write: the widest mode any data file or copy gets.
inline constexpr unsigned kPrivateFileMode = 0600;
// The permission bits a written file can get; set-id and sticky bits never.
inline constexpr unsigned kFileModeBits = 0777;
inline constexpr unsigned kPrivateFolderMode = 0700;

// Creates `folder` (missing parents with the usual mode) and gives the folder itself 0700
// whatever the umask. A folder that exists already keeps its owner bits and loses its group
// and other bits, when it is a real folder of this user; a symbolic link or a folder of
// another user is left as it is. Fails with kPermissionDenied or kFileAccess.
Result<void> makePrivateFolder(const std::filesystem::path& folder);

// The mode a new file at `target` gets: 0600, narrowed to the owner bits of the regular file
// it replaces, so a mode the user tightened on that file survives the replacement and no
// file is ever more open than 0600. With nothing to replace it is 0600: a source's narrower
// mode is not passed on, since a read-only live file restored from a read-only backup copy
// could not be opened.
unsigned privateModeFor(const std::filesystem::path& target);

// The mode a document the user writes at `target` (a text-file invoice) gets: that of the
// regular file it replaces, so a mode the user chose survives; with nothing to replace,
// what the user's other programs would give it, 0666 less the umask (0644 under umask 022).
unsigned userModeFor(const std::filesystem::path& target);

// A temp file beside `target`, named "<target name>.<random>.tmp", created with
// O_CREAT | O_EXCL | O_NOFOLLOW: it is always a new file of this process, never one a
// symbolic link or an earlier file at that name points to. It gets exactly `mode` (its
// permission bits) whatever the umask, and is never wider on the way. Removed when the object ends
// unless commit() renamed it. Temp files of the same target that a killed process left
// behind are removed first.
class TempFile {
public:
    static Result<TempFile> create(const std::filesystem::path& target, unsigned mode = kPrivateFileMode);

    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&&) = delete;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    const std::filesystem::path& path() const { return m_path; }
    const std::filesystem::path& target() const { return m_target; }
    // The open descriptor, write-only; -1 after closeDescriptor().
    int fd() const { return m_fd; }

    // Closes the descriptor so that another writer (the database engine) can open the file
    // by name: the engine's locks are per process and would be dropped when this
    // descriptor closed later.
    Result<void> closeDescriptor();

    // Flushes the file to disk, closes it checking for errors, renames it over the target
    // and flushes the folder. On a failure before the rename the temp file is removed and
    // the target is as it was; a failure to flush the folder after the rename is still
    // reported (the target is then new, but may not survive a power cut).
    Result<void> commit();

private:
    TempFile(std::filesystem::path target, std::filesystem::path path, int fd)
        : m_target(std::move(target))
        , m_path(std::move(path))
        , m_fd(fd)
    {
    }
    void discard();

    std::filesystem::path m_target;
    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_done = false;
};

// Removes from `folder` what writes a killed process never finished left there: the temp
// files of TempFile for a target whose file name `isTarget` accepts, and with
// `engineFiles` the files the engine kept beside such a temp file. Only regular files of
// this user, only names unlinked; links, folders, other names and anything in the folders
// below stay. TempFile::create does the same for its own target; this is for targets that
// may never be written again.
void removeLeftoverTempFiles(const std::filesystem::path& folder,
                             const std::function<bool(std::string_view targetName)>& isTarget, bool engineFiles);

// Where copied bytes go: an open descriptor of the temp file. write() returns false on
// failure with errno set.
class FileSink {
public:
    virtual ~FileSink() = default;
    virtual bool write(const char* data, std::size_t size) = 0;
};

// Opens a sink on the temp file's descriptor (which the sink does not own).
using SinkFactory = std::function<std::unique_ptr<FileSink>(int fd)>;

// The sink used when no factory is given: writes to the descriptor until every byte is out.
std::unique_ptr<FileSink> openFileSink(int fd);

// Copies `from` over `to` through a TempFile with privateModeFor(to). On failure the
// temp file is removed, `to` is left as it was and the error carries kPermissionDenied,
// kDiskFull or kFileAccess. A symbolic link at `to` is replaced by the copy; the file it
// pointed to is not touched.
Result<void> copyFileReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                               const SinkFactory& sinks = {});

// Writes `bytes` over `target` through a TempFile of `mode`: 0600 unless told otherwise,
// userModeFor(target) for a document of the user. Failures as copyFileReplacing's; the
// old target, if any, is then as it was.
Result<void> writeFileReplacing(const std::filesystem::path& target, std::string_view bytes,
                                unsigned mode = kPrivateFileMode, const SinkFactory& sinks = {});

// Test builds only (CMake option LUMENAR_TEST_HOOKS): when the environment variable
// LUMENAR_TEST_FAULT names `phase`, optionally followed by ":" and the target's file name,
// the process kills itself with SIGKILL at that point, so that a test can show what a crash
// there leaves on disk. Phases: "temp-created", "data-written", "fsynced", "renamed",
// "folder-synced"; the data utilities name "closed" and "reopened" (target: the live file),
// once they have closed the data file and once they have opened it again. In other builds
// this does nothing.
void faultPoint(std::string_view phase, const std::filesystem::path& target);
// Whether this build honours LUMENAR_TEST_FAULT.
bool faultHooksBuiltIn();

} // namespace lumenar::base
