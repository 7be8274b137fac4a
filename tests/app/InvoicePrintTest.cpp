// The printed invoice through the whole program: the real window's print button, the
// questions answered, the page laid out, painted by QtPrinter and printed on the system's
// default printer, which under CTest is the private CUPS of scripts/cups-test.sh with a
// cups-pdf queue; and "Save as PDF..." writing a real file. The output is read back with
// poppler's tools.
#include "support/AppFixture.h"
#include "support/PrivateCups.h"

#include <QImage>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include <fstream>
#include <optional>

using namespace lumenar;
using namespace lumenar::test;
using ui::ControlId;

namespace {

int pagesOf(const QString& pdf)
{
    const QString info = run("pdfinfo", {pdf}).value_or("");
    for (const QString& line : info.split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Whether page 1 has ink of the invoice's dark red (the deposit's caption at least).
bool hasDarkRed(const QString& pdf, const QString& workFolder)
{
    const QString prefix = workFolder + "/page";
    if (!run("pdftoppm", {"-r", "75", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, prefix}))
        return false;
    const QImage page(prefix + ".png");
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 90 && c.green() < 50 && c.blue() < 50)
                return true;
        }
    }
    return false;
}

// A word as pdftotext places it, in points from the paper's top left corner.
struct Word {
    QString text;
    QRectF box;
};

struct PageWords {
    QSizeF paper;
    QList<Word> words;

    std::optional<Word> find(const QString& text) const
    {
        for (const Word& w : words)
            if (w.text == text)
                return w;
        return std::nullopt;
    }

    // The lowest of the words reading `text`.
    std::optional<Word> findLowest(const QString& text) const
    {
        std::optional<Word> lowest;
        for (const Word& w : words)
            if (w.text == text && (!lowest || w.box.top() > lowest->box.top()))
                lowest = w;
        return lowest;
    }
};

PageWords wordsOnPage1(const QString& pdf)
{
    PageWords page;
    const QString boxes = run("pdftotext", {"-f", "1", "-l", "1", "-bbox", pdf, "-"}).value_or("");
    const auto size = QRegularExpression(R"re(<page width="([\d.]+)" height="([\d.]+)")re").match(boxes);
    page.paper = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
        const auto m = it.next();
        page.words.append({m.captured(5),
                           QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return page;
}

// The vertical rules crossing the table's tenth row, left to right, in points: page 1
// rendered, the pixel row through the middle of that row's number scanned for ink, the
// number itself left out.
QList<double> tableRules(const QString& pdf, const Word& tenthRow, const QString& workFolder)
{
    constexpr int dpi = 150;
    const QString prefix = workFolder + "/rules";
    if (!run("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-png", "-singlefile", pdf, prefix}))
        return {};
    const QImage image = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    const auto px = [](double pt) { return pt * dpi / 72; };
    const int y = static_cast<int>(px(tenthRow.box.center().y()));
    const QRectF skipped(px(tenthRow.box.left() - 1), 0, px(tenthRow.box.width() + 2), image.height());
    QList<double> rules;
    double inkSum = 0;
    double weighted = 0;
    for (int x = 0; x <= image.width(); ++x) {
        const double ink =
            x < image.width() && !skipped.contains(x + 0.5, y) ? (255 - qGray(image.pixel(x, y))) / 255.0 : 0;
        // The grey number cells are lighter than any rule.
        if (ink > 0.2) {
            inkSum += ink;
            weighted += ink * (x + 0.5);
        } else if (inkSum > 0) {
            rules.append(weighted / inkSum * 72 / dpi);
            inkSum = weighted = 0;
        }
    }
    return rules;
}

QString describe(const QList<double>& values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 2);
    return parts.join(", ");
}

QString describe(const Word& w)
{
    return QString("\"%1\" at %2..%3, %4..%5")
        .arg(w.text)
        .arg(w.box.left(), 0, 'f', 2)
        .arg(w.box.right(), 0, 'f', 2)
        .arg(w.box.top(), 0, 'f', 2)
        .arg(w.box.bottom(), 0, 'f', 2);
}

// Where the table must stand on the paper, in points: its left and right rules, and the
// printable area (the paper less the printer's margins).
struct Expected {
    QSizeF paper;
    QMarginsF margins;
    double leftRule = 0;
    double rightRule = 0;
};

