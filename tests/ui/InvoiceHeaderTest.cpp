// The invoice header, the company lines and the invoice commands through the window model
// on a real data file: typing with capitals, the calendar and the type list, a new invoice,
// the text-file invoice and the comments file with the desktop played by the test.
#include "documents/TextEncoding.h"
#include "store/MiscRecord.h"
#include "support/FormFixture.h"

#include <fstream>
#include <functional>

namespace lumenar::test {
namespace {

using ui::ControlId;
using ui::Key;
using ui::MenuId;
using ui::MenuItemId;

class InvoiceHeaderTest : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        dialogs.answers.clear();
        form.click(ControlId::CmdList_0); // the invoice pane
    }

    // Types `keys` into an emptied field as the window does: each key is offered to the
    // model, which may refuse it or type another character in its place.
    void type(ControlId field, std::string_view keys)
    {
        form.setFocus(field);
        std::string text;
        form.editText(field, text);
        for (char c : keys) {
            if (!form.keyPress(c, text))
                text += c;
            else if (auto replacement = form.takeTypedReplacement())
                text += *replacement;
            form.editText(field, text);
        }
    }

    std::string text(ControlId id) { return form.control(id).text; }
    bool shown(ControlId id) { return form.control(id).visible; }

    // The calendar's cell showing `caption`.
    ControlId day(const std::string& caption)
    {
        for (int i = 1; i <= 38; ++i) {
            if (text(ui::indexed(ControlId::LblDay_1, i)) == caption)
                return ui::indexed(ControlId::LblDay_1, i);
        }
        ADD_FAILURE() << "no day " << caption;
        return ControlId::LblDay_1;
    }

    void savePanel(std::string_view width, std::string_view height)
    {
        form.click(ControlId::CmdCalc_1);
        solve(width, height);
        click(ControlId::CmdList_1);
    }
};

TEST_F(InvoiceHeaderTest, headerLinesCapitaliseAsTypedTrimWhenLeftAndMoveWithTheKeys)
{
    type(ControlId::TxtInfo_0, "ann smith");
    type(ControlId::TxtInfo_2, "springfield, il ");
    type(ControlId::TxtDes_0, "a-12");
    EXPECT_EQ(text(ControlId::TxtInfo_0), "Ann Smith");
    EXPECT_EQ(text(ControlId::TxtInfo_2), "Springfield, IL") << "trimmed when left";
    EXPECT_EQ(text(ControlId::TxtDes_0), "a-12") << "the numbers take what is typed";
    EXPECT_EQ(s().Routing, calc::KeyRouting::TextField);

    // Enter runs down the Bill To lines, the Customer lines, the two numbers, then the labor
    // amount; Up and Down stay in their column.
    const ControlId order[] = {ControlId::TxtInfo_0, ControlId::TxtInfo_1, ControlId::TxtInfo_2, ControlId::TxtInfo_3,
                               ControlId::TxtInfo_4, ControlId::TxtInfo_5, ControlId::TxtInfo_6, ControlId::TxtInfo_7,
                               ControlId::TxtDes_0,  ControlId::TxtDes_1,  ControlId::TxtLbr};
    form.setFocus(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_TRUE(form.keyDown({Key::Enter}));
        EXPECT_EQ(form.focus(), order[i]);
    }
    form.setFocus(ControlId::TxtInfo_4);
    form.keyDown({Key::Up});
    EXPECT_EQ(form.focus(), ControlId::TxtInfo_4) << "nothing above the first Customer line";
    form.keyDown({Key::Down});
    EXPECT_EQ(form.focus(), ControlId::TxtInfo_5);
    form.setFocus(ControlId::TxtInfo_3);
    form.keyDown({Key::Down});
    EXPECT_EQ(form.focus(), ControlId::TxtInfo_3) << "nothing below the last Bill To line";

    // Letters are the field's, not shortcuts; Escape clears the panel being calculated.
    solve("48", "64");
    form.setFocus(ControlId::TxtInfo_1);
    EXPECT_FALSE(form.keyDown({Key::Letter, 'N'}));
    EXPECT_EQ(s().LblSize[0], "48");
    EXPECT_TRUE(form.keyDown({Key::Escape}));
    EXPECT_EQ(form.focus(), ControlId::CmdSum_1);
    EXPECT_EQ(s().LblSize[0], "");
    EXPECT_EQ(text(ControlId::TxtInfo_0), "Ann Smith") << "the header stays";

    form.doubleClick(ControlId::TxtInfo_0);
    EXPECT_EQ(text(ControlId::TxtInfo_0), "");
}

