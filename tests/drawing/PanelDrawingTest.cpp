// The drawing of a panel: laid on the block joints, symmetric, and counting what is priced.
#include "drawing/PanelDrawing.h"

#include "calc/Calculator.h"
#include "support/NoInvoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace lumenar::drawing {
namespace {

using calc::BlockCounts;
using calc::VentLocation;

struct QuietWindow : calc::PanelWindow {
    void showMessage(const ports::Message&) override {}
    void reportFailure(const base::Error&) override {}
    void parkFocus() override {}
    bool windowVisible() const override { return true; }
};

struct QuietPricer : calc::PanelPricer, calc::VentPrices {
    void PricePnl(calc::PriceMode, calc::TotalsStep) override {}
    base::Money ventPrice(const std::string&) const override { return {}; }
};

// The calculator itself, with nothing saved and nothing priced: its counts are the ones
// the window shows.
class Panel {
public:
    Panel()
        : m_calc(m_pricer, m_pricer, m_invoice, m_invoice, m_window)
    {
    }

    const calc::PanelState& state() const { return m_calc.state(); }

    void solve(int width, int height)
    {
        m_calc.setSizes(std::to_string(width), std::to_string(height));
        m_calc.ClearResults();
        m_calc.SolveLayout();
    }
    // Index 0 is the solid panel, then the vents in chooser order.
    int choices() const { return static_cast<int>(state().CmbVentItems.size()); }
    void choose(int index) { m_calc.selectCmbVent(index); }
    void choose(const std::string& vent)
    {
        const auto& items = state().CmbVentItems;
        const auto at = std::find(items.begin(), items.end(), " " + vent);
        ASSERT_NE(at, items.end()) << vent;
        choose(static_cast<int>(at - items.begin()));
    }
    // The place of the vent, as the location label is clicked to it.
    void place(VentLocation at)
    {
        if (state().VentLoc != at)
            m_calc.ClickVentLocation();
    }

private:
    QuietWindow m_window;
    QuietPricer m_pricer;
    test::NoInvoice m_invoice;
    calc::Calculator m_calc;
};

PanelDrawing drawn(const Panel& panel)
{
    const auto d = drawPanel(panel.state());
    EXPECT_TRUE(d.has_value());
    return d.value_or(PanelDrawing{});
}

// The pieces on a grid cut at every edge of every piece (and at the mirror image of each
// vertical edge), so that the grid shows overlaps, gaps and symmetry. Fails the test with
// the first fault found.
void expectSound(const PanelDrawing& d, bool symmetric)
{
    const int width = d.outline.width, height = d.outline.height;
    // Edge marks along each side, then each edge's index among the marked ones.
    std::vector<int> xAt(static_cast<size_t>(width + 1), 0), yAt(static_cast<size_t>(height + 1), 0);
    xAt[0] = xAt[width] = yAt[0] = yAt[height] = 1;
    for (const Piece& p : d.pieces) {
        const Rect r = p.at;
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= width
                    && r.y + r.height <= height)
            << "outside the outline at " << r.x << "," << r.y;
        for (int x : {r.x, r.x + r.width})
            xAt[x] = xAt[width - x] = 1;
        yAt[r.y] = yAt[r.y + r.height] = 1;
    }
    std::vector<int> xs, ys; // the edges in order
    for (auto [marks, edges] : {std::pair{&xAt, &xs}, {&yAt, &ys}}) {
        for (int v = 0; v < static_cast<int>(marks->size()); ++v) {
            if ((*marks)[v]) {
                (*marks)[v] = static_cast<int>(edges->size());
                edges->push_back(v);
            }
        }
    }
    const int cols = static_cast<int>(xs.size()) - 1, rows = static_cast<int>(ys.size()) - 1;
    std::vector<int> cell(static_cast<size_t>(cols * rows), -1);
    int vents = 0;
    for (const Piece& p : d.pieces) {
        const Rect r = p.at;
        vents += p.kind == PieceKind::Vent;
        for (int y = yAt[r.y]; y < yAt[r.y + r.height]; ++y) {
            for (int x = xAt[r.x]; x < xAt[r.x + r.width]; ++x) {
                int& c = cell[static_cast<size_t>(y * cols + x)];
                ASSERT_EQ(c, -1) << "overlap at " << xs[x] << "," << ys[y];
                c = p.kind == PieceKind::Vent ? 4 : pricedItem(p.kind);
            }
        }
    }
    EXPECT_LE(vents, 1);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const int c = cell[static_cast<size_t>(y * cols + x)];
            ASSERT_NE(c, -1) << "gap at " << xs[x] << "," << ys[y];
            if (symmetric) {
                ASSERT_EQ(c, cell[static_cast<size_t>(y * cols + cols - 1 - x)])
                    << "not symmetric at " << xs[x] << "," << ys[y];
            }
        }
    }
}

