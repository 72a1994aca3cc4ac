#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

// Small file helpers for tests that work in a folder of their own.

namespace tests {

// A fresh folder under the test temporary directory, removed with all it
// holds, whatever modes the test left on it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "tessarund-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "mkdtemp " << pattern;
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir()
    {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                std::filesystem::permissions(
                    it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(path_, error);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// True when every byte was written.
inline bool writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// The names in a folder.
inline std::set<std::string> entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What stands at path itself (a link is not followed): "missing", "link",
// "directory", "FIFO", "character device", "socket", or for a regular file
// "file <owner>:<group> <mode in octal>".
inline std::string describeFile(const std::filesystem::path& path)
{
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0)
        return "missing";
    switch (info.st_mode & S_IFMT) {
    case S_IFLNK:
        return "link";
    case S_IFDIR:
        return "directory";
    case S_IFIFO:
        return "FIFO";
    case S_IFCHR:
        return "character device";
    case S_IFSOCK:
        return "socket";
    case S_IFREG: {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return "file " + std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + " " + mode;
    }
    default:
        return "other";
    }
}

// A node of the endless zero device at path, or false where the process may
// not make device nodes (only root may).
inline bool makeZeroDevice(const std::filesystem::path& path)
{
    constexpr unsigned kMemoryDevices = 1, kZero = 5;
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(kMemoryDevices, kZero)) == 0;
}

}  // namespace tests