TEST_F(InvoiceHeaderTest, theCalendarChoosesAndRemovesTheDueDate)
{
    desk.clock.current = {2024, 3, 5, 9, 30, 0}; // a Tuesday
    EXPECT_EQ(form.control(ControlId::LblInv_4).tooltip, " Click for Calander ");
    click(ControlId::LblInv_4);
    ASSERT_TRUE(shown(ControlId::FrmDate));
    EXPECT_EQ(text(ControlId::LblDate_0), "MARCH 2024");
    EXPECT_EQ(form.control(ControlId::LblInv_4).tooltip, "");
    EXPECT_EQ(form.control(day("5")).foreColor, 0x00000080u);
    EXPECT_TRUE(form.control(day("5")).bold);

    form.click(ControlId::CmdDate_1);
    EXPECT_EQ(text(ControlId::LblDate_0), "APRIL 2024");
    form.click(day("14"));
    EXPECT_FALSE(shown(ControlId::FrmDate));
    EXPECT_EQ(text(ControlId::LblDes_0), "04/14/24 Sun");
    EXPECT_EQ(text(ControlId::LblDate_3), "04/14/2024");
    EXPECT_EQ(form.focus(), ControlId::CmdSum_1);

    // Shift+D opens it again on the chosen month; "X" removes the date.
    EXPECT_TRUE(form.keyDown({Key::Letter, 'D', true}));
    ASSERT_TRUE(shown(ControlId::FrmDate));
    EXPECT_EQ(text(ControlId::LblDate_0), "APRIL 2024");
    EXPECT_EQ(form.control(day("X")).tooltip, " No Date ");
    form.click(day("X"));
    EXPECT_EQ(text(ControlId::LblDes_0), "");
    EXPECT_FALSE(shown(ControlId::FrmDate));

    // Any header field taking the focus, or a click on a frame, hides it.
    click(ControlId::LblInv_4);
    ASSERT_TRUE(shown(ControlId::FrmDate));
    form.setFocus(ControlId::TxtDes_1);
    EXPECT_FALSE(shown(ControlId::FrmDate));
    form.setFocus(ControlId::CmdSum_1);
    click(ControlId::LblInv_4);
    form.click(ControlId::FrmTool_8);
    EXPECT_FALSE(shown(ControlId::FrmDate));
}

// The calendar and the two captions from the keyboard: arrows walk the days, Page Down the
// months, Enter chooses; Shift or Ctrl with L and P switch the labor and deposit wording.
TEST_F(InvoiceHeaderTest, theCalendarAndTheCaptionsTakeTheirKeys)
{
    desk.clock.current = {2024, 3, 5, 9, 30, 0};
    EXPECT_TRUE(form.keyDown({Key::Letter, 'D', true}));
    ASSERT_TRUE(shown(ControlId::FrmDate));
    EXPECT_EQ(form.control(day("5")).backColor, 0x00FFFFFFu);
    EXPECT_TRUE(form.keyDown({Key::Right}));
    EXPECT_TRUE(form.keyDown({Key::Down}));
    EXPECT_EQ(form.control(day("13")).backColor, 0x00FFFFFFu);
    EXPECT_EQ(form.control(day("5")).backColor, ui::kButtonColor);
    EXPECT_TRUE(form.keyDown({Key::PageDown}));
    EXPECT_EQ(text(ControlId::LblDate_0), "APRIL 2024");
    EXPECT_TRUE(form.keyDown({Key::Enter}));
    EXPECT_FALSE(shown(ControlId::FrmDate));
    EXPECT_EQ(text(ControlId::LblDes_0), "04/01/24 Mon") << "a new month points at its first day";
    EXPECT_FALSE(form.keyDown({Key::Right})) << "no calendar: the keys are the window's again";

    EXPECT_EQ(text(ControlId::LblInv_9), "Labor");
    ui::KeyEvent shiftL{Key::Letter, 'L', true};
    EXPECT_TRUE(form.keyDown(shiftL));
    EXPECT_EQ(text(ControlId::LblInv_9), "Misc.");
    ui::KeyEvent ctrlP{Key::Letter, 'P'};
    ctrlP.ctrl = true;
    EXPECT_TRUE(form.keyDown(ctrlP));
    EXPECT_EQ(text(ControlId::LblInv_10), "Discount");
}

