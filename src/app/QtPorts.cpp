/*
 * Carries the core's requests to Qt and the desktop and turns the results back into the core's own
 * types. Text becomes QString on the way in and UTF-8 on the way out, while lengths on the screen
 * are handed over in twips. The message, input and file boxes first run the beforeShow callback,
 * then ask for their parent window, then block until the user is done. Text measuring keeps the
 * last font's metrics and letter widths between calls. Settings are opened afresh for each read or
 * write, after the file's permissions have been tightened.
 */
#include "app/QtPorts.h"

#include "lifecycle/DataPaths.h"
#include "lifecycle/SettingsKeys.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintDevice>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumenar::app {

namespace {

constexpr int kTwipsPerPixel = 15;

QString fromUtf8(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Paths cross as the file system's bytes, not as UTF-8 text.
QString fromPath(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path toPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QFontMetricsF metricsFor(const ports::Font& f, const QPaintDevice* device)
{
    QFont font(QString::fromStdString(f.name));
    font.setPointSizeF(f.points);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // With a device the font is sized for its resolution (a printer's 600 dots per inch),
    // where the glyphs' advances differ from their hinted screen sizes.
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

} // namespace

// Metrics, font and advances change together: an advance measured in the old font would give wrong
// widths in the new one. The first call finds no font and so also replaces the table's initial
// zeros, which would pass for measured widths, with -1. The reference holds until a call with a
// different font. Being const does not make this fit for concurrent calls, since the cache is
// written here.
const QFontMetricsF& QtTextMetrics::metrics(const ports::Font& font) const
{
    if (!m_font || *m_font != font) {
        m_metrics.emplace(metricsFor(font, m_device));
        m_font = font;
        m_advances.fill(-1);
    }
    return *m_metrics;
}

int QtTextMetrics::textWidth(std::string_view text, const ports::Font& font) const
{
    if (text.empty())
        return 0;
    // An inch is 1440 twips, so a device of 600 dots per inch gives 2.4 twips a pixel.
    const double twipsPerPixel = m_device ? 1440.0 / m_device->logicalDpiX() : kTwipsPerPixel;
    // This has to come before the loop reads m_advances, as it empties the table when the font
    // changes.
    const QFontMetricsF& m = metrics(font);
    const QString s = fromUtf8(text);
    // Character by character, as the platform the layouts come from measures: no kerning
    // between letters. Texts beyond Latin-1 are shaped whole.
    qreal pixels = 0;
    for (const QChar c : s) {
        if (c.unicode() >= m_advances.size())
            return qRound(m.horizontalAdvance(s) * twipsPerPixel);
        qreal& advance = m_advances[c.unicode()];
        if (advance < 0)
            advance = m.horizontalAdvance(c);
        pixels += advance;
    }
    // Rounding once, on the sum, keeps the fractions of single letters: ten letters of 6.5 pixels
    // on the screen make 65 pixels, or 975 twips.
    return qRound(pixels * twipsPerPixel);
}

int QtTextMetrics::lineHeight(const ports::Font& font) const
{
    // The vertical resolution is used here and the horizontal one in textWidth, as a device's two
    // may differ.
    const double twipsPerPixel = m_device ? 1440.0 / m_device->logicalDpiY() : kTwipsPerPixel;
    return qRound(metrics(font).lineSpacing() * twipsPerPixel);
}

int QtScreen::textWidth(std::string_view text, std::string_view fontName, double points, bool bold) const
{
    // m_metrics was built without a device, so this measures for the screen; the last value asks
    // for upright text.
    return m_metrics.textWidth(text, {std::string(fontName), points, bold, false});
}

ports::DateTime QtClock::now() const
{
    // Date and time are taken from one reading, so a call around midnight cannot pair the old day
    // with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

std::chrono::milliseconds QtClock::monotonic() const
{
    // Counted from this object's construction, so readings compare only with others from the same
    // clock.
    return std::chrono::milliseconds(m_started.elapsed());
}

QtFileDialog::QtFileDialog(std::function<QWidget*()> parent, std::function<void()> beforeShow)
    : m_parent(std::move(parent))
    , m_beforeShow(std::move(beforeShow))
{
}

std::optional<std::filesystem::path> QtFileDialog::openFile(const ports::FileRequest& request)
{
    return run(request, false);
}

std::optional<std::filesystem::path> QtFileDialog::saveFile(const ports::FileRequest& request)
{
    return run(request, true);
}

// Shows the dialog for both opening and saving. The parent is asked for on each call, so the box
// belongs to whichever window is current then. Cancelling and an empty choice both give nullopt.
std::optional<std::filesystem::path> QtFileDialog::run(const ports::FileRequest& request, bool save)
{
    if (m_beforeShow)
        m_beforeShow();
    QFileDialog dialog(m_parent ? m_parent() : nullptr, QString::fromStdString(request.title), fromPath(request.folder),
                       QString::fromStdString(request.filter));
    dialog.setObjectName(save ? "SaveFileDialog" : "OpenFileDialog");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening insists on an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) {
        // The suffix is added to a name typed without one.
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
        if (!request.suggestedName.empty())
            dialog.selectFile(QString::fromStdString(request.suggestedName));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return toPath(chosen.front());
}

bool QtShell::openFile(const std::filesystem::path& file)
{
    // The desktop's opener reports a missing file only to the user, later, if at all.
    std::error_code ec;
    // A relative path is resolved against the current folder before it becomes a file URL. The
    // error_code overloads report a failure through ec instead of throwing, and it then counts as
    // a missing file.
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    if (ec || !std::filesystem::exists(absolute, ec))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fromPath(absolute)));
}

bool QtShell::openAddress(const std::string& address)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // Without a scheme the desktop would take the address for a file name.
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool QtShell::startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);
    // Each argument reaches the program as it stands, with no shell to split or expand it. The
    // result tells only whether the program started; its exit is not followed.
    return QProcess::startDetached(fromPath(program), args);
}

