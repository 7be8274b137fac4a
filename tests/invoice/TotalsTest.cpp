// The invoice totals on a real data file: the sums of the checked panels, the labor and
// deposit lines, the tax switch, re-pricing and re-taxing every saved panel, and the
// " Update Totals " button.
#include "invoice/Totals.h"
#include "base/Text.h"
#include "support/DataFile.h"

#include <gtest/gtest.h>

#include <map>

namespace lumenar::test {
namespace {

using calc::TotalsStep;
using invoice::AmountLabel;
using invoice::KeepLabor;
using invoice::QuantitySummary;
using invoice::TotalsStep;
using pricing::Money;
using store::Value;

// Turns "2.50" into 25000, the whole number the columns hold. The parse result is used unchecked,
// so the text must be a valid amount.
std::int64_t dollars(const char* text)
{
    return pricing::ParseMoney(text)->tenThousandths;
}

// The chosen list's terms, the current panel and the window as the coordinator hands them to
// the totals.
struct Context {
    // Six percent tax, $40 labor for each panel, and vented panels charged by their vented blocks.
    // Tests change these after totals is built and expect the next step to use the new values.
    pricing::ListTerms terms{.tax = pricing::rateAtRest(6), .labor = Money{dollars("40")}, .ventIncluded = 0};
    calc::PanelState panel;
    // The item asked for is the vent's size followed by V, so a panel with Vent "16x8" finds its
    // $30 here.
    std::map<std::string, Money> ventPrices{{"16x8V", Money{dollars("30")}}};
    bool visible = true;

    Context()
    {
        // Prices in the order of the block counts. The counts 10, 4, 0, 2 come to 25 + 12 + 0 +
        // 2.50 = $39.50.
        panel.Prices = {Money{dollars("2.50")}, Money{dollars("3.00")}, Money{dollars("2.00")}, Money{dollars("1.25")},
                        Money{}};
    }
    // The lookup captures this, so the Context must outlive the inputs, while visible is read at
    // the time of the call. A vent without a price gives nullopt, not zero.
    invoice::RewriteInputs inputs() const
    {
        return {[this](const std::string& item) {
                    auto it = ventPrices.find(item);
                    return it == ventPrices.end() ? std::nullopt : std::optional<Money>(it->second);
                },
                visible};
    }
};

// A test names only the fields it cares about. Amounts left out are stored as NULL, which is not
// the same as zero: at start-up a missing price is handled differently from one that differs.
struct Panel {
    std::string size;
    Value qty = std::int64_t{1};
    std::int64_t select = 1;
    Value panelPrice;
    Value noTax;
    Value labor;
    std::string style = "Solid";
    std::string vent;
    std::array<std::int64_t, 8> blocks{}; // Blk88S..Blk48S, Blk88V..Blk48V
};

class TotalsTest : public ::testing::Test {
protected:
    TempDir dir;
    store::Database db = newDataFile(dir);
    Context ctx;
    // Built on ctx's own terms and panel, not on copies the tests cannot reach, so ctx must be
    // declared above it and changes made to ctx later take effect.
    invoice::Totals totals{db, ctx.terms, ctx.panel};
    int position = 0;

    void SetUp() override { ASSERT_TRUE(db.isOpen()); }

    void add(const Panel& p)
    {
        auto r = db.execute("INSERT INTO Save (Size, Qty, Position, PnlSelect, PanelPrice, TotalNoTax, TotalLabor, "
                            "FStyle, Vent, Blk88S, Blk68S, Blk66S, Blk48S, Blk88V, Blk68V, Blk66V, Blk48V) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)",
                            {p.size, p.qty, std::int64_t{position++}, p.select, p.panelPrice, p.noTax, p.labor, p.style,
                             p.vent, p.blocks[0], p.blocks[1], p.blocks[2], p.blocks[3], p.blocks[4], p.blocks[5],
                             p.blocks[6], p.blocks[7]});
        ASSERT_TRUE(r.ok()) << r.error().message;
    }

    // The two checked panels of the invoice example: material 100 + 250.55, labor 40 + 60.
    void addExample()
    {
        add({.size = "a", .qty = std::int64_t{1}, .noTax = dollars("100"), .labor = dollars("40")});
        add({.size = "b", .qty = std::int64_t{2}, .noTax = dollars("250.55"), .labor = dollars("60")});
    }

