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
        systemClick(control<QLabel>(ControlId::LblInv_5));
        QAbstractItemView* list = types()->view();
        QTRY_VERIFY(list->isVisible());
        for (int i = 0; i < types()->count(); ++i) {
            const QModelIndex at = list->model()->index(i, 0);
            QVERIFY2(list->viewport()->width() >= list->sizeHintForIndex(at).width(), qPrintable(types()->itemText(i)));
        }
        types()->hidePopup();
    }
};

QTEST_MAIN(InvoiceHeaderWindowTest)
#include "InvoiceHeaderWindowTest.moc"
