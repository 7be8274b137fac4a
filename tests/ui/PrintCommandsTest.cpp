// The print commands through the window model on a real data file, with the printer played
// by the test: the questions before a print and their answers, the print options menu, a
// failed print, the comments file after a print, and Save as PDF.
#include "support/FormFixture.h"

#include <algorithm>
#include <fstream>

namespace lumenar::test {
namespace {

using documents::PrintMode;
using ui::ControlId;
using ui::MenuId;
using ui::MenuItemId;

// A menu line is addressed by its menu and a number within it, so these constants must follow any
// renumbering of the invoice menu.
const MenuItemId kPrint{MenuId::MnuCalc_7, 2};
const MenuItemId kPrintFont{MenuId::MnuCalc_7, 3};
const MenuItemId kPrintOptions{MenuId::MnuCalc_7, 4};
const MenuItemId kSaveAsPdf{MenuId::MnuCalc_7, 10};
const MenuItemId kEmailInvoice{MenuId::MnuCalc_7, 11};

// Each test starts on the invoice pane with "Acme Glass" as the first company line. That text is
// the marker the tests look up on a printed page, to show that the page was drawn and which font
// it was drawn in.
class PrintCommandsTest : public FormFixture {
protected:
    // A reference into the desk of the base class, which is built first. Setting failAt or
    // whilePrinting here therefore acts on the printer the form prints with.
    FakePrinter& printer = desk.printer;

    void SetUp() override
    {
        FormFixture::SetUp();
        form.click(ControlId::CmdList_0); // the invoice pane
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its marker line.
        ASSERT_TRUE(form.workbench().storeCompanyLine(0, "Acme Glass").ok());
    }

    std::filesystem::path commentsFile() const { return desk.program.path() / "Comments.txt"; }

    // Binary mode keeps the "\r\n" endings as given, and the temporary stream closes at the end of
    // the statement, so the text is on disk before a print looks for it.
    void writeComments(const std::string& text) const { std::ofstream(commentsFile(), std::ios::binary) << text; }

    // The print button, answered with `answers` in the order the boxes open.
    void printWith(std::initializer_list<std::optional<std::string>> answers)
    {
        // Replaces whatever an earlier step left in the queue. An empty optional stands for a
        // cancelled box, which differs from an empty text.
        dialogs.inputs.assign(answers.begin(), answers.end());
        click(ControlId::CmdInv_9);
        EXPECT_TRUE(dialogs.inputs.empty()) << "fewer questions than answers";
    }

    // The print-options menu, as it opens once the invoice menu closes.
    void printOption(int item)
    {
        // The choice only marks the options menu as wanted. It can be taken once the invoice menu
        // has closed, so click, close and take must stay in this order.
        form.menuClick(kPrintOptions);
        form.menuClosed(MenuId::MnuCalc_7);
        auto request = form.takeMenuRequest();
        // A fatal assertion in a helper returns from the helper only; the calling test goes on and
        // fails at its own checks.
        ASSERT_TRUE(request);
        ASSERT_EQ(request->menu, MenuId::MnuCalc_6);
        form.menuClick({MenuId::MnuCalc_6, item});
        form.menuClosed(MenuId::MnuCalc_6);
    }

    static std::vector<std::string> texts(const ports::Page& page)
    {
        // A page is a list of drawing operations of several kinds. Only the texts are kept, in
        // drawing order and with repeats, so that equal amounts can be counted.
        std::vector<std::string> out;
        for (const auto& op : page.ops) {
            if (const auto* t = std::get_if<ports::PageText>(&op))
                out.push_back(t->text);
        }
        return out;
    }
    // Gives the first operation whose whole text matches, or null if there is none. The pointer
    // leads into the page's own list, so it should not be kept while the page or its job may
    // change.
    static const ports::PageText* find(const ports::Page& page, const std::string& text)
    {
        for (const auto& op : page.ops) {
            if (const auto* t = std::get_if<ports::PageText>(&op); t && t->text == text)
                return t;
        }
        return nullptr;
    }
    static bool has(const ports::Page& page, const std::string& text) { return find(page, text) != nullptr; }

