// The invoice value the documents read, on a real data file driven through the window
// model: the checked panels in line order, the totals as the pane shows them, the company
// lines of the settings record.
#include "documents/Invoice.h"
#include "store/MiscRecord.h"
#include "support/FakeClock.h"
#include "support/FormFixture.h"

namespace lumenar::test {
namespace {

using ui::ControlId;

// Panels are entered through the window model's controls, then read() builds the invoice from the
// same workbench, and the tests hold its values against the texts those controls show. Some
// amounts are also written out, so an error shared by pane and invoice would still be seen.
class InvoiceValueTest : public FormFixture {
protected:
    FakeClock clock;

    void SetUp() override
    {
        FormFixture::SetUp();
        dialogs.answers.clear();
    }

    // Clears the previous calculation, solves the panel, types the quantity and adds the panel to
    // the list. The order counts, as the quantity goes with the panel just solved. A later call
    // lands above an earlier one in the list.
    void savePanel(std::string_view width, std::string_view height, std::string_view quantity)
    {
        form.click(ControlId::CmdCalc_1); // clear
        solve(width, height);
        keypad(quantity);
        click(ControlId::CmdList_1);
    }

    // Without arguments the header and comments are empty, enough for tests of rows and totals.
    // The result may hold an error, so callers check ok() first.
    base::Result<documents::Invoice> read(const documents::InvoiceHeader& header = {},
                                          const documents::CommentLines& comments = {})
    {
        return documents::readInvoice(form.workbench(), header, comments, clock);
    }
};

TEST_F(InvoiceValueTest, holdsTheCheckedPanelsInLineOrderAndTheTotalsAsShown)
{
    form.click(ControlId::CmdCalc_3);
    typePrice(ControlId::TxtPrice_0, "2.5");
    typePrice(ControlId::TxtTax, "6");
    // At $2.50 a block, 48 blocks give $120 and two panels $240; 25 blocks give $62.50 and three
    // panels $187.50. The $40 panel is unchecked below, so material comes to $427.50.
    savePanel("48", "64", "2"); // 48 blocks: $120 each
    savePanel("32", "32", "1"); // 16 blocks: $40
    savePanel("40", "40", "3"); // 25 blocks: $62.50 each
    // Lines, newest on top: 40x40, 32x32, 48x64. The middle one is left off the invoice.
    form.itemChecked(ControlId::SList, 1, false);
    // More than the checked panels cost: $427.50 with 6% tax is $453.15, so the amount due falls
    // below zero and amountDueNegative can be checked.
    typePrice(ControlId::TxtDeposit, "500");

    store::MiscRecord misc(db, LUMENAR_VERSION, "");
    // TitleC is stored as an empty value and the fourth line is not set here; both must read as
    // empty strings.
    ASSERT_TRUE(misc.set({{store::MiscField::TitleA, store::Value(std::string("Jones Glass"))},
                          {store::MiscField::TitleB, store::Value(std::string("12 Main St"))},
                          {store::MiscField::TitleC, store::Value()}})
                    .ok());
    clock.current = {2026, 12, 16, 14, 5, 9};
    documents::InvoiceHeader header;
    header.billTo[0] = "Ann Smith";
    header.invoiceNumber = "1043";
    header.type = "Pickup";
    const documents::CommentLines comments{"Paid on delivery", "", "", ""};

    auto invoice = read(header, comments);
    ASSERT_TRUE(invoice.ok()) << invoice.error().message;
    const auto& lines = form.control(ControlId::SList).items;
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(invoice->rows.size(), 2u);
    EXPECT_EQ("3 - " + invoice->rows[0].description, lines[0]);
    EXPECT_EQ("2 - " + invoice->rows[1].description, lines[2]);
    EXPECT_EQ(invoice->rows[0].quantity, 3);
    // Money counts ten-thousandths of a dollar, so 625'000 is $62.50.
    EXPECT_EQ(invoice->rows[0].unitPrice, pricing::Money{625'000});
    EXPECT_EQ(invoice->rows[0].amount, pricing::Money{1'875'000});
    EXPECT_EQ(invoice->rows[1].unitPrice, pricing::Money{1'200'000});
    EXPECT_EQ(invoice->rows[1].amount, pricing::Money{2'400'000});
    EXPECT_EQ(invoice->savedPanels, 3);

    auto text = [&](ControlId id) { return form.control(id).text; };
    const auto& t = invoice->totals;
    // The amounts as the pane's labels show them, each with its trailing blank.
    auto shown = [](pricing::Money m) { return documents::amountText(m) + " "; };
    EXPECT_EQ(shown(t.material), text(ControlId::LblAmt_0));
    EXPECT_EQ(t.material, pricing::Money{4'275'000});
    EXPECT_EQ(shown(t.tax), text(ControlId::LblAmt_1));
    EXPECT_EQ(shown(t.total), text(ControlId::LblAmt_2));
    EXPECT_EQ(documents::amountText(t.labor), text(ControlId::TxtLbr));
    EXPECT_EQ(documents::amountText(t.deposit), "$500.00");
    EXPECT_EQ(shown(t.amountDue), text(ControlId::LblAmtx));
    EXPECT_TRUE(t.amountDueNegative);
    EXPECT_TRUE(t.taxesIncluded);
    EXPECT_EQ(pricing::shownRateText(t.taxRate.shown), "6%");
    EXPECT_EQ(text(ControlId::TxtTax), "6%") << "as the field shows it";
    EXPECT_EQ(t.laborCaption, "Labor");
    EXPECT_EQ(t.depositCaption, "Deposit");
    EXPECT_EQ("   Qty - " + documents::windowCount(t) + "  Windows", text(ControlId::LblInv_12));

    EXPECT_EQ(invoice->company, (std::array<std::string, 4>{"Jones Glass", "12 Main St", "", ""}));
    EXPECT_EQ(invoice->header, header);
    EXPECT_EQ(invoice->comments, comments);
    EXPECT_EQ(invoice->today, clock.current);

    // The tax switch deducts the taxes: the value follows the pane.
    click(ControlId::CmdInv_13);
    invoice = read();
    ASSERT_TRUE(invoice.ok());
    EXPECT_FALSE(invoice->totals.taxesIncluded);
    EXPECT_EQ(documents::amountText(invoice->totals.total) + " ", text(ControlId::LblAmt_2));
}

TEST_F(InvoiceValueTest, anEmptyListAndAListWithNothingCheckedHaveNoRows)
{
    auto invoice = read();
    ASSERT_TRUE(invoice.ok());
    EXPECT_TRUE(invoice->rows.empty());
    EXPECT_EQ(invoice->savedPanels, 0);
    // The window count is absent here and also with nothing checked below; savedPanels, 0 here and
    // 2 there, tells the two cases apart.
    EXPECT_FALSE(invoice->totals.windows.has_value());
    EXPECT_EQ(form.control(ControlId::LblInv_12).text, "Invoice List Empty");
    EXPECT_EQ(invoice->company, (std::array<std::string, 4>{}));

    savePanel("48", "64", "1");
    savePanel("32", "32", "1");
    click(ControlId::CmdInv_6); // unselect all
    invoice = read();
    ASSERT_TRUE(invoice.ok());
    EXPECT_TRUE(invoice->rows.empty());
    EXPECT_EQ(invoice->savedPanels, 2);
    EXPECT_FALSE(invoice->totals.windows.has_value());
    EXPECT_EQ(form.control(ControlId::LblInv_12).text, "None Selected");
}

TEST_F(InvoiceValueTest, aFailedReadIsReturned)
{
    savePanel("48", "64", "1");
    // With its table renamed, the next read of the saved panels has to fail; the error must come
    // back in the result and name the table.
    ASSERT_TRUE(db.execute("ALTER TABLE Save RENAME TO Gone").ok());
    auto invoice = read();
    ASSERT_FALSE(invoice.ok());
    EXPECT_NE(invoice.error().message.find("Save"), std::string::npos) << invoice.error().message;
}

} // namespace
} // namespace lumenar::test
