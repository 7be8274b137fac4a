#include "app/QtPorts.h"

#include "lifecycle/DataPaths.h"
#include "lifecycle/SettingsKeys.h"

#include <QFont>
#include <QFontMetrics>
#include <QFile>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumenar::app {

int QtScreen::textWidth(std::string_view text, std::string_view fontName, double points, bool bold) const
{
    QFont font(QString::fromUtf8(fontName.data(), static_cast<int>(fontName.size())));
    font.setPointSizeF(points);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    constexpr int twipsPerPixel = 15;
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))) * twipsPerPixel;
}

namespace {

constexpr int kTwipsPerPixel = 15;

QMessageBox::Icon toQt(ports::MsgIcon icon)
{
    switch (icon) {
    case ports::MsgIcon::Information:
        return QMessageBox::Information;
    case ports::MsgIcon::Warning:
        return QMessageBox::Warning;
    case ports::MsgIcon::Question:
        return QMessageBox::Question;
    case ports::MsgIcon::Critical:
        return QMessageBox::Critical;
    case ports::MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(ports::MsgAnswer a)
{
    switch (a) {
    case ports::MsgAnswer::Ok:
        return QMessageBox::Ok;
    case ports::MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case ports::MsgAnswer::Yes:
        return QMessageBox::Yes;
    case ports::MsgAnswer::No:
        return QMessageBox::No;
    case ports::MsgAnswer::Retry:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

// Qt takes Escape and the close box of a Yes/No box as No. A No can delete (the first
// delete question turns the prompting off), so a box closed without an answer has to be
// told apart from one.
class AnswerBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool dismissed = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->matches(QKeySequence::Cancel) && buttons().size() > 1) {
            dismissed = true;
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (!clickedButton() && buttons().size() > 1) {
            dismissed = true;
            QDialog::closeEvent(e);
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

} // namespace

QtDialogs::QtDialogs(std::function<QWidget*()> parent, std::function<void()> beforeShow)
    : m_parent(std::move(parent))
    , m_beforeShow(std::move(beforeShow))
{
}

ports::MsgAnswer QtDialogs::message(const ports::Message& msg)
{
    if (m_beforeShow)
        m_beforeShow();
    AnswerBox box(m_parent ? m_parent() : nullptr);
    box.setObjectName("MsgBox");
    box.setIcon(toQt(msg.icon));
    box.setWindowTitle(QString::fromStdString(msg.title));
    box.setText(QString::fromStdString(msg.text));
    QMessageBox::StandardButtons buttons;
    switch (msg.buttons) {
    case ports::MsgButtons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case ports::MsgButtons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case ports::MsgButtons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case ports::MsgButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case ports::MsgButtons::RetryCancel:
        buttons = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    if (msg.defaultButton)
        box.setDefaultButton(toQt(*msg.defaultButton));
    const int pressed = box.exec();
    if (box.dismissed)
        return msg.buttons == ports::MsgButtons::Ok ? ports::MsgAnswer::Ok : ports::MsgAnswer::Cancel;
    switch (pressed) {
    case QMessageBox::Yes:
        return ports::MsgAnswer::Yes;
    case QMessageBox::No:
        return ports::MsgAnswer::No;
    case QMessageBox::Retry:
        return ports::MsgAnswer::Retry;
    case QMessageBox::Ok:
        return ports::MsgAnswer::Ok;
    default:
        return msg.buttons == ports::MsgButtons::Ok ? ports::MsgAnswer::Ok : ports::MsgAnswer::Cancel;
    }
}

std::optional<std::string> QtDialogs::input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText)
{
    if (m_beforeShow)
        m_beforeShow();
    bool ok = false;
    QString text = QInputDialog::getText(m_parent ? m_parent() : nullptr, QString::fromStdString(title),
                                         QString::fromStdString(prompt), QLineEdit::Normal,
                                         QString::fromStdString(defaultText), &ok);
    if (!ok)
        return std::nullopt;
    return text.toStdString();
}

ports::ScreenSize QtScreen::size() const
{
    ports::ScreenSize s;
    if (auto* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        s.width = r.width() * kTwipsPerPixel;
        s.height = r.height() * kTwipsPerPixel;
    }
    return s;
}

namespace {

// The settings file holds the data file's password, so only its owner may read it.
// QSettings replaces the file through a save file that keeps the permissions of the file
// it replaces, so the file is made 0600 before QSettings first writes it. Folders made
// here are 0700; a folder that exists keeps its own mode.
void makePrivate(const QString& fileName, bool create)
{
    const std::string file = QFile::encodeName(fileName).toStdString();
    if (create)
        (void)lifecycle::makePrivateFolders(std::filesystem::path(file).parent_path());
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 077) != 0)
        ::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}

} // namespace

std::string QtSettings::value(const std::string& section, const std::string& key, const std::string& fallback) const
{
    QSettings settings(lifecycle::settings::kOrganisation, lifecycle::settings::kApplication);
    makePrivate(settings.fileName(), false);
    return settings.value(QString::fromStdString(section + "/" + key), QString::fromStdString(fallback))
        .toString()
        .toStdString();
}

void QtSettings::setValue(const std::string& section, const std::string& key, const std::string& value)
{
    QSettings settings(lifecycle::settings::kOrganisation, lifecycle::settings::kApplication);
    makePrivate(settings.fileName(), true);
    settings.setValue(QString::fromStdString(section + "/" + key), QString::fromStdString(value));
}

} // namespace lumenar::app
