#include "rdm/order_file.h"

#include "rdm/uid.h"
#include "types/quoted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

namespace rdm {

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string cannotRead(const std::filesystem::path& path, int error)
{
    return "Cannot read the order file " + path.string() + ": " + std::strerror(error);
}

}  // namespace

std::variant<std::vector<std::string>, OrderRefusal> parseOrder(std::string_view text, const std::string& name)
{
    std::vector<std::string> uids;
    std::set<std::string> seen;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        const std::string where = name + ":" + std::to_string(number);
        if (line.size() > kMaxOrderLineBytes)
            return OrderRefusal{where + ": the line is longer than " + std::to_string(kMaxOrderLineBytes) + " bytes"};
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first == std::string_view::npos || line[first] == '#')
            continue;
        line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
        const std::optional<std::string> uid = canonicalUid(line);
        if (!uid)
            return OrderRefusal{where + ": not a UID: " + types::quoted(line)};
        if (!seen.insert(*uid).second)
            return OrderRefusal{where + ": " + *uid + " is listed twice"};
        uids.push_back(*uid);
    }
    if (uids.empty())
        return OrderRefusal{"The order file " + name + " lists no UID"};
    return uids;
}

std::variant<std::vector<std::string>, OrderRefusal> readOrderFile(const std::filesystem::path& path)
{
    // Not blocking: a FIFO with no writer must not hold the program up before
    // its type is known.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return OrderRefusal{cannotRead(path, errno)};
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return OrderRefusal{cannotRead(path, errno)};
    if (S_ISDIR(info.st_mode))
        return OrderRefusal{"The order file " + path.string() + " is a folder"};
    if (!S_ISREG(info.st_mode))
        return OrderRefusal{"The order file " + path.string() + " is not a regular file"};
    const std::string tooLarge
        = "The order file " + path.string() + " is larger than " + std::to_string(kMaxOrderFileBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxOrderFileBytes)
        return OrderRefusal{tooLarge};
    // One byte more than fstat said shows a file that grew since; it is read
    // on up to the limit.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return OrderRefusal{cannotRead(path, errno)};
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
        if (got == text.size() && text.size() <= kMaxOrderFileBytes)
            text.resize(std::min(text.size() * 2, kMaxOrderFileBytes + 1));
    }
    if (got > kMaxOrderFileBytes)
        return OrderRefusal{tooLarge};
    text.resize(got);
    return parseOrder(text, path.string());
}

}  // namespace rdm
