/*
 * Turns Qt's text paths and file URLs into the byte paths the operating system uses, and back into
 * text for display. A path whose encoded form exists is taken at once; otherwise it is rebuilt
 * from its root part by part, each missing part being looked up in the folder resolved so far.
 */
#include "platform/core/SystemPath.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QUrl>

#include <string>
#include <system_error>

namespace platform {
namespace {

bool present(const std::filesystem::path &path)
{
    // The link itself is examined, so a dangling symbolic link counts as present; a failed look
    // counts as absent.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

QString shownName(const std::filesystem::path &name)
{
    const std::string &bytes = name.native();
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The one entry of the folder that Qt shows as the name; empty when none or several do.
std::filesystem::path entryShownAs(const std::filesystem::path &folder, const QString &name)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error)
        return {};
    std::filesystem::path found;
    for (const auto &entry : entries) {
        if (shownName(entry.path().filename()) != name)
            continue;
        // Names with different invalid bytes can show alike, and picking one could reach the wrong
        // file.
        if (!found.empty())
            return {};
        found = entry.path().filename();
    }
    return found;
}

} // namespace

std::filesystem::path systemPath(const QString &text)
{
    const QByteArray encoded = QFile::encodeName(text);
    const std::filesystem::path direct(encoded.toStdString());
    if (direct.empty() || present(direct))
        return direct;
    std::filesystem::path resolved = direct.root_path();
    for (const auto &part : direct.relative_path()) {
        const auto next = resolved / part;
        if (!present(next)) {
            if (const auto entry = entryShownAs(resolved, shownName(part)); !entry.empty()) {
                resolved /= entry;
                continue;
            }
        }
        resolved = next;
    }
    return resolved;
}

std::filesystem::path localFilePath(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // The fully encoded path is ASCII, so Latin-1 loses nothing; %FF becomes the single byte 0xFF.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return std::filesystem::path(bytes.toStdString());
}

QString displayPath(const std::filesystem::path &path)
{
    return shownName(path);
}

} // namespace platform
