// The invoice list on a real data file: saving panels, the list lines and their check
// marks, moving and deleting, and the records' places following the lines.
#include "invoice/InvoiceList.h"
#include "support/DataFile.h"
#include "support/NoInvoice.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>

namespace lumenar::invoice {
namespace {

// A calculator that prices nothing: the list reads only its current panel's key.
class NoPricer : public calc::PanelPricer, public calc::VentPrices {
public:
    void PricePnl(calc::PriceMode, calc::TotalsStep) override {}
    base::Money ventPrice(const std::string&) const override { return {}; }
};

// Plays the window for both the calculator and the list. Questions get their answers from a
// script, and a message, a reported failure or a question the test did not plan fails it. follow()
// records what each step asks for, so the tests see totals steps and resets without real totals
// behind them.
class FakeListWindow : public InvoiceWindow {
public:
    NoPricer pricer;
    test::NoInvoice invoice;
    // Members are built in the order they are declared, so pricer and invoice must stay above
    // calc, which is built from them. pricer is passed twice because NoPricer serves as both the
    // panel pricer and the vent prices.
    calc::Calculator calc{pricer, pricer, invoice, invoice, *this}; // the current panel, whose key the list looks up
    // The last saved state a step carried. A step that carries none leaves it as it was.
    bool saved = false;
    std::vector<TotalsStep> totals;
    int resets = 0;
    // Taken from the front, one for each question. An answer left over would go to the next
    // question, so most tests assign the whole script anew instead of appending to it.
    std::deque<ports::MsgAnswer> answers;
    std::vector<std::string> questions;

    // The text is recorded before an answer is looked up, so even an unscripted question can be
    // inspected. ADD_FAILURE does not leave the function, so that path still has to return
    // something, and No declines whatever was asked.
    ports::MsgAnswer ask(const ports::Message& q) override
    {
        questions.push_back(q.text);
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << q.text;
            return ports::MsgAnswer::No;
        }
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    bool windowVisible() const override { return true; }
    void reportFailure(const base::Error& error) override { ADD_FAILURE() << "reported: " << error.message; }
    void openPatternsFile() override {}
    void showMessage(const ports::Message& msg) override { ADD_FAILURE() << "unexpected message: " << msg.text; }
    void parkFocus() override {}
    // What the coordinator would do after a list step.
    void follow(const ListStep& step)
    {
        // Tests whether the step carries a value, not what the value is: a step carrying false has
        // to clear the flag, as deleting the current panel does.
        if (step.saved)
            saved = *step.saved;
        if (step.resetAmounts)
            ++resets;
        // A step that carries Idle is recorded as well. That keeps "run the idle step" apart from
        // "run no step", which the update-only test depends on.
        if (step.totals)
            totals.push_back(*step.totals);
    }
    // The failures the list's steps returned, as the pane would show them.
    std::vector<base::Error> failures;
};

class InvoiceListTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // The order of declaration matters from here on: saved and list are built from the members
    // above them, and destruction runs the other way, so the list goes first and the database goes
    // before the directory its file lies in.
    store::Database db = test::newDataFile(dir);
    SavedPanels saved{db};
    FakeListWindow window;
    InvoiceList list{db, saved, window.calc, window};

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a list that
    // did not start.
    void SetUp() override { ASSERT_TRUE(list.startUp().ok()); }

    // What the pane does with a step's result: a failure is shown.
    void shown(const base::Result<void>& r)
    {
        if (!r)
            window.failures.push_back(r.error());
    }
    void shown(const ListStep& step)
    {
        // The step's requests are followed even when it also carries a failure, so a refused step
        // that still asked for totals would show up in window.totals.
        window.follow(step);
        if (step.failure)
            window.failures.push_back(*step.failure);
    }
    bool shown(const base::Result<bool>& r)
    {
        if (!r)
            window.failures.push_back(r.error());
        // A failed move also gives false, the same as a move that has not reached the end. Tests
        // that must tell the two apart look at window.failures.
        return r && *r;
    }
    std::vector<std::string> menu()
    {
        std::vector<std::string> lines;
        shown(list.BuildMenu(lines));
        return lines;
    }

