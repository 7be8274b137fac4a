// The printed invoice through the whole program: the real window's print button, the
// questions answered, the page laid out, painted by QtPrinter and printed on the system's
// default printer, which under CTest is the private CUPS of scripts/cups-test.sh with a
// cups-pdf queue; and "Save as PDF..." writing a real file. The output is read back with
// poppler's tools.
#include "support/AppFixture.h"
#include "support/PrivateCups.h"

#include <QImage>
#include <QPrinterInfo>
#include <QPushButton>
#include <QtTest>

#include <fstream>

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

} // namespace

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
};

QTEST_MAIN(InvoicePrintTest)
#include "InvoicePrintTest.moc"
