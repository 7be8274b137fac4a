// The real window as the program builds it, offscreen: keypad clicks and typed keys reach
// the calculator and the widgets show its state.
#include "app/Pictures.h"
#include "support/AppFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include <vector>

namespace {

using namespace lumenar;
using ui::ControlId;

// Pixels of a widget that stand out from its background (its most frequent colour): the
// strokes of a picture or the letters of a caption.
int drawnPixels(QWidget* w)
{
    // RGB32 gives every pixel the same opaque alpha, so equal colours count as one key in the
    // hash.
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    // Zero has no alpha, so no RGB32 pixel can equal it: its count is 0 and the first colour met
    // replaces it. On a tie the colour met first stays.
    QRgb back = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(back))
            back = it.key();
    }
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The comparison adds 0 or 1. The differences of the three channels are summed: a
            // shade 30 lighter in each gives 90 and is taken for background, while black on (190,
            // 207, 207) gives 604 and counts.
            n += std::abs(qRed(p) - qRed(back)) + std::abs(qGreen(p) - qGreen(back)) + std::abs(qBlue(p) - qBlue(back))
                > 120;
        }
    }
    return n;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }
    ui::MainForm* form() { return m_app.form(); }

    // The default argument is evaluated where control() is called, and handing it on explicitly
    // keeps that place. Left out of the inner call, the location would be this wrapper for every
    // case.
    template <typename T>
    T* control(ControlId id, std::source_location at = std::source_location::current())
    {
        return m_app.control<T>(id, at);
    }

    // A failed check returns from this helper only: the click is left out and the case is marked
    // failed, but its next lines still run.
    void clickKey(ControlId id)
    {
        auto* b = control<QPushButton>(id);
        QVERIFY2(b->isVisible() && b->isEnabled(), ui::name(id).data());
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // The C locale keeps number texts independent of the machine's regional settings.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        // The clicks and visibility checks need a window that is on screen. The wait gives false
        // on a timeout, which fails the case here.
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup() { m_app.stop(); }

    // A control the window lacks, or asked for as another kind, fails this case alone: the
    // case goes on with a hidden stand-in that is not the window's widget.
    void controlOfAnotherKind_failsTheCaseWithAStandIn()
    {
        // The expectation applies to the next check that runs, so it has to precede the call: the
        // mismatch is reported inside control(). If nothing were reported there, the QVERIFY after
        // it would pass against the expectation and fail the case.
        QEXPECT_FAIL("", "CmdNum(4) is a button, not a label", Continue);
        auto* standIn = control<QLabel>(ControlId::CmdNum_4);
        QVERIFY(standIn);
        QVERIFY(!standIn->isVisible());
        QVERIFY(standIn != window()->widgetFor(ControlId::CmdNum_4));
    }

    void windowHasItsNameTitleAndControls()
    {
        QCOMPARE(window()->objectName(), QString("MainForm"));
        QCOMPARE(window()->windowTitle(), QString(" Lumenar"));
        // Found by their object names, spelled as the window names its controls.
        for (const char* name :
             {"FrmTool(0)", "FrmTool(1)", "FrmTool(2)", "CmdNum(0)", "CmdNum(11)", "CmdSum(0)", "CmdCalc(0)",
              "CmdCalc(1)", "CmdCalc(5)", "CmdCalc(6)", "CmbVent", "LblVentLoc", "LblSize(0)", "LblFoot(1)", "LblQty"})
            QVERIFY2(window()->findChild<QWidget*>(name), name);
        // The focus button lies behind "=", which takes every click.
        auto* parked = control<QPushButton>(ControlId::CmdSum_1);
        auto* equals = control<QPushButton>(ControlId::CmdSum_0);
        QCOMPARE(parked->geometry(), equals->geometry());
        // Children of one parent are stacked in list order, the later ones on top, so the smaller
        // index is the widget beneath.
        const auto siblings = equals->parentWidget()->children();
        QVERIFY(siblings.indexOf(parked) < siblings.indexOf(equals));
    }

    void keypadClicksSolveAndFillTheVentChooser()
    {
        // The digits fill the width first and then the height: 4, 8 gives 48 and 6, 4 gives 64,
        // with no key pressed between them.
        for (const ControlId key : {ControlId::CmdNum_4, ControlId::CmdNum_8, ControlId::CmdNum_6, ControlId::CmdNum_4})
            clickKey(key);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString("48"));
        QCOMPARE(control<QLabel>(ControlId::LblSize_1)->text(), QString("64"));
        QCOMPARE(control<QPushButton>(ControlId::CmdNum_11)->text(), QString("Q"));
        auto* vents = control<QComboBox>(ControlId::CmbVent);
        // The number of entries follows the size: 13 for 48 x 64, against 9 for 32 x 16 and 2 once
        // the size is cleared, as the next case checks.
        QCOMPARE(vents->count(), 13);
        QCOMPARE(vents->itemText(0), QString(" Solid"));
        QCOMPARE(vents->itemText(1), QString(" 16x8"));
        QCOMPARE(vents->itemText(12), QString(" 8x24"));
        QCOMPARE(vents->currentIndex(), 0);
    }

    void typedKeysSolveAndResetWithEscape()
    {
        // The keys go to the window itself and not to a keypad button, so the window has to pass
        // them on to the calculator.
        QTest::keyClicks(window(), "3216");
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString("32"));
        QCOMPARE(control<QComboBox>(ControlId::CmbVent)->count(), 9);
        QTest::keyClick(window(), Qt::Key_Escape);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString(""));
        QCOMPARE(control<QComboBox>(ControlId::CmbVent)->count(), 2);
    }

    void unavailableSizeShowsItsMessage()
    {
        // This reads as width 10, height 48 and "=". The width is refused, and the whole sequence
        // may raise one message only.
        QTest::keyClicks(window(), "1048=");
        QCOMPARE(int(m_app.dialogs.messages.size()), 1);
        QCOMPARE(QString::fromStdString(m_app.dialogs.messages[0].text),
                 QString(" 4\" and 10\" widths and heights are not available."));
    }

    void feetModeShowsFeetFields()
    {
        clickKey(ControlId::CmdCalc_5);
        QVERIFY(control<QLabel>(ControlId::LblFoot_0)->isVisible());
        QVERIFY(!control<QLabel>(ControlId::LblSize_0)->isVisible());
        QVERIFY(control<QPushButton>(ControlId::CmdNum_10)->isEnabled());
        QVERIFY(!control<QPushButton>(ControlId::CmdCalc_6)->isEnabled());
        // In this mode CmdNum_10 enters the point, so the three keys read 6.3 in the feet field.
        for (const ControlId key : {ControlId::CmdNum_6, ControlId::CmdNum_10, ControlId::CmdNum_3})
            clickKey(key);
        QCOMPARE(control<QLabel>(ControlId::LblFoot_0)->text(), QString("6.3"));
    }

    void choosingAVentInTheChooserAppliesIt()
    {
        QTest::keyClicks(window(), "3216");
        auto* vents = control<QComboBox>(ControlId::CmbVent);
        const int index = vents->findText(" 24x8");
        QVERIFY(index > 0);
        vents->setCurrentIndex(index);
        emit vents->activated(index);
        QCOMPARE(form()->state().layout.vented.b4x8, 10);
        QVERIFY(control<QLabel>(ControlId::LblVentLoc)->isVisible());
        QCOMPARE(control<QLabel>(ControlId::LblVentLoc)->text(), QString("Center"));
    }

    void hoverClearButtonShowsNearTheSizesAndGoesWhenTheChooserIsPressed()
    {
        QTest::keyClicks(window(), "4");
        auto* bigX = control<QLabel>(ControlId::LblCalc_0);
        const QPointF at(bigX->width() / 2.0, bigX->height() / 2.0);
        // A move with no button held, in the middle of the label. sendEvent() returns after the
        // event is handled, so the next line can check the result without waiting.
        QMouseEvent move(QEvent::MouseMove, at, bigX->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bigX, &move);
        QVERIFY(control<QPushButton>(ControlId::CmdCalc_7)->isVisible());
        auto* vents = control<QComboBox>(ControlId::CmbVent);
        QTest::mousePress(vents, Qt::LeftButton);
        QVERIFY(!control<QPushButton>(ControlId::CmdCalc_7)->isVisible());
        QCOMPARE(form()->focus(), ui::ControlId::CmbVent);
        // The press can open the list, so it is closed before the release and does not stay open
        // over the window.
        vents->hidePopup();
        QTest::mouseRelease(vents, Qt::LeftButton);
    }

    void dropDownButtonsOpenTheirLists()
    {
        auto* vents = control<QComboBox>(ControlId::CmbVent);
        clickKey(ControlId::CmdCmb_0);
        // The list may appear only after the click has returned, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(vents->view()->isVisible());
        vents->hidePopup();

        // The price-list chooser's button stands right beside it in the prices pane.
        clickKey(ControlId::CmdCalc_3);
        auto* prices = control<QComboBox>(ControlId::CmbPrice);
        auto* button = control<QPushButton>(ControlId::CmdCmb_2);
        QCOMPARE(button->parentWidget(), prices->parentWidget());
        // QRect::right() is the last column inside the rectangle, left + width - 1. A chooser at
        // 10 that is 100 wide ends at 109, so the button must start at 110 to touch it without a
        // gap.
        QCOMPARE(button->geometry().left(), prices->geometry().right() + 1);
        QCOMPARE(button->geometry().top(), prices->geometry().top());
        clickKey(ControlId::CmdCmb_2);
        QTRY_VERIFY(prices->view()->isVisible());
        prices->hidePopup();
    }

    // Tab runs from the invoice pane's last field round into the calculator; the pattern
    // name box opens its list as the focus arrives. Tab, Shift+Tab and Escape in an open
    // list close it, and Tab goes on from the control the list belongs to.
    void tabAndEscapeLeaveAnOpenList()
    {
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        clickKey(ControlId::CmdList_0);
        QTest::mouseClick(control<QWidget>(ControlId::TxtDeposit), Qt::LeftButton);
        auto press = [](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
            // Where the key really goes: the open list, or else the focused control.
            QWidget* to = QApplication::activePopupWidget();
            QTest::keyClick(to ? to->focusWidget() ? to->focusWidget() : to : QApplication::focusWidget(), key, mods);
        };
        auto focused = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        auto patterns = control<QComboBox>(ControlId::CmbPttn)->view();
        auto vents = control<QComboBox>(ControlId::CmbVent)->view();

        press(Qt::Key_Tab);
        QCOMPARE(focused(), QString("CmbVent"));
        press(Qt::Key_Tab);
        QCOMPARE(focused(), QString("CmdCmb(0)"));
        press(Qt::Key_Tab);
        QTRY_VERIFY(patterns->isVisible());
        press(Qt::Key_Tab);
        QTRY_VERIFY(!patterns->isVisible());
        QCOMPARE(focused(), QString("CmdCmb(1)"));
        QCOMPARE(QString(ui::name(form()->focus()).data()), QString("CmdCmb(1)"));

        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(patterns->isVisible());
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(!patterns->isVisible());
        QCOMPARE(focused(), QString("CmdCmb(0)"));

        // The vent chooser's list, opened by its button from the keyboard.
        press(Qt::Key_Space);
        QTRY_VERIFY(vents->isVisible());
        press(Qt::Key_Tab);
        QTRY_VERIFY(!vents->isVisible());
        QCOMPARE(focused(), QString("CmdCmb(0)"));
        QCOMPARE(QString(ui::name(form()->focus()).data()), QString("CmdCmb(0)"));
        press(Qt::Key_Space);
        QTRY_VERIFY(vents->isVisible());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!vents->isVisible());
        QCOMPARE(focused(), QString("CmbVent"));
        press(Qt::Key_Tab);
        press(Qt::Key_Tab);
        QTRY_VERIFY(patterns->isVisible());
        press(Qt::Key_Escape);
        QTRY_VERIFY(!patterns->isVisible());
    }

    void tabMovesTheFocusAndTheModelFollows()
    {
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // The parked focus sits on the focus button behind "=".
        QTRY_COMPARE(QApplication::focusWidget(), control<QWidget>(ControlId::CmdSum_1));
        QCOMPARE(form()->focus(), ui::ControlId::CmdSum_1);

        auto modelFocus = [this] { return QString::fromUtf8(ui::name(form()->focus()).data()); };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* first = QApplication::focusWidget();
        QCOMPARE(first->objectName(), QString("CmdSum(0)"));
        QCOMPARE(modelFocus(), QString("CmdSum(0)"));
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("CmdCalc(0)"));
        QCOMPARE(modelFocus(), QString("CmdCalc(0)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), first);
        QCOMPARE(modelFocus(), QString("CmdSum(0)"));

        // Space and Enter press the button that has the focus.
        form()->setFocus(ui::ControlId::CmdCalc_5);
        window()->refresh();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(control<QPushButton>(ControlId::CmdCalc_5)->text(), QString("Use &Inches"));
        form()->setFocus(ui::ControlId::CmdCalc_5);
        window()->refresh();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(control<QPushButton>(ControlId::CmdCalc_5)->text(), QString("Use Foot / &Inch"));

        // Space presses the focused keypad key and tool bar buttons too, while a typed digit on
        // a tool button still goes to the keypad.
        auto spaceOn = [this](ControlId id) {
            form()->setFocus(id);
            window()->refresh();
            QCOMPARE(QApplication::focusWidget(), control<QWidget>(id));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        };
        spaceOn(ControlId::CmdNum_4);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString("4"));
        spaceOn(ControlId::CmdList_4);
        QTRY_VERIFY(control<QWidget>(ControlId::FrmTool_3)->isVisible());
        form()->setFocus(ControlId::CmdOpt_11);
        window()->refresh();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString("45"));
        spaceOn(ControlId::CmdOpt_11);
        QTRY_VERIFY(control<QWidget>(ControlId::CmdOpt_13)->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClicks(window(), "\b\b");

        // Backspace on a focused command button is the keypad's Backspace.
        QTest::keyClicks(window(), "4");
        form()->setFocus(ui::ControlId::CmdCalc_3);
        window()->refresh();
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(ControlId::CmdCalc_3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString(""));
    }

    // They showed their stand-in captions ("v", ".", "X", "R") instead.
    void pictureControls_showTheirPictureAndNoCaption()
    {
        // Counted so that the case cannot pass with an empty loop, should hasPicture() deny every
        // control.
        int pictured = 0;
        for (std::size_t i = 0; i < ui::kControlCount; ++i) {
            const auto id = static_cast<ui::ControlId>(i);
            if (!app::hasPicture(id))
                continue;
            ++pictured;
            QWidget* w = window()->widgetFor(id);
            const QByteArray name(ui::name(id).data());
            QVERIFY2(w, name);
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                QVERIFY2(!b->icon().isNull(), name);
                QVERIFY2(b->text().isEmpty(), name);
            } else {
                auto* l = qobject_cast<QLabel*>(w);
                QVERIFY2(l, name);
                QVERIFY2(l->text().isEmpty(), name);
            }
            // An icon that is not null could still paint nothing visible, so the grabbed widget
            // must show more than four pixels that differ clearly from its background.
            QVERIFY2(drawnPixels(w) > 4, name);
        }
        // The drop-down arrows, hover clear, breakdown, select and unselect all, refresh, logo.
        QVERIFY(pictured >= 9);
    }

    void buttonsFieldsAndChoosersAreOneFlatColour()
    {
        // 0x00CFCFBE, blue green red: the same colour all over, no shading.
        const QColor flat(0xBE, 0xCF, 0xCF);
        for (const ControlId id : {ControlId::CmdNum_4, ControlId::CmdCalc_0, ControlId::CmdSum_0, ControlId::TxtPanel,
                                   ControlId::TxtPttn, ControlId::CmbVent, ControlId::CmbPrice}) {
            auto* w = control<QWidget>(id);
            const QImage image = w->grab().toImage();
            // The corner points keep three pixels clear of each edge: with a width of 40 the
            // columns run from 0 to 39 and the points stand at 3 and 36.
            const int width = image.width(), h = image.height();
            // Points well inside the border and away from the caption.
            std::vector<QPoint> inside = {{3, 3}, {width - 4, 3}, {3, h - 4}, {width - 4, h - 4}};
            // On a chooser the right-hand end too: the drop-down button beside it is its arrow.
            if (qobject_cast<QComboBox*>(w))
                inside.push_back({width - 8, h / 2});
            for (const QPoint p : inside)
                QVERIFY2(image.pixelColor(p) == flat, ui::name(id).data());
        }
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