// The cases whose priced counts no arrangement of whole blocks shows: an 8-inch-high vent
// in a panel of 6-inch courses, counted as if its courses kept their 6x8 blocks (except
// the 16- and 24-inch vents of an 18-inch panel, which are counted as laid).
bool knownPricedOnly(const calc::PanelState& s)
{
    return s.Style == calc::PanelStyle::Vent && s.Vent.height == 8 && s.layout.up.n8 == 0;
}

struct PricedOnlyCases {
    std::map<std::string, std::vector<std::string>> byReason;
    void add(const calc::PanelState& s, const PanelDrawing& d)
    {
        auto& examples = byReason[std::to_string(s.layout.up.n6) + " 6-inch courses, vent " + s.LblVent];
        if (examples.size() < 3)
            examples.push_back(std::to_string(d.outline.width) + " x " + std::to_string(d.outline.height) + " ("
                               + d.reason + ")");
    }
    void print(const char* title) const
    {
        std::cout << title << ": " << byReason.size() << " classes\n";
        for (const auto& [cls, examples] : byReason) {
            std::cout << "  " << cls << ":";
            for (const auto& e : examples)
                std::cout << " " << e << ";";
            std::cout << "\n";
        }
    }
};

// Every choice of the panel (solid, each vent, each place where a place applies) drawn and
// checked against what the calculator counts.
void checkEveryChoice(Panel& panel, int width, int height, PricedOnlyCases& pricedOnly)
{
    panel.solve(width, height);
    const bool placeApplies = height == 14 || height == 16 || height == 24 || height == 32;
    for (VentLocation at : {VentLocation::Center, VentLocation::Top}) {
        if (at == VentLocation::Top && !placeApplies)
            break;
        panel.place(at);
        for (int i = 0; i < panel.choices(); ++i) {
            panel.choose(i);
            const calc::PanelState& s = panel.state();
            SCOPED_TRACE(testing::Message() << width << " x " << height << " " << s.CmbVentItems[i] << " at "
                                            << calc::ventLocationText(s.VentLoc));
            const PanelDrawing d = drawn(panel);
            const auto& l = s.layout;
            const BlockCounts<int> priced = s.Style == calc::PanelStyle::Vent ? l.vented : l.solid;
            ASSERT_EQ(d.priced, priced);
            // Only a single 8-inch column beside an odd count of 6-inch ones stands off the centre line.
            expectSound(d, !(l.across.n8 == 1 && l.across.n6 % 2 == 1));
            if (testing::Test::HasFatalFailure())
                return;
            if (d.countsAsPriced) {
                ASSERT_TRUE(knownPricedOnly(s)) << d.reason;
                ASSERT_FALSE(d.reason.empty());
                pricedOnly.add(s, d);
            } else {
                ASSERT_EQ(d.drawn, priced);
            }
        }
    }
}

TEST(PanelDrawing, countsWhatIsPricedForEverySizeVentAndPlace)
{
    Panel panel;
    PricedOnlyCases pricedOnly;
    for (int width = 6; width <= 120; width += 2) {
        for (int height = 6; height <= 120; height += 2) {
            if (width == 10 || height == 10)
                continue;
            checkEveryChoice(panel, width, height, pricedOnly);
            if (HasFatalFailure())
                return;
        }
    }
    pricedOnly.print("Counts as priced, sizes 6 to 120");
}

TEST(PanelDrawing, countsWhatIsPricedForASampleOfLargePanels)
{
    Panel panel;
    PricedOnlyCases pricedOnly;
    std::mt19937 random(27);
    std::uniform_int_distribution<int> size(61, 499); // halved: even sizes 122 to 998
    for (int i = 0; i < 40; ++i) {
        const int width = 2 * size(random), height = 2 * size(random);
        checkEveryChoice(panel, width, height, pricedOnly);
        if (HasFatalFailure())
            return;
    }
    // The largest sizes the entry takes, and the panels of 6-inch courses where the counts
    // stand as priced.
    for (auto [width, height] : {std::pair{998, 998}, {996, 12}, {998, 18}, {122, 998}}) {
        checkEveryChoice(panel, width, height, pricedOnly);
        if (HasFatalFailure())
            return;
    }
    pricedOnly.print("Counts as priced, larger sizes");
}

std::vector<Piece> sorted(std::vector<Piece> pieces)
{
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return std::tie(a.at.y, a.at.x, a.kind) < std::tie(b.at.y, b.at.x, b.kind);
    });
    return pieces;
}

using K = PieceKind;

