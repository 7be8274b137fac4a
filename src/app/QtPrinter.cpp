#include "app/QtPrinter.h"

#include "app/QtPorts.h"
#include "base/FileCopy.h"
#include "documents/PagePlacement.h"

#include <QBuffer>
#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#ifdef LUMENAR_HAVE_CUPS
#include <cups/cups.h>
#endif

#include <algorithm>
#include <utility>
#include <vector>

namespace lumenar::app {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = 20;
constexpr int kPdfResolution = 1200;
// A PDF is a Letter sheet with a quarter inch kept free all round, as most printers keep.
constexpr double kPdfMarginTwips = 360;
// A line's dots where the printer does not say how fine its dots are, and in a PDF.
constexpr int kUsualDotsPerInch = 600;
const char* const kJobTitle = "Lumenar invoice";

ports::PrintFailure failure(int number, const QString& description)
{
    return {number, description.toStdString()};
}

QFont fontFor(const ports::Font& f, bool underline)
{
    QFont font(QString::fromStdString(f.name));
    font.setPointSizeF(f.points);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(underline);
    // Each glyph at its own advance, as QtTextMetrics adds the advances up: no kerning
    // between letters and no ligatures.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QColor colourOf(ports::Rgb rgb)
{
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// How a job draws its pages on the sheet: where and how large the layout goes, and how
// fine the dots are that its line widths count.
struct Drawing {
    documents::PagePlacement placement;
    int lineDotsPerInch = kUsualDotsPerInch;
};

// The sheet of a page layout, in twips, with the margins its printer cannot print in.
documents::Paper paperOf(QPageLayout layout)
{
    layout.setUnits(QPageLayout::Point);
    const QMarginsF least = layout.minimumMargins();
    return {layout.fullRect().width() * kTwipsPerPoint, least.left() * kTwipsPerPoint, least.right() * kTwipsPerPoint,
            least.top() * kTwipsPerPoint};
}

void paintPage(QPainter& painter, const ports::Page& page, const Drawing& drawing)
{
    const QPaintDevice* device = painter.device();
    const double dotsPerTwipX = device->logicalDpiX() / kTwipsPerInch;
    const double dotsPerTwipY = device->logicalDpiY() / kTwipsPerInch;
    const auto at = [&](int x, int y) { return QPointF(x * dotsPerTwipX, y * dotsPerTwipY); };
    // The painter's origin is the sheet's corner; a smaller page is drawn smaller whole,
    // texts and all, so that what was measured still fits where it was put.
    const documents::PagePlacement& placed = drawing.placement;
    painter.save();
    painter.translate(placed.left * dotsPerTwipX, placed.top * dotsPerTwipY);
    painter.scale(placed.scale, placed.scale);
    // A line's width is the printer's dots whatever the page's scale.
    const double deviceUnitsPerDot = device->logicalDpiX() / double(drawing.lineDotsPerInch) / placed.scale;

    painter.setBackgroundMode(Qt::TransparentMode);
    for (const ports::PageOp& op : page.ops) {
        if (const auto* text = std::get_if<ports::PageText>(&op)) {
            const QFont font = fontFor(text->font, text->underline);
            painter.setFont(font);
            painter.setPen(colourOf(text->colour));
            const qreal ascent = QFontMetricsF(font, device).ascent();
            painter.drawText(at(text->x, text->y) + QPointF(0, ascent),
                             QString::fromUtf8(text->text.data(), static_cast<qsizetype>(text->text.size())));
        } else if (const auto* line = std::get_if<ports::PageLine>(&op)) {
            // Round ends, as a printer's pen draws them: ruled lines of different widths
            // meet without a notch.
            QPen pen(colourOf(line->colour), std::max(line->widthDots, 1) * deviceUnitsPerDot, Qt::SolidLine,
                     Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(pen);
            painter.drawLine(at(line->x1, line->y1), at(line->x2, line->y2));
        } else if (const auto* box = std::get_if<ports::PageBox>(&op)) {
            painter.fillRect(QRectF(at(box->x, box->y), QSizeF(box->width * dotsPerTwipX, box->height * dotsPerTwipY)),
                             colourOf(box->colour));
        }
    }
    painter.restore();
}

// What both kinds of job share: the pages are kept until finish() paints them, once.
class QtPrintJob : public ports::PrintJob {
public:
    QtPrintJob(int pageWidth, const Drawing& drawing)
        : m_pageWidth(pageWidth)
        , m_drawing(drawing)
    {
    }

    int printableWidth() const final { return m_pageWidth; }

    std::optional<ports::PrintFailure> print(const ports::Page& page, int copies) override
    {
        if (m_ended)
            return ended();
        if (copies > 0)
            m_pages.emplace_back(page, copies);
        return std::nullopt;
    }

    std::optional<ports::PrintFailure> finish() final
    {
        if (m_ended)
            return ended();
        m_ended = true;
        // The hourglass while the pages are painted and handed on.
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        auto sent = paintAndSend();
        QGuiApplication::restoreOverrideCursor();
        return sent;
    }

protected:
    // Paints the kept pages on the device and sends them to the printer or the file.
    virtual std::optional<ports::PrintFailure> paintAndSend() = 0;

    // Paints every kept page on the begun painter, each after the first on a new page.
    std::optional<ports::PrintFailure> paintPages(QPainter& painter, QPagedPaintDevice& device) const
    {
        bool first = true;
        for (const auto& [page, copies] : m_pages) {
            for (int copy = 0; copy < copies; ++copy) {
                if (!first && !device.newPage())
                    return failure(printerr::kPrinterError,
                                   QStringLiteral("Printer error: no new page could be started"));
                first = false;
                paintPage(painter, page, m_drawing);
            }
        }
        return std::nullopt;
    }

private:
    static ports::PrintFailure ended()
    {
        return failure(printerr::kPrinterError, QStringLiteral("Printer error: the job has ended"));
    }

    int m_pageWidth;
    Drawing m_drawing;
    std::vector<std::pair<ports::Page, int>> m_pages;
    bool m_ended = false;
};

class PrinterJob final : public QtPrintJob {
public:
    PrinterJob(std::unique_ptr<QPrinter> printer, int pageWidth, const Drawing& drawing)
        : QtPrintJob(pageWidth, drawing)
        , m_printer(std::move(printer))
        , m_metrics(m_printer.get())
    {
    }

    const ports::TextMetrics& metrics() const override { return m_metrics; }

private:
    std::optional<ports::PrintFailure> paintAndSend() override
    {
        const QString name = m_printer->printerName();
        QPainter painter;
        if (!painter.begin(m_printer.get()))
            return failure(printerr::kPrinterError,
                           QStringLiteral("Printer error: the printer \"%1\" did not take the job").arg(name));
        if (auto failed = paintPages(painter, *m_printer)) {
            // Withdraws the job where the platform can; on CUPS Qt sends what was painted.
            m_printer->abort();
            painter.end();
            return failed;
        }
        if (!painter.end() || m_printer->printerState() == QPrinter::Error)
            return failure(printerr::kPrinterError,
                           QStringLiteral("Printer error: the job could not be sent to \"%1\"").arg(name));
#ifdef LUMENAR_HAVE_CUPS
        // Qt sends the job at the painter's end without looking at the scheduler's answer,
        // which stays in this thread's last CUPS error: a queue that stopped accepting
        // jobs or went away since the job started is found here.
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            return failure(printerr::kPrinterError,
                           QStringLiteral("Printer error: \"%1\" refused the job: %2")
                               .arg(name, QString::fromUtf8(cupsLastErrorString())));
#endif
        return std::nullopt;
    }

    std::unique_ptr<QPrinter> m_printer;
    QtTextMetrics m_metrics;
};

class PdfJob final : public QtPrintJob {
public:
    PdfJob(std::filesystem::path file, int pageWidth, const Drawing& drawing)
        : QtPrintJob(pageWidth, drawing)
        , m_file(std::move(file))
        , m_writer(&m_buffer)
        , m_metrics(&m_writer)
    {
        m_writer.setResolution(kPdfResolution);
        // The whole sheet: the painter's origin is its corner.
        m_writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {}, QPageLayout::Point));
        m_writer.setTitle(QString::fromLatin1(kJobTitle));
        m_writer.setCreator(QStringLiteral("Lumenar"));
    }

    const ports::TextMetrics& metrics() const override { return m_metrics; }

private:
    std::optional<ports::PrintFailure> paintAndSend() override
    {
        QPainter painter;
        if (!m_buffer.open(QIODevice::WriteOnly) || !painter.begin(&m_writer))
            return failure(printerr::kPrinterError, QStringLiteral("Printer error: the PDF could not be started"));
        const auto failed = paintPages(painter, m_writer);
        if (!painter.end() && !failed)
            return failure(printerr::kPrinterError, QStringLiteral("Printer error: the PDF could not be completed"));
        if (failed)
            return failed;
        const QByteArray& bytes = m_buffer.data();
        const std::string_view pdf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (auto written = base::writeFileReplacing(m_file, pdf, base::userModeFor(m_file)); !written)
            return ports::PrintFailure{written.error().number, written.error().message};
        return std::nullopt;
    }

    std::filesystem::path m_file;
    QBuffer m_buffer;
    QPdfWriter m_writer;
    QtTextMetrics m_metrics;
};

// How fine the printer's dots are, as its driver reports it; nothing where it does not.
std::optional<int> reportedDotsPerInch(const QString& printerName)
{
#ifdef LUMENAR_HAVE_CUPS
    const QByteArray name = printerName.toLocal8Bit();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return std::nullopt;
    std::optional<int> dpi;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* resolution = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
            int yres = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int xres = ippGetResolution(resolution, 0, &yres, &units);
            const int perInch = units == IPP_RES_PER_CM ? qRound(xres * 2.54) : xres;
            if (perInch >= 72 && perInch <= 9600)
                dpi = perInch;
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return dpi;
#else
    (void)printerName;
    return std::nullopt;
#endif
}

} // namespace

std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure> QtPrinter::startJob(int pageWidth)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return failure(printerr::kPrinterSetup,
                       QStringLiteral("Problem getting printer information from the system: no default printer is "
                                      "set up"));
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return failure(printerr::kPrinterSetup,
                       QStringLiteral("Problem getting printer information from the system: the default printer "
                                      "\"%1\" cannot be used")
                           .arg(info.printerName()));
    if (const QPageSize paper = info.defaultPageSize(); paper.isValid())
        printer->setPageSize(paper);
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setColorMode(QPrinter::Color);
    printer->setCopyCount(1); // the copies are pages of the job
    printer->setDocName(QString::fromLatin1(kJobTitle));
    printer->setCreator(QStringLiteral("Lumenar"));
    // The page is placed on the sheet from the printer's margins and paper; the painter's
    // origin is the sheet's corner.
    const Drawing drawing{documents::placePage(pageWidth, paperOf(printer->pageLayout())),
                          reportedDotsPerInch(info.printerName()).value_or(kUsualDotsPerInch)};
    printer->setFullPage(true);
    return std::make_unique<PrinterJob>(std::move(printer), pageWidth, drawing);
}

std::variant<std::unique_ptr<ports::PrintJob>, ports::PrintFailure>
QtPrinter::startPdf(const std::filesystem::path& file, int pageWidth)
{
    const documents::Paper letter{12240, kPdfMarginTwips, kPdfMarginTwips, kPdfMarginTwips};
    return std::make_unique<PdfJob>(file, pageWidth,
                                    Drawing{documents::placePage(pageWidth, letter), kUsualDotsPerInch});
}

} // namespace lumenar::app
