// The drawing file as the desktop reads it: the PNG painted by the toolkit decodes at the
// size chosen with the window's colours in the right places, and the SVG loads as a valid
// drawing in inches.
#include "app/QtDrawingRaster.h"
#include "app/DrawingPainter.h"
#include "support/FakeFileDialog.h"
#include "support/TempDir.h"

#include <QImage>
#include <QSvgRenderer>
#include <QtTest>

using namespace lumenar;
namespace fs = std::filesystem;

namespace {

// A 44 x 38 panel with a 24x16 vent, its side half blocks and a 6-inch course at the top.
drawing::PanelDrawing ventedPanel()
{
    drawing::PanelPlan plan;
    plan.width = 44;
    plan.height = 38;
    plan.across = {4, 2};
    plan.up = {4, 1};
    plan.vent = {24, 16};
    plan.halfBlocks = 4;
    plan.priced = {8, 12, 2, 4};
    return drawing::drawPanel(plan);
}

const drawing::Piece* firstOf(const drawing::PanelDrawing& d, drawing::PieceKind kind)
{
    for (const auto& p : d.pieces) {
        if (p.kind == kind)
            return &p;
    }
    return nullptr;
}

} // namespace

class QtDrawingRasterTest : public QObject {
    Q_OBJECT

private slots:
    void thePngDecodesAtEightPixelsAnInchWithEachLookInItsPlace()
    {
        const drawing::PanelDrawing d = ventedPanel();
        QVERIFY(!d.countsAsPriced);
        const auto png = app::QtDrawingRaster().png(d);
        QVERIFY2(png.ok(), png.ok() ? "" : png.error().message.c_str());
        QImage image;
        QVERIFY(image.loadFromData(QByteArray::fromStdString(*png), "PNG"));
        QCOMPARE(image.size(), QSize((44 + 4) * 8, (38 + 4) * 8));
        QCOMPARE(app::QtDrawingRaster::pictureSize(d), image.size());

        // The margin is white; the middle of a piece shows its look.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        const app::DrawingLook look;
        const auto centreOf = [](const drawing::Piece& p, double dy = 0) {
            return QPoint(int((2 + p.at.x + p.at.width / 2.0) * 8), int((2 + p.at.y + p.at.height / 2.0 + dy) * 8));
        };
        const auto* glass = firstOf(d, drawing::PieceKind::Block8x8);
        const auto* half = firstOf(d, drawing::PieceKind::HalfBlockStanding);
        const auto* vent = firstOf(d, drawing::PieceKind::Vent);
        QVERIFY(glass && half && vent);
        QCOMPARE(image.pixelColor(centreOf(*glass)), look.glass);
        QCOMPARE(image.pixelColor(centreOf(*half)), look.halfBlock);
        // Between two slats of the vent, which lie about every two inches.
        QCOMPARE(image.pixelColor(centreOf(*vent, 1)), look.vent);
        // A joint between two blocks side by side is mortar.
        const QPoint joint(int((2 + glass->at.x + glass->at.width) * 8), centreOf(*glass).y());
        QCOMPARE(image.pixelColor(joint), look.mortar);
    }

    void aLargePanelIsCappedAtFourThousandPixels()
    {
        drawing::PanelDrawing d;
        d.outline = {0, 0, 998, 498};
        d.pieces = {{drawing::PieceKind::Block8x8, {0, 0, 998, 498}}};
        const auto png = app::QtDrawingRaster().png(d);
        QVERIFY(png.ok());
        QImage image;
        QVERIFY(image.loadFromData(QByteArray::fromStdString(*png), "PNG"));
        QCOMPARE(image.size(), QSize(4000, 2004)); // 1002 x 502 inches with the margins, at 4000/1002 an inch
    }

    void anEmptyDrawingIsRefused()
    {
        const auto png = app::QtDrawingRaster().png(drawing::PanelDrawing{});
        QVERIFY(!png.ok());
    }

    void savedFilesOpenAsPictureAndDrawing()
    {
        test::TempDir program;
        test::FakeFileDialog files;
        const app::QtDrawingRaster raster;
        const drawing::PanelDrawing d = ventedPanel();
        const fs::path png = program / "front.png";
        const fs::path svg = program / "front.svg";
        files.answers = {png, svg};
        QVERIFY(documents::saveDrawing(d, "44 x 38 Vent (24x16) / Clear", files, program.path(), raster).ok());
        QVERIFY(documents::saveDrawing(d, "44 x 38 Vent (24x16) / Clear", files, program.path(), raster).ok());

        QImage picture(QString::fromStdString(png.string()));
        QCOMPARE(picture.size(), app::QtDrawingRaster::pictureSize(d));
        QSvgRenderer drawing(QString::fromStdString(svg.string()));
        QVERIFY(drawing.isValid());
        QCOMPARE(drawing.viewBox(), QRect(0, 0, 44, 38));
    }
};

QTEST_MAIN(QtDrawingRasterTest)
#include "QtDrawingRasterTest.moc"
