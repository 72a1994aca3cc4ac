/*
 * Reads every entry of one named section of a small INI file, with its line number, and writes one
 * entry back. Reading tracks whether the latest header names the wanted section; writing checks
 * the key and lets IniFile read, edit and save the file.
 */
#include "platform/ini_section.h"

#include "platform/ini_file.h"
#include "platform/ini_syntax.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

namespace platform {

namespace {

constexpr std::size_t kMaxFileSize = 1 << 20;  // bytes; far more than any hand-written file
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

IniSectionEntries readIniSection(const std::filesystem::path& path, std::string_view section)
{
    IniSectionEntries read;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return read;
    auto bytesRead = readRegularFile(path, kMaxFileSize);
    if (auto* failure = std::get_if<FileReadFailure>(&bytesRead)) {
        read.failure = std::move(failure->why);
        return read;
    }
    std::string_view bytes = std::get<std::string>(bytesRead);
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    bool inSection = false;
    std::size_t lineNumber = 0;
    // With no line break left, end is the size and at goes one past it, so a last line without a
    // break is still read and a final break adds no empty line.
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Each header resets inSection, so every section with the wanted name contributes entries
        // and every other section's are skipped.
        if (const auto name = ini::sectionName(line)) {
            inSection = types::equalsIgnoringCase(*name, section);
            continue;
        }
        if (const auto entry = ini::entryOf(line); inSection && entry)
            read.entries.push_back({lineNumber, std::string(entry->key), std::string(ini::unquoted(entry->value))});
    }
    return read;
}

bool canBeIniKey(std::string_view key)
{
    // The explicit length 3 keeps the NUL among the bytes searched for; a view built from the bare
    // literal would stop before it.
    return !key.empty() && key == types::trimmed(key) && key.find('=') == std::string_view::npos
        && !key.starts_with(';') && !key.starts_with('[')
        && key.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

void writeIniEntry(
    const std::filesystem::path& path, std::string_view section, std::string_view key, std::string_view value)
{
    // Checked before the file is read, so a bad key neither reads nor saves the file.
    if (!canBeIniKey(key))
        throw std::invalid_argument("not a key of an INI file");
    IniFile file(path);
    file.writeString(section, key, value);
    file.save();
}

}  // namespace platform
