// The prices pane of the real window, offscreen: the vent classes, the multi-select list and
// the pricing option box take real clicks and show what the window model decided.
#include "lifecycle/SettingsKeys.h"
#include "support/AppFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {

using namespace lumenar;
using ui::ControlId;

// The entries a list shows as marked, by row.
QList<int> markedRows(const QListWidget* list)
{
    // The selection model gives no promise of row order, so the rows are sorted before a test
    // compares them with a fixed list such as {1, 4}.
    QList<int> rows;
    for (const QModelIndex& at : list->selectionModel()->selectedIndexes())
        rows.append(at.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Each test gets a freshly started program: init() starts it and opens the pane, cleanup() stops
// it. The last test stops that copy early and builds its own applications on the same fakes.
class PricesPaneWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }

    // The default argument is evaluated at the call, so the location handed to the fixture is the
    // test's line and not this wrapper.
    template <typename T>
    T* control(ControlId id, std::source_location at = std::source_location::current())
    {
        return m_app.control<T>(id, at);
    }

    // The row must already be scrolled into view. A failed check returns from this helper only, so
    // the calling test runs on without the click.
    void clickEntry(QListWidget* list, int row)
    {
        const QRect at = list->visualItemRect(list->item(row));
        QVERIFY(list->viewport()->rect().contains(at.center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    }

private slots:
    void init()
    {
        // The C locale keeps number and text formatting independent of the machine's settings.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QTest::mouseClick(control<QPushButton>(ControlId::CmdCalc_3), Qt::LeftButton);
        QVERIFY(control<QWidget>(ControlId::FrmTool_5)->isVisible());
    }

    void cleanup() { m_app.stop(); }

    void ventSizeFrameSitsInsideTheEditorFrame()
    {
        auto* editor = control<QWidget>(ControlId::FrmTool_5);
        auto* classes = control<QWidget>(ControlId::FrmTool_4);
        QCOMPARE(classes->parentWidget(), editor);
        // Geometry is relative to the parent, so this means 8 right of and 4 below the editor
        // frame's corner; the parent check above gives the numbers their meaning.
        QCOMPARE(classes->geometry(), QRect(8, 4, 124, 136));
        QVERIFY(classes->isVisible());
        auto* group = qobject_cast<QGroupBox*>(classes);
        QVERIFY2(group, "the frame shows its caption");
        QCOMPARE(group->title(), QString(" Vent Size "));
        // Every class option lies whole inside its frame, the hidden starting one aside.
        for (int k = 1; k <= 8; ++k) {
            auto* option = control<QRadioButton>(ui::indexed(ControlId::OptVent_0, k));
            QCOMPARE(option->parentWidget(), classes);
            QVERIFY(option->isVisible());
            // The option's geometry and the frame's rect() share one coordinate system only
            // because the frame is the option's parent.
            QVERIFY(classes->rect().contains(option->geometry()));
            QVERIFY2(option->sizeHint().width() <= option->width(), "the caption is not cut off");
        }
        QVERIFY(!control<QRadioButton>(ControlId::OptVent_0)->isVisible());
    }

    void classClickFillsTheListAndEntryClicksToggleTheirMarks()
    {
        auto* list = control<QListWidget>(ControlId::List1);
        auto* two = control<QRadioButton>(ControlId::OptVent_2);
        auto* three = control<QRadioButton>(ControlId::OptVent_3);
        QVERIFY(two->isChecked());
        // The starting count differs from the 15 expected later, so a list that was not refilled
        // would show.
        QCOMPARE(list->count(), 12);

        QTest::mouseClick(three, Qt::LeftButton);
        QVERIFY(three->isChecked());
        QVERIFY2(!two->isChecked(), "the model, not the widget group, unchecks the old class");
        QCOMPARE(list->count(), 15);
        QCOMPARE(list->item(0)->text().trimmed(), QString("6x18"));
        QCOMPARE(list->item(14)->text().trimmed(), QString("24x8"));
        QVERIFY(list->item(0)->textAlignment() & Qt::AlignRight);
        // With rows 16 pixels high, a viewport of 160 leaves remainder 0, while 170 would leave 10
        // pixels of a cut row.
        QVERIFY2(list->viewport()->height() % list->sizeHintForRow(0) == 0, "no row is cut in half");
        QCOMPARE(control<QLabel>(ControlId::LblVentP)->text(), QString("3  Block Vent"));
        QVERIFY(markedRows(list).isEmpty());
        auto* save = control<QPushButton>(ControlId::CmdCalc_9);
        QVERIFY(!save->isEnabled());

        // Plain clicks without Ctrl: the second must add its mark and leave the first in place.
        clickEntry(list, 1);
        clickEntry(list, 4);
        QCOMPARE(markedRows(list), QList<int>({1, 4}));
        QCOMPARE(list->currentRow(), 4);
        QCOMPARE(control<QLabel>(ControlId::Label1_17)->text(), QString("2"));
        QVERIFY(save->isEnabled());

        // A second click on an entry takes its mark away; the last one off disables saving.
        clickEntry(list, 1);
        QCOMPARE(markedRows(list), QList<int>({4}));
        QCOMPARE(control<QLabel>(ControlId::Label1_17)->text(), QString("1"));
        clickEntry(list, 4);
        QVERIFY(markedRows(list).isEmpty());
        QCOMPARE(control<QLabel>(ControlId::Label1_17)->text(), QString("0"));
        QVERIFY(!save->isEnabled());
    }

    void clickingTheOptionBoxTogglesItThroughTheModel()
    {
        auto* box = control<QCheckBox>(ControlId::ChkVentInc);
        // text() returns the ampersand that makes "u" the shortcut letter.
        QCOMPARE(box->text(), QString("Incl&ude Block for Vent to Price"));
        QVERIFY2(box->sizeHint().width() <= box->width(), "the caption is not cut off");
        QVERIFY(!box->isChecked());
        QVERIFY(control<QWidget>(ControlId::ImgVent_0)->isVisible());

        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->isChecked());
        // The form's own state is checked beside the widget's, since a box that toggled only
        // itself would pass the check above.
        QVERIFY(m_app.form()->control(ui::ControlId::ChkVentInc).checked);
        QVERIFY2(!control<QWidget>(ControlId::ImgVent_0)->isVisible(), "the picture shows blocks left out");

        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QVERIFY(!m_app.form()->control(ui::ControlId::ChkVentInc).checked);
    }

    // A price list whose row is gone from the data file: choosing it warns and ends the
    // program the clean way, in the running window and when it is the list of the start.
    void aFailedPriceListClosesTheWindowAndEndsCleanly()
    {
        m_app.stop(); // one running copy at a time
        QTemporaryDir dir;
        const std::filesystem::path root = QFile::encodeName(dir.path()).toStdString();
        const lifecycle::DataPaths paths{root / "data", root / "program", root.string() + "/"};
        const std::filesystem::path startedIn = std::filesystem::current_path();
        // Every call empties the fake dialogs, so message counts start again at zero for each
        // application. The password setting matches the key used to open the file directly below.
        auto make = [&] {
            m_app.dialogs = {};
            m_app.settings.values = {{"Options/SHW", "100"}, {"Options/DataFilePassword", test::kTestKey}};
            return std::make_unique<app::Application>(
                paths, app::Services{&m_app.dialogs, &m_app.screen, &m_app.settings, &m_app.startScreen});
        };
        // An unreadable file gives -1, so a failed open cannot pass for the clean value 0.
        auto strErr = [&] {
            auto db = store::Database::open(paths.live(), test::kTestKey);
            return db ? static_cast<int>(store::toInt(*db->scalar("SELECT StrErr FROM Misc"))) : -1;
        };
        auto removeList = [&](int number) {
            auto db = store::Database::open(paths.live(), test::kTestKey);
            QVERIFY(db.ok());
            QVERIFY(db->execute("DELETE FROM Accounts WHERE AcctName = 'Price List - " + std::to_string(number) + "'")
                        .ok());
        };
        // The temporary application is destroyed at the end of this statement, leaving a finished
        // data file to edit.
        QCOMPARE(make()->start(), app::Application::Start::WindowShown);
        removeList(5);

        {
            auto running = make();
            QCOMPARE(running->start(), app::Application::Start::WindowShown);
            QVERIFY(QTest::qWaitForWindowExposed(running->window()));
            m_app.dialogs.messages.clear();
            auto* chooser = test::findControl<QComboBox>(running->window(), ControlId::CmbPrice);
            // Setting the index from code would not emit activated(), so the signal is sent by
            // hand. Index 4 counts from 0 and stands for "Price List - 5", the row just deleted.
            emit chooser->activated(4);
            QCOMPARE(int(m_app.dialogs.messages.size()), 1);
            QVERIFY(!running->window()->isVisible());
        }
        QVERIFY2(strErr() == 0, "the clean end ran");

        // The list of the start fails while the window is built: the window comes up, and
        // the event loop ends at once.
        {
            auto db = store::Database::open(paths.live(), test::kTestKey);
            QVERIFY(db.ok());
            // The stored choice also counts from 0: '4' is the deleted list 5.
            QVERIFY(db->execute("UPDATE Misc SET Last = '4'").ok());
        }
        auto starting = make();
        QCOMPARE(starting->start(), app::Application::Start::WindowShown);
        QCOMPARE(int(m_app.dialogs.messages.size()), 1);
        {
            bool looped = false;
            QTimer stray;
            // A zero timer fires as soon as an event loop turns, so it reveals whether one ran;
            // its quit() keeps a wrongly started loop from hanging the test.
            stray.setSingleShot(true);
            connect(&stray, &QTimer::timeout, [&] {
                looped = true;
                QCoreApplication::quit();
            });
            stray.start(0);
            QCOMPARE(starting->exec(), 0);
            QVERIFY2(!looped, "no event loop runs for a program asked to end");
        }
        // Read while the application object still exists, so the clean end cannot be the work of
        // its destructor.
        QVERIFY2(strErr() == 0, "the clean end ran");
        starting.reset();
        std::error_code ec;
        // Leaves the process in its earlier directory before the temporary one is deleted; the
        // error_code form does not throw on failure.
        std::filesystem::current_path(startedIn, ec);
    }
};

QTEST_MAIN(PricesPaneWindowTest)
#include "PricesPaneWindowTest.moc"