    // A column name cannot be bound as a parameter, so it is joined into the SQL, while the size
    // is bound. Amounts come back as plain text, such as "39.5", and NULL as "null", so a written
    // zero can be told from a value never written.
    std::string cell(const std::string& size, const std::string& column)
    {
        auto v = db.scalar("SELECT " + column + " FROM Save WHERE Size = ?1", {size});
        EXPECT_TRUE(v.ok());
        return v.ok() && !store::isNull(*v) ? pricing::MoneyText(Money{store::toInt(*v)}) : "null";
    }

    // An amount as its label shows it, with its trailing blank.
    std::string shown(AmountLabel label)
    {
        return pricing::FormatMoney(totals.amount(label), pricing::MoneyPattern::Dollars) + " ";
    }

    // The labor, deposit and kept amounts as the invoice pane shows them once left.
    static std::string text(Money amount) { return pricing::FormatMoney(amount, pricing::MoneyPattern::Dollars); }
    std::string laborText() { return text(totals.laborAmount().amount); }
    std::string depositText() { return text(totals.deposit().amount); }
    std::string keptText() { return totals.keptAmount() ? text(*totals.keptAmount()) : "none"; }

    // A text typed in the labor or deposit field, and one the pane's entry check accepted
    // on leaving it, with the text the field held on entry.
    void typeLabor(const char* typed) { totals.laborAmountTyped(pricing::ParseMoney(typed)); }
    void typeDeposit(const char* typed) { totals.depositTyped(pricing::ParseMoney(typed)); }
    base::Result<void> laborLeft(const char* accepted, const char* onEntry)
    {
        // The second argument tells whether the text changed while the field was being edited.
        // "$30.00" left as "$30.00" passes false, and leaving the field then recomputes nothing.
        return totals.laborAmountLeft(pricing::ParseMoney(accepted).value(), !base::equalsNoCase(accepted, onEntry));
    }
    base::Result<void> depositLeft(const char* accepted, const char* onEntry)
    {
        return totals.depositLeft(pricing::ParseMoney(accepted).value(), !base::equalsNoCase(accepted, onEntry));
    }

    // Material, tax, total, labor, deposit and amount due, in that order. The four labels end in a
    // blank; labor and deposit, which are entry fields, do not.
    std::string amounts()
    {
        return shown(AmountLabel::Material) + "|" + shown(AmountLabel::Tax) + "|" + shown(AmountLabel::Total) + "|"
            + laborText() + "|" + depositText() + "|" + shown(AmountLabel::Due);
    }

