// The printer port on Qt: jobs on the system's default printer through QPrinter, PDF files
// through QPdfWriter.
#pragma once

#include "ports/Printer.h"

namespace lumenar::app {

// The numbers a failed print reports, as the printing error message shows them. A PDF file
// that cannot be written reports the file error's own number (70, 61, 75).
namespace printerr {
inline constexpr int kPrinterError = 482; // the job could not begin, take a page or be sent
inline constexpr int kPrinterSetup = 484; // no default printer, or one that cannot be used
} // namespace printerr

// A job keeps the pages it is given and paints them all in finish(). Qt cannot take back a
// job on CUPS once painting began (QPrinter::abort() does nothing there, and ending or
// destroying the painter sends what it holds), so a job given up before finish() must never
// have begun to paint.
//
// On the device, twips become dots at its resolution (1200 per inch: a twip is 5/6 of a
// dot), a line's width is taken in those dots, and a text's top at y puts its baseline at
// y plus the font's ascent. Text is drawn glyph after glyph at each glyph's own advance,
// without kerning, as QtTextMetrics measures it for the same device, so a text measured
// for right alignment ends where it was measured to end.
class QtPrinter : public ports::Printer {
public:
    // Portrait on the default printer's default paper; its printable area is the page, so
    // the painter's origin is that area's top left corner.
    std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> startJob() override;
    // Letter, portrait, 1200 dots per inch, within the default printer's printable area on
    // Letter paper (0.25 inch all round without a printer), so the file matches a print.
    // finish() writes the file whole, through a temporary file renamed over it, in the
    // user's usual mode for a document (store::userModeFor).
    std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure>
    startPdf(const std::filesystem::path& file) override;
};

} // namespace lumenar::app
