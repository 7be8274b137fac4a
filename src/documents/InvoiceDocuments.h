// The invoice's ways out of the program, as the invoice commands use them: the text-file
// invoice written and offered to the desktop, earlier ones opened through the file dialog,
// the comments file created and opened in the user's editor. It reads the invoice from
// the coordinator and reaches the desktop only through the ports. No toolkit types.
#pragma once

#include "documents/Comments.h"
#include "documents/DrawingFile.h"
#include "documents/DrawingPages.h"
#include "documents/Invoice.h"
#include "documents/PrintedInvoice.h"
#include "documents/TextInvoice.h"
#include "invoice/Workbench.h"
#include "ports/Clock.h"
#include "ports/FileDialog.h"
#include "ports/Printer.h"
#include "ports/Shell.h"
#include "ports/TextMetrics.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace lumenar::documents {

// The desktop services the documents use, and the program folder their files live in.
struct DocumentServices {
    const ports::Clock& clock;
    const ports::TextMetrics& screenText; // the main window's text, measured on screen
    ports::Font windowFont;               // the main window's text font, the desktop's own
    ports::Shell& shell;
    ports::FileDialog& files;
    ports::Printer& printer;
    std::filesystem::path programFolder;
    // Paints a drawing for a PNG file; none where nothing can paint (a PNG is then refused).
    const DrawingRaster* drawingRaster = nullptr;
};

// What one print puts out, once its questions are answered.
struct PrintRequest {
    PrintMode mode = PrintMode::Full;
    int blankRows = kMinBlankRows; // a Blank form's rows
    int copies = 1;
    std::string companyFontName = "Times New Roman";
    // "Include Panel Drawings": after the invoice, each copy has the drawing pages of the
    // checked panels. A blank form lists no panel and has none.
    bool withDrawings = false;
};

// What "E-mail Invoice..." did: the PDF written (or why not), then whether the mail started.
struct EmailedInvoice {
    enum class Mail { Started, NotSetUp, HelperMissing, StartFailed, NotTried };
    std::optional<ports::PrintFailure> pdfFailure;
    std::filesystem::path pdf; // where the PDF was written
    Mail mail = Mail::NotTried;
};

class InvoiceDocuments {
public:
    InvoiceDocuments(invoice::Workbench& work, DocumentServices services)
        : m_work(work)
        , m_services(std::move(services))
    {
    }

    // WriteTextInvoice: the invoice as it stands, with the first comment lines of the
    // comments file, written as the text invoice of `header` (descriptions measured in the
    // window's font). Returns the file's path; a failure to read the invoice or the comments
    // or to write the file is returned and nothing is half written.
    base::Result<std::filesystem::path> writeTextInvoice(const InvoiceHeader& header);
    // OpenTextInvoice: the text invoice of `header` opened by the desktop; nothing when it
    // does not exist.
    base::Result<void> openTextInvoice(const InvoiceHeader& header);
    // "Text Files...": the file dialog on the TextFiles folder (made when missing); the
    // chosen file opened by the desktop. A cancelled dialog does nothing. A failure carries
    // the chosen path, when there is one, in its message.
    base::Result<void> browseTextFiles();
    // "Comments...": the comments file, created with its template when missing, opened in
    // the user's editor.
    base::Result<void> openComments();
    // PrintPages: the invoice of `header` as it stands, with the comment lines that fit the
    // printed comments area, printed on the default printer as `request` asks, every copy
    // in one job. After a good print the comments file is deleted. A failure (no printer,
    // a refused job, a failed read of the data file) cancels the job, so nothing half
    // printed comes out, and leaves the comments file.
    std::optional<ports::PrintFailure> printInvoice(const InvoiceHeader& header, const PrintRequest& request);
    // "Save as PDF...": the same page, as a full print, written to a PDF file the user names
    // in the save dialog (it starts in TextFiles with the text invoice's name), followed by
    // the drawing pages `withDrawings`. Returns the file written; nullopt when the dialog was
    // cancelled. The comments file stays.
    std::variant<std::optional<std::filesystem::path>, ports::PrintFailure>
    saveInvoicePdf(const InvoiceHeader& header, const std::string& companyFontName, bool withDrawings = false);

    // "E-mail Invoice...": the page of "Save as PDF..." written into TextFiles under the text
    // invoice's name (replacing an earlier one), then the desktop's mail program started with
    // it attached and the subject "Invoice" and the invoice number. The PDF stays when no
    // mail can be started.
    EmailedInvoice emailInvoice(const InvoiceHeader& header, const std::string& companyFontName,
                                bool withDrawings = false);

    // "Save Drawing...": `drawing` of the panel `panelKey` written where the user chooses
    // (saveDrawing). nullopt when the dialog was cancelled.
    base::Result<std::optional<std::filesystem::path>> saveDrawing(const drawing::PanelDrawing& drawing,
                                                                   std::string_view panelKey);

    std::filesystem::path commentsFolder() const { return m_services.programFolder; }
    std::filesystem::path textFilesFolder() const { return m_services.programFolder / kTextFilesFolder; }

private:
    // The full page of `header` (and the drawing pages when asked) written as a PDF file.
    std::optional<ports::PrintFailure> writePdf(const std::filesystem::path& file, const InvoiceHeader& header,
                                                const std::string& companyFontName, bool withDrawings);
    // The page of `header` drawn `copies` times by `job` and the job finished.
    std::optional<ports::PrintFailure> printOn(ports::PrintJob& job, const InvoiceHeader& header,
                                               const PrintRequest& request);

    invoice::Workbench& m_work;
    DocumentServices m_services;
};

} // namespace lumenar::documents