    // Builds the fields from a small panel state in which only the key and the quantity vary. The
    // key ends up in the Size column, which is where the queries below look for it.
    static RecordFields record(const std::string& key, const std::string& qty = "1")
    {
        calc::PanelState s;
        s.PanelKey = key;
        s.LblQty = calc::Quantity::ofDigits(qty);
        s.LblSize = {"48", "36"};
        s.LblFoot = {"4.0", "3.0"};
        return panelRecord(s, {});
    }

    void save(const std::string& key, const std::string& qty = "1")
    {
        // The list looks up the calculator's current key while the record carries its own, so both
        // must name the same panel before DBSvPnl() runs.
        window.calc.setPanelKey(key);
        shown(list.DBSvPnl(InvoiceList::SaveMode::SaveNew, record(key, qty)));
    }

    // The lines as they stand, and the table's records in Position order as lines, with
    // their positions and check marks.
    std::vector<ListLine> tableLines()
    {
        std::vector<ListLine> out;
        auto rows = db.query("SELECT Qty, Size, PnlSelect, Position FROM Save ORDER BY Position");
        EXPECT_TRUE(rows.ok());
        // EXPECT and not ASSERT in this helper: the fatal form needs a function that returns void.
        // expected counts up with the rows, so a gap, a duplicate or a start other than 0 fails at
        // the row where it appears.
        int expected = 0;
        for (const auto& r : *rows) {
            EXPECT_EQ(store::toInt(r.at(3)), expected++) << "positions 0..n-1 without gaps";
            // Rebuilds the line from the record: Qty 2 and Size "48 x 36 Solid / Clear" give "2 -
            // 48 x 36 Solid / Clear", and PnlSelect 1 gives a check mark. Comparing the result
            // with list.lines() therefore checks text, order and marks at once.
            out.push_back({lineText(store::toInt(r.at(0)), store::toText(r.at(1))), store::toInt(r.at(2)) == 1});
        }
        return out;
    }

    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const auto& l : list.lines())
            out.push_back(l.text);
        return out;
    }
};

TEST_F(InvoiceListTest, savedPanelGoesOnTopCheckedAndTheTotalsFollow)
{
    save("48 x 36 Solid / Clear", "2");
    save("24 x 24 Solid / Wave", "12");
    EXPECT_EQ(texts(), (std::vector<std::string>{"12 - 24 x 24 Solid / Wave", "2 - 48 x 36 Solid / Clear"}));
    EXPECT_EQ(tableLines(), list.lines());
    EXPECT_TRUE(list.lines()[0].checked);
    EXPECT_TRUE(window.saved);
    // save() names no totals step, so this is the one a save uses by default.
    EXPECT_EQ(window.totals.back(), TotalsStep::ByLaborLine);
    // A two-digit quantity still gives the key back.
    EXPECT_EQ(lineKey(list.lines()[0].text), "24 x 24 Solid / Wave");

    // Saving a saved panel again refreshes its record and adds no line.
    save("48 x 36 Solid / Clear", "3");
    EXPECT_EQ(list.lines().size(), 2u);
    // The quantity is read from the file, since the line count alone would not show whether the
    // second save reached the record.
    EXPECT_EQ(store::toInt(*db.scalar("SELECT Qty FROM Save WHERE Size = '48 x 36 Solid / Clear'")), 3);
}

TEST(SavedQuantity, isTheQuantityAboveZeroInAtMostFourDigits)
{
    // The limit is on digits, not on the value: "0005" has four digits and gives 5, while "00005"
    // has five and falls back to 1 although it also means 5. An empty or zero quantity gives 1
    // too.
    const std::pair<const char*, int> cases[] = {{"", 1},     {"0", 1},       {"00", 1},    {"07", 7},
                                                 {"0005", 5}, {"9999", 9999}, {"00005", 1}, {"12345", 1}};
    for (const auto& [digits, saved] : cases)
        EXPECT_EQ(savedQuantity(calc::Quantity::ofDigits(digits)), saved) << digits;
}