TEST(PanelDrawing, solid48x64IsEightCoursesOfSix8x8Blocks)
{
    Panel panel;
    panel.solve(48, 64);
    panel.choose("Solid");
    const PanelDrawing d = drawn(panel);
    EXPECT_EQ(d.outline, (Rect{0, 0, 48, 64}));
    std::vector<Piece> expected;
    for (int y = 0; y < 64; y += 8)
        for (int x = 0; x < 48; x += 8)
            expected.push_back({K::Block8x8, {x, y, 8, 8}});
    EXPECT_EQ(sorted(d.pieces), expected);
    EXPECT_EQ(d.drawn, (BlockCounts<int>{48, 0, 0, 0}));
    EXPECT_FALSE(d.countsAsPriced);
}

// 46 = 2 x 8 + 5 x 6 and 62 = 7 x 8 + 6: one 6-inch column in the middle, two at each edge,
// the 6-inch course on top.
TEST(PanelDrawing, solid46x62KeepsItsFiveSixInchColumnsSymmetric)
{
    Panel panel;
    panel.solve(46, 62);
    panel.choose("Solid");
    const PanelDrawing d = drawn(panel);
    const int xs[] = {0, 6, 12, 20, 26, 34, 40};
    const int ws[] = {6, 6, 8, 6, 8, 6, 6};
    std::vector<Piece> expected;
    for (int i = 0; i < 7; ++i)
        expected.push_back({ws[i] == 8 ? K::Block6x8Lying : K::Block6x6, {xs[i], 0, ws[i], 6}});
    for (int y = 6; y < 62; y += 8)
        for (int i = 0; i < 7; ++i)
            expected.push_back({ws[i] == 8 ? K::Block8x8 : K::Block6x8Standing, {xs[i], y, ws[i], 8}});
    EXPECT_EQ(sorted(d.pieces), sorted(expected));
    EXPECT_EQ(d.drawn, (BlockCounts<int>{14, 37, 5, 0}));
    EXPECT_EQ(d.drawn, d.priced);
}

// 32 x 24 with a 24x16 vent: the vent and a half block on each side take the four columns
// of two courses; at the centre the spare course becomes a course of half blocks lying
// above and one below.
TEST(PanelDrawing, vent24x16AtTheTopAndCentredWithItsHalfBlocks)
{
    Panel panel;
    panel.solve(32, 24);
    panel.place(VentLocation::Top);
    panel.choose("24x16");
    PanelDrawing d = drawn(panel);
    EXPECT_EQ(sorted(d.pieces),
              sorted({
                  {K::HalfBlockStanding, {0, 0, 4, 8}},
                  {K::Vent, {4, 0, 24, 16}},
                  {K::HalfBlockStanding, {28, 0, 4, 8}},
                  {K::HalfBlockStanding, {0, 8, 4, 8}},
                  {K::HalfBlockStanding, {28, 8, 4, 8}},
                  {K::Block8x8, {0, 16, 8, 8}},
                  {K::Block8x8, {8, 16, 8, 8}},
                  {K::Block8x8, {16, 16, 8, 8}},
                  {K::Block8x8, {24, 16, 8, 8}},
              }));
    EXPECT_EQ(d.drawn, (BlockCounts<int>{4, 0, 0, 4}));
    EXPECT_EQ(d.drawn, d.priced);

    panel.place(VentLocation::Center);
    d = drawn(panel);
    EXPECT_EQ(sorted(d.pieces),
              sorted({
                  {K::HalfBlockLying, {0, 0, 8, 4}},
                  {K::HalfBlockLying, {8, 0, 8, 4}},
                  {K::HalfBlockLying, {16, 0, 8, 4}},
                  {K::HalfBlockLying, {24, 0, 8, 4}},
                  {K::HalfBlockStanding, {0, 4, 4, 8}},
                  {K::Vent, {4, 4, 24, 16}},
                  {K::HalfBlockStanding, {28, 4, 4, 8}},
                  {K::HalfBlockStanding, {0, 12, 4, 8}},
                  {K::HalfBlockStanding, {28, 12, 4, 8}},
                  {K::HalfBlockLying, {0, 20, 8, 4}},
                  {K::HalfBlockLying, {8, 20, 8, 4}},
                  {K::HalfBlockLying, {16, 20, 8, 4}},
                  {K::HalfBlockLying, {24, 20, 8, 4}},
              }));
    EXPECT_EQ(d.drawn, (BlockCounts<int>{0, 0, 0, 12}));
    EXPECT_EQ(d.drawn, d.priced);

    // Without a place to choose the vent sits in the top courses, centred on the joints.
    panel.solve(48, 64);
    panel.choose("24x16");
    d = drawn(panel);
    const std::vector<Piece> vent(d.pieces.end() - 5, d.pieces.end());
    EXPECT_EQ(sorted(vent),
              sorted({
                  {K::Vent, {12, 0, 24, 16}},
                  {K::HalfBlockStanding, {8, 0, 4, 8}},
                  {K::HalfBlockStanding, {36, 0, 4, 8}},
                  {K::HalfBlockStanding, {8, 8, 4, 8}},
                  {K::HalfBlockStanding, {36, 8, 4, 8}},
              }));
    EXPECT_EQ(d.drawn, (BlockCounts<int>{40, 0, 0, 4}));
}

