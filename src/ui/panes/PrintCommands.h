// The print commands of the invoice pane: the questions asked before a print (the company
// name's font, the copies, a blank form's rows), the print itself with the window deaf
// while it runs, "Print Font", and "Save as PDF...". The print options are held while the
// program runs and never stored. No Qt.
#pragma once

#include "calc/Calculator.h"
#include "documents/InvoiceDocuments.h"
#include "ports/Settings.h"
#include "ui/WindowServices.h"

#include <string>

namespace lumenar::ui {

inline constexpr const char* kDefaultCompanyFont = "Times New Roman";

struct PrintOptions {
    std::string companyFontName = kDefaultCompanyFont; // CompanyFontName
    bool companyFontChosen = false;                    // CompanyFontChosen
    bool promptForCopies = true;                       // PromptForCopies, the menu's check mark
    std::string copyCount = "1";                       // Label1(19)
    bool pendingPrintOptions = false;                  // PendingPrintOptions
    // "Include Panel Drawings": drawing pages after the invoice. Unlike the others it is
    // the user's and kept in the settings.
    bool includeDrawings = false;
};

class PrintCommands {
public:
    // `settings` keeps the user's "Include Panel Drawings", read here; none keeps nothing
    // and starts with it off.
    PrintCommands(WindowServices& window, calc::Calculator& calc, documents::InvoiceDocuments& documents,
                  const documents::InvoiceHeader& header, ports::Settings* settings = nullptr);

    PrintOptions& options() { return m_options; }
    const PrintOptions& options() const { return m_options; }

    // PrintInvoice(mode): the questions, then the print. Cancel or an empty answer abandons
    // it without a word; a failed print is shown as "Printing Error".
    void PrintInvoice(documents::PrintMode mode);
    // "Print Font": the company name's font asked for; the print asks no more.
    void PrintFont();
    // "Save as PDF...": the invoice as a full print, into a PDF file the user names.
    void SaveAsPdf();
    // "E-mail Invoice...": the invoice as a PDF in TextFiles, attached to a new mail in the
    // desktop's mail program. What stops it is shown, with where the PDF is when it was made.
    void EmailInvoice();
    // "Include Panel Drawings" turned on or off, and kept in the settings.
    void toggleIncludeDrawings();

private:
    // The trimmed answer of an input box titled "Lumenar"; "" when cancelled.
    std::string ask(const std::string& prompt, const std::string& proposed);
    void failed(const ports::PrintFailure& failure, const std::string& what);

    WindowServices& m_window;
    calc::Calculator& m_calc;
    documents::InvoiceDocuments& m_documents;
    const documents::InvoiceHeader& m_header;
    ports::Settings* m_settings;
    PrintOptions m_options;
};

} // namespace lumenar::ui
