/*
 * Turns the print, PDF and e-mail commands into calls on the documents object. A print first
 * collects its answers through input boxes, packs them into one request and hands it over; the PDF
 * and e-mail commands ask nothing here and take the font name and drawings choice as they stand.
 * All share `m_options`, so an answer given to one command carries over to later ones. Each
 * documents call sits in its own block with a `Deaf` guard, which ends before any failure message
 * is shown.
 */
#include "ui/panes/PrintCommands.h"

#include "base/Text.h"
#include "lifecycle/SettingsKeys.h"

namespace lumenar::ui {

namespace {

constexpr const char* kFontQuestion = "You can choose a different font for the company name.";
constexpr const char* kFontAnswer = "Enter the name of the font to use.";

// ChkTimeOut: clicks and keys reaching the window are ignored while a print runs.
class Deaf {
public:
    explicit Deaf(calc::Calculator& calc)
        : m_calc(calc)
    {
        m_calc.setChkTimeOut(1);
    }
    // Clears the flag outright instead of restoring an earlier value, so guards must not be
    // nested: the inner one's end would cut the outer one short.
    ~Deaf() { m_calc.setChkTimeOut(0); }
    // A copy's destructor would clear the flag while the original still needs it.
    Deaf(const Deaf&) = delete;
    Deaf& operator=(const Deaf&) = delete;

private:
    calc::Calculator& m_calc;
};

} // namespace

PrintCommands::PrintCommands(WindowServices& window, calc::Calculator& calc, documents::InvoiceDocuments& documents,
                             const documents::InvoiceHeader& header, ports::Settings* settings)
    : m_window(window)
    , m_calc(calc)
    , m_documents(documents)
    , m_header(header)
    , m_settings(settings)
{
    namespace keys = lifecycle::settings;
    // Only the stored text "1" turns drawings on; any other value reads as off.
    if (m_settings)
        m_options.includeDrawings =
            m_settings->value(keys::kSection, keys::kIncludePanelDrawings, keys::kIncludePanelDrawingsDefault) == "1";
}

void PrintCommands::toggleIncludeDrawings()
{
    namespace keys = lifecycle::settings;
    m_options.includeDrawings = !m_options.includeDrawings;
    // The option is flipped first, so the new state is what gets stored, in the form the
    // constructor compares with.
    if (m_settings)
        m_settings->setValue(keys::kSection, keys::kIncludePanelDrawings, m_options.includeDrawings ? "1" : "0");
}

std::string PrintCommands::ask(const std::string& prompt, const std::string& proposed)
{
    // An answer of blanks only trims to "", so callers treat it like a cancel.
    return base::trim(m_window.input(prompt, "Lumenar", proposed).value_or(""));
}

void PrintCommands::PrintFont()
{
    const std::string answer = ask(std::string(kFontQuestion) + "\n\n" + kFontAnswer, m_options.companyFontName);
    m_window.parkFocus();
    // Set even after a cancel: the next print then goes ahead with the name already held.
    m_options.companyFontChosen = true;
    if (!answer.empty())
        m_options.companyFontName = answer;
}

void PrintCommands::PrintInvoice(documents::PrintMode mode)
{
    using documents::PrintMode;
    // A cancel leaves the flag false, so the next print asks again.
    if (!m_options.companyFontChosen) {
        const std::string answer =
            ask(std::string(kFontQuestion) + "\nChoose 'Print Font' from the invoice menu for this option.\n\n"
                    + kFontAnswer,
                m_options.companyFontName);
        // Parks here only if this was the last question; otherwise that is left to the branch of a
        // later one.
        if (!m_options.promptForCopies && mode != PrintMode::Blank)
            m_window.parkFocus();
        if (answer.empty())
            return;
        m_options.companyFontName = answer;
        m_options.companyFontChosen = true;
    }
    if (m_options.promptForCopies) {
        const std::string answer = ask("Enter the number of copies to print (1 to 9).\n\nClick 'Print Options / Prompt "
                                       "for Copies' from the invoice menu to print without this prompt.",
                                       m_options.copyCount);
        if (mode != PrintMode::Blank)
            m_window.parkFocus();
        const auto count = documents::copyCountFromAnswer(answer);
        // Abandoning here keeps a font accepted just above, so the next print starts at the copies
        // question.
        if (!count)
            return;
        m_options.copyCount = *count;
    }
    documents::PrintRequest request;
    request.mode = mode;
    if (mode == PrintMode::Blank) {
        const std::string answer = ask("Enter the number of rows to print (10 to 20).", "10");
        m_window.parkFocus();
        const auto rows = documents::blankRowsFromAnswer(answer);
        if (!rows)
            return;
        request.blankRows = *rows;
    }
    request.copies = documents::copiesToPrint(m_options.copyCount);
    request.companyFontName = m_options.companyFontName;
    request.withDrawings = m_options.includeDrawings;

    m_window.parkFocus();
    std::optional<ports::PrintFailure> failure;
    {
        const Deaf deaf(m_calc);
        failure = m_documents.printInvoice(m_header, request);
    }
    // Each print asks for its copies anew.
    m_options.copyCount = "1";
    if (failure) {
        // `companyFontChosen` stays true, so after a failure with "Arial" the next print uses
        // "Times New Roman" without asking.
        m_options.companyFontName = kDefaultCompanyFont;
        failed(*failure, "Printing Error");
    }
}

void PrintCommands::SaveAsPdf()
{
    m_window.parkFocus();
    std::variant<std::optional<std::filesystem::path>, ports::PrintFailure> saved;
    {
        const Deaf deaf(m_calc);
        saved = m_documents.saveInvoicePdf(m_header, m_options.companyFontName, m_options.includeDrawings);
    }
    // An empty path is not a failure and ends silently, as a saved file does.
    if (const auto* failure = std::get_if<ports::PrintFailure>(&saved))
        failed(*failure, "Cannot save the PDF file.");
}

void PrintCommands::EmailInvoice()
{
    m_window.parkFocus();
    documents::EmailedInvoice emailed;
    {
        const Deaf deaf(m_calc);
        emailed = m_documents.emailInvoice(m_header, m_options.companyFontName, m_options.includeDrawings);
    }
    // Checked first because the message below tells the user the PDF was saved.
    if (emailed.pdfFailure) {
        failed(*emailed.pdfFailure, "Cannot write the PDF file to e-mail.");
        return;
    }
    using Mail = documents::EmailedInvoice::Mail;
    std::string why;
    // A new `Mail` value needs its own case, or the message would open with an empty reason.
    switch (emailed.mail) {
    case Mail::Started:
    case Mail::NotTried:
        return;
    case Mail::NotSetUp:
        why = "No e-mail program is set up on this desktop to send it.";
        break;
    case Mail::HelperMissing:
        why = "The desktop's e-mail helper xdg-email (package xdg-utils) is not installed.";
        break;
    case Mail::StartFailed:
        why = "The e-mail program could not be started.";
        break;
    }
    ports::Message msg;
    msg.icon = ports::MsgIcon::Warning;
    msg.text = why + "\n\nThe invoice was saved as\n" + emailed.pdf.string() + "\nto attach by hand.";
    m_window.showMessage(msg);
}

void PrintCommands::failed(const ports::PrintFailure& failure, const std::string& what)
{
    m_window.showMessage(documentFailure(failure.number, failure.description, what));
}

} // namespace lumenar::ui
