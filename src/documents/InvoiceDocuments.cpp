/*
 * Turns an invoice into a text file, a print job, a PDF or a mail with that PDF attached, and
 * opens the files around them on the desktop. A document is made afresh each time: the comment
 * lines are read first, readInvoice takes them together with the header, and the result is laid
 * out. Paper and PDF both go through printOn, each with its own kind of job, and saving and
 * mailing a PDF share writePdf. A cancelled dialog ends a command without a failure.
 */
#include "documents/InvoiceDocuments.h"

#include "base/Text.h"
#include "documents/PagePlacement.h"

#include <system_error>

namespace lumenar::documents {

namespace fs = std::filesystem;

namespace {

base::Error notOpened(const fs::path& file)
{
    return {base::errc::kFileAccess, "the desktop could not open " + file.string()};
}

ports::PrintFailure printFailure(const base::Error& error)
{
    return {error.number, error.message};
}

// The drawing pages' heading, naming the invoice when it has a number.
std::string drawingsTitle(const InvoiceHeader& header)
{
    const std::string number = base::trim(header.invoiceNumber);
    return number.empty() ? "Panel Drawings" : "Panel Drawings  -  Invoice " + number;
}

// Takes the result of startJob or startPdf. The pointer is borrowed: the unique_ptr stays in
// `started`, which must outlive every use of the job. Null sends the caller to the failure held
// there instead.
template <class Started>
ports::PrintJob* jobOf(Started& started)
{
    auto* job = std::get_if<std::unique_ptr<ports::PrintJob>>(&started);
    return job ? job->get() : nullptr;
}

} // namespace

base::Result<fs::path> InvoiceDocuments::writeTextInvoice(const InvoiceHeader& header)
{
    const auto comments = readCommentLines(commentsFolder(), kTextFileCommentChars);
    // Unreadable comments stop the text invoice, whereas printOn goes on with the lines it has.
    if (comments.failure)
        return *comments.failure;
    auto invoice = readInvoice(m_work, header, comments.lines, m_services.clock);
    if (!invoice)
        return invoice.error();
    // Qualified, because the plain name would find this member and not the free function that
    // writes the file.
    return documents::writeTextInvoice(m_services.programFolder, header,
                                       textInvoice(*invoice, m_services.screenText, m_services.windowFont));
}

base::Result<void> InvoiceDocuments::openTextInvoice(const InvoiceHeader& header)
{
    const fs::path file = textInvoicePath(m_services.programFolder, header);
    std::error_code ec;
    // With an error code exists() does not throw. A file that cannot be checked counts as missing,
    // and the command ends quietly.
    if (!fs::exists(file, ec))
        return {};
    if (!m_services.shell.openFile(file))
        return notOpened(file);
    return {};
}

base::Result<void> InvoiceDocuments::browseTextFiles()
{
    auto folder = ensureTextFilesFolder(m_services.programFolder);
    if (!folder)
        return folder.error();
    ports::FileRequest request;
    request.title = " Text Files";
    request.folder = *folder;
    // The shown name as the program has always called it; the patterns follow in the
    // last parentheses.
    request.filter = "Text Files (*.wri) - (*txt) (*.wri *.txt)";
    request.defaultSuffix = "wri";
    const auto chosen = m_services.files.openFile(request);
    if (!chosen)
        return {};
    if (!m_services.shell.openFile(*chosen))
        return notOpened(*chosen);
    return {};
}

base::Result<void> InvoiceDocuments::openComments()
{
    if (auto created = ensureCommentsFile(commentsFolder()); !created)
        return created.error();
    const fs::path file = commentsFolder() / kCommentsFileName;
    if (!m_services.shell.openFile(file))
        return notOpened(file);
    return {};
}

std::optional<ports::PrintFailure> InvoiceDocuments::printOn(ports::PrintJob& job, const InvoiceHeader& header,
                                                             const PrintRequest& request)
{
    // The comment lines are measured as the printer draws them. A failed read ends the
    // reading; the print goes ahead with the lines read so far.
    const auto& metrics = job.metrics();
    // A line has two limits, kPrintedCommentChars and its drawn width. The metrics are this job's
    // own, so a printer and a PDF are each measured by themselves.
    const auto comments = readCommentLines(commentsFolder(), kPrintedCommentChars, [&metrics](std::string_view line) {
        return fitsPrintedComment(line, metrics);
    });
    auto invoice = readInvoice(m_work, header, comments.lines, m_services.clock);
    if (!invoice)
        return printFailure(invoice.error());
    const ports::Page page = printedInvoicePage(*invoice, request.mode, request.blankRows, request.companyFontName,
                                                metrics, job.printableWidth());
    std::vector<ports::Page> drawings;
    if (request.withDrawings && request.mode != PrintMode::Blank)
        drawings = drawingPages(drawnPanels(*invoice), drawingsTitle(header), metrics);
    // A lone page can leave the repeating to the job. With drawings that would put all the copies
    // of the invoice before the first drawing, so the loop below repeats the whole set: 2 copies
    // with 3 drawing pages make 8 calls of one copy each.
    if (drawings.empty()) {
        if (auto failed = job.print(page, request.copies))
            return failed;
        return job.finish();
    }
    // Each copy whole: its invoice, then its drawings.
    for (int copy = 0; copy < request.copies; ++copy) {
        if (auto failed = job.print(page, 1))
            return failed;
        for (const ports::Page& drawn : drawings) {
            if (auto failed = job.print(drawn, 1))
                return failed;
        }
    }
    // A failure to finish is a failure of the print too, so printInvoice then keeps the comments
    // file.
    return job.finish();
}

std::optional<ports::PrintFailure> InvoiceDocuments::printInvoice(const InvoiceHeader& header,
                                                                  const PrintRequest& request)
{
    auto started = m_services.printer.startJob(kPrintedPageWidth);
    ports::PrintJob* job = jobOf(started);
    if (!job)
        return std::get<ports::PrintFailure>(started);
    // A failure leaves the job unfinished; destroying it cancels it.
    if (auto failed = printOn(*job, header, request))
        return failed;
    // Reached only after printOn has finished the job. writePdf calls printOn directly, so making
    // a PDF does not come through here.
    deleteCommentsFile(commentsFolder());
    return std::nullopt;
}

std::variant<std::optional<fs::path>, ports::PrintFailure>
InvoiceDocuments::saveInvoicePdf(const InvoiceHeader& header, const std::string& companyFontName, bool withDrawings)
{
    auto folder = ensureTextFilesFolder(m_services.programFolder);
    if (!folder)
        return printFailure(folder.error());
    ports::FileRequest request;
    request.title = " Save as PDF";
    request.folder = *folder;
    // emailInvoice builds the same name in the same folder and asks nobody, so a PDF saved under
    // this suggestion is replaced when the same invoice is mailed.
    request.suggestedName = textInvoiceName(header) + ".pdf";
    request.filter = "PDF Files (*.pdf)";
    request.defaultSuffix = "pdf";
    const auto chosen = m_services.files.saveFile(request);
    // The empty optional is the variant's first alternative, which keeps a cancelled dialog apart
    // from a PrintFailure.
    if (!chosen)
        return std::optional<fs::path>{};
    if (auto failed = writePdf(*chosen, header, companyFontName, withDrawings))
        return *failed;
    return std::optional<fs::path>{*chosen};
}

std::optional<ports::PrintFailure> InvoiceDocuments::writePdf(const fs::path& file, const InvoiceHeader& header,
                                                              const std::string& companyFontName, bool withDrawings)
{
    auto started = m_services.printer.startPdf(file, kPrintedPageWidth);
    ports::PrintJob* job = jobOf(started);
    if (!job)
        return std::get<ports::PrintFailure>(started);
    // The defaults left alone here matter: PrintMode::Full and one copy.
    PrintRequest full;
    full.companyFontName = companyFontName;
    full.withDrawings = withDrawings;
    return printOn(*job, header, full);
}

EmailedInvoice InvoiceDocuments::emailInvoice(const InvoiceHeader& header, const std::string& companyFontName,
                                              bool withDrawings)
{
    EmailedInvoice out;
    auto folder = ensureTextFilesFolder(m_services.programFolder);
    if (!folder) {
        out.pdfFailure = printFailure(folder.error());
        return out;
    }
    std::error_code ec;
    // The mail program may start in another folder: it is handed the whole path.
    out.pdf = fs::absolute(*folder / (textInvoiceName(header) + ".pdf"), ec);
    if (ec)
        out.pdf = *folder / (textInvoiceName(header) + ".pdf");
    // out.pdf is already set when the writing fails, so a caller must look at pdfFailure before
    // using the path. `mail` is still NotTried then.
    if (auto failed = writePdf(out.pdf, header, companyFontName, withDrawings)) {
        out.pdfFailure = *failed;
        return out;
    }
    // Asked only once the PDF is written, so both early returns leave a finished file that the
    // user can attach by hand.
    switch (m_services.shell.mailClient()) {
    case ports::MailClient::NotSetUp:
        out.mail = EmailedInvoice::Mail::NotSetUp;
        return out;
    case ports::MailClient::HelperMissing:
        out.mail = EmailedInvoice::Mail::HelperMissing;
        return out;
    case ports::MailClient::Ready:
        break;
    }
    const std::string number = base::trim(header.invoiceNumber);
    const std::string subject = number.empty() ? "Invoice" : "Invoice " + number;
    // Each a single argument: a blank or a quote in the name or the number stays in it.
    const bool ok = m_services.shell.startDetached("xdg-email", {"--attach", out.pdf.string(), "--subject", subject});
    // Started means that the mail program was launched, not that a mail was sent.
    out.mail = ok ? EmailedInvoice::Mail::Started : EmailedInvoice::Mail::StartFailed;
    return out;
}

namespace {

// Where nothing can paint, a PNG is refused and an SVG is still written.
class NoRaster final : public DrawingRaster {
public:
    base::Result<std::string> png(const drawing::PanelDrawing&) const override
    {
        return base::Error{base::errc::kFileAccess, "no painter for pictures here"};
    }
};

} // namespace

base::Result<std::optional<std::filesystem::path>> InvoiceDocuments::saveDrawing(const drawing::PanelDrawing& drawing,
                                                                                 std::string_view panelKey)
{
    // Static, so that the reference bound to it stays good, and shareable because it holds no
    // state. With this fallback the free saveDrawing gets a raster even when the services have
    // none.
    static const NoRaster none;
    const DrawingRaster& raster = m_services.drawingRaster ? *m_services.drawingRaster : none;
    return documents::saveDrawing(drawing, panelKey, m_services.files, m_services.programFolder, raster);
}

} // namespace lumenar::documents
