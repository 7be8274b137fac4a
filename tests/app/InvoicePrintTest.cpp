// The printed invoice through the whole program: the real window's print button, the
// questions answered, the page laid out, painted by QtPrinter and printed on the system's
// default printer, which under CTest is the private CUPS of scripts/cups-test.sh with a
// cups-pdf queue; and "Save as PDF..." writing a real file. The output is read back with
// poppler's tools.
#include "support/AppFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <fstream>

using namespace lumenar;
using namespace lumenar::test;
using ui::ControlId;

namespace {

std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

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
    QString m_cupsFolder;
    QString m_queue;
    QTemporaryDir m_dir;

    QString pdfFolder() const { return m_cupsFolder + "/PDF"; }

    // The private CUPS's reason for being unusable here, or empty.
    QString cupsMissing() const
    {
        if (m_cupsFolder.isEmpty() || m_queue.isEmpty())
            return "no private CUPS: run through ctest, whose fixture starts one (scripts/cups-test.sh)";
        QFile unavailable(m_cupsFolder + "/unavailable");
        if (unavailable.open(QIODevice::ReadOnly))
            return "private CUPS unavailable: " + QString::fromUtf8(unavailable.readAll()).trimmed();
        return {};
    }

    // The PDF files the queue has written that are not in `before`, once its jobs are done.
    QStringList newPdfs(const QStringList& before) const
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 120000) {
            const auto pending = run("lpstat", {"-W", "not-completed", "-o", m_queue});
            if (pending && pending->trimmed().isEmpty())
                break;
            QTest::qWait(200);
        }
        QStringList added = QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
        for (const QString& old : before)
            added.removeAll(old);
        return added;
    }

    std::filesystem::path commentsFile() const { return std::filesystem::current_path() / "Comments.txt"; }

private slots:
    void initTestCase()
    {
        m_cupsFolder = qEnvironmentVariable("LUMENAR_TEST_CUPS_DIR");
        m_queue = qEnvironmentVariable("LUMENAR_TEST_PRINTER");
        QVERIFY(m_dir.isValid());
    }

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
        if (const QString missing = cupsMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), m_queue);
        const QStringList before = QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files);

        m_app.dialogs.inputs = {"Times New Roman", "2"};
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdList_0), Qt::LeftButton);
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdInv_9), Qt::LeftButton);
        QVERIFY(m_app.dialogs.inputs.empty());
        QVERIFY2(m_app.dialogs.messages.empty(), m_app.dialogs.lastText().c_str());
        QVERIFY2(!std::filesystem::exists(commentsFile()), "a good print uses the comments up");

        const QStringList added = newPdfs(before);
        QCOMPARE(added.size(), 1);
        const QString pdf = pdfFolder() + "/" + added.front();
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