    // Needs at least one job. After an abandoned print it still gives the job before, which is why
    // the tests check the number of jobs first.
    const FakePrinter::Job& lastJob() const { return printer.jobs.back(); }
};

TEST_F(PrintCommandsTest, theFontIsAskedOnceAndTheCopiesEveryTime)
{
    // The answers go in the order of the boxes: the font first, then the copies.
    printWith({"Arial", "3"});
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(lastJob().finished);
    ASSERT_EQ(lastJob().pages.size(), 3u) << "three copies in one job";
    const auto* company = find(lastJob().pages[0], "Acme Glass");
    ASSERT_TRUE(company);
    EXPECT_EQ(company->font.name, "Arial");
    // The proposals are the texts the boxes offered, not the answers given: a first print offers
    // Times New Roman and one copy.
    EXPECT_EQ(dialogs.proposals, (std::vector<std::string>{"Times New Roman", "1"}));

    // The next print asks for the copies only, proposing one again.
    dialogs.proposals.clear();
    printWith({"1"});
    EXPECT_EQ(dialogs.proposals, std::vector<std::string>{"1"});
    EXPECT_EQ(lastJob().pages.size(), 1u);
    // Nobody was asked for a font this time, so Arial must have been kept from the print before,
    // while the 3 copies were not.
    EXPECT_EQ(find(lastJob().pages[0], "Acme Glass")->font.name, "Arial");
}

TEST_F(PrintCommandsTest, copiesAnswersAsTheBoxReadsThem)
{
    struct Case {
        std::optional<std::string> answer;
        int copies; // 0: nothing printed
    };
    // The answer is not taken as a plain number: "12" gives one copy, not twelve, and "2.5" gives
    // two. Blanks around a digit do no harm, and "0" or a word falls back to one copy.
    const Case cases[] = {{"12", 1},  {"0", 1}, {"two", 1}, {"2.5", 2},
                          {" 3 ", 3}, {"9", 9}, {"", 0},    {std::nullopt, 0}};
    // This print uses up the font question, so each case below has to answer the copies box alone.
    printWith({"Times New Roman", "1"});
    for (const auto& c : cases) {
        // Counted before the print, because an abandoned one shows only in the number staying the
        // same.
        const auto jobs = printer.jobs.size();
        printWith({c.answer});
        if (c.copies == 0) {
            EXPECT_EQ(printer.jobs.size(), jobs) << "an empty or cancelled answer abandons the print";
        } else {
            ASSERT_EQ(printer.jobs.size(), jobs + 1) << c.answer.value_or("cancel");
            // The answer can be read without a check here, since the cancelled case has 0 copies
            // and took the other branch.
            EXPECT_EQ(lastJob().pages.size(), static_cast<std::size_t>(c.copies)) << *c.answer;
        }
    }
}

TEST_F(PrintCommandsTest, aCancelledFontQuestionAbandonsThePrintAndAsksAgainNextTime)
{
    printWith({std::nullopt});
    EXPECT_TRUE(printer.jobs.empty());
    // A font name of blanks alone counts as no answer and ends the print just as Cancel does.
    printWith({"  "});
    EXPECT_TRUE(printer.jobs.empty());
    // Two prints gave two prompts, so neither got as far as the copies question.
    EXPECT_EQ(dialogs.prompts.size(), 2u) << "both were the font question";

    // "Print Font", even cancelled, ends the font question at print time.
    dialogs.inputs = {std::nullopt};
    form.menuClick(kPrintFont);
    // One answer is enough now, and it goes to the copies box. With no font ever chosen, the page
    // comes out in the proposed Times New Roman.
    printWith({"1"});
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(find(lastJob().pages[0], "Acme Glass")->font.name, "Times New Roman");
    EXPECT_EQ(form.focus(), ControlId::CmdSum_1);
}

TEST_F(PrintCommandsTest, theBlankFormAsksForItsRows)
{
    printWith({"Times New Roman", "1"});
    struct Case {
        std::string answer;
        int rows;
    };
    // The rows are held between 10 and 20: "5" is raised to 10, "25" is lowered to 20, "15" stays
    // as it is, and a text that is no number gives 10.
    for (const Case& c : {Case{"5", 10}, Case{"25", 20}, Case{"15", 15}, Case{"abc", 10}}) {
        // The blank form asks for the copies first and for the rows after them; the font was
        // settled by the print above.
        dialogs.inputs = {"1", c.answer};
        printOption(0);
        ASSERT_TRUE(dialogs.inputs.empty());
        const auto& page = lastJob().pages.at(0);
        // The row numbers are printed with a blank in front. Finding the last number but not the
        // one after it fixes the count: for "15" the page has " 15" and no " 16".
        EXPECT_TRUE(has(page, " " + std::to_string(c.rows))) << c.answer;
        EXPECT_FALSE(has(page, " " + std::to_string(c.rows + 1))) << c.answer;
    }
    // Cancelling the rows question prints nothing.
    const auto jobs = printer.jobs.size();
    // The copies are already answered when the rows box is cancelled, and still no job may be
    // started.
    dialogs.inputs = {"1", std::nullopt};
    printOption(0);
    EXPECT_EQ(printer.jobs.size(), jobs);
}

TEST_F(PrintCommandsTest, thePrintOptionsFollowTheInvoiceMenuOnlyWhenChosen)
{
    // Dismissing the invoice menu opens nothing.
    form.click(ControlId::CmdInv_7);
    // Taking the request also removes it, so the check after the close sees only what the close
    // itself has added.
    ASSERT_TRUE(form.takeMenuRequest());
    form.menuClosed(MenuId::MnuCalc_7);
    EXPECT_FALSE(form.takeMenuRequest());

    form.menuClick(kPrintOptions);
    EXPECT_FALSE(form.takeMenuRequest()) << "not before the invoice menu has closed";
    form.menuClosed(MenuId::MnuCalc_7);
    auto request = form.takeMenuRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->menu, MenuId::MnuCalc_6);
    const auto& options = form.menu(MenuId::MnuCalc_6);
    std::vector<std::string> captions;
    for (const auto& item : options.items) {
        EXPECT_TRUE(item.visible);
        captions.push_back(item.caption);
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Print - Blank", "- No Prices", "- Totals Only", "- Amount Due Only", "-",
                                        "Prompt for Copies", "Include Panel Drawings"}));
    // The separator counts as an item, so "Prompt for Copies" has number 5 and "Include Panel
    // Drawings" number 6, the same numbers that printOption takes.
    EXPECT_TRUE(options.items[5].checked);
    EXPECT_FALSE(options.items[6].checked);
    form.menuClosed(MenuId::MnuCalc_6);
    // The invoice menu closes a second time with no new choice. If the first close had not used up
    // the wish for the options menu, it would open again here.
    form.menuClosed(MenuId::MnuCalc_7);
    EXPECT_FALSE(form.takeMenuRequest()) << "only once";

    // Without "Prompt for Copies" a print asks nothing after the font and prints one copy.
    printOption(5);
    EXPECT_FALSE(form.menu(MenuId::MnuCalc_6).items[5].checked);
    printWith({"Times New Roman"});
    // No answers at all: the font is known from the print before and the copies are no longer
    // asked for.
    printWith({});
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(lastJob().pages.size(), 1u);

    // Each reduced mode prints its own share of the six amounts.
    struct Case {
        int item;
        long amounts;
    };
    // The invoice holds no items, so each printed amount reads "$0.00" and counting that text
    // counts the amounts: none without prices, all six with totals only, one with the amount due
    // only.
    for (const Case& c : {Case{1, 0}, Case{2, 6}, Case{3, 1}}) {
        printOption(c.item);
        const auto all = texts(lastJob().pages.at(0));
        EXPECT_EQ(std::count(all.begin(), all.end(), "$0.00"), c.amounts) << "option " << c.item;
    }
    EXPECT_EQ(printer.jobs.size(), 5u);
}

