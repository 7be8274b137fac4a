// Every picture button and image shows a picture that the SVG icon engine draws, at
// normal and at double screen scale.
#include "app/Pictures.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

// Pixels a picture actually covers, so that an empty or unreadable drawing fails.
int coveredPixels(const QPixmap& pm)
{
    const QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 64;
    }
    return n;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void everyPictureDrawsAtBothScales_data()
    {
        QTest::addColumn<QString>("name");
        const char* names[] = {
            "CmdCmb(0)",  "CmdCmb(1)",  "CmdCmb(2)",  "CmdCalc(7)", "CmdCalc(8)", "CmdCalc(10)", "CmdCalc(11)",
            "ImgRfresh",  "ImgVent(0)", "ImgLogo(0)", "ImgLogo(1)", "CmdOpt(0)",  "CmdOpt(1)",   "CmdOpt(2)",
            "CmdOpt(3)",  "CmdOpt(4)",  "CmdOpt(5)",  "CmdOpt(6)",  "CmdOpt(7)",  "CmdOpt(8)",   "CmdOpt(9)",
            "CmdOpt(10)", "CmdOpt(11)", "CmdOpt(12)", "CmdOpt(13)", "CmdInv(0)",  "CmdInv(1)",   "CmdInv(2)",
            "CmdInv(3)",  "CmdInv(4)",  "CmdInv(5)",  "CmdInv(6)",  "CmdInv(7)",  "CmdInv(8)",   "CmdInv(9)",
            "CmdInv(10)", "CmdInv(11)", "CmdInv(12)", "CmdInv(13)", "CmdInv(14)", "CmdInv(15)",
        };
        for (const char* name : names)
            QTest::newRow(name) << QString(name);
    }

    void everyPictureDrawsAtBothScales()
    {
        QFETCH(QString, name);
        QVERIFY(lumenar::app::hasPicture(name));
        const QIcon icon = lumenar::app::pictureFor(name);
        QVERIFY(!icon.isNull());

        const QPixmap normal = icon.pixmap(QSize(18, 18), 1.0);
        QCOMPARE(normal.size(), QSize(18, 18));
        const int covered = coveredPixels(normal);
        QVERIFY2(covered > 0, "nothing drawn at 18 x 18");

        // Drawn anew at 36 x 36 device pixels, not an 18-pixel bitmap scaled up: only the SVG
        // engine can do that, so a missing engine plugin fails here.
        const QPixmap sharp = icon.pixmap(QSize(18, 18), 2.0);
        QCOMPARE(sharp.size(), QSize(36, 36));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
        QVERIFY2(coveredPixels(sharp) > covered, "nothing more drawn at double scale");
    }

    void controlsWithoutPicture_getANullIcon()
    {
        for (const char* name : {"CmdNum(4)", "CmdCalc(0)", "LblTotal", "CmdCmb(3)", ""}) {
            QVERIFY2(!lumenar::app::hasPicture(name), name);
            QVERIFY2(lumenar::app::pictureFor(name).isNull(), name);
        }
    }
};

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
