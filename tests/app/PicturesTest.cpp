// Every picture button and image shows a picture that the SVG icon engine draws, at
// normal and at double screen scale; every picture file of the program draws so too.
#include "app/Pictures.h"

#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QTest>

Q_DECLARE_METATYPE(lumenar::ui::ControlId)

namespace {

using lumenar::ui::ControlId;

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

void verifyDrawsAtBothScales(const QIcon& icon)
{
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

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void everyPictureDrawsAtBothScales_data()
    {
        QTest::addColumn<ControlId>("id");
        const ControlId pictured[] = {
            ControlId::CmdCmb_0,  ControlId::CmdCmb_1,   ControlId::CmdCmb_2,   ControlId::CmdCalc_7,
            ControlId::CmdCalc_8, ControlId::CmdCalc_10, ControlId::CmdCalc_11, ControlId::ImgRfresh,
            ControlId::ImgVent_0, ControlId::ImgLogo_1,  ControlId::CmdInv_0,   ControlId::CmdInv_1,
            ControlId::CmdInv_2,  ControlId::CmdInv_3,   ControlId::CmdInv_4,   ControlId::CmdInv_5,
            ControlId::CmdInv_6,  ControlId::CmdInv_7,   ControlId::CmdInv_8,   ControlId::CmdInv_9,
            ControlId::CmdInv_10, ControlId::CmdInv_11,  ControlId::CmdInv_12,  ControlId::CmdInv_13,
            ControlId::CmdInv_14, ControlId::CmdInv_15,
        };
        for (const ControlId id : pictured)
            QTest::newRow(lumenar::ui::name(id).data()) << id;
    }

    void everyPictureDrawsAtBothScales()
    {
        QFETCH(ControlId, id);
        QVERIFY(lumenar::app::hasPicture(id));
        verifyDrawsAtBothScales(lumenar::app::pictureFor(id));
    }

    // Those of the tool bar too, which waits to be built.
    void everyPictureFileDrawsAtBothScales()
    {
        (void)lumenar::app::hasPicture(ControlId::ImgRfresh); // registers the resource
        int files = 0;
        for (QDirIterator it(":/pictures"); it.hasNext();) {
            const QString file = it.next();
            ++files;
            verifyDrawsAtBothScales(QIcon(file));
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(file));
        }
        QCOMPARE(files, 34);
    }

    void controlsWithoutPicture_getANullIcon()
    {
        for (const ControlId id : {ControlId::CmdNum_4, ControlId::CmdCalc_0, ControlId::LblTotal, ControlId::CmdCalc_9,
                                   ControlId::CmbVent}) {
            QVERIFY2(!lumenar::app::hasPicture(id), lumenar::ui::name(id).data());
            QVERIFY2(lumenar::app::pictureFor(id).isNull(), lumenar::ui::name(id).data());
        }
    }
};

QTEST_MAIN(PicturesTest)
#include "PicturesTest.moc"
