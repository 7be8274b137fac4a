// The Qt printer adapter end to end: a small page printed on the default printer, which
// under CTest is the private CUPS of scripts/cups-test.sh with a cups-pdf queue, and into a
// PDF file; the output read back with poppler's tools (pdfinfo, pdftotext, pdffonts,
// pdftoppm) and checked for its pages, texts, fonts, and where the band, lines and coloured
// text landed.
#include "app/QtPrinter.h"
#include "base/Result.h"
#include "support/PrivateCups.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>
#include <utility>

#include <sys/stat.h>

using namespace lumenar;
namespace fs = std::filesystem;

namespace {

using test::pdfsIn;
using test::run;

// The width the tests lay their page out in: the printed invoice's 8 inches.
constexpr int kPageWidth = 11520;

// Where the page lands and how fine the dots of its lines are.
struct Sheet {
    QPoint corner; // the page's corner on the paper, twips
    int dotsPerInch = 0;
    QString pageSize; // as pdfinfo says it
};
// The private default queue (scripts/cups-test.sh): Letter, printable from 0.25 inch left
// and 0.5 inch top, where the 8 inches stand centred; its driver's 300 dots per inch.
const Sheet kQueueSheet{{360, 720}, 300, "612 x 792 pts"};
// Its Legal queue: the whole sheet printable, 600 dots per inch.
const Sheet kLegalSheet{{360, 0}, 600, "612 x 1008 pts"};
// A PDF, whatever the printers: Letter, a quarter inch from the top, at 600 dots per inch.
const Sheet kPdfSheet{{360, 360}, 600, "612 x 792 pts"};

constexpr int kRenderDpi = 100;
constexpr ports::Rgb kGrey = 0xE0E0E0;
constexpr ports::Rgb kDarkRed = 0x800000;

const ports::Font kTimes11{"Times New Roman", 11, false, false};
const ports::Font kTimes10Bold{"Times New Roman", 10, true, false};
const ports::Font kTimes12Bold{"Times New Roman", 12, true, false};

// The page's parts, in twips from the printable area's corner.
constexpr int kRuleY = 2000;                 // 10 dots wide
constexpr QRect kBand{500, 2030, 8000, 260}; // grey, under two texts
constexpr int kThinRuleY = 2300;             // 2 dots
constexpr int kBottomRuleY = 3200;           // 5 dots
constexpr int kAmountRight = 8300;           // the red amount ends here
constexpr int kRulesMeasuredAt = 10000;      // where only the rules cross
constexpr int kTextInBandY = 2040;
constexpr QPoint kHeading{500, 1000}; // 12 points bold underlined
constexpr QPoint kKerned{650, 2600};  // a word Times New Roman would kern
const std::string kAmount = "$1,234.56";
const std::string kKernedWord = "AVATAR";
// The widths of these texts at 11 points from Times New Roman's advance widths, which
// Liberation Serif shares: $1,234.56 is 4000 thousandths of an em, AVATAR 4166.
constexpr int kAmountTwips = 880;
constexpr int kKernedTwips = 917;

ports::Page samplePage(const ports::TextMetrics& metrics)
{
    ports::Page page;
    page.ops = {
        ports::PageLine{500, kRuleY, 11000, kRuleY, 10},
        ports::PageBox{kBand.x(), kBand.y(), kBand.width(), kBand.height(), kGrey},
        ports::PageLine{500, kThinRuleY, 11000, kThinRuleY, 2},
        ports::PageLine{500, kRuleY, 500, kBottomRuleY, 2},
        ports::PageLine{500, kBottomRuleY, 11000, kBottomRuleY, 5},
        ports::PageText{kHeading.x(), kHeading.y(), "Bill To:", kTimes12Bold, true},
        ports::PageText{650, kTextInBandY, "INVOICE NUMBER", kTimes10Bold},
        ports::PageText{kAmountRight - metrics.textWidth(kAmount, kTimes11), kTextInBandY, kAmount, kTimes11, false,
                        kDarkRed},
        ports::PageText{kKerned.x(), kKerned.y(), kKernedWord, kTimes11},
    };
    return page;
}

// Where a point of the page lands in a rendering.
struct Placement {
    QPoint corner; // the printable area's corner on the paper, twips
    int dpi = kRenderDpi;
    int px(int twipsX) const { return static_cast<int>(std::floor((corner.x() + twipsX) * dpi / 1440.0)); }
    int py(int twipsY) const { return static_cast<int>(std::floor((corner.y() + twipsY) * dpi / 1440.0)); }
};

bool isGrey(QRgb c)
{
    return std::abs(qRed(c) - 0xE0) <= 8 && std::abs(qGreen(c) - 0xE0) <= 8 && std::abs(qBlue(c) - 0xE0) <= 8;
}
bool isWhite(QRgb c)
{
    return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250;
}
bool isRed(QRgb c)
{
    return qRed(c) - qGreen(c) > 50 && qRed(c) - qBlue(c) > 50;
}
bool isDark(QRgb c)
{
    return qRed(c) < 120 && qGreen(c) < 120 && qBlue(c) < 120;
}

// A word as pdftotext places it, in points from the paper's left edge.
struct Word {
    QString text;
    double xMin = 0;
    double xMax = 0;
};

// What poppler reads from a PDF file.
struct Reading {
    int pages = 0;
    QString pageSize;
    QString text;
    QString fonts;
    QList<QList<Word>> words; // per page
    QList<QImage> images;     // per page, at kRenderDpi
};

Reading read(const QString& pdf, const QString& workFolder)
{
    Reading r;
    const QString info = run("pdfinfo", {pdf}).value_or("");
    r.pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
    r.pageSize = QRegularExpression(R"(Page size:\s+([^\n]+))").match(info).captured(1).trimmed();
    r.text = run("pdftotext", {"-layout", pdf, "-"}).value_or("");
    r.fonts = run("pdffonts", {pdf}).value_or("");

    const QString boxes = run("pdftotext", {"-bbox", pdf, "-"}).value_or("");
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>([^<]*)</word>)re");
    for (const QString& page : boxes.split("<page ", Qt::SkipEmptyParts).mid(1)) {
        QList<Word>& words = r.words.emplace_back();
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            words.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
    }

