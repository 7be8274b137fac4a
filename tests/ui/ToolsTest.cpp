// The tool bar and the tool menus through the window model on a real data file, with the
// desktop played by the test: the programs it starts and their failures, help, exit, and
// the block patterns file with the pattern chooser.
#include "documents/Patterns.h"
#include "store/MiscRecord.h"
#include "support/FormFixture.h"

#include <filesystem>
#include <fstream>

namespace lumenar::test {
namespace {

using ui::ControlId;
using ui::MenuId;
using ui::MenuItemId;
namespace fs = std::filesystem;

// Each test starts with the tool bar open, where the CmdOpt buttons stand. The fake shell records
// what would have been started or opened, so no real program runs and a failure can be set by a
// flag.
class ToolsTest : public FormFixture {
protected:
    // Refers to the shell inside the desk, so a flag set here changes what the form's next launch
    // meets.
    FakeShell& shell = desk.shell;

    void SetUp() override
    {
        FormFixture::SetUp();
        form.click(ControlId::CmdList_4); // the tool bar
    }

    fs::path patternsFile() const { return desk.program.path() / documents::kPatternsFileName; }

    // Reads the record from the data file anew at each call, so it shows what was really stored
    // and not what the window remembers.
    std::string pnlPath()
    {
        store::MiscRecord misc(db, "1.0.1", "/");
        return *misc.text(store::MiscField::PnlPath);
    }

    std::vector<std::string> chooser() const
    {
        std::vector<std::string> out;
        for (const auto& item : s().CmbPttnItems)
            out.push_back(item);
        return out;
    }