// Runs xdg-mime and waits for it on the calling thread, for up to about six seconds in the worst
// case: two to start, three to finish and one after the kill. A missing tool gives HelperMissing;
// a query that hangs, fails or names no program gives NotSetUp.
ports::MailClient QtShell::mailClient()
{
    // xdg-email hands the mail to the program xdg-mime names for mailto:; with none it
    // would open a browser or fail after the program has let go of it.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        return ports::MailClient::HelperMissing;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForStarted(2000))
        return ports::MailClient::HelperMissing;
    if (!query.waitForFinished(3000)) {
        // The process is ended here so that the QProcess is not destroyed while it still runs.
        query.kill();
        query.waitForFinished(1000);
        return ports::MailClient::NotSetUp;
    }
    // An exit code of 0 is not enough: the output must also name a handler, and blank output
    // counts as none.
    const bool named = query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
        && !query.readAllStandardOutput().trimmed().isEmpty();
    return named ? ports::MailClient::Ready : ports::MailClient::NotSetUp;
}

namespace {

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
    // Reached only by a value outside the enumerators above.
    return QMessageBox::Ok;
}

// Qt takes Escape and the close box of a Yes/No box as No. A No can delete (the first
// delete question turns the prompting off), so a box closed without an answer has to be
// told apart from one.
class AnswerBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Set when the box is closed without a button; message() reads it after exec() and before it
    // looks at the result.
    bool dismissed = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // A box with a single button has nothing to tell apart, so it keeps Qt's own handling.
        if (e->matches(QKeySequence::Cancel) && buttons().size() > 1) {
            dismissed = true;
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // A clicked button means the box already has its answer, and closing must not overrule it.
        if (!clickedButton() && buttons().size() > 1) {
            dismissed = true;
            // This goes past QMessageBox::closeEvent, which would act on the box's escape button,
            // the No of a Yes/No box.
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

// Builds the box, blocks until it closes and maps the result back. A Yes/No box closed without an
// answer returns Cancel although it shows no such button, so callers have to expect a third answer
// there.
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
    // The buttons must exist before the default is chosen, because setDefaultButton looks for it
    // among those in the box.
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
        // Covers the Cancel button and any other result; a box with only OK has no Cancel to
        // report, so it gives Ok.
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
    // The flag separates a cancelled box from an empty text that was accepted, which is returned
    // as an empty string.
    if (!ok)
        return std::nullopt;
    return text.toStdString();
}

ports::ScreenSize QtScreen::size() const
{
    ports::ScreenSize s;
    // The whole primary screen counts, panels and task bars included: 1920 by 1080 pixels become
    // 28800 by 16200 twips. Without a screen, s stays as constructed.
    if (auto* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        s.width = r.width() * kTwipsPerPixel;
        s.height = r.height() * kTwipsPerPixel;
    }
    return s;
}

void QtScreen::beep()
{
    QApplication::beep();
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
    // Without create a missing file stays missing, so merely reading a setting leaves nothing
    // behind. O_NOFOLLOW makes the open fail when the file itself is a symbolic link. The 0600
    // applies only to a file made by this call; an existing one is dealt with below.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return;
    struct stat st;
    // Owner and mode are checked and changed through the descriptor, so they concern the very file
    // that was opened. Mode 0644 has bits under 077 and becomes 0600; a file of another user is
    // left alone.
    if (::fstat(fd, &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 077) != 0)
        ::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}

} // namespace

std::string QtSettings::value(const std::string& section, const std::string& key, const std::string& fallback) const
{
    // Constructed first because it knows the file's name, which makePrivate needs.
    QSettings settings(lifecycle::settings::kOrganisation, lifecycle::settings::kApplication);
    makePrivate(settings.fileName(), false);
    // Section and key form one path, "section/key", which setValue must build the same way; the
    // fallback is returned when that key is absent.
    return settings.value(QString::fromStdString(section + "/" + key), QString::fromStdString(fallback))
        .toString()
        .toStdString();
}

void QtSettings::setValue(const std::string& section, const std::string& key, const std::string& value)
{
    QSettings settings(lifecycle::settings::kOrganisation, lifecycle::settings::kApplication);
    makePrivate(settings.fileName(), true);
    // QSettings holds the change in memory and writes it at the latest when it is destroyed at the
    // end of this function, by which time makePrivate has run.
    settings.setValue(QString::fromStdString(section + "/" + key), QString::fromStdString(value));
}

} // namespace lumenar::app
