#include "files/ui/FileDialogs.h"

#include "files/FileHooks.h"
#include "platform/gui/ModalRun.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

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

// An entry first that lists files of every type, as a dialog on the editor's other
// platforms does for a sum of types.
QStringList openFilters(const std::string &filter)
{
    auto entries = filterEntries(filter);
    if (entries.size() < 2)
        return entries;
    QStringList names;
    QStringList patterns;
    for (const auto &entry : entries) {
        names << nameOf(entry);
        patterns << patternsOf(entry);
    }
    entries.prepend(names.join(QStringLiteral(", ")) + QStringLiteral(" (") +
                    patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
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

std::string run(QFileDialog &dialog, const std::string &suggested)
{
    if (!lastFolder().isEmpty())
        dialog.setDirectory(lastFolder());
    if (!suggested.empty())
        dialog.selectFile(QString::fromStdString(suggested));
    if (platform::ModalRun::exec(dialog) != QDialog::Accepted)
        return {};
    const auto chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return {};
    lastFolder() = QFileInfo(chosen.first()).absolutePath();
    return QDir::toNativeSeparators(chosen.first()).toStdString();
}

} // namespace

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
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(openFilters(filter));
    return run(dialog, suggested);
}

std::string chooseFileToSave(const std::string &title, const std::string &filter,
                             const std::string &suggested)
{
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title));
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