// The printed invoice's page 1 on the paper: the table where expected, every amount
// between its column's rules, no text across a rule or outside the printable area, and the
// company name on the table's centre.
void checkInvoicePage(const QString& pdf, const Expected& expected, const QString& workFolder)
{
    constexpr double tolerance = 0.75; // points: a pixel and a half of the rendering
    const PageWords page = wordsOnPage1(pdf);
    QVERIFY2(std::abs(page.paper.width() - expected.paper.width()) < 1
                 && std::abs(page.paper.height() - expected.paper.height()) < 1,
             qPrintable(QString("paper %1 x %2").arg(page.paper.width()).arg(page.paper.height())));
    const auto tenthRow = page.find("10");
    const auto heading = page.find("NO.");
    const auto comments = page.find("COMMENTS");
    const auto amountDue = page.findLowest("DUE");
    QVERIFY(tenthRow && heading && comments && amountDue);

    const QList<double> rules = tableRules(pdf, *tenthRow, workFolder);
    QVERIFY2(rules.size() == 6, qPrintable(describe(rules)));
    const QRectF printable = QRectF(QPointF(0, 0), expected.paper).marginsRemoved(expected.margins);
    QVERIFY2(rules.front() >= printable.left() - tolerance && rules.back() <= printable.right() + tolerance,
             qPrintable(QString("rules at %1, printable from %2 to %3")
                            .arg(describe(rules))
                            .arg(printable.left())
                            .arg(printable.right())));
    static const QRegularExpression money(R"(^-?\$[\d,]+\.\d\d$)");
    int amounts = 0;
    for (const Word& w : page.words) {
        QVERIFY2(printable.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(w.box),
                 qPrintable(describe(w) + " outside the printable area"));
        if (money.match(w.text).hasMatch()) {
            ++amounts;
            bool inColumn = false;
            for (qsizetype i = 0; i + 1 < rules.size(); ++i)
                inColumn = inColumn || (rules[i] < w.box.left() && w.box.right() < rules[i + 1]);
            QVERIFY2(inColumn, qPrintable(describe(w) + " not within a column; rules at " + describe(rules)));
        }
        // The rules that reach this word's line: the number and quantity columns end with
        // the rows, the description's left rule beside the comments heading.
        const double y = w.box.center().y();
        if (y < heading->box.top() || y > amountDue->box.bottom())
            continue;
        for (qsizetype i = 0; i < rules.size(); ++i) {
            if ((i == 1 && y > comments->box.top()) || (i == 2 && y > comments->box.bottom()))
                continue;
            QVERIFY2(!(w.box.left() < rules[i] && rules[i] < w.box.right()),
                     qPrintable(describe(w) + " across the rule at " + QString::number(rules[i])));
        }
    }
    QVERIFY2(amounts >= 8, qPrintable(QString("%1 amounts").arg(amounts)));

    const auto first = page.find("Acme");
    const auto last = page.find("Glass");
    QVERIFY(first && last);
    const double nameCentre = (first->box.left() + last->box.right()) / 2;
    QVERIFY2(std::abs(nameCentre - (rules.front() + rules.back()) / 2) <= tolerance,
             qPrintable(QString("company name centred on %1, table on %2")
                            .arg(nameCentre)
                            .arg((rules.front() + rules.back()) / 2)));
    // And where the layout's 8 inches, centred, put it.
    QVERIFY2(std::abs(rules.front() - expected.leftRule) <= tolerance
                 && std::abs(rules.back() - expected.rightRule) <= tolerance,
             qPrintable(QString("rules at %1, expected from %2 to %3")
                            .arg(describe(rules))
                            .arg(expected.leftRule)
                            .arg(expected.rightRule)));
}

// Letter with the layout's 8 inches centred: the table from 0.25 + 500 twips to 0.25 inch
// + 11000 twips.
constexpr QSizeF kLetter{612, 792};
constexpr double kLetterLeftRule = 18 + 25;
constexpr double kLetterRightRule = 18 + 550;

} // namespace

Q_DECLARE_METATYPE(Expected)

class InvoicePrintTest : public QObject {
    Q_OBJECT

private:
    AppFixture m_app;
    test::PrivateCups m_cups;
    QTemporaryDir m_dir;

    // The PDF files the queue has written that are not in `before`, once its jobs are done.
    QStringList newPdfs(const QStringList& before) const
    {
        if (!m_cups.waitForQueue())
            return {};
        QStringList added = pdfsIn(m_cups.pdfFolder());
        for (const QString& old : before)
            added.removeAll(old);
        return added;
    }

    void press(ControlId id) { QTest::mouseClick(m_app.control<QPushButton>(id), Qt::LeftButton); }