TEST_F(PrintCommandsTest, aGoodPrintDeletesTheCommentsFileAndPrintsItsLines)
{
    writeComments("-info\r\nPay on delivery\r\n");
    // The first try is cancelled at the font question. It must leave the comments file alone,
    // because the second try is expected to print its line.
    dialogs.inputs = {std::nullopt};
    form.click(ControlId::CmdInv_7);
    form.menuClick(kPrint);
    ASSERT_TRUE(printer.jobs.empty()) << "the questions come first";
    dialogs.inputs = {"Times New Roman", "1"};
    // The printer calls this in the middle of the job, the only moment at which the flag can be
    // seen set; after the print it must be back to 0.
    printer.whilePrinting = [&] { EXPECT_EQ(s().ChkTimeOut, 1) << "the window is deaf while the job runs"; };
    form.menuClick(kPrint);
    ASSERT_EQ(printer.printedPages(), 1);
    EXPECT_TRUE(has(lastJob().pages[0], "Pay on delivery"));
    EXPECT_FALSE(std::filesystem::exists(commentsFile()));
    EXPECT_EQ(s().ChkTimeOut, 0);
}

TEST_F(PrintCommandsTest, aFailedPrintIsShownCancelledAndLeavesTheCommentsFile)
{
    // The printer fails in turn when the job starts, while it prints and when it finishes. The
    // outcome must be the same at each stage.
    for (auto step : {FakePrinter::Step::Start, FakePrinter::Step::Print, FakePrinter::Step::Finish}) {
        writeComments("Pay on delivery\r\n");
        printer.failAt = step;
        dialogs.messages.clear();
        dialogs.inputs = {"Arial", "3"};
        // Only the first round meets the font question. The later rounds answer just the copies,
        // so "Arial" is taken off the front of the queue.
        if (step != FakePrinter::Step::Start)
            dialogs.inputs.pop_front(); // the font was chosen by the first failed print
        click(ControlId::CmdInv_9);
        EXPECT_TRUE(dialogs.inputs.empty());
        EXPECT_EQ(dialogs.lastText(), "Error: 482     Printer error\n\nPrinting Error");
        EXPECT_EQ(printer.printedPages(), 0) << "nothing half printed";
        // Goes over the jobs of all rounds so far, not only the latest one.
        for (const auto& job : printer.jobs)
            EXPECT_TRUE(job.cancelled);
        EXPECT_TRUE(std::filesystem::exists(commentsFile()));
        // The flag has to be cleared on the failing path too, or the window would stay deaf after
        // a printer error.
        EXPECT_EQ(s().ChkTimeOut, 0);
    }
    // The font is back to the first one, without a question, and the copies to one.
    printer.failAt.reset();
    dialogs.proposals.clear();
    printWith({"1"});
    EXPECT_EQ(dialogs.proposals, std::vector<std::string>{"1"});
    EXPECT_EQ(find(lastJob().pages[0], "Acme Glass")->font.name, "Times New Roman");
}

