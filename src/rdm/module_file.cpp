/*
 * Checks a shared object file before it is loaded and returns a short reason at the first check
 * that fails. The checks run in order: it must open, be a regular file, and belong to root or the
 * given user. Then it needs the ELF magic and this build's class. Last, the program and section
 * header tables and each segment's file bytes must lie inside the file's size. Only the program
 * headers are read; the section header table is checked for its extent alone.
 */
#include "rdm/module_file.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace rdm {

namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// A 64-bit build accepts only ELFCLASS64 and a 32-bit build only ELFCLASS32.
constexpr unsigned char kThisClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

bool readAt(int fd, void* into, std::size_t size, off_t offset)
{
    // A short read fails just as an error does, so a file shorter than the bytes asked for is
    // rejected.
    return ::pread(fd, into, size, offset) == static_cast<ssize_t>(size);
}

// True when [offset, offset + size) lies within a file of length bytes.
bool within(std::uint64_t offset, std::uint64_t size, std::uint64_t length)
{
    // Subtracting rather than adding keeps offset + size from wrapping around. Example: offset 10
    // with a size near 2^64 fails instead of passing.
    return offset <= length && size <= length - offset;
}

}  // namespace

std::optional<std::string> moduleProblem(const std::filesystem::path& path, uid_t user)
{
    // O_NONBLOCK keeps open from waiting on a FIFO, and O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::string("it cannot be opened: ") + std::strerror(errno);
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return "it is not a regular file";
    if (info.st_uid != 0 && info.st_uid != user)
        return "it belongs to user " + std::to_string(info.st_uid) + ", neither root nor you";
    const auto length = static_cast<std::uint64_t>(info.st_size);

    Header header{};
    if (!readAt(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != kThisClass)
        return "it is no shared object of this machine";
    // The entry size must equal this build's program header size for the array read below to line
    // up. The counts are widened to 64 bits before multiplying.
    if (header.e_phentsize != sizeof(ProgramHeader)
        || !within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ProgramHeader), length)
        || !within(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize, length))
        return "it is cut short";
    std::vector<ProgramHeader> segments(header.e_phnum);
    if (!segments.empty()
        && !readAt(fd, segments.data(), segments.size() * sizeof(ProgramHeader), static_cast<off_t>(header.e_phoff)))
        return "it is cut short";
    for (const ProgramHeader& segment : segments) {
        // Only p_filesz is checked: memory past it in p_memsz is zero-filled, not read from the
        // file.
        if (!within(segment.p_offset, segment.p_filesz, length))
            return "it is cut short";
    }
    return std::nullopt;
}

}  // namespace rdm