    // A totals step as the coordinator runs it: Reprice and Retax rewrite the saved panels,
    // then sum.
    base::Result<void> step(TotalsStep mode, KeepLabor keep = KeepLabor::No)
    {
        if (mode != TotalsStep::Reprice && mode != TotalsStep::Retax)
            return totals.TotalList(mode, keep);
        // A failed rewrite returns before anything is summed, so the totals on show stay as they
        // were.
        if (auto r = totals.rewriteSaved(mode, ctx.inputs()); !r)
            return r;
        return totals.sumRewritten(mode, ctx.visible);
    }
    void run(TotalsStep mode, KeepLabor keep = KeepLabor::No)
    {
        auto r = step(mode, keep);
        ASSERT_TRUE(r.ok()) << r.error().message;
    }
};

TEST_F(TotalsTest, checkedPanelsSumWithTaxLaborAndDepositAndTheTaxSwitchDeductsTheTax)
{
    addExample();
    add({.size = "unchecked", .select = 0, .noTax = dollars("999"), .labor = dollars("999")});
    typeDeposit("$50.00");
    run(TotalsStep::Sum);
    // Material 100 + 250.55 = 350.55, and 6% of that is 21.033, rounded to 21.03. The total is
    // 371.58, and with 100 labor less the 50 deposit 421.58 is due.
    EXPECT_EQ(amounts(), "$350.55 |$21.03 |$371.58 |$100.00|$50.00|$421.58 ");
    // Quantities are added, not lines: 1 + 2 = 3 windows. The unchecked panel counts neither here
    // nor in the amounts.
    EXPECT_EQ(totals.quantitySummary(), (QuantitySummary{QuantitySummary::Kind::Windows, 3}));
    EXPECT_FALSE(totals.amountDueNegative());

    // A hand-typed labor amount must survive the switch's recomputation.
    ASSERT_TRUE(laborLeft("$120.00", "$100.00").ok());
    // Without the tax the total falls back to the material, and the amount due becomes 350.55 +
    // 120 - 50 = 420.55. Switching again adds the 21.03 back and gives 441.58.
    ASSERT_TRUE(totals.switchTaxes().ok());
    EXPECT_FALSE(totals.taxesIncluded());
    EXPECT_EQ(totals.taxButtonHint(), " Include Taxes ");
    EXPECT_EQ(amounts(), "$350.55 |$21.03 |$350.55 |$120.00|$50.00|$420.55 ")
        << "the tax label still shows the tax it does not count";

    ASSERT_TRUE(totals.switchTaxes().ok());
    EXPECT_EQ(amounts(), "$350.55 |$21.03 |$371.58 |$120.00|$50.00|$441.58 ");
    run(TotalsStep::Sum);
    EXPECT_EQ(laborText(), "$100.00") << "a sum step takes the panels' labor again";
}

TEST_F(TotalsTest, depositOverTheTotalShowsTheAmountDueNegativeInDarkRed)
{
    addExample();
    run(TotalsStep::Sum);
    // The total with labor is 371.58 + 100 = 471.58, so this deposit is $20 too high. The next one
    // matches exactly, and a balance of zero must not count as negative.
    ASSERT_TRUE(depositLeft("$491.58", "$0.00").ok());
    EXPECT_EQ(shown(AmountLabel::Due), "-$20.00 ");
    EXPECT_TRUE(totals.amountDueNegative());
    // A Windows color value keeps red in its lowest byte, so C0 there is a dark red and 0 is
    // black.
    EXPECT_EQ(totals.amountDueColor(), 0x000000C0u);
    ASSERT_TRUE(depositLeft("$471.58", "$491.58").ok());
    EXPECT_EQ(shown(AmountLabel::Due), "$0.00 ");
    EXPECT_EQ(totals.amountDueColor(), 0x00000000u);
}

TEST_F(TotalsTest, laborLineTakesTheSumTheTypedAmountOrTheKeptMiscAmount)
{
    struct Case {
        const char* caption;
        TotalsStep mode;
        KeepLabor keep;
        const char* typed;
        const char* kept;
        const char* labor;
    };
    // A line named Labor takes the panels' sum unless the step or KeepLabor asks for the typed
    // amount. Misc. takes the kept amount ahead of the typed one, and Delivery with nothing kept
    // falls back on the typed one. Texts that do not parse, "abc" and "none", stand for no amount
    // and end as $0.00.
    const Case cases[] = {
        {"Labor", TotalsStep::Sum, KeepLabor::No, "$250.00", "$0.00", "$100.00"},
        {"Labor", TotalsStep::SumTyped, KeepLabor::No, "$250.00", "$0.00", "$250.00"},
        {"Labor", TotalsStep::Sum, KeepLabor::Yes, "$250.00", "$0.00", "$250.00"},
        {"Labor", TotalsStep::SumTyped, KeepLabor::No, "abc", "$0.00", "$0.00"},
        {"Misc.", TotalsStep::Sum, KeepLabor::No, "$250.00", "$75.00", "$75.00"},
        {"Delivery", TotalsStep::Sum, KeepLabor::No, "$250.00", "none", "$250.00"},
        {"Delivery", TotalsStep::Sum, KeepLabor::No, "none", "none", "$0.00"},
    };
    addExample();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " typed " + c.typed + " kept " + c.kept);
        totals.setLaborCaption(c.caption);
        typeLabor(c.typed);
        totals.setKeptAmount(pricing::ParseMoney(c.kept));
        run(c.mode, c.keep);
        EXPECT_EQ(laborText(), c.labor);
        // Only the Labor line goes back to the panels' sum of 40 + 60; under the other captions a
        // plain sum takes no labor from the panels.
        if (totals.laborLineIsLabor()) {
            run(TotalsStep::Sum);
            EXPECT_EQ(laborText(), "$100.00") << "a kept amount holds for its own step only";
        }
    }
}