TEST_F(PrintCommandsTest, saveAsPdfWritesTheFullPageWhereTheUserChose)
{
    writeComments("Pay on delivery\r\n");
    // An empty optional stands for Cancel in the file dialog, as it does in the question boxes.
    desk.files.answers = {std::nullopt};
    form.menuClick(kSaveAsPdf);
    EXPECT_TRUE(printer.jobs.empty()) << "a cancelled dialog writes nothing";
    ASSERT_EQ(desk.files.shown.size(), 1u);
    EXPECT_TRUE(desk.files.shown[0].save);
    EXPECT_EQ(desk.files.shown[0].request.folder, desk.program.path() / "TextFiles");
    EXPECT_EQ(desk.files.shown[0].request.suggestedName, "Lumenar.pdf");

    const auto file = desk.program.path() / "TextFiles" / "Invoice.pdf";
    desk.files.answers = {file};
    form.menuClick(kSaveAsPdf);
    ASSERT_EQ(printer.jobs.size(), 1u);
    // The same printer object makes the PDF; the job's target file tells it from a job on paper.
    EXPECT_EQ(lastJob().pdf, file);
    EXPECT_TRUE(lastJob().finished);
    ASSERT_EQ(lastJob().pages.size(), 1u);
    EXPECT_TRUE(has(lastJob().pages[0], "Pay on delivery"));
    EXPECT_TRUE(std::filesystem::exists(commentsFile())) << "only a print uses the comments up";
    EXPECT_TRUE(dialogs.prompts.empty()) << "no print questions for a file";

    printer.failAt = FakePrinter::Step::Finish;
    // The number and text of the failure go into the first line of the message, and the last line
    // names the command that failed, so a save reads differently from a print.
    printer.failure = {70, "Permission denied"};
    desk.files.answers = {file};
    form.menuClick(kSaveAsPdf);
    EXPECT_EQ(dialogs.lastText(), "Error: 70     Permission denied\n\nCannot save the PDF file.");
}

