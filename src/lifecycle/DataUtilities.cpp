#include "lifecycle/DataUtilities.h"

#include "base/FileCopy.h"
#include "base/Result.h"
#include "lifecycle/ShutDown.h"
#include "lifecycle/Startup.h"

namespace lumenar::lifecycle {

base::Result<void> DataUtilities::closeFile()
{
    if (std::error_code ec = makePrivateFolders(m_paths.dataFolder))
        return base::fileError(ec, "Cannot make the data folder " + m_paths.dataFolder.string());
    // Closing rolls back a transaction still open: what the event wrote before goes in first.
    if (auto r = m_db.commitAction(); !r)
        return r;
    m_db.close();
    base::faultPoint("closed", m_paths.live());
    return {};
}

base::Result<void> DataUtilities::reopen()
{
    if (m_db.isOpen())
        return {};
    auto opened = store::Database::open(m_paths.live(), m_password);
    if (!opened)
        return opened.error();
    opened->limitStatementTime(kStatementTimeLimit);
    m_db.reopenAs(std::move(*opened));
    base::faultPoint("reopened", m_paths.live());
    return {};
}

Maintenance DataUtilities::repairAndCompact()
{
    Maintenance done;
    done.work = closeFile();
    if (done.work) {
        if (m_busy)
            m_busy(true);
        done.work = CompactDataFile(m_paths, m_password);
        if (m_busy)
            m_busy(false);
    }
    done.reopen = reopen();
    return done;
}

Maintenance DataUtilities::backup()
{
    Maintenance done;
    done.work = closeFile();
    if (done.work)
        done.work = RefreshBackup(m_paths, m_password);
    done.reopen = reopen();
    return done;
}

} // namespace lumenar::lifecycle
