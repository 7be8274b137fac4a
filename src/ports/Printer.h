// A printed page as a list of drawing operations, and the printer that draws it. The page
// is laid out below the window in twips (1/1440 inch) from the top left corner of the
// printable area, y growing downwards; the adapter scales it to the device. No toolkit
// types here.
#pragma once

#include "ports/TextMetrics.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lumenar::ports {

// 0xRRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb kBlack = 0x000000;

// Text drawn with its top at y, starting at x, with a transparent background.
struct PageText {
    int x = 0;
    int y = 0;
    std::string text; // UTF-8, one line
    Font font;
    bool underline = false;
    Rgb colour = kBlack;

    friend bool operator==(const PageText&, const PageText&) = default;
};

// A straight line; the width is in printer dots, as a printer's pen is.
struct PageLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int widthDots = 1;
    Rgb colour = kBlack;

    friend bool operator==(const PageLine&, const PageLine&) = default;
};

// A filled rectangle without an outline.
struct PageBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Rgb colour = kBlack;

    friend bool operator==(const PageBox&, const PageBox&) = default;
};

using PageOp = std::variant<PageText, PageLine, PageBox>;

// One page, drawn in the order of its operations (a later band covers an earlier line).
struct Page {
    std::vector<PageOp> ops;

    friend bool operator==(const Page&, const Page&) = default;
};

struct PrintFailure {
    int number = 0;
    std::string description;
};

// One print job, open from start() until finish() or until it is destroyed. A job
// destroyed without a successful finish() is cancelled: nothing of it reaches the paper.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    // The width the page is laid out in, in twips: the one the job was started with.
    virtual int printableWidth() const = 0;
    // Widths and line heights as this job's device draws them.
    virtual const TextMetrics& metrics() const = 0;
    // Draws the page `copies` times, each copy on a page of its own, all in this job.
    virtual std::optional<PrintFailure> print(const Page& page, int copies) = 0;
    // Ends the job: the pages go to the printer or the file.
    virtual std::optional<PrintFailure> finish() = 0;
};

// A job's page is laid out `pageWidth` twips wide; the printer centres that width on its
// paper, within its margins, and draws the whole page smaller where they leave less. Line
// widths are dots of the printer's own resolution.
class Printer {
public:
    virtual ~Printer() = default;
    // A job on the system's default printer, portrait, without a dialog; the failure when
    // there is no default printer or the job cannot start.
    virtual std::variant<std::unique_ptr<PrintJob>, PrintFailure> startJob(int pageWidth) = 0;
    // A job that writes a PDF file to `file`, on Letter paper, portrait, whatever the
    // printers are, through a temporary name renamed at finish(), so a failed job leaves
    // any earlier file as it was.
    virtual std::variant<std::unique_ptr<PrintJob>, PrintFailure> startPdf(const std::filesystem::path& file,
                                                                           int pageWidth) = 0;
};

} // namespace lumenar::ports
