#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/profile_int.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform {

namespace {

std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The name of a "[Name]" header line; a header without "]" runs to the end of the line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimBlanks(line);
    if (!line.starts_with('['))
        return std::nullopt;
    line.remove_prefix(1);
    return trimBlanks(line.substr(0, line.find(']')));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

// A "Key=Value" line; blank lines, comments and headers are no entries.
std::optional<Entry> entryOf(std::string_view line)
{
    line = trimBlanks(line);
    if (line.empty() || line.starts_with(';') || line.starts_with('['))
        return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return Entry{trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1))};
}

std::string_view unquoted(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The file's bytes; empty when it is missing or cannot be read (a folder, an I/O error).
std::string readWholeFile(const std::filesystem::path& path)
{
    try {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path))
{
    const std::string content = readWholeFile(path_);
    std::string_view rest = content;
    while (!rest.empty()) {
        const auto lineFeed = rest.find('\n');
        std::string_view text = rest.substr(0, lineFeed);
        rest.remove_prefix(lineFeed == std::string_view::npos ? rest.size() : lineFeed + 1);
        std::string ending = lineFeed == std::string_view::npos ? "" : "\n";
        if (text.ends_with('\r')) {
            text.remove_suffix(1);
            ending.insert(0, "\r");
        }
        lines_.push_back({std::string(text), std::move(ending)});
    }
    if (!lines_.empty() && lines_.front().ending == "\r\n")
        newline_ = "\r\n";
}

const std::filesystem::path& IniFile::path() const
{
    return path_;
}

std::optional<IniFile::SectionLines> IniFile::findSection(std::string_view section) const
{
    std::size_t line = 0;
    while (line < lines_.size()) {
        const auto name = sectionName(lines_[line].text);
        if (name && equalsIgnoringCase(*name, section))
            break;
        ++line;
    }
    if (line == lines_.size())
        return std::nullopt;
    SectionLines found{line, line + 1};
    while (found.end < lines_.size() && !sectionName(lines_[found.end].text))
        ++found.end;
    return found;
}

std::optional<std::string_view> IniFile::findValue(std::string_view section, std::string_view key) const
{
    const auto lines = findSection(section);
    if (!lines)
        return std::nullopt;
    for (std::size_t line = lines->header + 1; line < lines->end; ++line) {
        const auto entry = entryOf(lines_[line].text);
        if (entry && equalsIgnoringCase(entry->key, key))
            return unquoted(entry->value).substr(0, kMaxValueLength);
    }
    return std::nullopt;
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    const auto value = findValue(section, key);
    if (!value)
        return defaultValue;
    return parseProfileInt(*value).value_or(defaultValue);
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    return std::string(findValue(section, key).value_or(defaultValue));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string entryLine = std::string(key) + "=" + std::string(value);
    const auto lines = findSection(section);
    if (!lines) {
        appendLine("[" + std::string(section) + "]");
        appendLine(std::move(entryLine));
        return;
    }
    std::size_t insertAt = lines->header + 1;
    for (std::size_t line = lines->header + 1; line < lines->end; ++line) {
        const auto entry = entryOf(lines_[line].text);
        if (!entry)
            continue;
        if (equalsIgnoringCase(entry->key, key)) {
            lines_[line].text = std::move(entryLine);
            return;
        }
        insertAt = line + 1;
    }
    if (insertAt == lines_.size())
        appendLine(std::move(entryLine));
    else
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{std::move(entryLine), newline_});
}

void IniFile::appendLine(std::string text)
{
    // A last line without a line feed gets one, so that the new line starts a line of its own.
    if (!lines_.empty() && !lines_.back().ending.ends_with('\n'))
        lines_.back().ending = lines_.back().ending.empty() ? newline_ : "\r\n";
    lines_.push_back({std::move(text), newline_});
}

std::string IniFile::content() const
{
    std::string bytes;
    for (const auto& line : lines_)
        bytes += line.text + line.ending;
    return bytes;
}

void IniFile::save() const
{
    try {
        writeFileAtomically(path_, content());
    } catch (const FileWriteError&) {
        std::error_code noCurrentDirectory;
        const auto fullName = std::filesystem::absolute(path_, noCurrentDirectory);
        throw std::runtime_error("Unable to write to " + (noCurrentDirectory ? path_ : fullName).string());
    }
}

}  // namespace platform
