#include "files/ui/FileDialogs.h"

#include "files/FileHooks.h"
#include "files/Files_Module.h"
#include "platform/core/SystemPath.h"
#include "platform/core/UserNotice.h"
#include "platform/gui/ModalRun.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace FileDialogs {
namespace {

QStringList filterEntries(const std::string &filter)
{
    return QString::fromStdString(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

// The patterns between the parentheses of one entry ("Name (*.a *.b)" gives "*.a *.b").
QString patternsOf(const QString &entry)
{
    static const QRegularExpression Patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const auto match = Patterns.match(entry);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString nameOf(const QString &entry)
{
    const auto open = entry.lastIndexOf(QLatin1Char('('));
    return (open < 0 ? entry : entry.left(open)).trimmed();
}

// An entry first that lists files of every type at once, as a dialog on the editor's other
// platforms does for a sum of types, and "All files" last.
QStringList openFilters(const std::string &filter)
{
    auto entries = filterEntries(filter);
    const QString allFiles = QStringLiteral("All files (*)");
    if (entries.size() < 2) {
        entries << allFiles;
        return entries;
    }
    QStringList names;
    QStringList patterns;
    for (const auto &entry : entries) {
        names << nameOf(entry);
        patterns << patternsOf(entry);
    }
    entries.prepend(names.join(QStringLiteral(", ")) + QStringLiteral(" (") +
                    patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    entries << allFiles;
    return entries;
}

// The first extension of a filter entry without its ".", e.g. "q6_b"; empty for "*".
QString firstSuffix(const QString &entry)
{
    const auto first = patternsOf(entry).section(QLatin1Char(' '), 0, 0);
    if (!first.startsWith(QStringLiteral("*.")))
        return {};
    return first.mid(2);
}

// The folder of the last file chosen in any dialog of this run; the next dialog opens there.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

// The save dialog: a name typed without one of the chosen type's extensions (or another the
// editor knows) gets the type's extension before the dialog asks about replacing a file, so
// "Bank 1.5" is saved as "Bank 1.5.q6_b" and is listed by the next open.
class SaveDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const QString suffix = firstSuffix(selectedNameFilter());
        if (!chosen.isEmpty() && !suffix.isEmpty() && !QFileInfo(chosen.first()).isDir()) {
            const QString name = QFileInfo(chosen.first()).fileName();
            const QString extension = name.contains(QLatin1Char('.'))
                                          ? name.mid(name.lastIndexOf(QLatin1Char('.')))
                                          : QString();
            const QStringList own =
                patternsOf(selectedNameFilter()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const bool typed = !extension.isEmpty() &&
                               (own.contains(QLatin1Char('*') + extension, Qt::CaseInsensitive) ||
                                Files_Module::CheckExtensions(extension.toStdString()));
            if (!typed)
                selectFile(chosen.first() + QLatin1Char('.') + suffix);
        }
        QFileDialog::accept();
    }
};

// Where a dialog opens when none was used yet in this run: the user's documents folder, else
// the home folder; never the folder the editor happened to be started from.
QString firstFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

std::string run(QFileDialog &dialog, const std::string &suggested)
{
    dialog.setDirectory(lastFolder().isEmpty() ? firstFolder() : lastFolder());
    if (!suggested.empty())
        dialog.selectFile(QString::fromStdString(suggested));
    if (platform::ModalRun::exec(dialog) != QDialog::Accepted)
        return {};
    const auto chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return {};
    lastFolder() = QFileInfo(chosen.first()).absolutePath();
    // The system's bytes, so that a folder whose name is not UTF-8 is the one written to.
    return platform::systemPath(QDir::fromNativeSeparators(chosen.first())).string();
}

} // namespace

void forgetLastFolder()
{
    lastFolder().clear();
}

void installFileDialogs()
{
    files::fileHooks().chooseFileToOpen.set(chooseFileToOpen);
    files::fileHooks().chooseFileToSave.set(chooseFileToSave);
}

std::string chooseFileToOpen(const std::string &title, const std::string &filter,
                             const std::string &suggested)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog knows names only as Qt's text: one in a folder whose name is not UTF-8 seems
    // missing to it, so the file's presence is checked here, on the system's bytes.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(openFilters(filter));
    const std::string path = run(dialog, suggested);
    std::error_code error;
    if (!path.empty() && !std::filesystem::is_regular_file(path, error)) {
        platform::tellUser("The file \"" + std::filesystem::path(path).filename().string() +
                           "\" does not exist.");
        return {};
    }
    return path;
}

std::string chooseFileToSave(const std::string &title, const std::string &filter,
                             const std::string &suggested)
{
    SaveDialog dialog(QApplication::activeWindow(), QString::fromStdString(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const auto entries = filterEntries(filter);
    dialog.setNameFilters(entries);
    if (!entries.isEmpty())
        dialog.setDefaultSuffix(firstSuffix(entries.first()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString &entry) { dialog.setDefaultSuffix(firstSuffix(entry)); });
    return run(dialog, suggested);
}

} // namespace FileDialogs