TEST_F(TotalsTest, leavingTheLaborFieldRecomputesOnlyAfterAChange)
{
    addExample();
    totals.setLaborCaption("Misc.");
    run(TotalsStep::Sum);
    // The text is the same as on entry, so the amount is kept for later but the amount due still
    // leaves it out.
    ASSERT_TRUE(laborLeft("$30.00", "$30.00").ok());
    EXPECT_EQ(keptText(), "$30.00") << "a misc. amount is kept even unchanged";
    EXPECT_EQ(shown(AmountLabel::Due), "$371.58 ") << "no recomputation without a change";
    EXPECT_EQ(totals.laborLineName(), "Miscellaneous");

    ASSERT_TRUE(laborLeft("$35.00", "$30.00").ok());
    // 371.58 + 35 = 406.58. The same sum with the typed labor of 10 gives 381.58 further down.
    EXPECT_EQ(shown(AmountLabel::Due), "$406.58 ");
    EXPECT_FALSE(totals.updateTotalsEnabled()) << "only a typed labor amount offers the update";

    totals.setLaborCaption("Labor");
    // The caption is Labor again, so this amount goes into the total without replacing the kept
    // $35.00, and it turns the update button on.
    ASSERT_TRUE(laborLeft("$10.00", "$35.00").ok());
    EXPECT_EQ(shown(AmountLabel::Due), "$381.58 ");
    EXPECT_EQ(keptText(), "$35.00") << "the labor line keeps no misc. amount";
    EXPECT_TRUE(totals.updateTotalsEnabled());
}

TEST_F(TotalsTest, repriceTakesEverySavedPanelFromTheChosenListInOneGo)
{
    // Solid counts 10, 4, 0, 2 -> $39.50; vented counts 6, 4, 0, 4 -> $32.00; 16x8 vent $30.
    const std::array<std::int64_t, 8> blocks{10, 4, 0, 2, 6, 4, 0, 4};
    struct Case {
        const char* size;
        const char* style;
        const char* vent;
        Value qty;
        // PanelPrice, TotalNoTax, TotalTx, TotalPrice, TotalLabor, TotalMatLbr
        const char* expected;
    };
    // For the first case, 39.50 x 2 = 79, 7.5% tax is 5.925, rounded to 5.93, and labor is 40 x 2
    // = 80, so 164.93 in all. Quantities of 0 or "abc" count as one panel. The last case shows
    // that the style matches whatever its case, and that a vent without a price adds nothing: 32 x
    // 3 = 96.
    const Case cases[] = {
        {"solid x2", "Solid", "", std::int64_t{2}, "39.5 79 5.93 84.93 80 164.93"},
        {"vent", "Vent", "16x8", std::int64_t{1}, "62 62 4.65 66.65 40 106.65"},
        {"vent qty 0", "Vent", "16x8", std::int64_t{0}, "62 62 4.65 66.65 40 106.65"},
        {"vent qty text", "Vent", "16x8", std::string("abc"), "62 62 4.65 66.65 40 106.65"},
        {"vent no price x3", "vent", "24x16", std::int64_t{3}, "32 96 7.2 103.2 120 223.2"},
    };
    // A quantity that is not a number can only come from outside the program.
    ASSERT_TRUE(db.execute("PRAGMA ignore_check_constraints = ON").ok());
    // Every panel starts with a price of $999, so an amount the step failed to rewrite would stand
    // out.
    for (const auto& c : cases)
        add({.size = c.size,
             .qty = c.qty,
             .panelPrice = dollars("999"),
             .noTax = dollars("999"),
             .style = c.style,
             .vent = c.vent,
             .blocks = blocks});
    ASSERT_TRUE(db.execute("PRAGMA ignore_check_constraints = OFF").ok());
    ctx.terms.tax = pricing::rateAtRest(7.5);
    typeLabor("$500.00");
    typeDeposit("$50.00");
    totals.setUpdateTotalsEnabled(true);

    run(TotalsStep::Reprice);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string got;
        for (const char* col : {"PanelPrice", "TotalNoTax", "TotalTx", "TotalPrice", "TotalLabor", "TotalMatLbr"})
            got += (got.empty() ? "" : " ") + cell(c.size, col);
        EXPECT_EQ(got, c.expected);
    }
    // Labor for the five panels is 80 + 40 + 40 + 40 + 120 = 320, and the material is 79 + 62 + 62
    // + 62 + 96 = 361.
    EXPECT_EQ(laborText(), "$320.00") << "typed amounts are dropped; the labor is summed";
    EXPECT_EQ(depositText(), "$0.00");
    EXPECT_EQ(shown(AmountLabel::Material), "$361.00 ");
    EXPECT_FALSE(totals.updateTotalsEnabled());

    // With ChkVentInc a vented panel is charged its solid blocks (and still its vent).
    ctx.terms.ventIncluded = 1;
    run(TotalsStep::Reprice);
    // The solid blocks at 39.50 plus the vent at 30, where the vented blocks gave 32 + 30 = 62.
    EXPECT_EQ(cell("vent", "PanelPrice"), "69.5");
}

