#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings file: an INI file of "[Section]" headers and "Key=Value"
// entries, read and written one key at a time. Section and key names match
// without regard to (ASCII) case; blanks around names and values are dropped;
// a value enclosed in matching single or double quotes loses them; lines
// starting with ";" are comments. Lines before the first section belong to
// none, and of two sections with the same name only the first is used.

namespace platform {

// One read or one write pass over one file.
class IniFile {
public:
    static constexpr std::size_t kMaxValueLength = 2047;  // longer values are cut here when read

    // Reads the file now; a missing or unreadable file reads as empty.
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
    // the end of the file. Every other line stays as it was. Integers are
    // written in decimal with "-" when negative. What is written reads back
    // as it was when no name or value holds a line break or has blanks at
    // either end, the key holds no "=" and starts with neither ";" nor "[",
    // the section name holds no "]", and the value is not enclosed in quotes
    // and not longer than kMaxValueLength.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes as they stand after the writes so far: the file as it
    // was read when nothing was written.
    std::string content() const;

    // Replaces the file atomically with content(). Throws std::runtime_error(
    // "Unable to write to " + the full file name) on any failure, leaving the
    // file exactly as it was.
    void save() const;

private:
    struct Line {
        std::string text;    // without its line break
        std::string ending;  // "\n" or "\r\n"; a last line may end in "\r" or nothing
    };
    struct SectionLines {
        std::size_t header;
        std::size_t end;  // one past the section's last line
    };

    std::optional<SectionLines> findSection(std::string_view section) const;
    std::optional<std::string_view> findValue(std::string_view section, std::string_view key) const;
    void appendLine(std::string text);

    std::filesystem::path path_;
    std::vector<Line> lines_;
    std::string newline_ = "\n";  // for added lines: "\r\n" when the file uses it
};

}  // namespace platform
