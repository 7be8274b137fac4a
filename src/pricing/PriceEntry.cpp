#include "pricing/PriceEntry.h"

#include "base/Text.h"

namespace lumenar::pricing {

namespace {

struct FieldRule {
    MoneyField limit;
    MoneyPattern pattern;     // the accepted text
    MoneyPattern overPattern; // the text behind the limit message
    int maxLength;
};

FieldRule ruleOf(PriceEntryField field)
{
    switch (field) {
    case PriceEntryField::BlockPrice:
        return {MoneyField::BlockPrice, MoneyPattern::Price, MoneyPattern::PriceOverLimit, 6};
    case PriceEntryField::VentPrice:
        return {MoneyField::VentPrice, MoneyPattern::Price, MoneyPattern::PriceOverLimit, 7};
    case PriceEntryField::LaborPrice:
        return {MoneyField::LaborPrice, MoneyPattern::LaborPrice, MoneyPattern::LaborPrice, 9};
    case PriceEntryField::TaxPercent:
        return {MoneyField::TaxPercent, MoneyPattern::Percent, MoneyPattern::Percent, 6};
    case PriceEntryField::PanelPrice:
        return {MoneyField::PanelPrice, MoneyPattern::Dollars, MoneyPattern::Dollars, 13};
    case PriceEntryField::InvoiceAmount:
        return {MoneyField::InvoiceAmount, MoneyPattern::Dollars, MoneyPattern::Dollars, 14};
    }
    return {MoneyField::BlockPrice, MoneyPattern::Price, MoneyPattern::PriceOverLimit, 6};
}

EntryCheck refuse(EntryCheck::Verdict verdict, std::string shown, std::string message, ports::MsgIcon icon)
{
    EntryCheck c;
    c.verdict = verdict;
    c.text = std::move(shown);
    c.message.text = std::move(message);
    c.message.icon = icon;
    return c;
}

} // namespace

int maxEntryLength(PriceEntryField field)
{
    return ruleOf(field).maxLength;
}

EntryCheck checkEntry(PriceEntryField field, std::string_view typed, std::string_view lineName)
{
    const FieldRule rule = ruleOf(field);
    const bool tax = field == PriceEntryField::TaxPercent;
    // Trimmed first, so a pasted "7% " loses its blank before its percent sign.
    std::string text = base::trim(typed);
    if (tax && !text.empty() && text.back() == '%')
        text = base::trim(text.substr(0, text.size() - 1));
    if (text.empty())
        text = tax ? "0" : "$0.00";

    const auto value = ParseMoney(text);
    if (!value || *value < Money{})
        return refuse(EntryCheck::Verdict::Invalid, text, tax ? invalidNumberMessage(text) : invalidPriceMessage(text),
                      ports::MsgIcon::Warning);

    // The price fields check the value as they would show it (99.994 is $99.99); the tax
    // rate and the panel price check the value as typed, so 1600000.001 is over the
    // panel's limit, and their refused text stands as typed behind the message.
    const bool asTyped = tax || field == PriceEntryField::PanelPrice;
    const std::string formatted = FormatMoney(*value, rule.pattern);
    const Money shown = asTyped ? *value : ParseMoney(formatted).value_or(*value);
    if (exceedsLimit(rule.limit, shown))
        return refuse(EntryCheck::Verdict::OverLimit, asTyped ? text : FormatMoney(*value, rule.overPattern),
                      limitMessage(rule.limit, lineName), ports::MsgIcon::Information);

    EntryCheck c;
    if (tax) {
        std::string v = formatted;
        if (!v.empty() && v.back() == '.')
            v.pop_back();
        c.value = ParseMoney(v).value_or(Money{});
        c.text = v + "%";
    } else if (field == PriceEntryField::PanelPrice) {
        c.value = ParseMoney(formatted).value_or(*value);
        c.text = ShowAmount(c.value);
    } else {
        c.value = shown;
        c.text = formatted;
    }
    return c;
}

} // namespace lumenar::pricing
