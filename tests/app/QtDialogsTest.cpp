// The real message box: a Yes/No question closed without an answer (Escape, the close box)
// is told apart from a No, which can delete panels.
#include "app/QtPorts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace lumenar;

class QtDialogsTest : public QObject {
    Q_OBJECT

private:
    // Asks `buttons` and lets `act` answer the box once it is up.
    ports::MsgAnswer askAndThen(ports::MsgButtons buttons, std::function<void(QMessageBox*)> act)
    {
        bool acted = false;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            acted = true;
            act(box);
        });
        app::QtDialogs dialogs;
        const auto answer = dialogs.message({"Delete all panels?", "Lumenar", ports::MsgIcon::Question, buttons});
        if (!acted)
            qFatal("the box closed before it was answered");
        return answer;
    }

private slots:
    void yesNoBox_escapeAndCloseBoxAreNoAnswer_theButtonsAreTheirOwn()
    {
        using ports::MsgAnswer;
        using ports::MsgButtons;
        QCOMPARE(askAndThen(MsgButtons::YesNo, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
                 MsgAnswer::Cancel);
        QCOMPARE(askAndThen(MsgButtons::YesNo, [](QMessageBox* box) { box->close(); }), MsgAnswer::Cancel);
        QCOMPARE(askAndThen(MsgButtons::YesNo, [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }),
                 MsgAnswer::No);
        QCOMPARE(askAndThen(MsgButtons::YesNo, [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }),
                 MsgAnswer::Yes);
        // A box with only OK is read and closed: Escape is its OK.
        QCOMPARE(askAndThen(MsgButtons::Ok, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
                 MsgAnswer::Ok);
        QCOMPARE(askAndThen(MsgButtons::OkCancel, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }),
                 MsgAnswer::Cancel);
    }
};

QTEST_MAIN(QtDialogsTest)
#include "QtDialogsTest.moc"