TEST_F(InvoiceHeaderTest, theCalendarGoesForAnAmountClickAToolBarFocusAndTheList)
{
    form.click(ControlId::CmdList_4); // the tool bar
    const std::vector<std::pair<const char*, std::function<void()>>> away{
        {"Material", [&] { form.click(ControlId::LblAmt_0); }},
        {"Tax", [&] { form.click(ControlId::LblAmt_1); }},
        {"Total", [&] { form.click(ControlId::LblAmt_2); }},
        {"Amt Due", [&] { form.click(ControlId::LblAmtx); }},
        {"invoice button", [&] { form.setFocus(ControlId::CmdInv_5); }},
        {"tool bar button", [&] { form.setFocus(ControlId::CmdOpt_1); }},
        {"invoice list", [&] { form.setFocus(ControlId::SList); }},
    };
    for (const auto& [what, act] : away) {
        form.setFocus(ControlId::CmdSum_1);
        if (!shown(ControlId::FrmDate))
            form.click(ControlId::LblInv_4);
        ASSERT_TRUE(shown(ControlId::FrmDate)) << what;
        act();
        EXPECT_FALSE(shown(ControlId::FrmDate)) << what;
    }
}

TEST_F(InvoiceHeaderTest, theTypeNamesTheLaborLineAndTheCaptionsSwitch)
{
    EXPECT_EQ(text(ControlId::LblDes_1), "Install");
    click(ControlId::LblInv_5);
    EXPECT_EQ(form.takeDropDownRequest(), ControlId::CmbInfo);
    form.comboSelect(ControlId::CmbInfo, 2);
    EXPECT_EQ(text(ControlId::LblDes_1), "Delivery");
    EXPECT_EQ(text(ControlId::LblInv_9), "Delivery");
    form.comboSelect(ControlId::CmbInfo, 4);
    EXPECT_EQ(text(ControlId::LblDes_1), "Estimate");
    EXPECT_EQ(text(ControlId::LblInv_9), "Misc.");
    form.comboSelect(ControlId::CmbInfo, 0);
    EXPECT_EQ(text(ControlId::LblDes_1), "");

    click(ControlId::LblInv_9);
    EXPECT_EQ(text(ControlId::LblInv_9), "Labor");
    EXPECT_EQ(form.control(ControlId::LblInv_10).tooltip, " Change to Discount ");
    click(ControlId::LblInv_10);
    EXPECT_EQ(text(ControlId::LblInv_10), "Discount");
    EXPECT_EQ(form.control(ControlId::LblInv_10).tooltip, " Change to Deposit ");
}

TEST_F(InvoiceHeaderTest, aNewInvoiceEmptiesTheHeaderAndUnselectsEveryPanel)
{
    savePanel("48", "64");
    savePanel("32", "32");
    type(ControlId::TxtInfo_0, "ann");
    type(ControlId::TxtDes_1, "PO-7");
    form.setFocus(ControlId::CmdSum_1);
    form.comboSelect(ControlId::CmbInfo, 3);
    click(ControlId::LblInv_10);
    click(ControlId::CmdInv_13); // taxes deducted

    click(ControlId::CmdInv_8);
    EXPECT_EQ(text(ControlId::TxtInfo_0), "");
    EXPECT_EQ(text(ControlId::TxtDes_1), "");
    EXPECT_EQ(text(ControlId::LblDes_1), "Install");
    EXPECT_EQ(form.control(ControlId::CmbInfo).selected, 3) << "the type list keeps its choice";
    EXPECT_EQ(text(ControlId::LblInv_9), "Labor");
    EXPECT_EQ(text(ControlId::LblInv_10), "Discount");
    EXPECT_TRUE(form.control(ControlId::LblInv_7).enabled) << "taxes included again";
    EXPECT_EQ(form.control(ControlId::SList).marked, (std::vector<bool>{false, false}));
    EXPECT_EQ(text(ControlId::LblInv_12), "None Selected");
    EXPECT_EQ(form.focus(), ControlId::TxtInfo_0);
}

TEST_F(InvoiceHeaderTest, theTextFileIsWrittenAndOfferedToTheDesktop)
{
    savePanel("48", "64");
    type(ControlId::TxtInfo_4, "bob brown");
    form.setFocus(ControlId::CmdSum_1);

    click(ControlId::CmdInv_10);
    const auto file = desk.program.path() / "TextFiles" / "Bob Brown.wri";
    ASSERT_TRUE(std::filesystem::exists(file)) << dialogs.lastText();
    std::ifstream in(file, std::ios::binary);
    const auto lines = documents::decodeTextFile(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[7].substr(42), "Customer: Bob Brown");

    // The one-line menu just below the button opens the file.
    const auto request = form.takeMenuRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->menu, MenuId::MnuCalc_6);
    const auto& frame = form.control(ControlId::FrmTool_8);
    EXPECT_EQ(request->x, frame.left + form.control(ControlId::CmdInv_7).left);
    EXPECT_EQ(request->y,
              frame.top + form.control(ControlId::CmdInv_10).top + form.control(ControlId::CmdInv_10).height);
    EXPECT_EQ(form.menu(MenuId::MnuCalc_6).items[0].caption, " Open Text File ");
    EXPECT_FALSE(form.menu(MenuId::MnuCalc_6).items[1].visible);
    form.menuClick({MenuId::MnuCalc_6, 0});
    EXPECT_EQ(desk.shell.openedFiles, std::vector<std::filesystem::path>{file});

    // A file where the folder belongs: the message, no menu, nothing else changes.
    std::filesystem::remove_all(desk.program.path() / "TextFiles");
    std::ofstream(desk.program.path() / "TextFiles") << "x";
    click(ControlId::CmdInv_10);
    EXPECT_FALSE(form.takeMenuRequest());
    EXPECT_EQ(dialogs.lastText().rfind("Error: ", 0), 0u) << dialogs.lastText();
    EXPECT_NE(dialogs.lastText().find("\n\nCannot create a text file."), std::string::npos);
}

