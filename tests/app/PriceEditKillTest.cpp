// A price the window accepted is in the data file the moment the field is left: a copy of
// the whole program types into a price field of its real window, leaves it and is killed
// (SIGKILL) before its event loop runs again. The next start finds the value, takes the
// file as sound after the unclean-end question, and every data file stays private.
//
// The copy that is killed is this test program itself (see support/KilledCopy.h): it types
// into the field with QTest and clicks elsewhere.
#include "support/ChildWindow.h"
#include "support/KilledCopy.h"

using namespace lumenar;
using ui::ControlId;

namespace {

// Values: the field (its ControlId as a number) and the text typed into it; shown: what the
// field shows once left.
constexpr int kValueCount = 2;

int editPrice(app::Application& application, const QStringList& values, QByteArray& shown)
{
    bool number = false;
    const int slot = values[0].toInt(&number);
    if (!number || slot < 0 || slot >= static_cast<int>(ui::kControlCount))
        return 5;
    const auto field = static_cast<ControlId>(slot);
    const QString& typed = values[1];
    test::ChildWindow w(*application.window(), *application.form());
    // The prices pane opens from its button on the calculator.
    if (!w.showPane(ControlId::CmdCalc_3, field))
        return 5;
    if (!w.typePrice(field, typed))
        return 6;
    // The user clicks elsewhere.
    if (!w.click(ControlId::CmdSum_1) || application.form()->focus() != ControlId::CmdSum_1)
        return 8;
    shown = w.widget<QLineEdit>(field)->text().toUtf8();
    return 0;
}

} // namespace

class PriceEditKillTest : public QObject {
    Q_OBJECT

private:
    test::KillFolders m_folders;

    static double storedValue(store::Database& db, const QString& sql)
    {
        auto v = db.scalar(sql.toStdString());
        return v && !store::isNull(*v) ? store::toReal(*v) : -1;
    }

private slots:
    void initTestCase()
    {
#ifndef LUMENAR_TEST_HOOKS
        QSKIP("needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON");
#endif
        m_folders.make();
    }

    void acceptedValueSurvivesAKill_data()
    {
        QTest::addColumn<ControlId>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<double>("stored");
        // Block prices in ten-thousandths of a dollar; labor and tax as the numbers typed.
        QTest::newRow("8x8 block price") << ControlId::TxtPrice_0 << "25"
                                         << "$25.00"
                                         << R"(SELECT "Price List - 1" FROM Prices WHERE Item = '8x8B')" << 250000.0;
        QTest::newRow("labor per panel") << ControlId::TxtLabor << "40"
                                         << "$40.00"
                                         << "SELECT Labor FROM Accounts WHERE AcctName = 'Price List - 1'" << 40.0;
        QTest::newRow("tax percent") << ControlId::TxtTax << "7.5"
                                     << "7.5%"
                                     << "SELECT Tax FROM Accounts WHERE AcctName = 'Price List - 1'" << 7.5;
    }

    // Before, a value stored later (at the clean end, or by a step queued on the event
    // loop) would be lost here.
    void acceptedValueSurvivesAKill()
    {
        QFETCH(ControlId, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, sql);
        QFETCH(double, stored);
        const QString data = "data-" + QString(QTest::currentDataTag()).section(' ', -1);
        m_folders.makeDataFile(data);
        if (QTest::currentTestFailed())
            return;
        {
            auto db = store::Database::open(m_folders.fsPath(data) / "quarvex.010", test::kKillPassword);
            QVERIFY(db.ok());
            QVERIFY2(storedValue(*db, sql) != stored, "the value is new to the file");
        }
        m_folders.writeSettings("1"); // a missing data file would now be asked about

        const QString marker = m_folders.path("left-" + data);
        const QString dialogLog = m_folders.path("dialogs-" + data);
        m_folders.startAndKill(data, {QString::number(ui::slot(field)), typed}, marker, dialogLog);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!QFile::exists(dialogLog), test::readAll(dialogLog).constData());
        QCOMPARE(QString::fromUtf8(test::readAll(marker)), shown);
        // The kill left the commit in the data file's log; the next start replays it.
        const std::filesystem::path log = store::sideFile(m_folders.fsPath(data) / store::kLiveFileName, "-wal");
        QVERIFY(std::filesystem::exists(log) && std::filesystem::file_size(log) > 0);

        test::Reopened next(m_folders.paths(data));
        next.expectUncleanEndQuestionOnly();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(storedValue(next.database(), sql), stored);
        m_folders.expectCleanEnd(data, next.startup());
    }
};

int main(int argc, char** argv)
{
    return test::killTestMain<PriceEditKillTest>(argc, argv, kValueCount, editPrice);
}

#include "PriceEditKillTest.moc"