// E-mail Invoice writes the page of Save as PDF into TextFiles under the text invoice's
// name, then starts xdg-email with it attached; whatever stops the mail is shown with the
// PDF's place, and the PDF stays.
TEST_F(PrintCommandsTest, emailInvoiceWritesThePdfThenStartsTheMail)
{
    form.setFocus(ControlId::TxtDes_0);
    // The quotes show that the subject reaches the mail helper as a single argument with its text
    // unchanged, as the expected argument list below spells out.
    form.editText(ControlId::TxtDes_0, "A-12 \"rush\"");
    form.setFocus(ControlId::CmdSum_1);
    // The expected path is made absolute because the attachment argument is compared with it as
    // text.
    const auto pdf = std::filesystem::absolute(desk.program.path() / "TextFiles" / "Lumenar.pdf");
    ASSERT_EQ(form.menuItem(kEmailInvoice).caption, "E-mail Invoice...");

    form.menuClick(kEmailInvoice);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(lastJob().pdf, pdf);
    EXPECT_TRUE(lastJob().finished);
    EXPECT_TRUE(desk.files.shown.empty()) << "no dialog: the file goes where the text invoice goes";
    ASSERT_EQ(desk.shell.started.size(), 1u);
    EXPECT_EQ(desk.shell.started[0].program, "xdg-email");
    EXPECT_EQ(desk.shell.started[0].arguments,
              (std::vector<std::string>{"--attach", pdf.string(), "--subject", "Invoice A-12 \"rush\""}));
    EXPECT_TRUE(dialogs.messages.empty());

    // Whether a mail program is set up and whether the helper starts are separate matters: in the
    // last case the client is ready and the start still fails.
    struct Case {
        ports::MailClient mail;
        bool starts;
        const char* why;
    };
    const Case cases[] = {
        {ports::MailClient::NotSetUp, true, "No e-mail program is set up on this desktop to send it."},
        {ports::MailClient::HelperMissing, true,
         "The desktop's e-mail helper xdg-email (package xdg-utils) is not installed."},
        {ports::MailClient::Ready, false, "The e-mail program could not be started."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        desk.shell.mail = c.mail;
        desk.shell.succeed = c.starts;
        form.menuClick(kEmailInvoice);
        EXPECT_TRUE(lastJob().finished) << "the PDF is written first";
        EXPECT_EQ(dialogs.lastText(),
                  std::string(c.why) + "\n\nThe invoice was saved as\n" + pdf.string() + "\nto attach by hand.");
    }

    // A PDF that cannot be written starts no mail.
    desk.shell = {};
    printer.failAt = FakePrinter::Step::Finish;
    printer.failure = {70, "Permission denied"};
    form.menuClick(kEmailInvoice);
    EXPECT_TRUE(desk.shell.started.empty());
    EXPECT_EQ(dialogs.lastText(), "Error: 70     Permission denied\n\nCannot write the PDF file to e-mail.");
}

TEST_F(PrintCommandsTest, includePanelDrawingsIsOffUntilChosenAndThenRemembered)
{
    // A panel has to be solved and brought to the invoice first, since the drawing page belongs to
    // an invoice line.
    form.click(ControlId::CmdCalc_1);
    solve("48", "64");
    click(ControlId::CmdList_1);
    click(ControlId::CmdList_0);
    form.menuClick(kPrintOptions); // the form as the menu shows it
    EXPECT_FALSE(form.menu(MenuId::MnuCalc_6).items[6].checked);
    // The menu is closed and its request thrown away, so that nothing is left waiting when
    // printOption runs through the same steps later.
    form.menuClosed(MenuId::MnuCalc_7);
    (void)form.takeMenuRequest();
    printWith({"Times New Roman", "1"});
    ASSERT_EQ(lastJob().pages.size(), 1u) << "off by default: the invoice alone";
    // Off by default means that no value is stored at all; the setting is first written when the
    // user chooses the option.
    EXPECT_TRUE(settings.values.find("Options/IncludePanelDrawings") == settings.values.end());

    printOption(6);
    EXPECT_TRUE(form.menu(MenuId::MnuCalc_6).items[6].checked);
    EXPECT_EQ(settings.values["Options/IncludePanelDrawings"], "1");
    printWith({"2"});
    // Two copies of two pages make four. Page 1 is a drawing, so the pages go copy by copy and not
    // all invoices first.
    ASSERT_EQ(lastJob().pages.size(), 4u) << "each copy with its drawing page";
    EXPECT_TRUE(has(lastJob().pages[1], "1.  " + s().PanelKey + "   Qty 1"));
    desk.files.answers = {desk.program.path() / "TextFiles" / "Invoice.pdf"};
    form.menuClick(kSaveAsPdf);
    // The two copies asked for on paper do not carry over to a file: it holds one invoice page and
    // one drawing page.
    EXPECT_EQ(lastJob().pages.size(), 2u);
    form.menuClick(kEmailInvoice);
    EXPECT_EQ(lastJob().pages.size(), 2u) << "the mail's PDF is the page of Save as PDF";
    // A copy of the program started later finds the option on.
    {
        // The second window shares the settings store with the first, and that is where it finds
        // the option switched on.
        ui::MainForm later{db, dialogs, screen, desk.services(), desk.tools(dataUtilities), &settings};
        EXPECT_TRUE(later.menu(MenuId::MnuCalc_6).items[6].checked);
    }

    printOption(6);
    EXPECT_FALSE(form.menu(MenuId::MnuCalc_6).items[6].checked);
    // Switching the option off stores "0" and does not remove the value.
    EXPECT_EQ(settings.values["Options/IncludePanelDrawings"], "0");
    printWith({"1"});
    EXPECT_EQ(lastJob().pages.size(), 1u);
}

} // namespace
} // namespace lumenar::test