    // Replaces the whole file, in the line layout the program itself uses. Binary mode keeps the
    // "\r\n" endings exact, and the stream is closed before the next click reads the file.
    void writePatterns(const std::vector<std::string>& names) const
    {
        std::string text;
        for (const auto& line : documents::patternsFileLines(names))
            text += line + "\r\n";
        std::ofstream(patternsFile(), std::ios::binary) << text;
    }
};

TEST_F(ToolsTest, theToolBarHasItsButtonsWithTheirHintsAndItsMenusOpenBesideThem)
{
    EXPECT_TRUE(form.control(ControlId::FrmTool_3).visible);
    const char* hints[] = {
        " Tool Menu ",    " Block Patterns ", " Update Patterns ",    " Data Utilities ", " Data Backup ",
        " Exit Program ", " Tool Menu ",      " Windows Calculator ", " Vellumor ",       " Web ",
        " Help ",         " About ",          " Close Tools "};
    // The right edge of the button before. Each button must start at or after it, and at the end
    // it holds the edge of the last button, which must still lie within the bar.
    int right = 0;
    for (int i = 0; i <= 12; ++i) {
        const auto& b = form.control(ui::indexed(ControlId::CmdOpt_0, i));
        EXPECT_EQ(b.tooltip, hints[i]) << i;
        EXPECT_EQ(b.parent, ControlId::FrmTool_3);
        EXPECT_EQ(b.top, 180);
        // Buttons 0 and 6 are the narrow ones that open the two menus; the others are 345 wide.
        EXPECT_EQ(b.width, i == 0 || i == 6 ? 170 : 345) << i;
        EXPECT_GE(b.left, right) << "overlaps its left neighbour: " << i;
        right = b.left + b.width;
    }
    EXPECT_LE(right, form.control(ControlId::FrmTool_3).width);

    for (auto [button, menu] :
         {std::pair{ControlId::CmdOpt_0, MenuId::MnuCalc_0}, {ControlId::CmdOpt_6, MenuId::MnuCalc_1}}) {
        click(button);
        const auto request = form.takeMenuRequest();
        ASSERT_TRUE(request);
        const auto& bar = form.control(ControlId::FrmTool_3);
        const auto& b = form.control(button);
        EXPECT_EQ(request->menu, menu);
        // A button's place is relative to the bar, so both are added up. The menu opens at the
        // button's right edge and 10 units above its top: with a top of 180, that is 170 below the
        // top of the bar.
        EXPECT_EQ(request->x, bar.left + b.left + b.width);
        EXPECT_EQ(request->y, bar.top + b.top - 10);
    }
    EXPECT_EQ(form.menuItem({MenuId::MnuCalc_0, 6}).caption, "Information");
    EXPECT_EQ(form.menuItem({MenuId::MnuCalc_1, 0}).caption, "Calculator");
}

TEST_F(ToolsTest, theCalculatorIsTheFirstOneTheDesktopCanStart)
{
    click(ControlId::CmdOpt_7);
    // One launch is recorded, so the search for a calculator stops at the first program that
    // starts.
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, "gnome-calculator");
    EXPECT_TRUE(shell.started[0].arguments.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.focus(), ControlId::CmdSum_1);
}

// A launch that fails says so and switches its button and menu line off for the rest of
// the run, however it was asked for; the other launches stay on.
TEST_F(ToolsTest, aFailedLaunchIsShownAndSwitchesItselfOff)
{
    struct Case {
        // The same launch can come from the button or from the menu line. Either way both must end
        // up switched off, so each case names the two of them.
        std::variant<ControlId, MenuItemId> how;
        ControlId button;
        MenuItemId line;
        const char* text;
    };
    const Case cases[] = {
        {ControlId::CmdOpt_7, ControlId::CmdOpt_7, {MenuId::MnuCalc_1, 0}, "Cannot Access Calculator."},
        {MenuItemId{MenuId::MnuCalc_1, 0}, ControlId::CmdOpt_7, {MenuId::MnuCalc_1, 0}, "Cannot Access Calculator."},
        {ControlId::CmdOpt_9, ControlId::CmdOpt_9, {MenuId::MnuCalc_1, 3}, "Cannot Access the internet."},
        {MenuItemId{MenuId::MnuCalc_1, 3}, ControlId::CmdOpt_9, {MenuId::MnuCalc_1, 3}, "Cannot Access the internet."},
    };
    for (const auto& c : cases) {
        // Each case gets its own data file, desk and window, because a failed launch stays off as
        // long as its window lives and would spoil the next case. The window is declared last, so
        // it goes before the objects it was given.
        TempDir data;
        store::Database file = newDataFile(data);
        FakeDocumentDesk failing;
        failing.shell.succeed = false;
        lifecycle::DataUtilities care{file, failing.paths(data.path()), kTestKey};
        FakeDialogs boxes;
        ui::MainForm window(file, boxes, screen, failing.services(), failing.tools(care));
        ASSERT_TRUE(window.loadDataFile().ok());
        window.show();
        window.click(ControlId::CmdList_4);
        if (const auto* id = std::get_if<ControlId>(&c.how))
            window.click(*id);
        else
            window.menuClick(std::get<MenuItemId>(c.how));
        ASSERT_EQ(boxes.messages.size(), 1u) << c.text;
        EXPECT_EQ(boxes.messages[0].text, c.text);
        EXPECT_EQ(boxes.messages[0].icon, ports::MsgIcon::Warning);
        EXPECT_FALSE(window.control(c.button).enabled) << c.text;
        EXPECT_FALSE(window.menuItem(c.line).enabled) << c.text;
        // The neighbouring Vellumor button shows that only the failed launch was switched off.
        EXPECT_TRUE(window.control(ControlId::CmdOpt_8).enabled);
        EXPECT_EQ(window.focus(), ControlId::CmdSum_1);
        // A disabled menu line does nothing.
        window.menuClick(c.line);
        // The count is still one, so the second try did not even reach the shell, which would have
        // failed again with another message.
        EXPECT_EQ(boxes.messages.size(), 1u);
    }
}

TEST_F(ToolsTest, theWebSiteOpensInTheBrowser)
{
    form.menuClick({MenuId::MnuCalc_1, 3});
    // The address is handed to the desktop to open and is not started as a program, so it is
    // recorded in a list of its own.
    ASSERT_EQ(shell.openedAddresses.size(), 1u);
    EXPECT_EQ(shell.openedAddresses[0], "https://www.orvane.example/");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ToolsTest, vellumorIsAskedForWhereItIsNotAndTheFolderThatHoldsItIsKept)
{
    const fs::path drive = desk.program.path();
    const fs::path wrong = drive / "elsewhere";
    const fs::path right = drive / "Tools";
    fs::create_directories(wrong);
    fs::create_directories(right);
    // A small file of the right name is enough: the folder is judged by what it holds, and the
    // fake shell never runs it.
    std::ofstream(right / "Vellumor") << "#!/bin/sh\n";

    // Not where the data file says: the user is asked, with the drive's own folder offered.
    dialogs.inputs = {std::nullopt};
    // Cancelling the folder question ends the command quietly, with no launch and no message.
    click(ControlId::CmdOpt_8);
    ASSERT_EQ(dialogs.proposals.size(), 1u);
    EXPECT_EQ(dialogs.proposals[0], drive.string() + "/Vellumor");
    EXPECT_TRUE(shell.started.empty());
    EXPECT_TRUE(dialogs.messages.empty());

    // A folder without it is named back and not kept.
    const std::string before = pnlPath();
    // The blanks around the path are there to be trimmed: the message must name the folder without
    // them.
    dialogs.inputs = {"  " + wrong.string() + " "};
    click(ControlId::CmdOpt_8);
    EXPECT_EQ(dialogs.lastText(), wrong.string() + "\n\nVellumor.exe was not located in this folder.");
    // The stored folder is compared with the one from before, since a wrong answer must not
    // replace it.
    EXPECT_EQ(pnlPath(), before);
    EXPECT_TRUE(shell.started.empty());

    // The folder that holds it starts it and is kept: the next time it starts at once.
    dialogs.inputs = {right.string()};
    click(ControlId::CmdOpt_8);
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0].program, right / "Vellumor");
    EXPECT_EQ(pnlPath(), right.string());
    // This time no answer is waiting and the menu line is used in place of the button. The second
    // launch shows that both read the folder that was kept.
    form.menuClick({MenuId::MnuCalc_1, 1});
    EXPECT_EQ(shell.started.size(), 2u);
    EXPECT_TRUE(dialogs.inputs.empty());

    // A program the desktop cannot start switches the command off.
    shell.succeed = false;
    // The folder is right but the start fails, which is a different case from a folder without the
    // program: the command is switched off and no new folder is asked for.
    click(ControlId::CmdOpt_8);
    EXPECT_EQ(dialogs.lastText(), "Cannot Access Vellumor.");
    EXPECT_FALSE(form.control(ControlId::CmdOpt_8).enabled);
    EXPECT_FALSE(form.menuItem({MenuId::MnuCalc_1, 1}).enabled);
}

