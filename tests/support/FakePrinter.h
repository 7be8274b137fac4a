// A printer played by the tests: it keeps what each job drew, whether the job was finished
// or cancelled, and fails where a test tells it to. Texts are measured at fixed widths.
#pragma once

#include "ports/Printer.h"
#include "support/FakeTextMetrics.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumenar::test {

class FakePrinter : public ports::Printer {
public:
    enum class Step { Start, Print, Finish };

    struct Job {
        std::optional<std::filesystem::path> pdf; // a PDF job's file; none for the printer
        std::vector<ports::Page> pages;           // every page drawn, each copy once
        int pageWidth = 0;                        // as the job was started
        bool finished = false;
        bool cancelled = false;
    };

    // The step that fails, with this failure, until cleared; none by default.
    std::optional<Step> failAt;
    ports::PrintFailure failure{482, "Printer error"};
    // Runs while a job draws, as a window event arriving then would.
    std::function<void()> whilePrinting;
    std::vector<Job> jobs;

    std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> startJob(int pageWidth) override
    {
        return start({}, pageWidth);
    }
    std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> startPdf(const std::filesystem::path& file,
                                                                                 int pageWidth) override
    {
        return start(file, pageWidth);
    }

    // The pages that reached the paper or a file: those of finished jobs.
    int printedPages() const
    {
        int n = 0;
        for (const auto& job : jobs)
            n += job.finished ? static_cast<int>(job.pages.size()) : 0;
        return n;
    }

private:
    class FakeJob : public ports::PrintJob {
    public:
        FakeJob(FakePrinter& printer, std::size_t index)
            : m_printer(printer)
            , m_index(index)
        {
        }
        ~FakeJob() override
        {
            if (!job().finished)
                job().cancelled = true;
        }
        int printableWidth() const override { return m_printer.jobs[m_index].pageWidth; }
        const ports::TextMetrics& metrics() const override { return m_metrics; }
        std::optional<ports::PrintFailure> print(const ports::Page& page, int copies) override
        {
            if (m_printer.whilePrinting)
                m_printer.whilePrinting();
            if (m_printer.failAt == Step::Print)
                return m_printer.failure;
            for (int i = 0; i < copies; ++i)
                job().pages.push_back(page);
            return std::nullopt;
        }
        std::optional<ports::PrintFailure> finish() override
        {
            if (m_printer.failAt == Step::Finish)
                return m_printer.failure;
            job().finished = true;
            return std::nullopt;
        }

    private:
        Job& job() { return m_printer.jobs[m_index]; }

        FakePrinter& m_printer;
        std::size_t m_index;
        FakeTextMetrics m_metrics;
    };

    std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> start(std::optional<std::filesystem::path> pdf,
                                                                              int pageWidth)
    {
        if (failAt == Step::Start)
            return failure;
        jobs.push_back(Job{std::move(pdf), {}, pageWidth, false, false});
        return std::make_unique<FakeJob>(*this, jobs.size() - 1);
    }
};

} // namespace lumenar::test
