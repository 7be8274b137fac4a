// The quantity as a value that keeps its digits, and its change reaction: every assignment
// of LblQty re-prices the quantity, also one that leaves it as it was, and Backspace
// assigns step by step.
#include "calc/Calculator.h"
#include "support/NoInvoice.h"
#include "support/Quantities.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lumenar::calc {
namespace {

// Records the quantity each quantity-only re-pricing saw, and the totals step it asked for.
class RecordingPricer : public PanelPricer, public VentPrices {
public:
    // Points into the calculator under test. It has to be set before the first PriceMode::Keep
    // call, which reads the quantity through it.
    const PanelState* state = nullptr;
    std::vector<std::string> quantities;
    std::vector<TotalsStep> steps;

    // Other modes go unrecorded, so the lists hold quantity re-pricings alone, one entry in each
    // list per call.
    void PricePnl(PriceMode mode, TotalsStep after) override
    {
        if (mode == PriceMode::Keep) {
            quantities.push_back(test::digitsOf(state->LblQty));
            steps.push_back(after);
        }
    }
    base::Money ventPrice(const std::string&) const override { return {}; }
};

class ShownWindow : public PanelWindow {
public:
    // Any message or reported failure fails the running test, so the tests need not check for
    // silence themselves.
    void showMessage(const ports::Message&) override { ADD_FAILURE() << "no message expected"; }
    void reportFailure(const base::Error& error) override { ADD_FAILURE() << "reported: " << error.message; }
    void parkFocus() override {}
    bool windowVisible() const override { return true; }
};

class QuantityTest : public ::testing::Test {
protected:
    RecordingPricer pricer;
    test::NoInvoice invoice;
    ShownWindow window;
    // Declared last because it is built from the members above, which therefore also outlive it.
    // The one pricer serves both as PanelPricer and as VentPrices.
    Calculator calc{pricer, pricer, invoice, invoice, window};

    // A solved 48 x 64 panel with the quantity active.
    void SetUp() override
    {
        pricer.state = &calc.state();
        // Two digits fill the width and two the height, after which the focus has moved on to the
        // quantity, field 2, without any further key.
        for (char d : std::string("4864"))
            calc.KeypadDigit(d);
        ASSERT_EQ(calc.state().ChkFocus, 2);
        ASSERT_FALSE(calc.state().genericVentList());
        // Entering the sizes may have recorded re-pricings; each test starts from an empty list.
        pricer.quantities.clear();
    }
};

TEST(QuantityValue, keepsTheDigitsItWasEnteredWith)
{
    struct Case {
        const char* in;
        const char* asIs;       // ofDigits as the field shows it
        const char* zerosGone;  // withoutLeadingZeros(2), as the field is left
        const char* backspaced; // withoutLastDigit
    };
    // Anything but digits gives an empty quantity rather than a partial one: "1.5" does not become
    // 1. At most two leading zeros go, so "000" keeps one, while "00" and "0" end up empty.
    const Case cases[] = {
        {"05", "05", "5", "0"},    {"00", "00", "", "0"},       {"0", "0", "", ""},
        {"000", "000", "0", "00"}, {"100", "100", "100", "10"}, {"12345", "12345", "12345", "1234"},
        {"", "", "", ""},          {"1.5", "", "", ""},         {"-2", "", "", ""},
        {" 5", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const Quantity q = Quantity::ofDigits(c.in);
        EXPECT_EQ(test::digitsOf(q), c.asIs);
        EXPECT_EQ(test::digitsOf(q.withoutLeadingZeros(2)), c.zerosGone);
        EXPECT_EQ(test::digitsOf(q.withoutLastDigit()), c.backspaced);
    }
    EXPECT_EQ(Quantity::ofDigits("07").value(), 7);
    EXPECT_EQ(Quantity{}.withDigit('0').withDigit('7'), Quantity::ofDigits("07"));
    // Equality goes by the digits, not by the value: both are worth 7, yet they differ.
    EXPECT_NE(Quantity::ofDigits("7"), Quantity::ofDigits("07"));
}

TEST_F(QuantityTest, everyAssignmentRepricesTheQuantity)
{
    struct Case {
        const char* name;
        std::function<void(Calculator&)> act;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"the same text again",
         [](Calculator& c) {
             c.setLblQty(test::qty("5"));
             c.setLblQty(test::qty("5"));
         },
         {"5", "5"}},
        {"leaving the field keeps the text",
         [](Calculator& c) {
             c.setLblQty(test::qty("5"));
             c.setChkFocus(0);
         },
         {"5", "5"}},
        {"Backspace on 12",
         [](Calculator& c) {
             c.setLblQty(test::qty("12"));
             c.Backspace();
         },
         {"12", "1"}},
        {"Backspace on 05 leaves 0, which is no quantity",
         [](Calculator& c) {
             c.setLblQty(test::qty("05"));
             c.Backspace();
         },
         {"05", "0", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one calculator, and one of them leaves the field, so each begins by
        // making the quantity active again. The lists are cleared after that, so that nothing
        // recorded on the way in counts.
        calc.setChkFocus(2);
        pricer.quantities.clear();
        pricer.steps.clear();
        c.act(calc);
        // The order and the repeats matter: Backspace on 05 has to show "0" and then the empty
        // quantity as two separate re-pricings.
        EXPECT_EQ(pricer.quantities, c.seen);
        // A saved panel's new quantity changes the invoice: its totals follow the entry.
        EXPECT_EQ(pricer.steps, std::vector<TotalsStep>(c.seen.size(), TotalsStep::ByLaborLine));
    }
}

TEST_F(QuantityTest, codeClearingTheQuantityDoesNotReprice)
{
    calc.setLblQty(test::qty("7"));
    pricer.quantities.clear();
    // Unlike setLblQty, the reset empties the quantity without a PriceMode::Keep call.
    calc.ResetPanel();
    EXPECT_EQ(test::digitsOf(calc.state().LblQty), "");
    EXPECT_TRUE(pricer.quantities.empty());
}

TEST_F(QuantityTest, firstDigitInTheFieldMadeActiveReplacesTheQuantityWithOneRepricing)
{
    calc.setLblQty(test::qty("7"));
    // Leaving the field and coming back makes it newly active, so the next digit starts afresh: 3
    // gives "3", not "73". Leaving re-prices the 7 once more, hence the clearing before the key.
    calc.setChkFocus(0);
    calc.setChkFocus(2);
    pricer.quantities.clear();
    calc.KeypadDigit('3');
    EXPECT_EQ(test::digitsOf(calc.state().LblQty), "3");
    EXPECT_EQ(pricer.quantities, std::vector<std::string>{"3"}) << "the old quantity goes without a re-pricing";
}

} // namespace
} // namespace lumenar::calc