TEST_F(TotalsTest, aRepriceThatFailsHalfWayWritesNothingAndKeepsTheShownTotals)
{
    addExample();
    add({.size = "c", .noTax = dollars("5"), .labor = dollars("7")});
    typeDeposit("$50.00");
    run(TotalsStep::Sum);
    const std::string before = amounts();
    // Refuses only b, the second of three records, so that a has already been rewritten when the
    // failure comes and there is something to roll back.
    ASSERT_TRUE(db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON Save WHEN NEW.Size = 'b' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .ok());

    auto r = step(TotalsStep::Reprice);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("refused"), std::string::npos);
    EXPECT_EQ(cell("a", "TotalNoTax"), "100") << "the record before the failure is rolled back";
    EXPECT_EQ(cell("a", "TotalLabor"), "40");
    EXPECT_EQ(amounts(), before);
    // Had the failed step left its wish to keep the typed labor behind, the sum would show $1.00.
    // It must show the panels' labor, 40 + 60 + 7.
    typeLabor("$1.00");
    run(TotalsStep::Sum);
    EXPECT_EQ(laborText(), "$107.00") << "nothing of the failed step is kept for the next one";

    // Again: nothing of the first attempt made the second one pass.
    auto again = step(TotalsStep::Reprice);
    ASSERT_FALSE(again.ok());
    EXPECT_NE(again.error().message.find("refused"), std::string::npos);
    EXPECT_EQ(cell("a", "TotalNoTax"), "100");
}

// Summing alone would leave every saved panel at its old price while the totals claim the
// chosen list's: a rewriting step handed to TotalList is refused, and nothing moves.
TEST_F(TotalsTest, totalListRefusesTheStepsThatRewriteTheSavedPanels)
{
    addExample();
    run(TotalsStep::Sum);
    const std::string before = amounts();
    // Changes the stored amounts behind the totals. If a refused step summed after all, the
    // material would drop to $2.00 and the comparison would fail.
    ASSERT_TRUE(db.execute("UPDATE Save SET TotalNoTax = ?1", {dollars("1")}).ok());
    for (const TotalsStep mode : {TotalsStep::Reprice, TotalsStep::Retax}) {
        EXPECT_THROW((void)totals.TotalList(mode), std::logic_error);
        EXPECT_EQ(amounts(), before);
    }
}

// An amount too large to add up is the amounts' problem: its number must stay outside the
// range start-up takes for a damaged file, or one odd panel would swap in the backup copy.
TEST_F(TotalsTest, amountsTooLargeToAddUpAreNotMistakenForDamage)
{
    addExample();
    run(TotalsStep::Sum);
    const std::string before = amounts();
    // At 100% tax the price with tax would be twice 9,000,000,000,000,000,000. The stored amount
    // fits a 64-bit integer, whose limit is about 9.22 x 10^18, but the doubled one does not.
    ctx.terms.tax = pricing::rateAtRest(100);
    ASSERT_TRUE(db.execute("UPDATE Save SET TotalNoTax = 9000000000000000000 WHERE Size = 'a'").ok());

    auto r = step(TotalsStep::Retax);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().number, base::errc::kOverflow);
    EXPECT_FALSE(r.error().number >= 2440 && r.error().number <= 3660);
    EXPECT_EQ(amounts(), before) << "the shown totals stay";
}

