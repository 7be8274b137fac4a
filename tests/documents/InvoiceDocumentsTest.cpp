// The invoice commands' documents on a real data file and real folders, with the desktop
// played by the test: the text invoice with the comments file's lines, opening it, the
// file dialog on the text files, the comments file.
#include "documents/InvoiceDocuments.h"
#include "documents/TextEncoding.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialog.h"
#include "support/FakePrinter.h"
#include "support/FakeShell.h"
#include "support/FakeTextMetrics.h"
#include "support/FormFixture.h"

#include <fstream>
#include <map>

namespace lumenar::test {
namespace {

using ui::ControlId;

class InvoiceDocumentsTest : public FormFixture {
protected:
    // The folder and the fakes are declared ahead of docs, which is built from them: members are
    // constructed in the order of declaration and destroyed in reverse.
    TempDir program;
    FakeClock clock;
    FakeTextMetrics metrics;
    FakeShell shell;
    FakeFileDialog files;
    FakePrinter printer;
    // Shares the form's workbench, so what a test lists by clicking on the form is what these
    // documents hold.
    documents::InvoiceDocuments docs{form.workbench(),
                                     {clock, metrics, {"Sans", 8}, shell, files, printer, program.path()}};

    std::string read(const std::filesystem::path& file)
    {
        // Binary keeps the "\r\n" line ends for exact comparison. A missing file reads as empty.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(InvoiceDocumentsTest, theTextInvoiceHoldsTheSavedPanelAndTheFirstCommentLines)
{
    solve("48", "64");
    form.setFocus(ControlId::CmdList_1);
    form.click(ControlId::CmdList_1);
    // The stream is a temporary, closed at the end of the statement, so the lines are on disk
    // before the invoice reads them. The "-info" line is not printed, and the 60 letters test the
    // cut to the box's width.
    std::ofstream(program.path() / "Comments.txt") << "-info\r\nPay on delivery\r\n" << std::string(60, 'c') << "\r\n";

    documents::InvoiceHeader header;
    header.customer[0] = "Bob Brown";
    auto written = docs.writeTextInvoice(header);
    ASSERT_TRUE(written.ok()) << written.error().message;
    EXPECT_EQ(*written, program.path() / "TextFiles" / "Bob Brown.wri");
    const auto lines = documents::decodeTextFile(read(*written));
    // Stops the test before the indexes below, up to 24, could run past the end.
    ASSERT_GT(lines.size(), 24u);
    EXPECT_EQ(lines[20].substr(0, 12), " 1.   1     ");
    EXPECT_EQ(lines[20].substr(12, s().PanelKey.size()), s().PanelKey);
    EXPECT_EQ(lines[23].substr(0, 19), "| Pay on delivery  ");
    // Of the 60 letters 48 fit: 2 characters of left border, 48 letters and 2 of right border make
    // the 52 compared.
    EXPECT_EQ(lines[24].substr(0, 52), "| " + std::string(48, 'c') + " |");
    EXPECT_TRUE(std::filesystem::exists(program.path() / "Comments.txt")) << "a text invoice leaves the comments";

    // Opened by the desktop; a header that names no written file opens nothing.
    ASSERT_TRUE(docs.openTextInvoice(header).ok());
    EXPECT_EQ(shell.openedFiles, std::vector<std::filesystem::path>{*written});
    // Another customer means another file name, and no such file was written. That counts as
    // success, and the number of opened files stays at one.
    header.customer[0] = "Someone Else";
    ASSERT_TRUE(docs.openTextInvoice(header).ok());
    EXPECT_EQ(shell.openedFiles.size(), 1u);
}

TEST_F(InvoiceDocumentsTest, aCommentsFileThatCannotBeReadStopsTheTextInvoice)
{
    // A folder under the file's name exists but cannot be read as a file, whichever user runs the
    // test.
    std::filesystem::create_directory(program.path() / "Comments.txt");
    auto written = docs.writeTextInvoice({});
    ASSERT_FALSE(written.ok());
    EXPECT_NE(written.error().message.find("Comments.txt"), std::string::npos) << written.error().message;
    EXPECT_FALSE(std::filesystem::exists(program.path() / "TextFiles" / "Lumenar.wri"));
}

TEST_F(InvoiceDocumentsTest, textFilesAreChosenInTheirFolderAndOpened)
{
    const auto chosen = program.path() / "TextFiles" / "Old.wri";
    // One answer for each of the next two calls, in this order: a cancel, then the chosen file.
    files.answers = {std::nullopt, chosen};
    ASSERT_TRUE(docs.browseTextFiles().ok()); // cancelled
    EXPECT_TRUE(shell.openedFiles.empty());
    ASSERT_EQ(files.shown.size(), 1u);
    const auto& request = files.shown[0].request;
    EXPECT_EQ(request.title, " Text Files");
    EXPECT_EQ(request.folder, program.path() / "TextFiles");
    // Browsing makes the folder even when cancelled, which lets the test write Old.wri into it
    // below.
    EXPECT_TRUE(std::filesystem::is_directory(request.folder));
    EXPECT_EQ(request.defaultSuffix, "wri");

    std::ofstream(chosen) << "old";
    ASSERT_TRUE(docs.browseTextFiles().ok());
    EXPECT_EQ(shell.openedFiles, std::vector<std::filesystem::path>{chosen});

    shell.succeed = false;
    files.answers = {chosen};
    auto r = docs.browseTextFiles();
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find(chosen.string()), std::string::npos);
}

TEST_F(InvoiceDocumentsTest, theCommentsFileIsMadeOnceAndOpenedInTheEditor)
{
    ASSERT_TRUE(docs.openComments().ok());
    const auto file = program.path() / "Comments.txt";
    EXPECT_EQ(shell.openedFiles, std::vector<std::filesystem::path>{file});
    EXPECT_EQ(read(file), documents::encodeTextFile(documents::commentsTemplate()));
    // Replaces the template with the user's own text; opening the comments again must not write
    // over it.
    std::ofstream(file) << "Mine\r\n";
    ASSERT_TRUE(docs.openComments().ok());
    EXPECT_EQ(read(file), "Mine\r\n");

    shell.succeed = false;
    auto r = docs.openComments();
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find(file.string()), std::string::npos);
}

TEST_F(InvoiceDocumentsTest, panelDrawingsFollowEachCopyOnlyWhenAskedAndNeverOnABlankForm)
{
    // Each string holds width and height, two digits each: "4864" is solved as 48 by 64. Both
    // panels fit on one drawing page.
    for (const char* size : {"4864", "3224"}) {
        form.click(ControlId::CmdCalc_1);
        solve(std::string(size, 2), std::string(size + 2, 2));
        form.setFocus(ControlId::CmdList_1);
        form.click(ControlId::CmdList_1);
    }
    documents::PrintRequest request;
    request.copies = 2;
    struct Case {
        const char* name;
        documents::PrintMode mode;
        bool withDrawings;
        std::size_t pages;
    };
    // Pages for two copies: an invoice page alone gives 2, and an invoice page with a drawing page
    // gives 4. A blank form stays at 2 even though drawings are asked for.
    const Case cases[] = {
        {"off", documents::PrintMode::Full, false, 2},
        {"on", documents::PrintMode::Full, true, 4},
        {"on, no prices", documents::PrintMode::NoPrices, true, 4},
        {"on, blank", documents::PrintMode::Blank, true, 2},
    };
    // Holds the first invoice page seen in each mode. The "off" case has to come before "on", so
    // that the page printed with drawings is compared with one printed without.
    std::map<documents::PrintMode, ports::Page> invoicePage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        request.mode = c.mode;
        request.withDrawings = c.withDrawings;
        // printInvoice returns something that tests true only on failure.
        ASSERT_FALSE(docs.printInvoice({}, request));
        const auto& pages = printer.jobs.back().pages;
        ASSERT_EQ(pages.size(), c.pages);
        ASSERT_TRUE(printer.jobs.back().finished);
        // The invoice page is the same whether drawings follow or not; each copy is whole.
        const std::size_t perCopy = c.pages / 2;
        EXPECT_EQ(pages[0], pages[perCopy]);
        if (!invoicePage.count(c.mode))
            invoicePage[c.mode] = pages[0];
        EXPECT_EQ(pages[0], invoicePage[c.mode]);
        if (!c.withDrawings) {
            EXPECT_EQ(pages[1], pages[0]);
        }
        if (perCopy == 2) {
            // The order is invoice, drawings, invoice, drawings, so the drawing pages are 1 and 3.
            EXPECT_EQ(pages[1], pages[3]);
            EXPECT_NE(pages[1], pages[0]);
        }
    }
    // Save as PDF: the same drawing page after the invoice.
    files.answers = {program.path() / "with drawings.pdf"};
    const auto saved = docs.saveInvoicePdf({}, "Times New Roman", true);
    ASSERT_TRUE(std::holds_alternative<std::optional<std::filesystem::path>>(saved));
    const auto& pdfPages = printer.jobs.back().pages;
    ASSERT_EQ(pdfPages.size(), 2u);
    // Job 1 is the "on" row of the table above, and its page 1 is the drawing page. Moving the
    // rows changes which job this reads.
    EXPECT_EQ(pdfPages[1], printer.jobs[1].pages[1]);
}

} // namespace
} // namespace lumenar::test
