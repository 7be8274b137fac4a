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
// dot), placed and scaled on the sheet as documents::placePage puts the page; a line's width
// is taken in the printer's own dots (as its driver reports them, 600 per inch where it does
// not, and in a PDF). A text's top at y puts its baseline at y plus the font's ascent. Text
// is drawn glyph after glyph at each glyph's own advance, without kerning, as QtTextMetrics
// measures it for the same device, so a text measured for right alignment ends where it was
// measured to end.
class QtPrinter : public ports::Printer {
public:
    // Portrait on the default printer's default paper, within its margins.
    std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> startJob(int pageWidth) override;
    // Letter, portrait, 1200 dots per inch, with at least a quarter inch free all round,
    // whatever the printers are, so a file is the same on every machine. finish() writes
    // the file whole, through a temporary file renamed over it, in the user's usual mode
    // for a document (base::userModeFor).
    std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> startPdf(const std::filesystem::path& file,
                                                                                 int pageWidth) override;
};

} // namespace lumenar::app
