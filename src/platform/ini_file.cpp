/*
 * Keeps an INI settings file as one byte string read once, answers lookups by scanning it line by
 * line, and edits it in place so that untouched lines keep their bytes. Sections and keys match
 * ignoring case, and the first match wins. Writes change only the content in memory until save
 * replaces the file atomically, turning a write failure into a runtime_error that names the path.
 */
#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/ini_syntax.h"
#include "platform/profile_int.h"
#include "platform/regular_file.h"

#include <limits>
#include <stdexcept>
#include <utility>
#include <variant>

namespace platform {

namespace {

using ini::entryOf;
using types::equalsIgnoringCase;
using ini::sectionName;
using ini::unquoted;

// Keeps the keys a pass writes from moving the whole file to a bigger buffer.
constexpr std::size_t kRoomForEdits = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The bytes of a regular file; empty for anything else or when it cannot be read.
std::string readSettingsBytes(const std::filesystem::path& path)
{
    // There is no size limit, and extra capacity is reserved for later edits; a file
    // readRegularFile does not return as bytes gives empty content.
    auto bytes = readRegularFile(path, std::numeric_limits<std::size_t>::max(), kRoomForEdits);
    if (auto* read = std::get_if<std::string>(&bytes))
        return std::move(*read);
    return {};
}

// A line break or NUL in a name or value would start a line of its own, or
// cut the line short for readers that stop at a NUL.
bool breaksALine(std::string_view text)
{
    // The explicit length 3 keeps the NUL in the set; the literal alone would end at it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)), content_(readSettingsBytes(path_))
{
    // A UTF-8 byte order mark stays in content but is skipped for parsing and for deciding whether
    // to append a line feed.
    if (content_.starts_with(kByteOrderMark))
        bodyStart_ = kByteOrderMark.size();
    const Line first = lineAt(bodyStart_);
    // The first line's ending decides the style: a CR LF there makes every added line end in CR
    // LF.
    if (first.end - first.textEnd == 2)
        newline_ = "\r\n";
}

const std::filesystem::path& IniFile::path() const
{
    return path_;
}

IniFile::Line IniFile::lineAt(std::size_t begin) const
{
    // For "a=1\r\n" at 0: the line feed is at 4, textEnd becomes 3 after the CR is dropped, and
    // end is 5; a last line without a line feed ends at content's size.
    const std::size_t lineFeed = content_.find('\n', begin);
    Line line{begin, content_.size(), content_.size()};
    if (lineFeed != std::string::npos) {
        line.textEnd = lineFeed;
        line.end = lineFeed + 1;
    }
    if (line.textEnd > begin && content_[line.textEnd - 1] == '\r')
        --line.textEnd;
    return line;
}

std::string_view IniFile::textOf(const Line& line) const
{
    return std::string_view(content_).substr(line.begin, line.textEnd - line.begin);
}

std::optional<IniFile::SectionLines> IniFile::findSection(std::string_view section) const
{
    std::size_t at = bodyStart_;
    std::optional<Line> header;
    // The increment still runs after the header is found, leaving at on the line after it.
    for (; at < content_.size() && !header; at = lineAt(at).end) {
        const auto name = sectionName(textOf(lineAt(at)));
        if (name && equalsIgnoringCase(*name, section))
            header = lineAt(at);
    }
    if (!header)
        return std::nullopt;
    // A section runs to the next header or to the end of the content.
    while (at < content_.size() && !sectionName(textOf(lineAt(at))))
        at = lineAt(at).end;
    return SectionLines{*header, at};
}

std::optional<std::string_view> IniFile::findValue(std::string_view section, std::string_view key) const
{
    const auto lines = findSection(section);
    if (!lines)
        return std::nullopt;
    // Lines that entryOf rejects are passed over.
    for (std::size_t at = lines->header.end; at < lines->end;) {
        const Line line = lineAt(at);
        const auto entry = entryOf(textOf(line));
        if (entry && equalsIgnoringCase(entry->key, key))
            return unquoted(entry->value).substr(0, kMaxValueLength);
        at = line.end;
    }
    return std::nullopt;
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    const auto value = findValue(section, key);
    if (!value)
        return defaultValue;
    // A value that parseProfileInt rejects yields the default, as a missing one does.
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
    // Such text is dropped without a report, leaving the content unchanged.
    if (breaksALine(section) || breaksALine(key) || breaksALine(value))
        return;
    const std::string entryLine = std::string(key) + "=" + std::string(value);
    const auto lines = findSection(section);
    if (!lines) {
        appendLine("[" + std::string(section) + "]");
        appendLine(entryLine);
        return;
    }
    // insertAt follows the last entry seen, so a new key goes after the section's entries, not
    // after trailing blanks or comments; in a section with no entry it goes right after the
    // header.
    std::size_t insertAt = lines->header.end;
    for (std::size_t at = lines->header.end; at < lines->end;) {
        const Line line = lineAt(at);
        at = line.end;
        const auto entry = entryOf(textOf(line));
        if (!entry)
            continue;
        if (equalsIgnoringCase(entry->key, key)) {
            // Only the text is replaced; the line's own ending stays.
            content_.replace(line.begin, line.textEnd - line.begin, entryLine);
            return;
        }
        insertAt = line.end;
    }
    // Here the last line may lack a line feed, which appendLine adds first.
    if (insertAt == content_.size())
        appendLine(entryLine);
    else
        content_.insert(insertAt, entryLine + newline_);
}

void IniFile::appendLine(std::string_view text)
{
    // A last line without a line feed gets one, so that the new line starts a line of its own.
    if (content_.size() > bodyStart_ && content_.back() != '\n')
        content_ += content_.back() == '\r' ? std::string("\n") : newline_;
    content_ += text;
    content_ += newline_;
}

const std::string& IniFile::content() const
{
    return content_;
}

void IniFile::save() const
{
    try {
        // The default WriteInPlace applies, so in a folder that may not be written an existing
        // settings file is still written in place.
        writeFileAtomically(path_, content_);
    } catch (const FileWriteError&) {
        std::error_code noCurrentDirectory;
        const auto fullName = std::filesystem::absolute(path_, noCurrentDirectory);
        // Names the absolute path when it can be made, else the path as given.
        throw std::runtime_error("Unable to write to " + (noCurrentDirectory ? path_ : fullName).string());
    }
}

}  // namespace platform
