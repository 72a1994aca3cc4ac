#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The settings file: an INI file of "[Section]" headers and "Key=Value"
// entries, read and written one key at a time. Section and key names match
// without regard to (ASCII) case; blanks around names and values are dropped;
// a value enclosed in matching single or double quotes loses them; lines
// starting with ";" are comments. Lines before the first section belong to
// none, and of two sections with the same name only the first is used. A
// UTF-8 byte order mark at the start of the file is no part of its first
// line; it stays in the file. Texts are bytes in whatever encoding the file
// holds them. The line grammar is platform/ini_syntax.h.

namespace platform {

// One read or one write pass over one file. The file's bytes are held once,
// edited in place: the pass takes little more memory than the file's size.
class IniFile {
public:
    static constexpr std::size_t kMaxValueLength = 2047;  // longer values are cut here when read

    // Reads the file now. Only a regular file (or a link to one) is read; a
    // missing or unreadable file, a directory, a FIFO, a device or a socket
    // reads as empty, without waiting on it.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const;

    // The value of the first occurrence of key; defaultValue when the section
    // or key is missing or the value is no integer of the settings grammar
    // (see parseProfileInt).
    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    // The value of the first occurrence of key, up to kMaxValueLength
    // characters; defaultValue only when the section or key is missing.
    std::string readString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Writes "Key=Value" in place of the first occurrence of key; a missing
    // key is added after the last entry of its section, a missing section at
    // the end of the file. Every other byte stays as it was. Integers are
    // written in decimal with "-" when negative. A section, key or value
    // holding a line break (CR or LF) or a NUL is refused: nothing is written
    // and the key stays as it was, so that no value can change the file's
    // structure. What is written reads back as it was when no name or value
    // has blanks at either end, the key holds no "=" and starts with neither
    // ";" nor "[", the section name holds no "]", and the value is not
    // enclosed in quotes and not longer than kMaxValueLength.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes as they stand after the writes so far: the file as it
    // was read when nothing was written.
    const std::string& content() const;

    // Replaces the file with content() (see writeFileAtomically). Throws
    // std::runtime_error("Unable to write to " + the full file name) on any
    // failure, leaving the file exactly as it was.
    void save() const;

private:
    // One line as offsets into content_.
    struct Line {
        std::size_t begin;
        std::size_t textEnd;  // without its line break
        std::size_t end;      // past its line break
    };
    struct SectionLines {
        Line header;
        std::size_t end;  // where the next section's header or the file ends
    };

    Line lineAt(std::size_t begin) const;
    std::string_view textOf(const Line& line) const;
    std::optional<SectionLines> findSection(std::string_view section) const;
    std::optional<std::string_view> findValue(std::string_view section, std::string_view key) const;
    void appendLine(std::string_view text);

    std::filesystem::path path_;
    std::string content_;
    std::size_t bodyStart_ = 0;   // past a byte order mark
    std::string newline_ = "\n";  // for added lines: "\r\n" when the file uses it
};

}  // namespace platform