TEST_F(ToolsTest, helpOpensOnF1AndFromTheToolsAndAMissingDocumentIsReported)
{
    form.keyDown({ui::Key::F1});
    click(ControlId::CmdOpt_10);
    form.menuClick({MenuId::MnuCalc_1, 5});
    // The key, the button and the menu line each showed the help once.
    EXPECT_EQ(desk.help.shown, 3);
    EXPECT_TRUE(dialogs.messages.empty());

    desk.help.available = false;
    form.keyDown({ui::Key::F1});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, ports::MsgIcon::Warning);
    // Only the word "help" is looked for, so the rest of the message may be reworded without
    // breaking the test.
    EXPECT_NE(dialogs.lastText().find("help"), std::string::npos);
}

TEST_F(ToolsTest, theGuardStopsEveryToolAndExitEndsTheProgram)
{
    // The guard swallows one click and is then used up: the first Exit does nothing and the second
    // ends the program.
    form.calculator().blockNextClick();
    click(ControlId::CmdOpt_5);
    EXPECT_FALSE(form.endRequested());
    click(ControlId::CmdOpt_5);
    EXPECT_TRUE(form.endRequested());
}

TEST_F(ToolsTest, blockPatternsWritesTheFileOnceAndOpensIt)
{
    click(ControlId::CmdOpt_1);
    ASSERT_TRUE(fs::exists(patternsFile()));
    ASSERT_EQ(shell.openedFiles.size(), 1u);
    EXPECT_EQ(shell.openedFiles[0], patternsFile());
    std::ifstream in(patternsFile(), std::ios::binary);
    // Takes in the whole file byte by byte; the empty second iterator marks the end of the stream.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The names stand on lines of their own with a blank in front, in the same order as in the
    // chooser.
    EXPECT_NE(text.find("\r\n Wave\r\n Diamond\r\n Clear\r\n"), std::string::npos);

    // The user's file is only opened again, never rewritten.
    std::ofstream(patternsFile(), std::ios::binary | std::ios::app) << "mine";
    form.menuClick({MenuId::MnuCalc_0, 0});
    EXPECT_EQ(shell.openedFiles.size(), 2u);
    std::ifstream again(patternsFile(), std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(again)), {});
    EXPECT_EQ(kept, text + "mine");
}

