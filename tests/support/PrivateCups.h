// The private CUPS scheduler that the print tests' CTest fixture starts
// (scripts/cups-test.sh), as their environment names it, and the command-line tools they
// read its output with.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

namespace lumenar::test {

// What the program writes, or nothing (and a warning with its errors) when it fails.
inline std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QStringList pdfsIn(const QString& folder)
{
    return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

class PrivateCups {
public:
    QString folder = qEnvironmentVariable("LUMENAR_TEST_CUPS_DIR");
    QString queue = qEnvironmentVariable("LUMENAR_TEST_PRINTER");

    // Why the private CUPS cannot be used here, or empty when it can.
    QString missing() const
    {
        if (folder.isEmpty() || queue.isEmpty())
            return "no private CUPS: run through ctest, whose fixture starts one (scripts/cups-test.sh)";
        QFile unavailable(folder + "/unavailable");
        if (unavailable.open(QIODevice::ReadOnly))
            return "private CUPS unavailable: " + QString::fromUtf8(unavailable.readAll()).trimmed();
        return {};
    }

    // The queue of the same scheduler on other paper (scripts/cups-test.sh): "letter-full",
    // "a4", "legal" or "a4-margins".
    QString queueOn(const QString& paper) const { return queue + "-" + paper; }

    // Where the queue writes each job as a PDF.
    QString pdfFolder() const { return folder + "/PDF"; }

    // The jobs the queue has had, done or not; -1 when the scheduler cannot say.
    int jobCount() const
    {
        const auto jobs = run("lpstat", {"-W", "all", "-o", queue});
        return jobs ? static_cast<int>(jobs->split('\n', Qt::SkipEmptyParts).size()) : -1;
    }

    // Waits until no queue of the scheduler has a job left to do; false, with the
    // scheduler's log shown, when one still has after two minutes.
    bool waitForQueue() const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 120000) {
            const auto pending = run("lpstat", {"-W", "not-completed", "-o"});
            if (pending && pending->trimmed().isEmpty())
                return true;
            QTest::qWait(200);
        }
        QFile log(folder + "/log/error_log");
        if (log.open(QIODevice::ReadOnly))
            qWarning("%s", log.readAll().right(4000).constData());
        return false;
    }
};

// While it lives, `name` is the default printer, as a user's PRINTER variable makes it.
class DefaultPrinterAs {
public:
    explicit DefaultPrinterAs(const QString& name) { qputenv("PRINTER", name.toLocal8Bit()); }
    ~DefaultPrinterAs() { qunsetenv("PRINTER"); }
    DefaultPrinterAs(const DefaultPrinterAs&) = delete;
    DefaultPrinterAs& operator=(const DefaultPrinterAs&) = delete;
};

} // namespace lumenar::test