TEST_F(TotalsTest, atStartUpStoredPricesStayAndADifferenceOffersTheUpdate)
{
    // Solid blocks 10 x $2.50 = $25.00 per panel from the list.
    struct Case {
        const char* name;
        Value storedB;
        bool enabled;
        const char* noTaxB;
    };
    // The list price is $25. A stored 27.5 is kept, gives 55 for two panels and offers the update.
    // A missing price is filled in from the list and is no difference, so the button stays off.
    const Case cases[] = {
        {"all match", dollars("25"), false, "50"},
        {"one typed", dollars("27.5"), true, "55"},
        {"no stored price", Value{}, false, "50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.execute("DELETE FROM Save").ok());
        add({.size = "a", .panelPrice = dollars("25"), .noTax = dollars("1"), .blocks = {10}});
        add({.size = "b", .qty = std::int64_t{2}, .panelPrice = c.storedB, .noTax = dollars("1"), .blocks = {10}});
        // An invisible window is what marks start-up here. With a visible one, the same step
        // replaces the stored prices with the list's.
        ctx.visible = false;
        // Starts from the opposite of the expected state, so the step has to set the button
        // itself.
        totals.setUpdateTotalsEnabled(!c.enabled);
        run(TotalsStep::Reprice);
        EXPECT_EQ(totals.updateTotalsEnabled(), c.enabled);
        EXPECT_EQ(cell("b", "TotalNoTax"), c.noTaxB);
        EXPECT_EQ(cell("b", "TotalTx"),
                  pricing::MoneyText(pricing::RoundCents(pricing::ScaleMoney(Money{dollars(c.noTaxB)}, 0.06))));
    }
}

TEST_F(TotalsTest, retaxKeepsPricesAndTheTypedLabor)
{
    addExample();
    run(TotalsStep::Sum);
    ASSERT_TRUE(laborLeft("$150.00", "$100.00").ok());
    ctx.terms.tax = pricing::rateAtRest(10);
    // Only the unit price is set. For two panels it gives 125.275 x 2 = 250.55, which checks that
    // re-taxing neither rounds the price nor takes it from the list.
    ASSERT_TRUE(db.execute("UPDATE Save SET PanelPrice = ?1 WHERE Size = 'b'", {dollars("125.275")}).ok());
    // The argument says whether the current panel is saved. For an unsaved one the caller is told
    // to re-tax the saved panels; for a saved one it is told to do nothing.
    auto retax = totals.taxChanged(false);
    ASSERT_TRUE(retax.ok());
    EXPECT_EQ(*retax, TotalsStep::Retax);
    EXPECT_EQ(totals.taxChanged(true).value(), TotalsStep::Idle) << "a saved current panel re-taxes itself";
    run(*retax);
    EXPECT_EQ(cell("b", "PanelPrice"), "125.275");
    EXPECT_EQ(cell("b", "TotalNoTax"), "250.55");
    // 10% of 250.55 is 25.055, rounded up to 25.06. With it the price is 275.61, and b's labor of
    // 60 brings that to 335.61.
    EXPECT_EQ(cell("b", "TotalTx"), "25.06");
    EXPECT_EQ(cell("b", "TotalPrice"), "275.61");
    EXPECT_EQ(cell("b", "TotalMatLbr"), "335.61") << "material and labor follow the new tax";
    EXPECT_EQ(amounts(), "$350.55 |$35.06 |$385.61 |$150.00|$0.00|$535.61 ");
    run(TotalsStep::Sum);
    EXPECT_EQ(laborText(), "$100.00") << "the typed labor was kept for the re-tax only";
}

TEST_F(TotalsTest, noCheckedPanelAndAnEmptyListShowZeros)
{
    addExample();
    typeDeposit("$50.00");
    run(TotalsStep::Sum);
    // Unchecking the last line: the list step resets the amounts, then sums.
    ASSERT_TRUE(db.execute("UPDATE Save SET PnlSelect = 0").ok());
    // The reset has to come before the sum: it is what clears the typed $50 deposit, which a plain
    // sum would keep.
    totals.resetAmounts();
    run(TotalsStep::Sum);
    EXPECT_EQ(totals.quantitySummary(), QuantitySummary{QuantitySummary::Kind::NoneSelected});
    EXPECT_EQ(amounts(), "$0.00 |$0.00 |$0.00 |$0.00|$0.00|$0.00 ");

    typeDeposit("$50.00");
    // Here no reset is needed, as re-pricing drops the typed deposit by itself.
    run(TotalsStep::Reprice);
    EXPECT_EQ(totals.quantitySummary(), QuantitySummary{QuantitySummary::Kind::NoneSelected});
    EXPECT_EQ(depositText(), "$0.00");
    EXPECT_EQ(shown(AmountLabel::Due), "$0.00 ");

    ASSERT_TRUE(db.execute("DELETE FROM Save").ok());
    typeLabor("$9.00");
    totals.setUpdateTotalsEnabled(true);
    run(TotalsStep::Sum);
    // The default summary stands for an empty list and differs from NoneSelected, which means
    // there are panels but none is checked.
    EXPECT_EQ(totals.quantitySummary(), QuantitySummary{});
    EXPECT_EQ(laborText(), "$0.00");
    EXPECT_FALSE(totals.updateTotalsEnabled());
}

TEST_F(TotalsTest, damagedRowsCountAsZeroInTheSums)
{
    ASSERT_TRUE(db.execute("PRAGMA ignore_check_constraints = ON").ok());
    add({.size = "a", .qty = std::string("abc")});
    add({.size = "b", .qty = std::int64_t{1}, .noTax = dollars("10")});
    ASSERT_TRUE(db.execute("PRAGMA ignore_check_constraints = OFF").ok());
    run(TotalsStep::Sum);
    EXPECT_EQ(amounts(), "$10.00 |$0.60 |$10.60 |$0.00|$0.00|$10.60 ");
    // The quantity "abc" adds no windows, so only b is counted.
    EXPECT_EQ(totals.quantitySummary(), (QuantitySummary{QuantitySummary::Kind::Windows, 1}));

    run(TotalsStep::Retax);
    // Zero and not "null": re-taxing writes an amount even where the record had none.
    EXPECT_EQ(cell("a", "TotalPrice"), "0");
}

TEST_F(TotalsTest, oneSavedPanelDisablesUpdateTotalsUnlessItsPriceIsOutOfDate)
{
    struct Case {
        int panels;
        bool outOfDate;
        KeepLabor keep;
        bool enabled;
    };
    // A single panel turns the button off. An out-of-date price or a kept labor amount prevents
    // that, and with two panels the sum leaves the button alone.
    const Case cases[] = {
        {1, false, KeepLabor::No, false},
        {1, true, KeepLabor::No, true},
        {1, false, KeepLabor::Yes, true},
        {2, false, KeepLabor::No, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panels);
        ASSERT_TRUE(db.execute("DELETE FROM Save").ok());
        for (int i = 0; i < c.panels; ++i)
            add({.size = std::to_string(i)});
        ctx.panel.PriceOutOfDate = c.outOfDate;
        totals.setUpdateTotalsEnabled(true);
        run(TotalsStep::Sum, c.keep);
        EXPECT_EQ(totals.updateTotalsEnabled(), c.enabled);
    }
}

TEST_F(TotalsTest, staleTotalsRuleEnablesTheUpdateWhenAnotherOrAnUncheckedPanelIsSaved)
{
    struct Case {
        int panels;
        bool currentSaved;
        bool currentChecked;
        bool enabled;
    };
    // The update is offered as soon as a saved panel other than the current one exists, or when
    // the current one is saved but unchecked. Only an empty list, or a checked current panel saved
    // alone, leaves it off.
    const Case cases[] = {
        {0, false, false, false}, {1, true, true, false}, {1, true, false, true},
        {1, false, false, true},  {2, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.panels) + (c.currentSaved ? " saved" : "")
                     + (c.currentChecked ? " checked" : ""));
        ASSERT_TRUE(db.execute("DELETE FROM Save").ok());
        for (int i = 0; i < c.panels; ++i)
            add({.size = std::to_string(i)});
        totals.setUpdateTotalsEnabled(false);
        ASSERT_TRUE(totals.applyStaleTotalsRule(c.currentSaved, c.currentChecked).ok());
        EXPECT_EQ(totals.updateTotalsEnabled(), c.enabled);
    }
}

