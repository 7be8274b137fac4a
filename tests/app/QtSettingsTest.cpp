// The per-user settings file holds the data file's password: it is private to the user
// (0600) and a folder that exists keeps its mode.
#include "app/QtPorts.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace lumenar;

namespace {

// Keeps only the nine permission bits; a path that can't be read gives 0, which matches none of
// the modes expected below.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

// Qt Test runs the slots in declaration order, and they share m_home: the second test's chmod
// calls need the file and folder that the first one leaves behind.
class QtSettingsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_folder;
    QString m_file;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Before the first QSettings: it keeps the folder it finds first.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath("config")));
        m_folder = m_home.filePath("config/Orvane");
        m_file = m_folder + "/quarvex.conf";
        ::umask(022);
    }

    void firstWrite_makesAPrivateFileInAPrivateFolder()
    {
        app::QtSettings settings;
        settings.setValue("Options", "DataFilePassword", "secret");
        QCOMPARE(QSettings("Orvane", "quarvex").fileName(), m_file);
        // With the umask at 022 a file created as 0666 would come out 0644, so 0600 has to be
        // asked for explicitly.
        QCOMPARE(modeOf(m_file), mode_t(0600));
        QCOMPARE(modeOf(m_folder), mode_t(0700));
        QCOMPARE(modeOf(m_home.filePath("config")), mode_t(0700));
        QCOMPARE(settings.value("Options", "DataFilePassword", ""), std::string("secret"));
    }

    void fileOpenedUpByHand_isClosedAgain_andTheFolderKeepsItsMode()
    {
        QVERIFY(::chmod(QFile::encodeName(m_file).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_folder).constData(), 0750) == 0);
        app::QtSettings settings;
        // SHW is not stored yet, so the default comes back; the mode is checked before any write,
        // as opening and reading alone must close the file.
        QCOMPARE(settings.value("Options", "SHW", "0"), std::string("0"));
        QCOMPARE(modeOf(m_file), mode_t(0600));
        settings.setValue("Options", "SHW", "1");
        QCOMPARE(modeOf(m_file), mode_t(0600));
        // 0750 differs from the 0700 of a newly made folder, so a reset would show.
        QCOMPARE(modeOf(m_folder), mode_t(0750));
    }
};

QTEST_GUILESS_MAIN(QtSettingsTest)
#include "QtSettingsTest.moc"
