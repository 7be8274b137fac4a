// The invoice header and the company lines in the real window, offscreen, with real mouse
// and key events: the type list under the Type heading, and where the caret and the
// selection stand as the lines are entered and left.
#include "support/AppFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using namespace lumenar;
using ui::ControlId;

} // namespace

class InvoiceHeaderWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }
    ui::MainForm* form() { return m_app.form(); }

    template <typename T>
    T* control(ControlId id, std::source_location at = std::source_location::current())
    {
        return m_app.control<T>(id, at);
    }

    QComboBox* types() { return control<QComboBox>(ControlId::CmbInfo); }

    // A click as the window system delivers it: the press and the release reach whatever
    // then holds the mouse (an open list takes the release), not the widget itself.
    void systemClick(QWidget* w)
    {
        QWindow* handle = w->window()->windowHandle();
        const QPoint at = w->mapTo(w->window(), w->rect().center());
        QTest::mousePress(handle, Qt::LeftButton, {}, at);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at);
    }

    void clickButton(ControlId id)
    {
        auto* b = control<QPushButton>(id);
        QVERIFY2(b->isVisible() && b->isEnabled(), ui::name(id).data());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Focus on `id` by a click, then `keys` typed into it.
    void typeInto(ControlId id, const QString& keys)
    {
        auto* e = control<QLineEdit>(id);
        QTest::mouseClick(e, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), e);
        QTest::keyClicks(e, keys);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    void cleanup()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_app.stop();
    }

    // The list opened on the press and closed again on its release whenever the empty entry
    // was chosen: the list then hangs below the heading, and the release fell outside it.
    void typeHeadingOpensTheListWhateverWasChosen()
    {
        clickButton(ControlId::CmdList_0);
        auto* heading = control<QLabel>(ControlId::LblInv_5);
        QAbstractItemView* list = types()->view();
        // The empty entry three times in a row, then the others.
        for (int entry : {0, 0, 0, 4, 2, 1}) {
            systemClick(heading);
            QTRY_VERIFY2(list->isVisible(), qPrintable(QString("opened to choose %1").arg(entry)));
            // Held open past the release, as a real click leaves it.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QVERIFY(list->isVisible());
            const QModelIndex at = list->model()->index(entry, 0);
            list->scrollTo(at);
            const QPoint point(list->viewport()->width() / 2, list->visualRect(at).center().y());
            QTest::mouseMove(list->viewport(), point);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
            QTRY_VERIFY(!list->isVisible());
            QCOMPARE(form()->control(ControlId::LblDes_1).text, types()->itemText(entry).trimmed().toStdString());
        }
    }
    // The list took the width of the Type cell, and " Estimate" showed as "Es…ate".
    void typeListShowsItsEntriesWhole()
    {
        clickButton(ControlId::CmdList_0);
        // Whole on the screen, which would otherwise hold the list in.
        window()->move(0, 0);
        QTRY_COMPARE(window()->pos(), QPoint(0, 0));
        systemClick(control<QLabel>(ControlId::LblInv_5));
        QAbstractItemView* list = types()->view();
        QTRY_VERIFY(list->isVisible());
        for (int i = 0; i < types()->count(); ++i) {
            const QModelIndex at = list->model()->index(i, 0);
            QVERIFY2(list->viewport()->width() >= list->sizeHintForIndex(at).width(), qPrintable(types()->itemText(i)));
        }
        // Over the Type cell, at the window's right edge, and inside the window.
        const QRect shown = list->window()->geometry();
        const QRect cell(control<QLabel>(ControlId::LblDes_1)->mapToGlobal(QPoint(0, 0)),
                         control<QLabel>(ControlId::LblDes_1)->size());
        QVERIFY(shown.left() <= cell.left());
        QVERIFY(shown.right() <= types()->mapToGlobal(QPoint(types()->width() - 1, 0)).x());
        QVERIFY(shown.right() <= window()->mapToGlobal(QPoint(window()->width() - 1, 0)).x());
        types()->hidePopup();
    }
    // Leaving a line for another line kept the caret at its end: a line wider than its box
    // went on showing its end. Tab and Enter move to the next line; the left line shows its
    // start.
    void aLineLeftForAnotherShowsItsStart_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chars");
        QTest::newRow("Bill To, Tab") << int(ControlId::TxtInfo_0) << int(Qt::Key_Tab) << 25;
        QTest::newRow("Customer, Enter") << int(ControlId::TxtInfo_5) << int(Qt::Key_Return) << 25;
        QTest::newRow("company name, Enter") << int(ControlId::Text1_0) << int(Qt::Key_Return) << 50;
        QTest::newRow("company line, Down") << int(ControlId::Text1_2) << int(Qt::Key_Down) << 40;
    }

    void aLineLeftForAnotherShowsItsStart()
    {
        QFETCH(int, left);
        QFETCH(int, key);
        QFETCH(int, chars);
        const auto id = static_cast<ControlId>(left);
        if (id >= ControlId::Text1_0 && id <= ControlId::Text1_3)
            form()->AboutCommand();
        else
            form()->click(ControlId::CmdList_0);
        window()->refresh();
        auto* line = control<QLineEdit>(id);
        typeInto(id, QString(chars, 'm'));
        QCOMPARE(line->text().size(), chars);
        QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) > line->width(), "wider than its box");
        QTest::keyClick(line, Qt::Key(key));
        QVERIFY(QApplication::focusWidget() != line);
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QCOMPARE(line->cursorPosition(), 0);
        QVERIFY(!line->hasSelectedText());
        line->grab(); // painted, so the line has scrolled to its caret
        const int caretX = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        QVERIFY2(caretX < line->fontMetrics().horizontalAdvance('m'), qPrintable(QString::number(caretX)));
    }
};

QTEST_MAIN(InvoiceHeaderWindowTest)
#include "InvoiceHeaderWindowTest.moc"