    // An 8x8 block at $87.65, and two panels saved and checked: amounts wide enough to show
    // where they end.
    void saveTwoPanels()
    {
        press(ControlId::CmdCalc_3);
        auto* price = m_app.control<QLineEdit>(ControlId::TxtPrice_0);
        QTest::mouseClick(price, Qt::LeftButton);
        QTest::keyClick(price, Qt::Key_End);
        QTest::keyClick(price, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(price, "87.65");
        QTest::keyClick(price, Qt::Key_Tab);
        for (const char* size : {"4864", "3232"}) {
            press(ControlId::CmdCalc_1);
            for (const char* d = size; *d; ++d)
                press(ui::indexed(ControlId::CmdNum_0, *d - '0'));
            press(ControlId::CmdList_1);
        }
        press(ControlId::CmdList_0);
    }

    // Prints the invoice once with the print button and returns the queue's new PDF.
    QString printOnce()
    {
        const QStringList before = pdfsIn(m_cups.pdfFolder());
        m_app.dialogs.inputs = {"Times New Roman", "1"};
        press(ControlId::CmdInv_9);
        if (!m_app.dialogs.inputs.empty() || !m_app.dialogs.messages.empty()) {
            qWarning("%s", m_app.dialogs.lastText().c_str());
            return {};
        }
        const QStringList added = newPdfs(before);
        return added.size() == 1 ? m_cups.pdfFolder() + "/" + added.front() : QString();
    }

    // "Include Panel Drawings" turned on, as the print options menu does, and the checked
    // panels' captions as the drawing pages write them.
    QStringList includePanelDrawings()
    {
        m_app.form()->menuClick({ui::MenuId::MnuCalc_6, 6});
        m_app.window()->refresh();
        QStringList captions;
        const auto items = m_app.form()->workbench().invoiceItems();
        for (std::size_t i = 0; items.ok() && i < items->size(); ++i)
            captions << QString("%1.  %2   Qty %3")
                            .arg(i + 1)
                            .arg(QString::fromStdString((*items)[i].description))
                            .arg((*items)[i].quantity)
                            .simplified();
        return captions;
    }

    std::filesystem::path commentsFile() const { return std::filesystem::current_path() / "Comments.txt"; }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        m_app.printer = nullptr; // the system's default printer, through Qt
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(m_app.window()));
        QVERIFY(m_app.form()->workbench().storeCompanyLine(0, "Acme Glass").ok());
        std::ofstream(commentsFile(), std::ios::binary) << "Pay on delivery\r\n";
    }

    void cleanup() { m_app.stop(); }

    void printButton_printsEveryCopyOnTheDefaultPrinter()
    {
        if (const QString missing = m_cups.missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), m_cups.queue);
        const QStringList before = pdfsIn(m_cups.pdfFolder());

        m_app.dialogs.inputs = {"Times New Roman", "2"};
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdList_0), Qt::LeftButton);
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdInv_9), Qt::LeftButton);
        QVERIFY(m_app.dialogs.inputs.empty());
        QVERIFY2(m_app.dialogs.messages.empty(), m_app.dialogs.lastText().c_str());
        QVERIFY2(!std::filesystem::exists(commentsFile()), "a good print uses the comments up");

        const QStringList added = newPdfs(before);
        QCOMPARE(added.size(), 1);
        const QString pdf = m_cups.pdfFolder() + "/" + added.front();
        QCOMPARE(pagesOf(pdf), 2);
        const QString text = run("pdftotext", {"-layout", pdf, "-"}).value_or("");
        for (const char* expected : {"Acme Glass", "INVOICE NUMBER", "AMOUNT DUE", "Pay on delivery"})
            QVERIFY2(text.count(expected) == 2, qPrintable(QString("%1 in:\n%2").arg(expected, text)));
        QVERIFY(hasDarkRed(pdf, m_dir.path()));
    }

    void printedPage_standsOnTheTableWhateverThePaper_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<Expected>("expected");
        // The tests' default queue: Letter, 0.25 inch at the sides; the page stays where it
        // always was.
        QTest::newRow("Letter, 0.25 inch margins")
            << QString() << Expected{kLetter, {18, 36, 18, 18}, kLetterLeftRule, kLetterRightRule};
        QTest::newRow("Letter, whole sheet")
            << "letter-full" << Expected{kLetter, {}, kLetterLeftRule, kLetterRightRule};
        QTest::newRow("Legal, whole sheet") << "legal" << Expected{{612, 1008}, {}, kLetterLeftRule, kLetterRightRule};
        // 595 points wide: 9.5 points each side of the 8 inches.
        QTest::newRow("A4, whole sheet") << "a4" << Expected{{595, 842}, {}, 9.5 + 25, 9.5 + 550};
        // Half an inch each side leaves 523 of the layout's 576 points: the page is scaled
        // to fit from the printable area's left edge.
        constexpr double scale = 523.0 / 576;
        QTest::newRow("A4, 0.5 inch margins")
            << "a4-margins" << Expected{{595, 842}, {36, 36, 36, 36}, 36 + 25 * scale, 36 + 550 * scale};
    }

    void printedPage_standsOnTheTableWhateverThePaper()
    {
        QFETCH(QString, paper);
        QFETCH(Expected, expected);
        if (const QString missing = m_cups.missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        const QString queue = paper.isEmpty() ? m_cups.queue : m_cups.queueOn(paper);
        const DefaultPrinterAs chosen(queue);
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), queue);
        saveTwoPanels();
        const QString pdf = printOnce();
        QVERIFY(!pdf.isEmpty());
        checkInvoicePage(pdf, expected, m_dir.path());
    }

    void saveAsPdf_writesThePageWhereTheUserChose()
    {
        const std::filesystem::path file = QFile::encodeName(m_dir.path() + "/Acme invoice.pdf").toStdString();
        m_app.fileDialog.answers = {file};
        m_app.form()->menuClick({ui::MenuId::MnuCalc_7, 10});
        m_app.window()->refresh();
        QVERIFY2(m_app.dialogs.messages.empty(), m_app.dialogs.lastText().c_str());
        QVERIFY(std::filesystem::exists(file));
        const QString pdf = QFile::decodeName(file.c_str());
        QCOMPARE(pagesOf(pdf), 1);
        const QString text = run("pdftotext", {"-layout", pdf, "-"}).value_or("");
        QVERIFY2(text.contains("Acme Glass") && text.contains("Pay on delivery"), qPrintable(text));
        QVERIFY(hasDarkRed(pdf, m_dir.path()));
        QVERIFY2(std::filesystem::exists(commentsFile()), "only a print uses the comments up");
    }

    void drawings_followTheInvoiceInTheSavedPdf()
    {
        saveTwoPanels();
        const QStringList captions = includePanelDrawings();
        QCOMPARE(captions.size(), 2);
        const std::filesystem::path file = QFile::encodeName(m_dir.path() + "/drawings.pdf").toStdString();
        m_app.fileDialog.answers = {file};
        m_app.form()->menuClick({ui::MenuId::MnuCalc_7, 10});
        m_app.window()->refresh();
        QVERIFY2(m_app.dialogs.messages.empty(), m_app.dialogs.lastText().c_str());
        const QString pdf = QFile::decodeName(file.c_str());
        QCOMPARE(pagesOf(pdf), 2);
        // Read back without layout, blanks run together: the captions whole, on page 2 only.
        const QString invoice = run("pdftotext", {"-f", "1", "-l", "1", pdf, "-"}).value_or("").simplified();
        const QString drawings = run("pdftotext", {"-f", "2", "-l", "2", pdf, "-"}).value_or("").simplified();
        QVERIFY2(drawings.contains("Panel Drawings"), qPrintable(drawings));
        for (const QString& caption : captions) {
            QVERIFY2(drawings.contains(caption), qPrintable(caption + " in:\n" + drawings));
            QVERIFY(!invoice.contains(caption));
        }
    }

    void drawings_followEachPrintedCopy()
    {
        if (const QString missing = m_cups.missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        saveTwoPanels();
        const QStringList captions = includePanelDrawings();
        const QStringList before = pdfsIn(m_cups.pdfFolder());
        m_app.dialogs.inputs = {"Times New Roman", "2"};
        press(ControlId::CmdInv_9);
        QVERIFY2(m_app.dialogs.messages.empty(), m_app.dialogs.lastText().c_str());
        const QStringList added = newPdfs(before);
        QCOMPARE(added.size(), 1);
        const QString printed = m_cups.pdfFolder() + "/" + added.front();
        QCOMPARE(pagesOf(printed), 4);
        for (const char* page : {"2", "4"}) {
            const QString text = run("pdftotext", {"-f", page, "-l", page, printed, "-"}).value_or("").simplified();
            for (const QString& caption : captions)
                QVERIFY2(text.contains(caption), qPrintable(caption + " on page " + page + ":\n" + text));
        }
    }

    void saveAsPdf_isLetterWithTheLayoutCentredWhateverThePrinter()
    {
        if (const QString missing = m_cups.missing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        // A printer on A4 paper without margins, which must not shape the file.
        const DefaultPrinterAs chosen(m_cups.queueOn("a4"));
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), m_cups.queueOn("a4"));
        saveTwoPanels();
        const std::filesystem::path file = QFile::encodeName(m_dir.path() + "/centred.pdf").toStdString();
        m_app.fileDialog.answers = {file};
        m_app.form()->menuClick({ui::MenuId::MnuCalc_7, 10});
        m_app.window()->refresh();
        QVERIFY2(m_app.dialogs.messages.empty(), m_app.dialogs.lastText().c_str());
        checkInvoicePage(QFile::decodeName(file.c_str()),
                         Expected{kLetter, {18, 18, 18, 18}, kLetterLeftRule, kLetterRightRule}, m_dir.path());
    }
};

QTEST_MAIN(InvoicePrintTest)
#include "InvoicePrintTest.moc"
