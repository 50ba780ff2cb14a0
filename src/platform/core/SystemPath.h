#pragma once

#include <filesystem>

class QString;
class QUrl;

namespace platform {

// File names cross between Qt and the file code as the operating system's bytes.
//
// Qt holds a path as text and reads a name that is not valid UTF-8 with replacement
// characters, so encoding its text back (QFile::encodeName) can name a look-alike that does
// not exist. Each part of the path that does not exist is therefore matched to the one entry
// of its folder that Qt shows under the same text; a part with no such entry (a new file's
// name) is kept as encoded.
std::filesystem::path systemPath(const QString &text);

// A local file URL's path as the bytes it carries (its percent-encoding keeps bytes that are
// not UTF-8); empty for a URL that names no local file.
std::filesystem::path localFilePath(const QUrl &url);

// The path as Qt shows it (QFile::decodeName), e.g. to open a dialog in a folder.
QString displayPath(const std::filesystem::path &path);

} // namespace platform