// 22 x 14: a 6-inch course over one 8-inch course, columns 8, 6, 8.
TEST(PanelDrawing, sixInchCourseRunsAtTheTopAboveTheVent)
{
    Panel panel;
    panel.solve(22, 14);
    panel.choose("14x8");
    PanelDrawing d = drawn(panel);
    EXPECT_EQ(sorted(d.pieces),
              sorted({
                  {K::Block6x8Lying, {0, 0, 8, 6}},
                  {K::Block6x6, {8, 0, 6, 6}},
                  {K::Block6x8Lying, {14, 0, 8, 6}},
                  {K::HalfBlockStanding, {0, 6, 4, 8}},
                  {K::Vent, {4, 6, 14, 8}},
                  {K::HalfBlockStanding, {18, 6, 4, 8}},
              }));
    EXPECT_EQ(d.drawn, (BlockCounts<int>{0, 2, 1, 2}));
    EXPECT_EQ(d.drawn, d.priced);

    // A 6-inch-high vent takes the top course itself.
    panel.choose("22x6");
    d = drawn(panel);
    EXPECT_EQ(sorted(d.pieces),
              sorted({
                  {K::Vent, {0, 0, 22, 6}},
                  {K::Block8x8, {0, 6, 8, 8}},
                  {K::Block6x8Standing, {8, 6, 6, 8}},
                  {K::Block8x8, {14, 6, 8, 8}},
              }));
    EXPECT_EQ(d.drawn, d.priced);
}

// 36 x 18, three 6-inch courses: an 8-inch vent takes two of them with a half block lying
// under each of its 8-inch columns.
TEST(PanelDrawing, eightInchVentInSixInchCoursesHasHalfBlocksUnderIt)
{
    Panel panel;
    panel.solve(36, 18);
    panel.choose("24x8");
    PanelDrawing d = drawn(panel);
    EXPECT_EQ(sorted(d.pieces),
              sorted({
                  {K::Block6x6, {0, 0, 6, 6}},
                  {K::Vent, {6, 0, 24, 8}},
                  {K::Block6x6, {30, 0, 6, 6}},
                  {K::Block6x6, {0, 6, 6, 6}},
                  {K::Block6x6, {30, 6, 6, 6}},
                  {K::HalfBlockLying, {6, 8, 8, 4}},
                  {K::HalfBlockLying, {14, 8, 8, 4}},
                  {K::HalfBlockLying, {22, 8, 8, 4}},
                  {K::Block6x6, {0, 12, 6, 6}},
                  {K::Block6x8Lying, {6, 12, 8, 6}},
                  {K::Block6x8Lying, {14, 12, 8, 6}},
                  {K::Block6x8Lying, {22, 12, 8, 6}},
                  {K::Block6x6, {30, 12, 6, 6}},
              }));
    EXPECT_EQ(d.drawn, (BlockCounts<int>{0, 3, 6, 3}));
    EXPECT_FALSE(d.countsAsPriced);

    // The 8x8 vent is priced as if its two courses kept their 6x8 blocks: drawn as laid,
    // marked, and its counts left as priced.
    panel.choose("8x8");
    d = drawn(panel);
    EXPECT_EQ(d.priced, (BlockCounts<int>{0, 9, 6, 1}));
    EXPECT_EQ(d.drawn, (BlockCounts<int>{0, 7, 6, 1}));
    EXPECT_TRUE(d.countsAsPriced);
    EXPECT_NE(d.reason.find("6x8: 9 priced, 7 drawn"), std::string::npos) << d.reason;
}

TEST(PanelDrawing, nothingToDrawBeforeTheSolveOrFromSizesThatDoNotAddUp)
{
    Panel panel;
    EXPECT_FALSE(drawPanel(panel.state()).has_value());

    PanelPlan plan;
    plan.width = 48;
    plan.height = 64;
    plan.across = {5, 0};
    plan.up = {8, 0};
    const PanelDrawing d = drawPanel(plan);
    EXPECT_TRUE(d.pieces.empty());
    EXPECT_TRUE(d.countsAsPriced);

    // A vent no column run can centre (from a file written elsewhere) is left out.
    plan.across = {6, 0};
    plan.vent = {22, 8};
    plan.priced = {40, 0, 0, 0};
    const PanelDrawing left = drawPanel(plan);
    EXPECT_EQ(left.drawn, (BlockCounts<int>{48, 0, 0, 0}));
    EXPECT_TRUE(left.countsAsPriced);
    EXPECT_NE(left.reason.find("22x8"), std::string::npos);
}

} // namespace
} // namespace lumenar::drawing