TEST_F(ToolsTest, updatePatternsFillsTheChooserFromTheFileAndKeepsTheChosenName)
{
    ASSERT_EQ(chooser(), (std::vector<std::string>{" Wave", " Diamond", " Clear"}));
    form.comboSelect(ControlId::CmbPttn, 2); // Clear
    const int narrow = form.control(ControlId::CmbPttn).width;
    EXPECT_EQ(narrow, 1485);

    writePatterns({"Glacier", "Cobblestone Herringbone Mix", "Clear", "Wave"});
    click(ControlId::CmdOpt_2);
    // Each entry gets a blank in front, and a long name is cut to 18 characters: "Cobblestone
    // Herringbone Mix" becomes "Cobblestone Herrin".
    EXPECT_EQ(chooser(), (std::vector<std::string>{" Glacier", " Cobblestone Herrin", " Clear", " Wave"}));
    EXPECT_EQ(s().CmbPttnIndex, 2);
    // The chosen name is kept without the blank that its entry in the list has.
    EXPECT_EQ(s().TxtPttn, "Clear");
    // The command also asks the window to drop the list down, so the user sees the new names at
    // once.
    EXPECT_EQ(form.takeDropDownRequest(), ControlId::CmbPttn);
    // The long name widens the list, which keeps its right edge inside the top frame.
    const auto& list = form.control(ControlId::CmbPttn);
    const auto& frame = form.control(ControlId::FrmTool_0);
    EXPECT_GT(list.width, narrow);
    EXPECT_EQ(list.left + list.width, frame.width - frame.left - 40);

    // The next start lists what the file gave, in its order.
    ui::MainForm next(db, dialogs, screen, desk.services(), desk.tools(dataUtilities));
    ASSERT_TRUE(next.loadDataFile().ok());
    EXPECT_EQ(next.state().CmbPttnItems, chooser());
    // The list outlives a restart but the choice does not: the new window stands on the first
    // name, not on "Clear".
    EXPECT_EQ(next.state().CmbPttnIndex, 0);
}

TEST_F(ToolsTest, theChooserAtStartSkipsRefusedNamesAndAnEmptyTableIsFilledFromTheFile)
{
    // With no names left in the table, loading has to turn to the patterns file, which is written
    // next.
    ASSERT_TRUE(db.execute("DELETE FROM Patterns").ok());
    writePatterns({"Stars", "Ice"});
    {
        ui::MainForm next(db, dialogs, screen, desk.services(), desk.tools(dataUtilities));
        ASSERT_TRUE(next.loadDataFile().ok());
        EXPECT_EQ(next.state().CmbPttnItems, (std::vector<std::string>{" Stars", " Ice"}));
    }
    // This name goes straight into the table, past the file and its reading. Loading must leave it
    // out of the list, and the first choice must fall on "Stars".
    ASSERT_TRUE(db.execute("INSERT INTO Patterns (PName, Position, XSelect) VALUES ('A/B', -1, 0)").ok());
    ui::MainForm next(db, dialogs, screen, desk.services(), desk.tools(dataUtilities));
    ASSERT_TRUE(next.loadDataFile().ok());
    EXPECT_EQ(next.state().CmbPttnItems, (std::vector<std::string>{" Stars", " Ice"}));
    EXPECT_EQ(next.state().TxtPttn, "Stars");
}

// A saved panel whose pattern is gone from a full list cannot be opened: the user is sent
// to the patterns file to make room.
TEST_F(ToolsTest, aSavedPanelWhosePatternCannotBeAddedOpensThePatternsFile)
{
    solve("48", "64");
    click(ControlId::CmdList_1);
    // The key is noted while the panel is still the current one, because it is needed to open the
    // panel after the calculator has been cleared.
    const std::string key = s().PanelKey;
    // Gives the saved panel a pattern that is not on the list, so opening it means adding the name
    // first.
    ASSERT_TRUE(db.execute("UPDATE Save SET FPattern = 'Mosaic'").ok());
    // The chooser starts with three names, so the 51 new ones take positions 3 to 53 and make 54
    // rows, more than the 50 the message speaks of.
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(db.execute("INSERT INTO Patterns (PName, Position, XSelect) VALUES (?1, ?2, 0)",
                               {"Name " + std::to_string(i), std::int64_t(3 + i)})
                        .ok());
    form.keyDown({ui::Key::Escape}); // a new panel in the calculator
    const auto opened = form.workbench().openSaved(key);
    // Two results in one: the call itself went without an error, and the value inside says that
    // the panel was not opened.
    ASSERT_TRUE(opened.ok());
    EXPECT_FALSE(*opened);
    EXPECT_NE(dialogs.lastText().find("There are 50 patterns names already on the list."), std::string::npos);
    ASSERT_EQ(shell.openedFiles.size(), 1u);
    EXPECT_EQ(shell.openedFiles[0], patternsFile());
    // Nothing in this test wrote the patterns file, so the failed opening must have created it
    // before showing it.
    EXPECT_TRUE(fs::exists(patternsFile()));
}

} // namespace
} // namespace lumenar::test