TEST_F(TotalsTest, longAmountsAreLeftAligned)
{
    // The tax of 6% is 740,740.73, which gives the total of 13,086,419.63 below.
    add({.noTax = dollars("12345678.9"), .labor = Value{}});
    run(TotalsStep::Sum);
    EXPECT_EQ(shown(AmountLabel::Material), "$12,345,678.90 ");
    EXPECT_TRUE(totals.rightAligned(AmountLabel::Material));
    EXPECT_EQ(shown(AmountLabel::Total), "$13,086,419.63 ");
    ctx.terms.tax = pricing::rateAtRest(50);
    run(TotalsStep::Sum);
    EXPECT_EQ(shown(AmountLabel::Total), "$18,518,518.35 ");
    // A negative deposit adds to the amount due, which makes it one digit longer than the total:
    // $118,518,518.35 is aligned left, while $18,518,518.35 still fits on the right.
    typeDeposit("-$100,000,000.00");
    run(TotalsStep::Sum);
    EXPECT_EQ(shown(AmountLabel::Due), "$118,518,518.35 ");
    EXPECT_FALSE(totals.rightAligned(AmountLabel::Due));
    EXPECT_TRUE(totals.rightAligned(AmountLabel::Total));
}

TEST_F(TotalsTest, theInvoiceTypeNamesTheLaborLineAndBringsBackTheKeptAmount)
{
    addExample(); // labor 40 + 60 on the panels
    run(TotalsStep::Sum);
    totals.setKeptAmount(pricing::ParseMoney("$45.00"));
    struct Step {
        const char* type;
        const char* caption;
        const char* labor;
    };
    // The steps build on each other, since each starts with the caption the one before left. That
    // is why Estimate appears twice: it turns Delivery into Misc. but leaves Labor as it is.
    const Step steps[] = {
        {"Delivery", "Delivery", "$45.00"}, // the kept amount, typed
        {"Estimate", "Misc.", "$45.00"},    // never keeps "Delivery"
        {"Install", "Labor", "$100.00"},    // the panels' labor
        {"Estimate", "Labor", "$100.00"},   // keeps "Labor"
        {"Pickup", "Misc.", "$45.00"},      {"", "Misc.", "$45.00"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.type);
        ASSERT_TRUE(totals.applyInvoiceType(step.type).ok());
        EXPECT_EQ(totals.laborCaption(), step.caption);
        EXPECT_EQ(laborText(), step.labor);
    }

    // The captions' own switches, and a new invoice.
    totals.toggleLaborCaption();
    EXPECT_EQ(totals.laborCaption(), "Labor");
    totals.toggleLaborCaption();
    EXPECT_EQ(totals.laborCaption(), "Misc.");
    totals.toggleDepositCaption();
    EXPECT_EQ(totals.depositCaption(), "Discount");
    // A deposit larger than the rest, and the tax switched off, leave something for newInvoice()
    // to undo: it must bring back the tax, the Labor caption and zero amounts, with no negative
    // mark left over.
    typeDeposit("$900.00");
    ASSERT_TRUE(totals.switchTaxes().ok());
    run(TotalsStep::SumTyped);
    ASSERT_TRUE(totals.amountDueNegative());
    totals.newInvoice();
    EXPECT_EQ(totals.laborCaption(), "Labor");
    EXPECT_EQ(totals.depositCaption(), "Discount") << "a new invoice keeps the deposit line's wording";
    EXPECT_TRUE(totals.taxesIncluded());
    EXPECT_EQ(laborText(), "$0.00");
    EXPECT_EQ(depositText(), "$0.00");
    EXPECT_EQ(shown(AmountLabel::Due), "$0.00 ");
    EXPECT_FALSE(totals.amountDueNegative());
}

} // namespace
} // namespace lumenar::test
