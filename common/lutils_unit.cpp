// Small integer helpers shared by the text toolkit and the table files.
#include "common/lutils_unit.h"

bool CompriSentre(int32_t a, int32_t b, int32_t c)
{
    // The bounds are swapped when reversed, so CompriSentre(5, 10, 1) is true.
    if (b > c) {
        const int32_t t = b;
        b = c;
        c = t;
    }
    return a >= b && a <= c;
}

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int64_t Min(int64_t a, int64_t b) { return a < b ? a : b; }

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string* error)
{
    // The temporary file sits beside path so that rename replaces it in one step. The pid keeps
    // two processes from writing the same temporary file.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    // Reports what failed with the reason errno held at that moment; `f` (when open) is
    // closed and the temporary file removed.
    auto fail = [&](const std::string& what, std::FILE* f = nullptr) {
        // errno is saved first because fclose and unlink may change it.
        const int saved = errno;
        if (f)
            std::fclose(f);
        ::unlink(tmp.c_str());
        if (error)
            *error = what + ": " + std::strerror(saved);
        return false;
    };
    // O_TRUNC empties a temporary file left behind by an earlier run that had the same pid.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error)
            *error = "cannot create " + tmp + ": " + std::strerror(errno);
        return false;
    }
    // If fdopen fails, the descriptor is closed by hand, since no FILE owns it yet.
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        return fail("cannot write " + tmp);
    }
    errno = EIO; // what a writer that fails without saying why leaves
    const bool written = write(f) && std::fflush(f) == 0;
    if (!written)
        return fail("cannot write " + tmp, f);
    // The data is forced to disk before the rename, so the name never points at unwritten content.
    if (::fsync(::fileno(f)) != 0)
        return fail("cannot flush " + tmp, f);
    // fclose has already released the file even when it fails, so no FILE is passed to fail.
    if (std::fclose(f) != 0)
        return fail("cannot flush " + tmp);
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
        return fail("cannot rename " + tmp + " to " + path);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error)
{
    // Success needs fwrite to report every byte. Empty content writes nothing and still succeeds.
    return WriteFileAtomically(
        path, [&content](std::FILE* f) { return std::fwrite(content.data(), 1, content.size(), f) == content.size(); },
        error);
}

#include <fstream>
#include <sstream>

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines)
{
    // The list is cleared first, so it is empty when the file cannot be opened.
    lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::string line;
    // For example "a\r\nb\n\nc" gives "a", "b", "", "c". A CR followed by LF counts as one break.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // The line is cleared after the move because a moved-from string is not guaranteed to
            // be empty.
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    // Text after the last break is added only if it is non-empty, so "a\n" gives just "a".
    if (!line.empty())
        lines.push_back(std::move(line));
    return true;
}
