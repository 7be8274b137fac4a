#include "ui/panes/CompanyPane.h"

#include "base/Text.h"
#include "documents/HeaderText.h"

namespace lumenar::ui {

namespace {

using C = ControlId;

// Where the company lines stand in FrmTool(9), in twips. The banner below overlaps the
// frame's last 110 twips: the lines end above it.
constexpr Box kLayout[] = {
    {C::Text1_0, 240, 300, 4240, 285},
    {C::Text1_1, 240, 600, 4240, 285},
    {C::Text1_2, 240, 900, 4240, 285},
    {C::Text1_3, 240, 1200, 4240, 285},
};
static_assert(placesEachControlOnce(kLayout), "a control has two places in the layout");

ControlId line(int i)
{
    return indexed(C::Text1_0, i);
}

} // namespace

CompanyPane::CompanyPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, invoice::Workbench& work)
    : Pane(controls, window)
    , m_calc(calc)
    , m_work(work)
{
    for (int i = 0; i < 4; ++i) {
        auto& text = add(makeControl(line(i), ControlKind::TextBox, C::FrmTool_9, kLayout));
        text.maxLength = i == 0 ? documents::kCompanyNameChars : documents::kCompanyLineChars;
        text.bold = i == 0;
    }
}

base::Result<void> CompanyPane::load()
{
    auto lines = m_work.companyLines();
    if (!lines)
        return lines.error();
    m_lines = std::move(*lines);
    return {};
}

void CompanyPane::doubleClick(ControlId id)
{
    // Clears only the copy in m_lines; the data file follows when the field loses the focus.
    if (isLine(id) && m_calc.state().ChkTimeOut != 1)
        m_lines.at(static_cast<std::size_t>(indexOf(id))).clear();
}

void CompanyPane::gotFocus(ControlId id)
{
    if (!isLine(id) || m_calc.state().ChkTimeOut == 1)
        return;
    m_calc.setKeyRouting(calc::KeyRouting::TextField);
    // Back from its own refusal: the flag is cleared and nothing else happens.
    if (m_calc.clickBlocked()) {
        m_calc.clearBlockError();
        return;
    }
    const auto& text = m_lines.at(static_cast<std::size_t>(indexOf(id)));
    // This copy is what SaveCompanyLine restores on a refusal. The early return above skips it, so
    // a field that is focused again after a refusal keeps the copy already noted.
    window().setPreEditText(text);
    window().selectText(id, 0, static_cast<int>(text.size()));
}

void CompanyPane::lostFocus(ControlId id)
{
    if (isLine(id))
        SaveCompanyLine(indexOf(id));
}

void CompanyPane::SaveCompanyLine(int i)
{
    const ControlId id = line(i);
    auto& text = m_lines.at(static_cast<std::size_t>(i));
    text = base::trim(text);
    if (auto refusal = documents::companyLineRefusal(i, text)) {
        ports::Message msg;
        msg.text = *refusal;
        msg.icon = ports::MsgIcon::Warning;
        window().showMessage(msg);
        text = window().preEditText();
        // The focus comes back here and selects the old text, so the next key replaces it.
        window().setFocus(id);
        return;
    }
    // A refused write is shown; the line keeps what the user typed, to be left again.
    if (auto r = m_work.storeCompanyLine(i, text); !r)
        window().reportFailure(r.error());
    window().selectText(id, 0, 0);
    if (m_calc.state().Routing == calc::KeyRouting::TextField)
        m_calc.setKeyRouting(calc::KeyRouting::Keypad);
}

void CompanyPane::textEdited(ControlId id, const std::string& text)
{
    if (isLine(id))
        m_lines.at(static_cast<std::size_t>(indexOf(id))) = text;
}

std::optional<char> CompanyPane::typedChar(ControlId id, char ch, std::string_view beforeCaret)
{
    if (!isLine(id))
        return ch;
    if (documents::companyKeyRefused(indexOf(id), ch))
        return std::nullopt;
    return documents::autoCapital(beforeCaret, ch);
}

bool CompanyPane::keyOnControl(ControlId id, const KeyEvent& k)
{
    if (!isLine(id))
        return false;
    const int i = indexOf(id);
    switch (k.key) {
    case Key::Escape:
        window().parkFocus();
        m_calc.ResetPanel();
        return true;
    case Key::Up:
        // At the first line the key is still reported as handled, so Up does nothing there; Down
        // does the same at the last line.
        if (i > 0)
            window().setFocus(line(i - 1));
        return true;
    case Key::Down:
        if (i < 3)
            window().setFocus(line(i + 1));
        return true;
    case Key::Enter:
        window().setFocus(i < 3 ? line(i + 1) : C::CmdSum_1);
        return true;
    default:
        return false;
    }
}

void CompanyPane::afterPaneCommand(PaneCommand command, PaneGroup shown)
{
    // Acts only when the About command has left the About group showing, so the focus is not sent
    // to a line of a pane that is not on screen.
    if (command != PaneCommand::About || shown != PaneGroup::About)
        return;
    // The first empty line takes the focus; with all four filled, the keypad does.
    for (int i = 0; i < 4; ++i) {
        if (m_lines.at(static_cast<std::size_t>(i)).empty()) {
            window().setFocus(line(i));
            return;
        }
    }
    window().parkFocus();
}

void CompanyPane::present()
{
    for (int i = 0; i < 4; ++i)
        ctl(line(i)).text = m_lines.at(static_cast<std::size_t>(i));
}

} // namespace lumenar::ui
