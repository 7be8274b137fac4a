#include "ui/panes/AboutPane.h"

#include "ui/panes/ToolsPane.h"

#include <algorithm>
#include <array>
#include <random>

namespace lumenar::ui {

namespace {

using C = ControlId;

constexpr int kLogoLeft = 120;
constexpr int kLogoTop = 240;

// Where each control stands in FrmTool(10), in twips, in the order the pane builds them.
// The title stands twice, the second a little lower and to the right behind the first, as
// a light shadow. The company frame below overlaps the pane's last 105 twips: everything
// ends above it.
constexpr Box kLayout[] = {
    {C::ImgLogo_0, kLogoLeft, kLogoTop, 480, 480}, {C::LblAbout_9, 690, 380, 2400, 360},
    {C::LblAbout_0, 660, 360, 2400, 360},          {C::LblAbout_1, 945, 780, 3600, 240},
    {C::LinAbout_0, 120, 1110, 4480, 15},          {C::TxtAbout, 120, 1230, 4480, 390},
    {C::LinAbout_1, 120, 1740, 4480, 15},          {C::LblAbout_3, 120, 1830, 4480, 240},
    {C::LblAbout_4, 120, 2100, 900, 240},          {C::LblAbout_5, 1020, 2100, 2400, 240},
    {C::LblAbout_6, 120, 1140, 4480, 1320},        {C::CmdOpt_13, 4410, 200, 195, 195},
};
static_assert(placesEachControlOnce(kLayout), "a control has two places in the layout");
// The credits step starts at this many twips per tick; F12 adds kStepIncrease up to
// kStepMost, and past it the step starts over.
constexpr int kStepLeast = 90;
constexpr int kStepIncrease = 30;
constexpr int kStepMost = 300;
// The logo bounces off this line rather than the frame's top, where the title sits.
constexpr int kBounceTop = 60;

constexpr std::array<unsigned, 16> kConsolePalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// The description and the Vellumor lines, which the credits text takes the place of.
constexpr std::array kInfoControls{C::TxtAbout,   C::LinAbout_0, C::LinAbout_1,
                                   C::LblAbout_3, C::LblAbout_4, C::LblAbout_5};

constexpr const char* kCredits = "Lumenar\n"
                                 "written at Orvane Software by\n"
                                 "Mara Ellison, Tomas Reyes,\n"
                                 "June Okafor and Ben Halloway.\n"
                                 "With thanks to the glass-block installers\n"
                                 "who measured, priced and tested every panel.";

// The due dates, deposit and labor amount that together open the credits.
constexpr std::array kCreditsDates{"04/27", "11/09", "06/14"};
constexpr pricing::Money kCreditsDeposit{4'651'900}; // $465.19
constexpr pricing::Money kCreditsLabor{3'874'600};   // $387.46

bool isAboutLabel(ControlId id)
{
    const int i = indexOf(id);
    return i >= 0 && id == indexed(C::LblAbout_0, i);
}

double systemRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator);
}

} // namespace

unsigned consoleColor(int number)
{
    return kConsolePalette.at(static_cast<std::size_t>(number));
}

AboutPane::AboutPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, ports::Screen& screen,
                     const documents::InvoiceHeader& header, const invoice::Totals& totals,
                     documents::DueDateCalendar& calendar, Banner& banner)
    : Pane(controls, window)
    , m_calc(calc)
    , m_screen(screen)
    , m_header(header)
    , m_totals(totals)
    , m_calendar(calendar)
    , m_banner(banner)
    , m_random(systemRandom)
{
    const C f10 = C::FrmTool_10;
    add(makeControl(C::ImgLogo_0, ControlKind::Image, f10, kLayout)).transparent = true;
    // The title twice: the second is its shadow.
    for (C id : {C::LblAbout_9, C::LblAbout_0}) {
        const bool shadow = id == C::LblAbout_9;
        auto& title = add(makeControl(id, ControlKind::Label, f10, kLayout, "LUMENAR"));
        title.fontPoints = 12.75, title.bold = true, title.transparent = true;
        title.foreColor = shadow ? kButtonColor : kBlack;
    }
    add(makeControl(C::LblAbout_1, ControlKind::Label, f10, kLayout, "Copyright \xC2\xA9 2026 Orvane Software"))
        .transparent = true;
    add(makeControl(C::LinAbout_0, ControlKind::Shape, f10, kLayout));
    add(makeControl(C::TxtAbout, ControlKind::TextBox, f10, kLayout,
                    "Lumenar " LUMENAR_VERSION ": glass-block panels laid out and priced"))
        .locked = true;
    add(makeControl(C::LinAbout_1, ControlKind::Shape, f10, kLayout));
    auto& vellumor = add(makeControl(C::LblAbout_3, ControlKind::Label, f10, kLayout,
                                     "Draw, print and customize your panels with Vellumor."));
    vellumor.italic = true, vellumor.transparent = true;
    add(makeControl(C::LblAbout_4, ControlKind::Label, f10, kLayout, "Available at")).transparent = true;
    auto& site = add(makeControl(C::LblAbout_5, ControlKind::Label, f10, kLayout, kVendorSite));
    site.transparent = true, site.pointingHand = true, site.underline = true;
    auto& credits = add(makeControl(C::LblAbout_6, ControlKind::Label, f10, kLayout, kCredits));
    credits.visible = false, credits.transparent = true, credits.align = Align::Center;
    auto& close = add(makeControl(C::CmdOpt_13, ControlKind::Button, f10, kLayout));
    close.tooltip = " Close ";
}

