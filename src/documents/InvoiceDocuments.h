// The invoice's ways out of the program, as the invoice commands use them: the text-file
// invoice written and offered to the desktop, earlier ones opened through the file dialog,
// the comments file created and opened in the user's editor. It reads the invoice from
// the coordinator and reaches the desktop only through the ports. No toolkit types.
#pragma once

#include "documents/Comments.h"
#include "documents/Invoice.h"
#include "documents/TextInvoice.h"
#include "invoice/Workbench.h"
#include "ports/Clock.h"
#include "ports/FileDialog.h"
#include "ports/Shell.h"
#include "ports/TextMetrics.h"

#include <filesystem>

namespace lumenar::documents {

// The desktop services the documents use, and the program folder their files live in.
struct DocumentServices {
    const ports::Clock& clock;
    const ports::TextMetrics& screenText; // the main window's text, measured on screen
    ports::Font windowFont;               // the main window's text font, the desktop's own
    ports::Shell& shell;
    ports::FileDialog& files;
    std::filesystem::path programFolder;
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
    store::Result<std::filesystem::path> writeTextInvoice(const InvoiceHeader& header);
    // OpenTextInvoice: the text invoice of `header` opened by the desktop; nothing when it
    // does not exist.
    store::Result<void> openTextInvoice(const InvoiceHeader& header);
    // "Text Files...": the file dialog on the TextFiles folder (made when missing); the
    // chosen file opened by the desktop. A cancelled dialog does nothing. A failure carries
    // the chosen path, when there is one, in its message.
    store::Result<void> browseTextFiles();
    // "Comments...": the comments file, created with its template when missing, opened in
    // the user's editor.
    store::Result<void> openComments();

    std::filesystem::path commentsFolder() const { return m_services.programFolder; }
    std::filesystem::path textFilesFolder() const { return m_services.programFolder / kTextFilesFolder; }

private:
    invoice::Workbench& m_work;
    DocumentServices m_services;
};

} // namespace lumenar::documents
