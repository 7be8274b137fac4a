/*
 * Turns key presses and choices on a calculator pane into a sized, solved and priced panel, all
 * kept in the one state object m_s. Input edits the size or quantity text, and SyncSizes keeps
 * inches and feet in step. A change of ChkFocus goes through FocusChange, which tidies the field
 * being left and, once both sizes are usable, has CalculatePanel and SolveLayout work out the
 * layout and the vent choice; the pricer then prices it. Setters react by calling further
 * handlers, so ChkList and the quiet flags must be set before an assignment whose reaction is not
 * wanted.
 */
#include "calc/Calculator.h"

#include "base/Text.h"
#include "calc/LayoutSolver.h"
#include "calc/Vents.h"

#include <cstdlib>

namespace lumenar::calc {

using base::isNumeric;
using base::matchesDigitsThen;
using base::numericValue;
using base::stripLeadingZeros;
using base::trim;

namespace {

// A text that is not a number counts as 0 and a fraction is cut off, so the empty part after the
// point in "6." reads as 0 inches.
long long wholeValue(const std::string& s)
{
    return static_cast<long long>(numericValue(s));
}

bool hasPoint(const std::string& s)
{
    return s.find('.') != std::string::npos;
}

std::string beforePoint(const std::string& s)
{
    // Without a point the whole text comes back, because find gives npos and substr takes that as
    // no limit.
    return s.substr(0, s.find('.'));
}

std::string afterPoint(const std::string& s)
{
    auto p = s.find('.');
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

// "#." up to "####.": a feet text that still waits for its inches.
bool endsWithBarePoint(const std::string& s)
{
    return matchesDigitsThen(s, ".", 1, 4);
}

// Carries inches above 11 into feet: "6.15" -> "7.3", "6.12" -> "7" (no point).
std::string carryInches(const std::string& s)
{
    long long feet = wholeValue(beforePoint(s));
    long long inches = wholeValue(afterPoint(s));
    if (inches <= 11)
        return s;
    feet += inches / 12;
    inches %= 12;
    return inches == 0 ? std::to_string(feet) : std::to_string(feet) + "." + std::to_string(inches);
}

// Layout size: the typed size rounded down to an even number of inches.
std::optional<int> layoutSize(const SizeEntry& size)
{
    if (!size.inches())
        return std::nullopt;
    const auto v = static_cast<int>(*size.inches());
    // 37 gives 36, 11 gives 10 and 5 gives 4, which is why isFourOrTen also catches typed sizes of
    // 5 and 11.
    return v - v % 2;
}

bool isFourOrTen(std::optional<int> layout)
{
    return layout == 4 || layout == 10;
}

} // namespace

Calculator::Calculator(PanelPricer& pricer, const VentPrices& vents, SavedPanelLookup& saved, SavedLineMarker& lines,
                       PanelWindow& window)
    : m_pricer(pricer)
    , m_vents(vents)
    , m_saved(saved)
    , m_lines(lines)
    , m_window(window)
{
}

std::optional<int> Calculator::findSaved(const std::string& key)
{
    auto r = m_saved.find(key);
    if (r)
        return *r;
    // Shown, and taken as not saved: the next step that writes reads the record again.
    m_window.reportFailure(r.error());
    return std::nullopt;
}

int Calculator::digitLimit() const
{
    return m_s.Digits == InchDigits::Three ? 3 : 2;
}

bool Calculator::sizesAbove(int limit) const
{
    return m_s.sizesAbove(limit);
}

// Gate at the start of the entry commands. ChkTimeOut refuses them for as long as it is 1;
// BlockNextClick swallows one command and is cleared by doing so, so a command must call this only
// once.
bool Calculator::guard()
{
    if (m_s.ChkTimeOut == 1)
        return false;
    if (m_s.BlockNextClick) {
        m_s.BlockNextClick = false;
        return false;
    }
    return true;
}

// ---- assignments with reactions -------------------------------------------------------

void Calculator::setChkFocus(int value)
{
    // Setting the focus to the field it is already on does nothing, so code that needs a solve
    // while the quantity is active has to call CalculatePanel itself, as KeyboardKey does.
    if (value == m_s.ChkFocus)
        return;
    m_s.ChkFocus = value;
    FocusChange();
}

// Reacts even when the value is unchanged, unlike setChkFocus; QuantityChanged decides whether
// that leads to a new price.
void Calculator::setLblQty(Quantity value)
{
    m_s.LblQty = value;
    QuantityChanged();
}

void Calculator::selectCmbVent(int index)
{
    // -1 is let through and means no selection. Choosing the current index again has no effect,
    // which is why reset sets CmbVentIndex to -1 before it selects.
    if (index < -1 || index >= static_cast<int>(m_s.CmbVentItems.size()) || index == m_s.CmbVentIndex)
        return;
    m_s.CmbVentIndex = index;
    onCmbVentChoice();
}

void Calculator::selectCmbPttn(int index)
{
    // The current index is accepted again here, unlike in selectCmbVent, so choosing the same
    // pattern runs onCmbPttnChoice once more.
    if (index < 0 || index >= static_cast<int>(m_s.CmbPttnItems.size()))
        return;
    m_s.CmbPttnIndex = index;
    onCmbPttnChoice();
}

// ---- keypad ---------------------------------------------------------------------------

void Calculator::KeypadDigit(char d)
{
    if (!guard())
        return;
    m_window.parkFocus();
    const std::string digit(1, d);

    if (m_s.WhqKey == "Q") {
        if (!m_s.LblWH[2]) {
            // The first digit after the field became active replaces the old quantity, silently.
            const Silence quiet(m_quietQuantity);
            setLblQty({});
        }
        // Two digits are the most the quantity takes; a further one starts a new quantity.
        if (m_s.LblQty.digits() >= 2) {
            setLblQty(Quantity{}.withDigit(d));
        } else {
            setLblQty(m_s.LblQty.withDigit(d));
            // A full quantity other than zero moves on to the first empty size, width before
            // height, or to the width when both are filled.
            if (m_s.LblQty.digits() == 2 && m_s.LblQty.value() != 0)
                setChkFocus(m_s.LblSize[0].empty() ? 0 : m_s.LblSize[1].empty() ? 1 : 0);
        }
        m_s.LblWH[2] = !m_s.LblQty.empty();
        return;
    }

    const int f = m_s.WhqKey == "W" ? 0 : 1;
    const int n = digitLimit();
    const bool inches = m_s.inchesMode();
    if (inches) {
        // LblWH[f] is false from the moment the field gets the focus until SyncSizes finds a size
        // in it, so the first digit replaces an old size and later ones are appended.
        if (!m_s.LblWH[f])
            m_s.LblSize[f] = {};
        // With a limit of 2, "00" does not advance the focus, so a 3 typed after it starts over as
        // "3".
        if (m_s.LblSize[f].length() >= n)
            m_s.LblSize[f] = digit;
        else
            m_s.LblSize[f] = m_s.LblSize[f].text() + digit;
        SyncSizes(true);
    } else {
        // A point typed first leaves LblWH[f] false, so "." must be tested before the clearing
        // below or it would be lost. "." and then 5 gives "0.5", that is 5 inches.
        if (m_s.LblFoot[f] == ".")
            m_s.LblFoot[f] = "0.";
        else if (!m_s.LblWH[f])
            m_s.LblFoot[f].clear();
        if (m_s.LblFoot[f].size() > 4)
            m_s.LblFoot[f] = digit;
        else
            m_s.LblFoot[f] += digit;
        // Also fills LblSize from the feet text through SyncSizes. Past 999 inches it resets the
        // panel, and autoAdvance below then finds an empty text and stays.
        FeetLimitCheck(f);
    }
    // A vent list that is not the generic one belongs to the panel solved for the old size.
    // FocusChange solves only while the list is generic, so the clearing has to come before
    // autoAdvance.
    if (!m_s.genericVentList())
        ClearResults();
    autoAdvance(f, inches, n);
}

// Leaves a size field once it is full: two or three digits in inches, five characters in feet,
// such as "12.11". The zero texts listed below stay, since they hold no size yet.
void Calculator::autoAdvance(int f, bool inches, int n)
{
    if (inches) {
        const SizeEntry& size = m_s.LblSize[f];
        if (size == "00" || size == "000" || size.length() < n)
            return;
        // From the height the focus goes back to a width that is still empty; otherwise it goes to
        // the quantity, and that focus change solves a usable panel.
        if (f == 1)
            setChkFocus(m_s.LblSize[0].empty() ? 0 : 2);
        else
            setChkFocus(1);
    } else {
        const std::string& foot = m_s.LblFoot[f];
        if (foot == "00000" || foot == "0.000" || foot == "00.00" || foot == "000.0" || foot.size() != 5)
            return;
        setChkFocus(f == 0 ? 1 : 2);
    }
}

// Refuses a feet text above 999 inches with a message and a full reset. For "83.15" the carried
// form q is "84.3" and the size is 12 * 83 + 15 = 1011, so the message sets 83' 15" equal to 84'
// 3" (1011").
void Calculator::FeetLimitCheck(int f)
{
    const std::string t = m_s.LblFoot[f];
    const std::string q = hasPoint(t) ? carryInches(t) : stripLeadingZeros(t, 3);
    SyncSizes(false);
    if (!isNumeric(q) || m_s.LblSize[f].inchesOrZero() <= 999)
        return;

    m_s.LblFoot[f] = stripLeadingZeros(m_s.LblFoot[f], 3);
    const std::string& foot = m_s.LblFoot[f];
    const std::string r = hasPoint(q) ? beforePoint(q) + "' " + afterPoint(q) + "\"" : q + "'";
    std::string text = "Panel size is limited to 83' 3\" (999\")\n\n";
    if (hasPoint(foot))
        text += foot + " (" + beforePoint(foot) + "'  " + afterPoint(foot) + "\")";
    else
        text += foot + " (" + foot + "')";
    text += "  =  " + r + " (" + m_s.LblSize[f].text() + "\")";
    m_window.showMessage({text, "Lumenar", ports::MsgIcon::Information});
    ResetPanel();
}

void Calculator::KeypadPoint()
{
    if (!guard())
        return;
    m_window.parkFocus();
    if (m_s.ChkFocus == 2 || m_s.inchesMode())
        return;
    const int f = m_s.ChkFocus;
    // The first point after the field became active starts a new text, just as a first digit does.
    if (!m_s.LblWH[f] || !m_s.LblSz[f])
        m_s.LblFoot[f].clear();
    if (hasPoint(m_s.LblFoot[f]))
        return;
    // Four characters leave no room for a point and an inch digit within the five a field holds,
    // so no point is added.
    if (m_s.LblFoot[f].size() > 3) {
        FeetLimitCheck(f);
        if (!m_s.genericVentList())
            ClearResults();
        autoAdvance(f, false, digitLimit());
        return;
    }
    m_s.LblFoot[f] += ".";
}

void Calculator::NextField()
{
    if (!guard())
        return;
    m_window.parkFocus();
    setChkFocus((m_s.ChkFocus + 1) % 3);
}

// Derives one form of both sizes from the other: 75 inches become "6.3", and "6.3" becomes 12 * 6
// + 3 = 75. The digits after the point are whole inches, not a decimal fraction, so "6.10" is 6
// feet 10 inches.
void Calculator::SyncSizes(bool fromInches)
{
    for (int i = 0; i < 2; ++i) {
        if (fromInches) {
            if (!m_s.LblSize[i].inches())
                continue;
            const auto v = static_cast<long long>(*m_s.LblSize[i].inches());
            m_s.LblFoot[i] = std::to_string(v / 12) + "." + std::to_string(v % 12);
        } else {
            std::string u = m_s.LblFoot[i];
            if (!u.empty() && u.back() == '.')
                u += "0";
            if (!isNumeric(u))
                m_s.LblSize[i] = {};
            else if (hasPoint(u))
                m_s.LblSize[i] = std::to_string(12 * wholeValue(beforePoint(u)) + wholeValue(afterPoint(u)));
            else
                m_s.LblSize[i] = std::to_string(12 * wholeValue(u));
        }
    }
    // Only the active size field gets its typed mark and layout size here; the other one keeps
    // what it had.
    if (m_s.ChkFocus == 0 || m_s.ChkFocus == 1) {
        const int f = m_s.ChkFocus;
        m_s.LblWH[f] = !m_s.LblSize[f].empty();
        if (m_s.LblSize[f].empty())
            m_s.LblFoot[f].clear();
        m_s.LblSz[f] = layoutSize(m_s.LblSize[f]);
    }
}

// ---- focus ----------------------------------------------------------------------------

void Calculator::tidyField(int t)
{
    // Inches only lose leading zeros: "048" becomes "48". Feet are put into one form below: "6",
    // "6." and "6.0" all end as "6.0" and "6.05" as "6.5", while a text of zeros empties the
    // field.
    if (m_s.inchesMode() && !m_s.LblSize[t].empty()) {
        m_s.LblSize[t] = stripLeadingZeros(m_s.LblSize[t].text(), 3);
        return;
    }
    std::string u = m_s.LblFoot[t];
    if (!u.empty()) {
        // Leading zeros go, but a zero right before the point stays ("000.5" -> "0.5").
        int removed = 0;
        while (removed < 5 && !u.empty() && u[0] == '0' && !(u.size() > 1 && u[1] == '.')) {
            u.erase(0, 1);
            ++removed;
        }
    }
    if (auto p = u.find('.'); p != std::string::npos) {
        int removed = 0;
        while (removed < 3 && p + 1 < u.size() && u[p + 1] == '0') {
            u.erase(p + 1, 1);
            ++removed;
        }
    }
    if (u.empty() || u == "." || u == "0.") {
        m_s.LblFoot[t].clear();
        m_s.LblSize[t] = {};
        return;
    }
    if (endsWithBarePoint(u))
        u += "0";
    if (isNumeric(u)) {
        // Changes the form, not the length: "6.15" and "7.3" are both 87 inches. "6.12" comes back
        // as "7" and gets its ".0" below.
        u = hasPoint(u) ? carryInches(u) : stripLeadingZeros(u, 3);
        if (!hasPoint(u))
            u += ".0";
    }
    m_s.LblFoot[t] = u;
}

// Runs after ChkFocus has changed, while WhqKey still names the field being left. WhqKey must
// therefore change only at the end, or the wrong field would be tidied.
void Calculator::FocusChange()
{
    if (m_quietFocusChange)
        return;
    const int v = m_s.ChkFocus;
    // Goes through the setter, so the panel can be priced again here even when the quantity stays
    // the same.
    setLblQty(m_s.LblQty.withoutLeadingZeros(2));

    // On the way to the quantity WhqKey tells which size was left; on the way to a size it is the
    // other size that is tidied.
    const int t = v == 2 ? (m_s.WhqKey == "W" ? 0 : 1) : v == 1 ? 0 : 1;
    tidyField(t);

    if (v == 1 || v == 2) {
        const bool both = !m_s.LblSize[0].empty() && !m_s.LblSize[1].empty();
        // The limits of CalculatePanel are tested here first, so a focus change drops the results
        // of an unusable size without showing a refusal.
        if (both && !isFourOrTen(m_s.LblSz[0]) && !isFourOrTen(m_s.LblSz[1])) {
            if (m_s.LblSize[0].inchesOrZero() <= 5 || m_s.LblSize[1].inchesOrZero() <= 5)
                ClearResults();
            else if (m_s.genericVentList())
                CalculatePanel();
        } else {
            ClearResults();
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (m_s.LblSize[i].empty()) {
            m_s.LblSz[i].reset();
            m_s.LblFoot[i].clear();
            m_s.LblWH[i] = false;
        }
    }
    // The new field becomes the target of the keys, and its cleared typed mark makes the next
    // digit replace the old text.
    if (v == 0) {
        m_s.WhqKey = "W";
        m_s.LblWH[0] = false;
    } else if (v == 1) {
        m_s.WhqKey = "H";
        m_s.LblWH[1] = false;
    } else {
        m_s.WhqKey = "Q";
    }
    m_s.LblWH[2] = false;
    // The focus highlight follows ChkFocus in the calculator pane.
}

void Calculator::ClickSizeField(int field)
{
    setChkFocus(field);
    m_window.parkFocus();
}

void Calculator::DoubleClickSizeField(int field)
{
    ClearSize(field);
}

void Calculator::ClickQuantity()
{
    setChkFocus(2);
    m_window.parkFocus();
}

void Calculator::DoubleClickQuantity()
{
    setLblQty({});
    setChkFocus(2);
}

// ---- "=" ------------------------------------------------------------------------------

void Calculator::EqualsMouseDown()
{
    if (m_s.ChkTimeOut == 1)
        return;
    // The press already moves the focus to the quantity, so FocusChange has tidied the size field
    // before EqualsClick runs.
    if (sizesAbove(5))
        setChkFocus(2);
}

void Calculator::EqualsClick()
{
    if (!guard())
        return;
    CalculatePanel();
}

void Calculator::CalculatePanel()
{
    m_window.parkFocus();
    for (auto& foot : m_s.LblFoot) {
        if (endsWithBarePoint(foot))
            foot += "0";
    }
    if (m_s.LblSize[0].empty() || m_s.LblSize[1].empty())
        return;

    // The first reason that applies wins, width before height. The third one covers typed sizes of
    // 10 and 11 inches, whose layout size is 10.
    const char* refusal = nullptr;
    if (m_s.LblSize[0].inches() && *m_s.LblSize[0].inches() <= 5)
        refusal = "6\" is the minimum width for panels.";
    else if (m_s.LblSize[1].inches() && *m_s.LblSize[1].inches() <= 5)
        refusal = "6\" is the minimum height for panels.";
    else if (isFourOrTen(m_s.LblSz[0]) || isFourOrTen(m_s.LblSz[1]))
        refusal = " 4\" and 10\" widths and heights are not available.";
    if (refusal) {
        m_window.showMessage({refusal, "Lumenar", ports::MsgIcon::Information});
        ResetPanel();
        return;
    }

    if (m_s.CmbVentItems.size() > 1) {
        // With the generic list the sizes still have to be solved. Otherwise the layout stands and
        // only the price is worked out again, if it differs.
        if (m_s.genericVentList())
            SolveLayout();
        else if (m_s.panelPriceDiffers())
            m_pricer.PricePnl(PriceMode::Recompute, TotalsStep::ByLaborLine);
    }
    // When FocusChange calls this for a move to the height, the focus stays there, so the height
    // of a panel with both sizes filled can still be edited.
    if (m_s.ChkFocus != 1)
        setChkFocus(2);
}

// ---- other entry commands -------------------------------------------------------------

void Calculator::Backspace()
{
    if (!guard())
        return;
    if (m_s.WhqKey == "Q" && !m_s.LblQty.empty()) {
        setLblQty(m_s.LblQty.withoutLastDigit());
        // If what is left is worth 0, the field is emptied instead of showing a zero quantity.
        if (!m_s.LblQty.empty() && m_s.LblQty.value() == 0)
            setLblQty({});
        m_s.LblWH[2] = !m_s.LblQty.empty();
        return;
    }
    const bool inches = m_s.inchesMode();
    int f = m_s.WhqKey == "W" ? 0 : m_s.WhqKey == "H" ? 1 : -1;
    if (f >= 0 && inches && !m_s.LblSize[f].empty()) {
        const std::string& size = m_s.LblSize[f].text();
        m_s.LblSize[f] = size.substr(0, size.size() - 1);
        SyncSizes(true);
    } else if (f >= 0 && !inches && !m_s.LblFoot[f].empty()) {
        m_s.LblFoot[f].pop_back();
        SyncSizes(false);
    }
    if (m_s.WhqKey != "Q")
        ClearResults();
}

void Calculator::ToggleUnits()
{
    if (!m_s.inchesMode()) {
        m_s.CmdCalc6Enabled = true;
        const auto w = m_s.LblSize[0].inches();
        const auto h = m_s.LblSize[1].inches();
        // A size of 100 inches or more, as in 120 x 36, needs three digits. While either size is
        // missing, two are assumed.
        const bool big = w && h && (*w >= 100 || *h >= 100);
        m_s.Digits = big ? InchDigits::Three : InchDigits::Two;
    } else {
        m_s.CmdCalc6Enabled = false;
    }
}

void Calculator::ToggleDigitCount()
{
    m_s.Digits = m_s.Digits == InchDigits::Three ? InchDigits::Two : InchDigits::Three;
}

void Calculator::ClearSize(int i)
{
    m_s.LblSize[i] = {};
    m_s.LblFoot[i].clear();
    // With both sizes gone the quantity is cleared too; with one left only the results go.
    if (m_s.LblSize[0].empty() && m_s.LblSize[1].empty())
        ResetPanel();
    else
        ClearResults();
}

void Calculator::DeleteActiveField()
{
    const int f = m_s.ChkFocus;
    if (f < 2) {
        m_s.LblFoot[f].clear();
        m_s.LblSize[f] = {};
        m_s.LblSz[f].reset();
        m_s.LblWH[f] = false;
    } else {
        setLblQty({});
        m_s.LblWH[2] = false;
    }
    const bool w = m_s.LblSize[0].empty();
    const bool h = m_s.LblSize[1].empty();
    // With both sizes still filled only the quantity was deleted, so the results stay and
    // setLblQty has dealt with the price.
    if (w && h)
        ResetPanel();
    else if (w || h)
        ClearResults();
}

void Calculator::QuantityChanged()
{
    if (!m_window.windowVisible() || m_quietQuantity)
        return;
    // Prices only while ChkList is Idle. During a lookup or for a matched panel, the step that set
    // ChkList sees to the price itself.
    if (sizesAbove(5) && m_s.ChkList == ListCheck::Idle)
        m_pricer.PricePnl(PriceMode::Keep, TotalsStep::ByLaborLine);
}

void Calculator::KeyboardKey(char k)
{
    if (m_s.Routing == KeyRouting::PriceField || m_s.Routing == KeyRouting::TextField || k == '\b')
        return;
    if (k == '.') {
        const std::string& foot = m_s.LblFoot[m_s.ChkFocus == 0 ? 0 : 1];
        if (!m_s.inchesMode() && !hasPoint(foot))
            KeypadPoint();
    } else if (k == '=') {
        if (m_s.LblSize[0].empty() || m_s.LblSize[1].empty())
            return;
        // The same limits as in CalculatePanel: 4 and 5 fail the first test, and 10 and 11 are the
        // typed sizes with layout size 10. Other sizes go to CalculatePanel below, which shows the
        // refusal.
        auto acceptable = [](const SizeEntry& s) {
            const double v = s.inchesOrZero();
            return v > 5 && v != 10 && v != 11;
        };
        if (acceptable(m_s.LblSize[0]) && acceptable(m_s.LblSize[1])) {
            // A vent list that is not generic means the panel is already solved, so "=" has
            // nothing to do.
            if (!m_s.genericVentList())
                return;
            // Moving the focus solves the panel through FocusChange. With the quantity already
            // active that reaction would not come, hence the direct call.
            if (m_s.ChkFocus != 2)
                setChkFocus(2);
            else
                CalculatePanel();
        } else {
            CalculatePanel();
        }
    } else if (k >= '0' && k <= '9') {
        KeypadDigit(k);
    }
}

// ---- resets ---------------------------------------------------------------------------

void Calculator::ResetPanel()
{
    reset(true);
}

void Calculator::ClearResults()
{
    reset(false);
}

// Both kinds of reset clear the results and drop the solved vent list; the full one also empties
// the entry fields and puts the focus on the width.
void Calculator::reset(bool full)
{
    m_s.Routing = KeyRouting::Keypad;
    if (full) {
        // Set by hand, because setChkFocus(0) at the end does nothing when the width is already
        // active.
        m_s.WhqKey = "W";
        ++m_s.ResetCount; // takes the hover clear button away
        for (int i = 0; i < 2; ++i) {
            m_s.LblSz[i].reset();
            m_s.LblSize[i] = {};
            m_s.LblFoot[i].clear();
            m_s.LblWH[i] = false;
        }
        {
            const Silence quiet(m_quietQuantity);
            setLblQty({});
        }
        m_s.LblWH[2] = false;
    }
    setPanelPrice(base::Money{});
    m_s.ComputedPrice = base::Money{};
    m_s.Tax = m_s.Total = base::Money{};
    setVentPrice(base::Money{});
    m_s.QuantityBlocks = {};
    m_s.PricedVent.clear();

    m_s.PanelKey.clear();
    m_s.PriceOutOfDate = false;
    findSaved("");

    m_s.InInvoiceList = false;
    m_s.LblVentLocVisible = false;

    m_s.BreakdownPanels = m_s.BreakdownMaterial = m_s.BreakdownLabor = base::Money{};

    if (!m_s.genericVentList()) {
        // The generic list has to be back before the next solve, since CalculatePanel calls
        // SolveLayout only while it is there.
        m_s.CmbVentItems = {" Solid", " Vent"};
        m_s.CmbVentIndex = -1;
        selectCmbVent(m_s.Style == PanelStyle::Solid ? 0 : 1);
    }
    if (full)
        setChkFocus(0);
}

// ---- solve, style and vents -----------------------------------------------------------

std::string Calculator::buildPanelKey() const
{
    // The key holds the sizes as typed, the style, the vent in brackets for a vented panel, and
    // the pattern. LblVent and TxtPttn must be up to date before the call.
    std::string key = m_s.LblSize[0].text() + " x " + m_s.LblSize[1].text() + " " + styleText(m_s.Style);
    if (m_s.Style == PanelStyle::Vent)
        key += " (" + m_s.LblVent + ")";
    return key + " / " + m_s.TxtPttn;
}

void Calculator::SolveLayout()
{
    const auto w = m_s.LblSize[0].inches();
    const auto h = m_s.LblSize[1].inches();
    if (!w || !h || *w <= 4 || *h <= 4 || isFourOrTen(m_s.LblSz[0]) || isFourOrTen(m_s.LblSz[1]))
        return;
    // The layout sizes follow the typed sizes; a field filled by code may not have set them.
    for (int i = 0; i < 2; ++i)
        m_s.LblSz[i] = layoutSize(m_s.LblSize[i]);

    // Has to run before the key and the count below, which read layout.vents and CmbVentItems.
    solveBlocks(m_s);

    // A key that is already set is kept. A new one names the first vent that fits, because the
    // choice is made only further down and LblVent may still belong to the previous panel.
    if (m_s.PanelKey.empty()) {
        const auto& vents = m_s.layout.vents;
        const std::string vent = vents.empty() ? std::string() : vents.front().text();
        std::string key = m_s.LblSize[0].text() + " x " + m_s.LblSize[1].text() + " " + styleText(m_s.Style);
        if (m_s.Style == PanelStyle::Vent)
            key += " (" + vent + ")";
        m_s.PanelKey = key + " / " + m_s.TxtPttn;
    }

    // openSavedPanel leaves ChkList at Matched for this test. Otherwise LookingUp makes
    // onCmbVentChoice skip its own lookup, which is done here, but still price the panel.
    const bool opening = m_s.ChkList == ListCheck::Matched;
    std::optional<int> found = findSaved(m_s.PanelKey);
    if (!opening)
        m_s.ChkList = ListCheck::LookingUp;
    const int count = static_cast<int>(m_s.CmbVentItems.size());
    // A stored vent index outside the fresh list (data from elsewhere) counts as not saved.
    if (found && (*found < 0 || *found >= count))
        found.reset();

    if (!found) {
        // Entry 1 is the first vent that fits, the one a newly built key names; entry 0 is solid.
        selectCmbVent(m_s.Style == PanelStyle::Vent ? 1 : 0);
    } else if (opening) {
        selectCmbVent(*found);
    } else {
        m_s.ChkList = ListCheck::Matched;
        m_lines.selectSavedLine(m_s.PanelKey);
        selectCmbVent(*found);
        // onCmbVentChoice puts ChkList back to Idle at its end, so Matched has to be set again
        // before the pricing.
        m_s.ChkList = ListCheck::Matched;
        m_pricer.PricePnl(PriceMode::Recompute, TotalsStep::Idle);
    }
    m_s.ChkList = ListCheck::Idle;
}

std::optional<int> Calculator::LookUpPanel()
{
    // The key stays empty unless both sizes are above 5 and the panel is solved.
    m_s.PanelKey.clear();
    if (sizesAbove(5) && !m_s.genericVentList())
        m_s.PanelKey = buildPanelKey();
    return findSaved(m_s.PanelKey);
}

void Calculator::onCmbVentChoice()
{
    const int idx = m_s.CmbVentIndex;
    if (idx < 0)
        return;
    if (idx >= 1) {
        m_s.Style = PanelStyle::Vent;
    } else {
        if (m_s.Style == PanelStyle::Solid && !m_window.windowVisible())
            return;
        m_s.Style = PanelStyle::Solid;
        m_s.LblVentLocVisible = false;
    }
    // While the window is hidden or ChkTimeOut is 1, a choice sets the style but looks up and
    // prices nothing.
    if (!m_window.windowVisible() || m_s.ChkTimeOut == 1)
        return;

    const std::string text = trim(m_s.CmbVentItems[idx]);
    // PricedVent is empty for a solid panel, so choosing Solid passes this test, while choosing
    // the vent already priced does not.
    if (text != m_s.PricedVent && !m_s.genericVentList() && m_s.CmbVentItems.size() > 1) {
        if (idx >= 1) {
            m_s.LblVent = m_s.PricedVent = text;
            // The chooser's entries are the vents that fit, after the "Solid" entry.
            const auto& vents = m_s.layout.vents;
            // Entry 3 stands for vents[2]. An index past the fitted vents gives an empty size
            // instead of a read outside the list.
            m_s.Vent = static_cast<std::size_t>(idx) <= vents.size() ? vents[idx - 1].size() : VentSize{};
            ApplyVent();
            setVentPrice(m_vents.ventPrice(m_s.PricedVent + "V"));
        } else {
            m_s.LblVent.clear();
            m_s.Vent = {};
            m_s.PricedVent.clear();
            setVentPrice(base::Money{});
        }
        if (m_s.ChkList == ListCheck::Idle) {
            // The lookup comes after the vent was stored, because buildPanelKey takes the vent
            // from LblVent.
            bool found = LookUpPanel().has_value();
            if (m_s.ChkList == ListCheck::Idle && found)
                takeOverSavedPanel();
        }
        if (m_s.ChkList != ListCheck::Matched) {
            m_s.ChkList = ListCheck::Idle;
            m_pricer.PricePnl(PriceMode::Recompute, TotalsStep::Idle);
        }
        m_s.InInvoiceList = m_s.ChkList == ListCheck::Matched;
    }
    m_s.ChkList = ListCheck::Idle;
    m_window.parkFocus();
}

void Calculator::onCmbPttnChoice()
{
    // The name is taken in every case, because the panel key needs it; the rest applies only to a
    // solved panel in a visible window.
    m_s.TxtPttn = trim(m_s.CmbPttnItems[m_s.CmbPttnIndex]);
    if (!m_window.windowVisible() || m_s.ChkList == ListCheck::Matched || !sizesAbove(5) || m_s.genericVentList())
        return;
    if (LookUpPanel())
        takeOverSavedPanel();
    if (m_s.ChkList != ListCheck::Matched)
        m_pricer.PricePnl(PriceMode::Recompute, TotalsStep::Idle);
    m_s.InInvoiceList = m_s.ChkList == ListCheck::Matched;
    m_s.ChkList = ListCheck::Idle;
    m_window.parkFocus();
}

// Sets the counts for the chosen vent, then lets its location adjust them. This and
// ApplyVentLocation call each other but cannot loop: this one calls it only for a location other
// than Top, and it calls back only for Top.
void Calculator::ApplyVent()
{
    applyVentCounts(m_s);
    if (ventLocationChoiceExists(m_s.LblSz[1], m_s.Vent)) {
        if (m_s.Style != PanelStyle::Vent)
            return;
        if (m_s.VentLoc != VentLocation::Top) {
            // The flag keeps ApplyVentLocation from switching the location and from pricing; both
            // are left to the caller.
            const Silence quiet(m_applyingVent);
            ApplyVentLocation();
            return;
        }
        m_s.LblVentLocVisible = true;
    } else {
        m_s.LblVentLocVisible = false;
    }
}

void Calculator::ApplyVentLocation()
{
    if (m_s.ChkTimeOut == 1)
        return;
    // A click switches between Center and Top; a call from ApplyVent applies the location already
    // stored.
    if (!m_applyingVent)
        m_s.VentLoc = m_s.VentLoc == VentLocation::Center ? VentLocation::Top : VentLocation::Center;
    if (!ventLocationApplies(m_s)) {
        m_s.LblVentLocVisible = false;
        return;
    }
    m_s.LblVentLocVisible = true;
    if (m_s.VentLoc == VentLocation::Top) {
        ApplyVent();
        m_pricer.PricePnl(PriceMode::Recompute, TotalsStep::Idle);
        return;
    }
    applyCenterCounts(m_s);
    if (!m_applyingVent)
        m_pricer.PricePnl(PriceMode::Recompute, TotalsStep::Idle);
}

void Calculator::ClickVentLocation()
{
    ApplyVentLocation();
}

void Calculator::RefreshImageClick()
{
    m_s.PriceOutOfDate = false;
    if (m_s.panelPriceDiffers())
        CalculatePanel();
}

void Calculator::takeOverSavedPanel()
{
    // The saved record's price and its invoice line are taken over here once the invoice
    // list exists; from now on the handlers treat the panel as the saved one.
    m_s.ChkList = ListCheck::Matched;
}

void Calculator::setVentPrice(base::Money amount)
{
    // The vent price is the entry at index 4. Its flag is cleared with it, because the amount now
    // comes from the code and not from a text in the pane.
    m_s.Prices[4] = amount;
    m_s.PriceTextFromPane[4] = false;
}

// reset, setPanelResults and applyPrice all set the panel price through here, so that the two text
// flags fit an amount that did not come from the pane.
void Calculator::setPanelPrice(base::Money amount)
{
    m_s.PanelPrice = amount;
    m_s.PanelPriceTextFromPane = false;
    m_s.PanelPriceInUsualForm = true;
}

void Calculator::setChkLabor(int value)
{
    if (m_s.ChkLabor == value)
        return;
    m_s.ChkLabor = value;
    // Cleared even when the sizes do not allow pricing, so that the labor amount of the old choice
    // does not stay.
    m_s.BreakdownLabor = base::Money{};
    if (!sizesAbove(5))
        return;
    if (m_s.genericVentList())
        setChkFocus(2); // the focus change solves and prices the panel
    else
        m_pricer.PricePnl(PriceMode::Keep, TotalsStep::Idle);
}

void Calculator::repriceTypedPanel(bool changed)
{
    if (m_s.genericVentList())
        setChkFocus(2); // the focus change solves and prices the panel
    else if (changed)
        m_pricer.PricePnl(PriceMode::Keep, TotalsStep::ByLaborLine);
}

void Calculator::setPatternList(const std::vector<std::string>& names, int select)
{
    m_s.CmbPttnItems.clear();
    // The blank in front is only for the list; onCmbPttnChoice trims it, so TxtPttn holds the bare
    // name.
    for (const auto& n : names)
        m_s.CmbPttnItems.push_back(" " + n);
    m_s.CmbPttnIndex = -1;
    // An index outside the list leaves nothing selected and TxtPttn as it was.
    if (select >= 0 && select < static_cast<int>(m_s.CmbPttnItems.size()))
        selectCmbPttn(select);
}

void Calculator::setPanelResults(base::Money panel, base::Money tax, base::Money total)
{
    setPanelPrice(panel);
    m_s.ComputedPrice = panel;
    m_s.Tax = tax;
    m_s.Total = total;
}

// Takes over the outcome of a pricing run. Optional parts that are absent leave the present values
// alone; the blocks, the total and the out-of-date mark are replaced each time.
void Calculator::applyPrice(const PriceDisplays& d)
{
    m_s.QuantityBlocks = d.blocks;
    if (d.quantity)
        setLblQty(*d.quantity);
    if (d.panel)
        setPanelPrice(*d.panel);
    if (d.computed)
        m_s.ComputedPrice = *d.computed;
    if (d.tax)
        m_s.Tax = *d.tax;
    m_s.Total = d.total;
    if (d.panels)
        m_s.BreakdownPanels = *d.panels;
    if (d.material)
        m_s.BreakdownMaterial = *d.material;
    if (d.labor)
        m_s.BreakdownLabor = *d.labor;
    m_s.PriceOutOfDate = d.priceOutOfDate;
}

void Calculator::setBreakdown(base::Money panels, base::Money material, base::Money labor)
{
    m_s.BreakdownPanels = panels;
    m_s.BreakdownMaterial = material;
    m_s.BreakdownLabor = labor;
}

void Calculator::openSavedPanel(const SavedPanelData& p)
{
    // Set first and left set: selectCmbPttn below then takes only the name, without a lookup or
    // pricing, and SolveLayout in finishOpening sees that a saved panel is being opened.
    m_s.ChkList = ListCheck::Matched;
    // "48 x 36": the width is its first three characters, the height its last three, each
    // only two when three are not a number ("100 x 8").
    auto part = [](const std::string& text, bool first) {
        // "48 x 36" gives "48 " and " 36", trimmed to 48 and 36. In "100 x 8" the last three
        // characters, "x 8", are no number, so the last two give 8.
        const std::string three = trim(first ? text.substr(0, 3) : text.substr(text.size() < 3 ? 0 : text.size() - 3));
        if (isNumeric(three))
            return three;
        return trim(first ? text.substr(0, 2) : text.substr(text.size() < 2 ? 0 : text.size() - 2));
    };
    m_s.LblSize = {part(p.size, true), part(p.size, false)};
    m_s.Style = p.ventSize.find('x') != std::string::npos ? PanelStyle::Vent : PanelStyle::Solid;
    m_s.LblVent = p.vent;
    m_s.Vent = ventSizeOfName(p.vent);
    m_s.VentLoc = p.ventLocation;
    // The solve that follows starts from the solid counts: the saved vent is applied afresh
    // even when the panel shown before had a vent of the same size.
    m_s.PricedVent.clear();
    for (std::size_t i = 0; i < m_s.CmbPttnItems.size(); ++i) {
        if (base::equalsNoCase(trim(m_s.CmbPttnItems[i]), p.pattern)) {
            selectCmbPttn(static_cast<int>(i));
            break;
        }
    }
    for (int i = 0; i < 2; ++i)
        m_s.LblSz[i] = layoutSize(m_s.LblSize[i]);
    SyncSizes(true);
    if (m_s.ChkFocus != 2) {
        // The quantity becomes active without the focus-change step solving the panel.
        {
            const Silence quiet(m_quietFocusChange);
            setChkFocus(2);
        }
        // FocusChange returned at once under the quiet flag, so the key it would have set is set
        // here.
        m_s.WhqKey = "Q";
    }
}

// Second half of opening a saved panel, to be called after openSavedPanel has filled the fields.
// SolveLayout puts ChkList back to Idle once it has solved, so Matched is set again for the
// pricing.
void Calculator::finishOpening()
{
    SolveLayout();
    m_s.ChkList = ListCheck::Matched;
    m_pricer.PricePnl(PriceMode::Recompute, TotalsStep::Idle);
    m_s.ChkList = ListCheck::Idle;
    // With the typed marks cleared, the first digit in a field replaces the saved value instead of
    // adding to it.
    m_s.LblWH = {};
}

void Calculator::addPattern(const std::string& name)
{
    m_s.CmbPttnItems.push_back(" " + name);
    // The new entry is the last one. Selecting it runs onCmbPttnChoice, which may look up and
    // price the panel under the new name.
    selectCmbPttn(static_cast<int>(m_s.CmbPttnItems.size()) - 1);
}

void Calculator::setSizes(const std::string& width, const std::string& height)
{
    m_s.LblSize = {width, height};
    // Both layout sizes are set here because SyncSizes sets only that of the active field. Nothing
    // is solved or priced yet.
    m_s.LblSz = {layoutSize(width), layoutSize(height)};
    SyncSizes(true);
}

} // namespace lumenar::calc