void AboutPane::click(ControlId id)
{
    if (id == C::CmdOpt_13) {
        // Close About is tool command 13 and passes the tool commands' guard.
        if (m_calc.guard())
            window().runPaneCommand(PaneCommand::CloseAbout);
        return;
    }
    if (id == C::ImgLogo_0 || isAboutLabel(id))
        m_calendar.hide();
    if (id == C::LblAbout_5)
        window().openWebSite();
}

void AboutPane::mouseDown(ControlId id, const MouseEvent& mouse)
{
    if (id != C::ImgLogo_0 || !mouse.shift || mouse.ctrl || mouse.alt)
        return;
    // The amounts as shown: the pane opens from a tool button or its menu, and the press has
    // left a field being typed in.
    const std::string day = m_header.dueDate.substr(0, 5);
    if (std::find(kCreditsDates.begin(), kCreditsDates.end(), day) == kCreditsDates.end()
        || m_totals.deposit().amount != kCreditsDeposit || m_totals.laborAmount().amount != kCreditsLabor)
        return;
    startCredits();
}

void AboutPane::beforePaneCommand(PaneCommand command)
{
    // Each opening of the pane draws its colour; opening it again while shown keeps it.
    if (command != PaneCommand::About || window().groupShown(PaneGroup::About))
        return;
    const unsigned color = consoleColor(colorNumber());
    for (C id : {C::LblAbout_3, C::LblAbout_4, C::LblAbout_5})
        ctl(id).foreColor = color;
}

int AboutPane::colorNumber()
{
    const int c = static_cast<int>(16 * m_random());
    return c < 0 || c > 15 ? 0 : c;
}

// ---- the hidden credits ---------------------------------------------------------------

void AboutPane::startCredits()
{
    showCredits(true);
    m_direction = std::clamp(static_cast<int>(4 * m_random() + 1), 1, 4);
    m_step = kStepLeast;
    m_timerRunning = true;
}

void AboutPane::stopCredits()
{
    m_timerRunning = false;
    auto& logo = ctl(C::ImgLogo_0);
    logo.left = kLogoLeft, logo.top = kLogoTop;
    m_banner = Banner{};
    showCredits(false);
}

void AboutPane::showCredits(bool shown)
{
    for (C id : kInfoControls)
        ctl(id).visible = !shown;
    ctl(C::LblAbout_6).visible = shown;
}

bool AboutPane::interceptKey(const KeyEvent& k)
{
    // While the credits run, keys only steer them; Shift alone lets a key through.
    if (!m_timerRunning || (k.shift && !k.ctrl && !k.alt))
        return false;
    if (k.key == Key::F12)
        m_step = m_step > kStepMost ? kStepLeast : m_step + kStepIncrease;
    else
        stopCredits();
    return true;
}

void AboutPane::frameMouseMove()
{
    if (m_timerRunning)
        stopCredits();
}

void AboutPane::timerTick()
{
    if (!m_timerRunning)
        return;
    if (m_step > kStepMost || m_step < kStepLeast)
        m_step = kStepLeast;
    const unsigned color = consoleColor(colorNumber());

    const Control& frame = controls().at(C::FrmTool_10);
    auto& logo = ctl(C::ImgLogo_0);
    const bool right = m_direction == 2 || m_direction == 3;
    const bool down = m_direction == 3 || m_direction == 4;
    logo.left += right ? m_step : -m_step;
    logo.top += down ? m_step : -m_step;

    const int rightEdge = frame.width - logo.width;
    const int bottomEdge = frame.height - logo.height;
    const int before = m_direction;
    switch (m_direction) {
    case 1:
        if (logo.left <= 0)
            m_direction = 2;
        else if (logo.top <= kBounceTop)
            m_direction = 4;
        break;
    case 2:
        if (logo.left >= rightEdge)
            m_direction = 1;
        else if (logo.top <= kBounceTop)
            m_direction = 3;
        break;
    case 3:
        if (logo.left >= rightEdge)
            m_direction = 4;
        else if (logo.top >= bottomEdge)
            m_direction = 2;
        break;
    default:
        if (logo.left <= 0)
            m_direction = 3;
        else if (logo.top >= bottomEdge)
            m_direction = 1;
        break;
    }
    // Every other step bounces silently.
    const bool quietStep = m_step == 120 || m_step == 180 || m_step == 240 || m_step == 300;
    if (m_direction != before && !quietStep && window().groupShown(PaneGroup::About))
        m_screen.beep();

    // The banner's logo runs to the right, coming back in from the left edge.
    if (m_banner.logoLeft >= frame.width)
        m_banner.logoLeft = -controls().at(C::ImgLogo_1).width;
    m_banner.logoLeft += m_step;
    if (m_banner.logoLeft >= frame.width)
        m_banner.titleColor = color;
}

} // namespace lumenar::ui