TEST_F(InvoiceListTest, recordKeepsWhatItNeedsToReopenThePanel)
{
    calc::PanelState s;
    s.PanelKey = "48 x 36 Vent (16x8) / Clear";
    s.LblQty = calc::Quantity::ofDigits("0");
    s.LblSize = {"48", "36"};
    s.LblFoot = {"4.0", "3.0"};
    s.Style = calc::PanelStyle::Vent;
    s.LblVent = "16x8";
    // Money counts ten-thousandths of a dollar: 10'000'000 is $1,000.00, 997'500 is $99.75 and
    // 700'000 is $70.00. The record is expected to hold these whole numbers, not formatted text.
    s.PanelPrice = pricing::Money{10'000'000};
    s.ComputedPrice = pricing::Money{997'500};
    s.Tax = pricing::Money{700'000};
    const auto fields = panelRecord(s, {});
    auto get = [&](const std::string& name) {
        for (const auto& [n, v] : fields)
            if (n == name)
                return store::toText(v);
        return std::string("<none>");
    };
    // The label's quantity is 0, and the record holds 1, by the same rule as savedQuantity().
    EXPECT_EQ(get("Qty"), "1");
    EXPECT_EQ(get("PanelPrice"), "10000000");
    EXPECT_EQ(get("CalcPnlPrc"), "997500");
    EXPECT_EQ(get("TotalTx"), "700000");
    EXPECT_EQ(get("FStyle"), "Vent");
    // The state never sets VentLoc, so this is its default. The two size texts below differ on
    // purpose: the vent gets blanks around the x, the panel size does not.
    EXPECT_EQ(get("VLoc"), "Center");
    EXPECT_EQ(get("FVent2"), "16 x 8");
    EXPECT_EQ(get("FSize2"), "48x36");
    EXPECT_EQ(ventWithBlanks("6x12"), "6 x 12");

    // Only the style and the vent's place change; LblVent still says 16x8. The record must go by
    // the style and drop the leftover vent, while VLoc goes on following VentLoc.
    s.Style = calc::PanelStyle::Solid;
    s.VentLoc = calc::VentLocation::Top;
    const auto solid = panelRecord(s, {});
    for (const auto& [n, v] : solid) {
        if (n == "FVent" || n == "FVent2") {
            EXPECT_EQ(store::toText(v), "None");
        }
        if (n == "Vent") {
            EXPECT_EQ(store::toText(v), "");
        }
        if (n == "FStyle") {
            EXPECT_EQ(store::toText(v), "Solid");
        }
        if (n == "VLoc") {
            EXPECT_EQ(store::toText(v), "Top");
        }
    }
}

TEST_F(InvoiceListTest, theTwentyFirstPanelAsksAndReplacesTheBottomOne)
{
    // New panels go on top, so "panel 0", saved first, is the bottom line by the end and the one a
    // 21st panel pushes out.
    for (int i = 0; i < 20; ++i)
        save("panel " + std::to_string(i));
    ASSERT_EQ(list.lines().size(), 20u);
    window.answers = {ports::MsgAnswer::No};
    save("panel 20");
    // The question quotes the bottom line as the list shows it, with its quantity, and not just
    // the key.
    EXPECT_EQ(window.questions.back(),
              "There is a maximum of 20 panels per invoice.  To add the current panel, the last panel on the list "
              "will be deleted.  1 - panel 0\n\nDo you want to continue?");
    EXPECT_EQ(list.lines().size(), 20u);
    EXPECT_EQ(store::toInt(*db.scalar("SELECT COUNT(*) FROM Save WHERE Size = 'panel 20'")), 0);

    // With Yes, "panel 0" leaves the bottom and "panel 20" arrives on top, so the count stays 20
    // and "panel 1" becomes the last line.
    window.answers = {ports::MsgAnswer::Yes};
    save("panel 20");
    EXPECT_EQ(list.lines().size(), 20u);
    EXPECT_EQ(list.lines().front().text, "1 - panel 20");
    EXPECT_EQ(list.lines().back().text, "1 - panel 1");
    EXPECT_EQ(tableLines(), list.lines());
}

TEST_F(InvoiceListTest, movesCarryTheirCheckMarksAndStopAtTheEnds)
{
    save("a");
    save("b");
    save("c"); // lines: c b a
    // Saved panels arrive checked, so unchecking b in the middle marks it out: after the swap the
    // unchecked line must be the top one, which shows that the mark moved with its panel.
    shown(list.checkLine(1, false));
    list.setHighlight(0);
    EXPECT_TRUE(shown(list.moveUp())) << "the top line stays";
    EXPECT_EQ(texts(), (std::vector<std::string>{"1 - c", "1 - b", "1 - a"}));
    EXPECT_FALSE(shown(list.moveDown()));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1 - b", "1 - c", "1 - a"}));
    EXPECT_FALSE(list.lines()[0].checked);
    EXPECT_TRUE(list.lines()[1].checked);
    EXPECT_TRUE(shown(list.moveDown()));
    EXPECT_EQ(list.highlighted(), 2);
    EXPECT_TRUE(shown(list.moveDown())) << "the bottom line stays";
    EXPECT_EQ(tableLines(), list.lines());
}

TEST_F(InvoiceListTest, checkingAndSelectingAll)
{
    save("a");
    save("b");
    // The two saves recorded totals steps of their own. They are cleared so that the next check
    // sees only what selectAll() asks for.
    window.totals.clear();
    shown(list.selectAll());
    EXPECT_TRUE(window.totals.empty()) << "every line is checked already";
    shown(list.checkLine(0, false));
    shown(list.checkLine(1, false));
    EXPECT_EQ(window.resets, 1) << "the last checked line unchecked";
    shown(list.selectAll());
    EXPECT_EQ(tableLines(), list.lines());
    EXPECT_TRUE(list.lines()[0].checked && list.lines()[1].checked);
    shown(list.unselectAll());
    EXPECT_EQ(window.resets, 2);
    EXPECT_EQ(window.totals.back(), TotalsStep::Sum);
    EXPECT_EQ(tableLines(), list.lines());
}

TEST_F(InvoiceListTest, deletingAsksOnceWhetherToAskAndKeepsTheRestNumbered)
{
    save("a");
    save("b");
    save("c");
    // The first answer is for whether to be prompted at all, the second for the deletion itself.
    // Since the choice is then remembered, the next deletion needs only one answer.
    window.answers = {ports::MsgAnswer::Yes, ports::MsgAnswer::No};
    shown(list.DBDlPnl(InvoiceList::DeleteKind::One, "b"));
    EXPECT_EQ(window.questions.size(), 2u);
    EXPECT_EQ(window.questions[1], "b\n\nDelete this panel?");
    EXPECT_EQ(list.lines().size(), 3u) << "No deletes nothing";

    window.answers = {ports::MsgAnswer::Yes};
    // Makes b the calculator's current panel, so that deleting it has to turn the saved flag,
    // still true from the saves, to false.
    window.calc.setPanelKey("b");
    shown(list.DBDlPnl(InvoiceList::DeleteKind::One, "b"));
    EXPECT_FALSE(window.saved) << "the current panel was deleted";
    EXPECT_EQ(texts(), (std::vector<std::string>{"1 - c", "1 - a"}));
    EXPECT_EQ(tableLines(), list.lines());

    // The right click changes the choice: no more questions.
    window.answers = {ports::MsgAnswer::No};
    // Uses up the No just scripted and turns prompting off. The script is then empty, so a
    // question in either deletion below would fail the test.
    list.askDeletePrompt();
    // Leaves a as the only checked line, so deleting the checked panels must keep c.
    shown(list.checkLine(0, false));
    shown(list.DBDlPnl(InvoiceList::DeleteKind::CheckedPanels));
    EXPECT_EQ(texts(), (std::vector<std::string>{"1 - c"}));
    EXPECT_EQ(tableLines(), list.lines());
    // The only panel left goes without a question, as the whole list.
    shown(list.DBDlPnl(InvoiceList::DeleteKind::One, "c"));
    EXPECT_TRUE(list.lines().empty());
    EXPECT_EQ(window.totals.back(), TotalsStep::Sum);
    EXPECT_EQ(menu(), (std::vector<std::string>{"Invoice List Empty"}));
}

// The update-only mode is the refresh after a re-pricing: it runs the totals step the
// re-pricing named, once, and only after the record took the new amounts; an unsaved panel
// or a refused write runs none.
TEST_F(InvoiceListTest, updateOnlyRunsTheStepItIsGivenOnceTheRecordIsWritten)
{
    save("a");
    save("b");
    // Clears the recorded steps first, so window.totals holds just what this one call asked for.
    // The record is for b, which is the current panel because it was saved last.
    const auto update = [&](const std::string& qty, TotalsStep step) {
        window.totals.clear();
        shown(list.DBSvPnl(InvoiceList::SaveMode::UpdateOnly, record("b", qty), step));
    };
    const TotalsStep steps[] = {TotalsStep::Idle, TotalsStep::Sum, TotalsStep::SumTyped, TotalsStep::ByLaborLine,
                                TotalsStep::Retax};
    int qty = 2;
    // Each round writes another quantity, 2 to 6, so the value read back cannot be left over from
    // the round before.
    for (const TotalsStep step : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        update(std::to_string(qty), step);
        EXPECT_EQ(window.totals, std::vector<TotalsStep>{step});
        EXPECT_EQ(store::toInt(*db.scalar("SELECT Qty FROM Save WHERE Size = 'b'")), qty);
        ++qty;
    }
    EXPECT_EQ(list.lines().size(), 2u);

    // RAISE(ABORT) makes SQLite undo the statement and return the text as its error, which
    // imitates a file that refuses the write.
    ASSERT_TRUE(
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON Save BEGIN SELECT RAISE(ABORT, 'refused'); END").ok());
    window.failures.clear();
    update("9", TotalsStep::Sum);
    EXPECT_TRUE(window.totals.empty()) << "a refused refresh";
    EXPECT_EQ(window.failures.size(), 1u);
    ASSERT_TRUE(db.execute("DROP TRIGGER refuse").ok());

    // findCurrent() makes the list look up the new key, which no record has, before the refresh is
    // tried.
    window.calc.setPanelKey("not saved");
    shown(list.findCurrent());
    window.totals.clear();
    shown(list.DBSvPnl(InvoiceList::SaveMode::UpdateOnly, record("not saved"), TotalsStep::Sum));
    EXPECT_TRUE(window.totals.empty()) << "an unsaved panel";
    EXPECT_EQ(list.lines().size(), 2u);
}

// A write the file refuses is shown once, and the lines stay what the file holds: a
// trigger refuses each kind of write in turn.
TEST_F(InvoiceListTest, refusedWritesAreShownAndTheLinesStayWhatTheFileHolds)
{
    save("a");
    save("b");
    save("c");
    window.answers = {ports::MsgAnswer::No};
    list.askDeletePrompt(); // deletions go without a question
    // refused completes "CREATE TRIGGER refuse BEFORE ...". prepare may be empty and runs before
    // the trigger exists, so its own writes succeed; act is the step that must be refused.
    struct Case {
        const char* name;
        const char* refused; // the trigger's event
        std::function<void()> prepare;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"save", "INSERT ON Save", {}, [&] { save("d"); }},
        {"save again", "UPDATE ON Save", {}, [&] { save("b", "5"); }},
        {"uncheck", "UPDATE OF PnlSelect ON Save", {}, [&] { shown(list.checkLine(1, false)); }},
        {"unselect all", "UPDATE OF PnlSelect ON Save", {}, [&] { shown(list.unselectAll()); }},
        {"select all", "UPDATE OF PnlSelect ON Save", [&] { shown(list.checkLine(2, false)); },
         [&] { shown(list.selectAll()); }},
        {"move up", "UPDATE OF Position ON Save", [&] { list.setHighlight(1); }, [&] { shown(list.moveUp()); }},
        {"move down", "UPDATE OF Position ON Save", [&] { list.setHighlight(1); }, [&] { shown(list.moveDown()); }},
        {"delete one", "DELETE ON Save", {}, [&] { shown(list.DBDlPnl(InvoiceList::DeleteKind::One, "b")); }},
        {"delete checked", "DELETE ON Save", {}, [&] { shown(list.DBDlPnl(InvoiceList::DeleteKind::CheckedPanels)); }},
        {"delete all", "DELETE ON Save", {}, [&] { shown(list.DBDlPnl(InvoiceList::DeleteKind::All)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare();
        // Taken after prepare, so the comparison covers only the refused step.
        const auto before = tableLines();
        ASSERT_EQ(list.lines(), before);
        ASSERT_TRUE(db.execute(std::string("CREATE TRIGGER refuse BEFORE ") + c.refused
                               + " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                        .ok());
        window.failures.clear();
        c.act();
        ASSERT_EQ(window.failures.size(), 1u);
        // The trigger's own text must come through in the message, which shows that the failure is
        // the refused write and not some other error.
        EXPECT_NE(window.failures[0].message.find("refused"), std::string::npos);
        EXPECT_EQ(tableLines(), before);
        EXPECT_EQ(list.lines(), before);
        // Every case creates a trigger of this same name, and the next prepare has to be able to
        // write.
        ASSERT_TRUE(db.execute("DROP TRIGGER refuse").ok());
    }

    // The 21st panel: the bottom panel leaves only together with the new one's arrival.
    for (char k = 'd'; k < 'd' + 17; ++k)
        save(std::string(1, k));
    // The three panels from above and the 17 letters d to t make 20, so the next new panel has to
    // push one out.
    const auto full = tableLines();
    ASSERT_EQ(full.size(), 20u);
    // Only the insert is refused; deleting the bottom panel would be allowed. If the deletion were
    // not undone along with the failed insert, one panel would be missing from the comparison
    // below.
    ASSERT_TRUE(
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON Save BEGIN SELECT RAISE(ABORT, 'refused'); END").ok());
    window.failures.clear();
    window.answers = {ports::MsgAnswer::Yes};
    save("new");
    EXPECT_EQ(window.failures.size(), 1u);
    EXPECT_EQ(tableLines(), full);
    EXPECT_EQ(list.lines(), full);
}

// Escape or the close box on a question is no answer (Cancel): nothing is deleted, the
// prompting choice stays as it was, and the first question comes again.
TEST_F(InvoiceListTest, aQuestionClosedWithoutAnAnswerDeletesNothingAndChangesNoChoice)
{
    save("a");
    save("b");
    const auto before = list.lines();
    // Only the start of the question. rfind(first, 0) looks at position 0 alone, so a result of 0
    // means the text begins with it.
    const std::string first = "Do you want to be prompted before deleting panels?";
    for (auto kind :
         {InvoiceList::DeleteKind::One, InvoiceList::DeleteKind::All, InvoiceList::DeleteKind::CheckedPanels}) {
        window.questions.clear();
        window.answers = {ports::MsgAnswer::Cancel};
        shown(list.DBDlPnl(kind, "b"));
        // Fatal, because the next line reads questions[0].
        ASSERT_EQ(window.questions.size(), 1u);
        EXPECT_EQ(window.questions[0].rfind(first, 0), 0u);
        EXPECT_EQ(list.deletePrompt(), InvoiceList::Prompt::NotAsked);
        EXPECT_EQ(list.lines(), before);
        EXPECT_EQ(tableLines(), before);
    }
    // Prompting on: the delete question itself closed is a No.
    window.answers = {ports::MsgAnswer::Yes, ports::MsgAnswer::Cancel};
    // Yes turns prompting on and is kept, although the delete question after it was closed without
    // an answer.
    shown(list.DBDlPnl(InvoiceList::DeleteKind::All));
    EXPECT_EQ(list.deletePrompt(), InvoiceList::Prompt::Ask);
    EXPECT_EQ(tableLines(), before);
    // The right click's question closed keeps the choice too.
    window.answers = {ports::MsgAnswer::Cancel};
    list.askDeletePrompt();
    EXPECT_EQ(list.deletePrompt(), InvoiceList::Prompt::Ask);

    // The 21st panel's question closed adds nothing and deletes nothing.
    for (char c = 'c'; c < 'c' + 18; ++c)
        save(std::string(1, c));
    // Two panels and the 18 letters c to t fill the list to 20.
    const auto full = list.lines();
    ASSERT_EQ(full.size(), 20u);
    window.answers = {ports::MsgAnswer::Cancel};
    save("new");
    EXPECT_EQ(list.lines(), full);
    EXPECT_EQ(tableLines(), full);
}

// Positions stay 0..n-1 in line order, and the lines match the records, whatever the user
// does: random sequences of saves, moves, deletions and checks against a plain list of keys.
// The file lies in memory: the sequences test the list's logic, not the disk.
TEST(InvoiceListSequences, positionsFollowTheLinesThroughAnySequence)
{
    // With an error code, is_directory() gives false for a path it cannot examine instead of
    // throwing, so a system without /dev/shm uses its ordinary temporary directory.
    std::error_code ec;
    test::TempDir dir(std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path());
    store::Database db = test::newDataFile(dir);
    SavedPanels saved{db};
    FakeListWindow window;
    InvoiceList list{db, saved, window.calc, window};
    ASSERT_TRUE(list.startUp().ok());
    window.answers = {ports::MsgAnswer::No};
    list.askDeletePrompt(); // deletions go without a question
    // The file refuses nothing here.
    auto shown = [](const ListStep& step) { ASSERT_FALSE(step.failure) << step.failure->message; };
    // ASSERT inside a lambda leaves only the lambda, so the sequence goes on and the comparison
    // with the model follows.
    auto moved = [](const base::Result<bool>& r) { ASSERT_TRUE(r.ok()) << r.error().message; };

    auto save = [&](const std::string& key) {
        window.calc.setPanelKey(key);
        calc::PanelState s;
        s.PanelKey = key;
        s.LblQty = calc::Quantity::ofDigits("1");
        shown(list.DBSvPnl(InvoiceList::SaveMode::SaveNew, panelRecord(s, {})));
    };
    // The seed is fixed, and the standard defines mt19937's output, so the sequence and step
    // numbers in a failure message lead to the same state on every run. Plain % keeps that so
    // across libraries, which may implement the distributions differently.
    std::mt19937 rng(20261215);
    for (int sequence = 0; sequence < 100; ++sequence) {
        // Empties the list without a question, so each sequence starts level with its empty model.
        shown(list.DBDlPnl(InvoiceList::DeleteKind::AllSilent));
        std::vector<std::string> model;
        for (int step = 0; step < 30; ++step) {
            const int n = static_cast<int>(model.size());
            // An empty list can only be saved to; the other actions need a line, and % n would
            // divide by zero.
            const int action = n == 0 ? 0 : static_cast<int>(rng() % 5);
            const int line = n == 0 ? 0 : static_cast<int>(rng() % n);
            if (action == 0) {
                const std::string key = "p" + std::to_string(rng() % 30);
                const bool known = std::find(model.begin(), model.end(), key) != model.end();
                // The list asks only when it is full and the key is new. An answer scripted in any
                // other case would stay queued and answer a later question.
                if (n == InvoiceList::kMaxPanels && !known)
                    window.answers.push_back(ports::MsgAnswer::Yes);
                save(key);
                // A known key keeps its line, since saving it again only refreshes the record. For
                // a new one the bottom key leaves before the new key goes on top, so the model
                // never grows past kMaxPanels.
                if (!known) {
                    if (n == InvoiceList::kMaxPanels)
                        model.pop_back();
                    model.insert(model.begin(), key);
                }
            } else if (action == 1) {
                list.setHighlight(line);
                moved(list.moveUp());
                if (line > 0)
                    std::swap(model[line], model[line - 1]);
            } else if (action == 2) {
                list.setHighlight(line);
                moved(list.moveDown());
                if (line < n - 1)
                    std::swap(model[line], model[line + 1]);
            } else if (action == 3) {
                shown(list.DBDlPnl(InvoiceList::DeleteKind::One, model[line]));
                model.erase(model.begin() + line);
            } else {
                // The model holds keys only. Check marks are compared further down, between the
                // lines and the records.
                shown(list.checkLine(line, rng() % 2 == 0));
            }

            std::vector<std::string> keys;
            for (const auto& l : list.lines())
                keys.push_back(lineKey(l.text));
            ASSERT_EQ(keys, model) << "sequence " << sequence << " step " << step;
            // Read straight from the table and not through the list, so a list that is right on
            // screen but wrong in the file is caught at the step that caused it.
            auto rows = db.query("SELECT Size, PnlSelect, Position FROM Save ORDER BY Position");
            ASSERT_TRUE(rows.ok());
            ASSERT_EQ(rows->size(), model.size());
            for (std::size_t i = 0; i < rows->size(); ++i) {
                const auto& r = (*rows)[i];
                ASSERT_EQ(store::toInt(r.at(2)), static_cast<std::int64_t>(i)) << "sequence " << sequence;
                ASSERT_EQ(store::toText(r.at(0)), model[i]);
                ASSERT_EQ(store::toInt(r.at(1)) == 1, list.lines()[i].checked);
            }
        }
    }
}

} // namespace
} // namespace lumenar::invoice
