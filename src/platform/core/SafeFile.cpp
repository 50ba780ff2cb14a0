#include "platform/core/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<ByteBuffer> readWholeFile(const std::filesystem::path &path)
{
    // A folder opens as a stream on Linux but has no readable size.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    ByteBuffer bytes;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0)
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    if (!bytes.empty() && !in.read(reinterpret_cast<char *>(bytes.data()),
                                   static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

std::string writeFileAtomically(const std::filesystem::path &path, const ByteBuffer &bytes)
{
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);

    auto temporary = path;
    temporary += ".tmp-XXXXXX";
    std::string pattern = temporary.string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return "Could not write \"" + path.filename().string() + "\": " + std::strerror(errno) + ".";

    auto fail = [&](int code) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return "Could not write \"" + path.filename().string() + "\": " + std::strerror(code) + ".";
    };

    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    // mkstemp creates the file private to the user; data files are ordinary user files.
    ::fchmod(fd, 0644);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(pattern.c_str());
        return "Could not write \"" + path.filename().string() + "\": " + std::strerror(code) + ".";
    }
    if (std::rename(pattern.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(pattern.c_str());
        return "Could not write \"" + path.filename().string() + "\": " + std::strerror(code) + ".";
    }
    return {};
}

std::filesystem::path keepAside(const std::filesystem::path &path)
{
    std::error_code error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        auto target = path;
        target += attempt == 1 ? ".damaged" : ".damaged-" + std::to_string(attempt);
        if (std::filesystem::exists(target, error))
            continue;
        std::filesystem::rename(path, target, error);
        return error ? std::filesystem::path{} : target;
    }
    return {};
}

} // namespace platform
