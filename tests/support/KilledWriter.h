// A program killed right after a commit, with the data file still open: what it leaves is
// the file as it was before plus the commit in the file's log beside it.
#pragma once

#include "store/Database.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace lumenar::test {

// Runs the statements of `sql` (separated by ';', no ';' inside a value) on `file` as one
// transaction in a child process, which commits and then dies of SIGKILL. True when it got
// that far. The caller must not hold the file open.
inline bool commitThenKill(const std::filesystem::path& file, const std::string& password, const std::string& sql)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto db = store::Database::open(file, password);
        if (!db)
            ::_exit(1);
        auto txn = db->transaction();
        for (std::size_t from = 0; from <= sql.size();) {
            const std::size_t end = std::min(sql.find(';', from), sql.size());
            const std::string one = sql.substr(from, end - from);
            if (one.find_first_not_of(" \n") != std::string::npos && !db->execute(one))
                ::_exit(2);
            from = end + 1;
        }
        if (!txn.commit())
            ::_exit(3);
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace lumenar::test