    const QString prefix = workFolder + "/render";
    (void)run("pdftoppm", {"-r", QString::number(kRenderDpi), "-png", pdf, prefix});
    const QStringList pngs = QDir(workFolder).entryList({"render-*.png"}, QDir::Files, QDir::Name);
    for (const QString& png : pngs)
        r.images.append(QImage(workFolder + "/" + png).convertToFormat(QImage::Format_RGB32));
    return r;
}

std::optional<Word> findWord(const QList<Word>& words, const QString& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return w;
    return std::nullopt;
}

// The box around the pixels of `kind` within `area` (empty when there are none).
template <class Kind>
QRect inkBox(const QImage& image, const QRect& area, Kind kind)
{
    QRect box;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (kind(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A line crossing a strip of pixels: where it starts and how wide it is, in pixels, its
// anti-aliased edges counted by their share of ink.
struct Stroke {
    int start = 0;
    double width = 0;
    double centre() const { return start + width / 2; }
};

QList<Stroke> strokesAlong(const QImage& strip)
{
    const bool down = strip.height() > strip.width();
    const int length = down ? strip.height() : strip.width();
    QList<Stroke> strokes;
    bool inStroke = false;
    for (int i = 0; i < length; ++i) {
        const double ink = (255 - qGray(down ? strip.pixel(0, i) : strip.pixel(i, 0))) / 255.0;
        if (ink > 0.02) {
            if (!inStroke)
                strokes.append({i, 0});
            strokes.back().width += ink;
        }
        inStroke = ink > 0.02;
    }
    return strokes;
}

// The strip `area` (pixels) of page `page` rendered at the adapter's 1200 dots per inch, where
// a pixel is one of the devices' dots.
QImage renderStrip(const QString& pdf, int page, const QRect& area, const QString& workFolder)
{
    const QString prefix = workFolder + "/strip";
    (void)run("pdftoppm",
              {"-r", "1200", "-f", QString::number(page), "-l", QString::number(page), "-x", QString::number(area.x()),
               "-y", QString::number(area.y()), "-W", QString::number(area.width()), "-H",
               QString::number(area.height()), "-png", "-singlefile", pdf, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

QString describe(const QList<Stroke>& strokes)
{
    QStringList parts;
    for (const Stroke& s : strokes)
        parts << QString("%1 wide at %2").arg(s.width, 0, 'f', 1).arg(s.centre(), 0, 'f', 1);
    return parts.join(", ");
}

// The rules of page `page`: each as wide in the sheet's dots as it was drawn, and where it
// was put.
void checkRules(const QString& pdf, int page, const Sheet& sheet, const QString& workFolder)
{
    const QPoint corner = sheet.corner;
    const double pixelsPerDot = 1200.0 / sheet.dotsPerInch;
    const Placement dots{corner, 1200};
    constexpr double aTwip = 1200 / 1440.0; // pixels: each rule's centre is placed within one
    const int top = dots.py(kRuleY - 100);
    const QImage column = renderStrip(
        pdf, page, QRect(QPoint(dots.px(kRulesMeasuredAt), top), QSize(1, dots.py(kBottomRuleY + 100) - top)),
        workFolder);
    const QList<Stroke> across = strokesAlong(column);
    QVERIFY2(across.size() == 3, qPrintable(describe(across)));
    const std::array expected{std::pair{kRuleY, 10.0}, std::pair{kThinRuleY, 2.0}, std::pair{kBottomRuleY, 5.0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto [y, width] = expected[i];
        const Stroke& stroke = across[static_cast<qsizetype>(i)];
        QVERIFY2(std::abs(stroke.width - width * pixelsPerDot) <= 1.2
                     && std::abs(top + stroke.centre() - y * 1200 / 1440.0 - corner.y() * 1200 / 1440.0) <= aTwip,
                 qPrintable(describe(across)));
    }

    const int left = dots.px(400);
    const QImage row =
        renderStrip(pdf, page, QRect(QPoint(left, dots.py(2700)), QSize(dots.px(600) - left, 1)), workFolder);
    const QList<Stroke> vertical = strokesAlong(row);
    QVERIFY2(vertical.size() == 1 && std::abs(vertical[0].width - 2 * pixelsPerDot) <= 1.2
                 && std::abs(left + vertical[0].centre() - (corner.x() + 500) * 1200 / 1440.0) <= aTwip,
             qPrintable(describe(vertical)));
}

QString describe(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// One rendered page against the sample page placed from `at`.
void checkPage(const QImage& page, const Placement& at, const ports::TextMetrics& metrics)
{
    QCOMPARE(page.width(), 850); // Letter or Legal at 100 dots per inch

    // The band: grey inside, white above and below, where no text is.
    const int bandTop = at.py(kBand.y());
    const int bandBottom = at.py(kBand.y() + kBand.height());
    for (const int x : {at.px(4000), at.px(5000), at.px(6000)}) {
        for (const int y : {bandTop + 2, (bandTop + bandBottom) / 2, bandBottom - 2})
            QVERIFY2(isGrey(page.pixel(x, y)), qPrintable(QString("no grey at %1,%2").arg(x).arg(y)));
        QVERIFY2(isWhite(page.pixel(x, at.py(kRuleY) - 4)), qPrintable(QString("above the band at x %1").arg(x)));
        // The thin rule lies close under the band, as wide as a coarse printer's dots.
        QVERIFY2(isWhite(page.pixel(x, at.py(kThinRuleY) + 3)), qPrintable(QString("below the band at x %1").arg(x)));
    }
    QVERIFY(isWhite(page.pixel(at.px(kBand.x()) - 4, (bandTop + bandBottom) / 2)));
    QVERIFY(isWhite(page.pixel(at.px(kBand.x() + kBand.width()) + 4, (bandTop + bandBottom) / 2)));

    // The red amount: all its ink inside its text cell, ending where it was measured to
    // end, on grey: the text is drawn without a background.
    const int lineHeight = metrics.lineHeight(kTimes11);
    const QRect cell(QPoint(at.px(kAmountRight - kAmountTwips) - 3, at.py(kTextInBandY)),
                     QPoint(at.px(kAmountRight) + 3, at.py(kTextInBandY + lineHeight)));
    const QRect red = inkBox(page, page.rect(), isRed);
    QVERIFY2(!red.isEmpty() && cell.contains(red),
             qPrintable(QString("red ink at %1, expected within %2").arg(describe(red), describe(cell))));
    QVERIFY2(std::abs(red.right() - at.px(kAmountRight)) <= 2
                 && std::abs(red.left() - at.px(kAmountRight - kAmountTwips)) <= 3,
             qPrintable(QString("red ink at %1").arg(describe(red))));
    QVERIFY2(isGrey(page.pixel(red.center().x(), at.py(kTextInBandY) + 1)), "a background behind the red text");

    // The black text in the band (below the row the heavy rule above it may reach), and the
    // underlined heading: one row of ink as wide as the heading, below its letters.
    const QRect inBand =
        inkBox(page, QRect(QPoint(at.px(650) - 3, bandTop + 1), QPoint(at.px(5000), bandBottom)), isDark);
    QVERIFY2(!inBand.isEmpty() && inBand.top() >= at.py(kTextInBandY), qPrintable(describe(inBand)));
    const int headingWidth = metrics.textWidth("Bill To:", kTimes12Bold);
    const QRect headingCell(
        QPoint(at.px(kHeading.x()) - 3, at.py(kHeading.y())),
        QPoint(at.px(kHeading.x() + headingWidth) + 3, at.py(kHeading.y() + metrics.lineHeight(kTimes12Bold))));
    const QRect heading = inkBox(page, headingCell.adjusted(-20, -20, 20, 20), isDark);
    QVERIFY2(!heading.isEmpty() && headingCell.contains(heading),
             qPrintable(QString("heading ink at %1, cell %2").arg(describe(heading), describe(headingCell))));
    int longestRun = 0;
    int runRow = -1;
    for (int y = heading.top(); y <= heading.bottom(); ++y) {
        int run = 0;
        for (int x = heading.left(); x <= heading.right(); ++x) {
            run = isDark(page.pixel(x, y)) ? run + 1 : 0;
            if (run > longestRun) {
                longestRun = run;
                runRow = y;
            }
        }
    }
    QVERIFY2(
        longestRun >= heading.width() * 9 / 10 && runRow > (heading.top() + heading.bottom()) / 2,
        qPrintable(QString("longest row of ink %1 of %2 at row %3").arg(longestRun).arg(heading.width()).arg(runRow)));
}

// The whole document: pages, texts, fonts, word positions and each page's pixels.
void checkDocument(const QString& pdf, int copies, const Sheet& sheet, const ports::TextMetrics& metrics)
{
    const QPoint corner = sheet.corner;
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const Reading r = read(pdf, work.path());
    QCOMPARE(r.pages, copies);
    QVERIFY2(r.pageSize.startsWith(sheet.pageSize), qPrintable(r.pageSize));
    for (const char* text : {"Bill To:", "INVOICE NUMBER", "$1,234.56", "AVATAR"})
        QVERIFY2(r.text.count(text) == copies, qPrintable(QString("%1 in:\n%2").arg(text, r.text)));
    // The faces fontconfig gives Times New Roman, regular and bold, embedded.
    QVERIFY2(r.fonts.contains("LiberationSerif-Bold") && r.fonts.contains(QRegularExpression(R"(LiberationSerif\s)")),
             qPrintable(r.fonts));

    // The texts measured as the layout measures them, and drawn as wide: a kerned word
    // would come out some 80 twips narrower than its letters' advances.
    QVERIFY2(std::abs(metrics.textWidth(kKernedWord, kTimes11) - kKernedTwips) <= 3,
             qPrintable(QString::number(metrics.textWidth(kKernedWord, kTimes11))));
    QVERIFY2(std::abs(metrics.textWidth(kAmount, kTimes11) - kAmountTwips) <= 3,
             qPrintable(QString::number(metrics.textWidth(kAmount, kTimes11))));
    // Each starts within a twip of where it was put: on the queue's Letter the page stands
    // exactly where it always stood.
    QCOMPARE(r.words.size(), copies);
    const int amountWidth = metrics.textWidth(kAmount, kTimes11);
    for (const QList<Word>& words : r.words) {
        for (const auto& [text, x, width] :
             {std::tuple{kKernedWord, kKerned.x(), metrics.textWidth(kKernedWord, kTimes11)},
              std::tuple{kAmount, kAmountRight - amountWidth, amountWidth}}) {
            const auto w = findWord(words, QString::fromStdString(text));
            QVERIFY2(w, text.c_str());
            const double left = w->xMin * 20 - corner.x();
            const double drawn = (w->xMax - w->xMin) * 20;
            QVERIFY2(std::abs(left - x) <= 1 && std::abs(drawn - width) <= 15,
                     qPrintable(QString("%1 drawn from %2 twips, %3 wide; laid out from %4, measured %5")
                                    .arg(text.c_str())
                                    .arg(left)
                                    .arg(drawn)
                                    .arg(x)
                                    .arg(width)));
        }
    }

    QCOMPARE(r.images.size(), copies);
    for (int i = 0; i < copies; ++i) {
        checkPage(r.images[i], Placement{corner}, metrics);
        if (!QTest::currentTestFailed())
            checkRules(pdf, i + 1, sheet, work.path());
        if (QTest::currentTestFailed()) {
            qWarning("page %d of %s", i + 1, qPrintable(pdf));
            return;
        }
    }
}

QByteArray contents(const fs::path& file)
{
    QFile f(QFile::decodeName(QByteArray::fromStdString(file.native())));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

unsigned modeOf(const fs::path& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The started job, or null with the failure as a warning.
std::unique_ptr<ports::PrintJob> jobOf(std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> started)
{
    if (auto* failed = std::get_if<ports::PrintFailure>(&started)) {
        qWarning("%d %s", failed->number, failed->description.c_str());
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<ports::PrintJob>>(started));
}

} // namespace

Q_DECLARE_METATYPE(Sheet)

// The step succeeded, or the test fails with the failure's number and description.
#define VERIFY_DONE(step)                                                                                             \
    do {                                                                                                              \
        const std::optional<ports::PrintFailure> failed_ = (step);                                                    \
        QVERIFY2(!failed_,                                                                                            \
                 failed_ ? qPrintable(QString("%1 %2").arg(failed_->number).arg(failed_->description.c_str())) : ""); \
    } while (false)

// Skips without the private CUPS, saying why; never prints on a printer of the machine.
#define REQUIRE_PRIVATE_PRINTER()                                             \
    do {                                                                      \
        if (const QString missing = m_cups.missing(); !missing.isEmpty())     \
            QSKIP(qPrintable(missing));                                       \
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), m_cups.queue); \
    } while (false)

class QtPrinterTest : public QObject {
    Q_OBJECT

private:
    test::PrivateCups m_cups;
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void fonts_timesAndArialAreTheirMetricCompatibleFaces_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("family");
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif";
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans";
    }

    void fonts_timesAndArialAreTheirMetricCompatibleFaces()
    {
        QFETCH(QString, asked);
        QFETCH(QString, family);
        for (const bool bold : {false, true}) {
            QFont font(asked);
            font.setBold(bold);
            QCOMPARE(QFontInfo(font).family(), family);
        }
    }

    void defaultPrinter_printsEveryCopyWhereTheOpsPutThem_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<Sheet>("sheet");
        QTest::newRow("Letter, 300 dpi") << QString() << kQueueSheet;
        QTest::newRow("Legal, 600 dpi") << "legal" << kLegalSheet;
    }

    void defaultPrinter_printsEveryCopyWhereTheOpsPutThem()
    {
        QFETCH(QString, paper);
        QFETCH(Sheet, sheet);
        REQUIRE_PRIVATE_PRINTER();
        const QString queue = paper.isEmpty() ? m_cups.queue : m_cups.queueOn(paper);
        const test::DefaultPrinterAs chosen(queue);
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), queue);
        const QStringList before = pdfsIn(m_cups.pdfFolder());
        app::QtPrinter printer;
        auto job = jobOf(printer.startJob(kPageWidth));
        QVERIFY(job);
        QCOMPARE(job->printableWidth(), kPageWidth);
        VERIFY_DONE(job->print(samplePage(job->metrics()), 3));
        VERIFY_DONE(job->finish());
        // A job ends once: a second finish() sends nothing more.
        QCOMPARE(job->finish().value_or(ports::PrintFailure{}).number, app::printerr::kPrinterError);
        QVERIFY(m_cups.waitForQueue());

        QStringList added = pdfsIn(m_cups.pdfFolder());
        for (const QString& old : before)
            added.removeAll(old);
        QCOMPARE(added.size(), 1);
        checkDocument(m_cups.pdfFolder() + "/" + added.front(), 3, sheet, job->metrics());
    }

    void unfinishedJob_sendsNothing()
    {
        REQUIRE_PRIVATE_PRINTER();
        const QStringList before = pdfsIn(m_cups.pdfFolder());
        const int jobs = m_cups.jobCount();
        QVERIFY(jobs >= 0);
        {
            app::QtPrinter printer;
            auto job = jobOf(printer.startJob(kPageWidth));
            QVERIFY(job);
            VERIFY_DONE(job->print(samplePage(job->metrics()), 2));
        }
        QVERIFY(m_cups.waitForQueue());
        QCOMPARE(m_cups.jobCount(), jobs);
        QCOMPARE(pdfsIn(m_cups.pdfFolder()), before);
    }

    void queueRefusingJobs_failsAtFinishAndPrintsNothing()
    {
        REQUIRE_PRIVATE_PRINTER();
        const QStringList before = pdfsIn(m_cups.pdfFolder());
        const int jobs = m_cups.jobCount();
        QVERIFY(jobs >= 0);
        app::QtPrinter printer;
        auto job = jobOf(printer.startJob(kPageWidth));
        QVERIFY(job);
        VERIFY_DONE(job->print(samplePage(job->metrics()), 1));

        QVERIFY(run("cupsreject", {m_cups.queue}));
        const auto accept = qScopeGuard([&] { run("cupsaccept", {m_cups.queue}); });
        const auto failed = job->finish();
        QVERIFY(failed);
        QCOMPARE(failed->number, app::printerr::kPrinterError);
        QVERIFY2(QString::fromStdString(failed->description).contains(m_cups.queue), failed->description.c_str());
        QCOMPARE(m_cups.jobCount(), jobs);
        QCOMPARE(pdfsIn(m_cups.pdfFolder()), before);
    }

    void noDefaultPrinter_failsWithTheSetupNumber()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a default printer is set up; ctest runs this case as QtPrinterTest.noPrinter, without one");
        app::QtPrinter printer;
        auto started = printer.startJob(kPageWidth);
        const auto* failed = std::get_if<ports::PrintFailure>(&started);
        QVERIFY(failed);
        QCOMPARE(failed->number, app::printerr::kPrinterSetup);
        QVERIFY2(QString::fromStdString(failed->description).contains("no default printer"),
                 failed->description.c_str());
    }

    void pdf_writesEveryCopyWhereTheOpsPutThem()
    {
        // The same sheet with or without a printer, and whatever its margins: ctest runs
        // this on the private queue and as QtPrinterTest.noPrinter.
        const fs::path file = QFile::encodeName(m_dir.filePath("Jones \u00E9t\u00E9.pdf")).toStdString();
        app::QtPrinter printer;
        auto job = jobOf(printer.startPdf(file, kPageWidth));
        QVERIFY(job);
        QCOMPARE(job->printableWidth(), kPageWidth);
        VERIFY_DONE(job->print(samplePage(job->metrics()), 2));
        QVERIFY(!fs::exists(file)); // nothing before finish()
        VERIFY_DONE(job->finish());
        checkDocument(QFile::decodeName(QByteArray::fromStdString(file.native())), 2, kPdfSheet, job->metrics());
    }

    void pdf_replacesTheFileWholeAndPrivateOnlyAtFinish_data()
    {
        QTest::addColumn<bool>("earlierFile");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("umask");
        QTest::newRow("new file") << false << true << 077;
        QTest::newRow("over a private file, usual umask") << true << true << 022;
        QTest::newRow("job given up") << true << false << 022;
    }

    void pdf_replacesTheFileWholeAndPrivateOnlyAtFinish()
    {
        QFETCH(bool, earlierFile);
        QFETCH(bool, finished);
        QFETCH(int, umask);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const fs::path file = QFile::encodeName(folder.filePath("invoice.pdf")).toStdString();
        if (earlierFile) {
            std::ofstream(file) << "earlier";
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        }
        const mode_t oldMask = ::umask(static_cast<mode_t>(umask));
        const auto restore = qScopeGuard([&] { ::umask(oldMask); });

        {
            app::QtPrinter printer;
            auto job = jobOf(printer.startPdf(file, kPageWidth));
            QVERIFY(job);
            VERIFY_DONE(job->print(samplePage(job->metrics()), 1));
            if (finished)
                VERIFY_DONE(job->finish());
        }
        if (finished) {
            QVERIFY(contents(file).startsWith("%PDF-"));
            QCOMPARE(modeOf(file), 0600u);
        } else {
            QCOMPARE(contents(file), QByteArray("earlier"));
        }
        // No temporary file is left beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"invoice.pdf"});
    }

    void pdf_inAMissingFolder_failsWithTheFileError()
    {
        const fs::path file = QFile::encodeName(m_dir.filePath("gone/invoice.pdf")).toStdString();
        app::QtPrinter printer;
        auto job = jobOf(printer.startPdf(file, kPageWidth));
        QVERIFY(job);
        VERIFY_DONE(job->print(samplePage(job->metrics()), 1));
        const auto failed = job->finish();
        QVERIFY(failed);
        QCOMPARE(failed->number, base::errc::kFileAccess);
        QVERIFY2(failed->description.find("invoice.pdf") != std::string::npos, failed->description.c_str());
        QVERIFY(!fs::exists(file.parent_path()));
    }
};

QTEST_MAIN(QtPrinterTest)
#include "QtPrinterTest.moc"