TEST_F(InvoiceHeaderTest, theInvoiceMenuOpensBesideItsButton)
{
    click(ControlId::CmdInv_7);
    const auto request = form.takeMenuRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->menu, MenuId::MnuCalc_7);
    const auto& frame = form.control(ControlId::FrmTool_8);
    const auto& button = form.control(ControlId::CmdInv_7);
    EXPECT_EQ(request->x, frame.left + button.left + button.width);
    EXPECT_EQ(request->y, frame.top + button.top - 10);
    const auto& menu = form.menu(MenuId::MnuCalc_7);
    EXPECT_FALSE(menu.items[9].visible) << "no Update Totals while the button is off";

    // Comments...: the file made from its template and opened in the editor.
    form.menuClick({MenuId::MnuCalc_7, 7});
    const auto comments = desk.program.path() / "Comments.txt";
    EXPECT_TRUE(std::filesystem::exists(comments));
    EXPECT_EQ(desk.shell.openedFiles, std::vector<std::filesystem::path>{comments});

    // Text Files...: the dialog on the text files' folder; cancelled, nothing opens.
    desk.files.answers = {std::nullopt};
    form.menuClick({MenuId::MnuCalc_7, 6});
    ASSERT_EQ(desk.files.shown.size(), 1u);
    EXPECT_EQ(desk.files.shown[0].request.folder, desk.program.path() / "TextFiles");
    EXPECT_EQ(desk.shell.openedFiles.size(), 1u);
}

TEST_F(InvoiceHeaderTest, companyLinesAreCheckedWhenLeftAndStoredAtOnce)
{
    form.AboutCommand();
    EXPECT_EQ(form.focus(), ControlId::Text1_0);
    type(ControlId::Text1_0, "acme: glass");
    EXPECT_EQ(text(ControlId::Text1_0), "Acme Glass") << "a colon is never typed into the name";
    type(ControlId::Text1_1, "12 main st.");
    form.setFocus(ControlId::Text1_2);
    store::MiscRecord misc(db, LUMENAR_VERSION, "");
    EXPECT_EQ(*misc.text(store::MiscField::TitleA), "Acme Glass");
    EXPECT_EQ(*misc.text(store::MiscField::TitleB), "12 Main St.");

    // A refused name: the message, the text before back, the focus stays, nothing stored.
    form.setFocus(ControlId::Text1_0);
    form.editText(ControlId::Text1_0, "A.B. Glass");
    form.takeSelectRequests();
    form.setFocus(ControlId::Text1_3);
    EXPECT_EQ(dialogs.lastText(),
              "The company name cannot contain any of the following characters:\n" + std::string(42, ' ') + ". : \\ /");
    EXPECT_EQ(text(ControlId::Text1_0), "Acme Glass");
    EXPECT_EQ(form.focus(), ControlId::Text1_0);
    EXPECT_EQ(*misc.text(store::MiscField::TitleA), "Acme Glass");
    // Back in the line, its text is selected: the next key replaces it.
    EXPECT_EQ(form.takeSelectRequests(), (std::vector{ui::TextSelection{ControlId::Text1_0, 0, 10}}));

    // The lines come back with the data file; all four filled, About leaves them be.
    type(ControlId::Text1_2, "springfield");
    type(ControlId::Text1_3, "555-0142");
    form.setFocus(ControlId::CmdSum_1);
    FakeDocumentDesk otherDesk;
    ui::MainForm next(db, dialogs, screen, otherDesk.services(), otherDesk.tools(dataUtilities));
    ASSERT_TRUE(next.loadDataFile().ok());
    next.show();
    EXPECT_EQ(next.control(ControlId::Text1_0).text, "Acme Glass");
    EXPECT_EQ(next.control(ControlId::Text1_3).text, "555-0142");
    next.AboutCommand();
    EXPECT_EQ(next.focus(), ControlId::CmdSum_1);
}

} // namespace
} // namespace lumenar::test
