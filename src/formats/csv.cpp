/*
 * Reads and writes CSV text in place. RecordReader walks the bytes one record at a time and hands
 * back views into them, fieldValue turns each raw field into its value, and fieldText and
 * guardedCell go the other way when writing. detectSeparator applies the reader's quote rule to a
 * first line, so both agree on which separators sit inside quotes. unguardedCell undoes
 * guardedCell, and isBlank spots a record made of one empty field.
 */
#include "formats/csv.h"

#include "types/text.h"

#include <algorithm>

namespace formats::csv {

namespace {

// Only space and tab count; they leave a field's start open, so a quote after leading blanks still
// opens a quoted field.
bool isBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

RecordReader::RecordReader(std::string_view bytes, char separator) : bytes_(bytes), separator_(separator) { }

std::optional<Record> RecordReader::next()
{
    const std::string_view bytes = bytes_;
    const char separator = separator_;
    // line and pos are references, so every advance below is kept in the reader for the next call.
    std::size_t& line = line_;
    std::size_t& pos = pos_;
    // An empty input yields no record, and a final line end yields no extra empty record: for
    // "a\n" the first call ends with pos at 2, the size.
    if (pos >= bytes.size())
        return std::nullopt;
    Record record;
    record.line = line;
    const std::size_t recordStart = pos;
    std::size_t fieldStart = pos;
    bool inQuotes = false;
    bool atFieldStart = true;
    std::size_t end = bytes.size();   // where the record's fields end
    std::size_t next = bytes.size();  // where the next record starts
    while (pos < bytes.size()) {
        const char c = bytes[pos];
        if (inQuotes) {
            if (c == '"') {
                // A doubled quote stands for one quote and does not close the field, so for "a""b"
                // the middle pair is stepped over whole.
                if (pos + 1 < bytes.size() && bytes[pos + 1] == '"') {
                    pos += 2;
                    continue;
                }
                inQuotes = false;
            } else if (c == '\n' || (c == '\r' && (pos + 1 >= bytes.size() || bytes[pos + 1] != '\n'))) {
                // A CR counts as a line break only when no LF follows, so a CRLF inside quotes
                // advances the line once, at its LF.
                ++line;
            }
            ++pos;
            continue;
        }
        // Quoting opens only at a field's start; in ab"c the quote is an ordinary character.
        if (c == '"' && atFieldStart) {
            inQuotes = true;
            atFieldStart = false;
            ++pos;
            continue;
        }
        if (c == separator) {
            // The field is kept as written, quotes and blanks included; fieldValue strips them
            // later.
            record.fields.push_back(bytes.substr(fieldStart, pos - fieldStart));
            ++pos;
            fieldStart = pos;
            atFieldStart = true;
            continue;
        }
        if (c == '\r' || c == '\n') {
            end = pos;
            // CRLF is taken as one line end, two bytes long; a lone CR or LF is one byte.
            next = pos + ((c == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ? 2 : 1);
            ++line;
            break;
        }
        if (!isBlankChar(c))
            atFieldStart = false;
        ++pos;
    }
    // Running out of bytes inside quotes leaves the record not closed, and its last field then
    // runs to the end.
    record.closed = !inQuotes;
    record.fields.push_back(bytes.substr(fieldStart, end - fieldStart));
    // Records follow one another with no gap, so the texts of all records joined give back the
    // bytes read.
    record.text = bytes.substr(recordStart, next - recordStart);
    record.lineEnd = bytes.substr(end, next - end);
    pos = next;
    return record;
}

char detectSeparator(std::string_view firstLine)
{
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    bool inQuotes = false;
    bool atFieldStart = true;
    for (std::size_t i = 0; i < firstLine.size(); ++i) {
        const char c = firstLine[i];
        if (c == '\r' || c == '\n')
            break;  // the first line only, so that rows written later never change the choice
        if (inQuotes) {
            if (c == '"' && i + 1 < firstLine.size() && firstLine[i + 1] == '"')
                ++i;
            else if (c == '"')
                inQuotes = false;
            continue;
        }
        if (c == '"' && atFieldStart) {
            inQuotes = true;
        } else if (c == ',' || c == ';') {
            // Either character also starts a new field, whichever is chosen, so a quote after it
            // can open a quoted field.
            ++(c == ',' ? commas : semicolons);
            atFieldStart = true;
            continue;
        }
        if (!isBlankChar(c))
            atFieldStart = false;
    }
    // A tie, or a line with neither, gives ','; "a;b;c,d" has two semicolons to one comma and
    // gives ';'.
    return semicolons > commas ? ';' : ',';
}

std::string fieldValue(std::string_view field)
{
    // Trimming comes first, so a quoted field with blanks around it is still read as quoted.
    const std::string_view text = types::trimmed(field);
    if (text.empty() || text.front() != '"')
        return std::string(text);
    // Quoted: the value runs to the closing quote; anything after it is kept as written.
    std::string value;
    std::size_t i = 1;
    while (i < text.size()) {
        if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                value += '"';
                i += 2;
                continue;
            }
            // Text after the closing quote is appended unchanged: "ab"cd gives abcd.
            value.append(text.substr(i + 1));
            return value;
        }
        value += text[i++];
    }
    // An unterminated "ab gives ab.
    return value;  // no closing quote
}

std::string fieldText(std::string_view value, char separator)
{
    // Blanks at either end force quotes because an unquoted field loses them on reading; an empty
    // value stays empty and unquoted.
    const bool quote = value.find_first_of(std::string{separator, '"', '\r', '\n'}) != std::string_view::npos
        || (!value.empty() && (isBlankChar(value.front()) || isBlankChar(value.back())));
    if (!quote)
        return std::string(value);
    // With ',' as separator, a"b becomes "a""b".
    std::string text = "\"";
    for (const char c : value) {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
    return text;
}

namespace {

constexpr char kCellGuard = '\'';

// Whether a cell starting with c needs the guard before it, the guard itself included.
bool needsGuard(char c)
{
    // The guard is in the set so that a value already starting with a guard before such a
    // character gets a second one.
    return std::string_view("=+-@\t\r\n").find(c) != std::string_view::npos || c == kCellGuard;
}

}  // namespace

std::string guardedCell(std::string_view value)
{
    // '=x becomes ''=x, since the guard is followed by '='; 'x is left as it is, since x needs no
    // guard.
    const bool guard = !value.empty()
        && (needsGuard(value.front()) && (value.front() != kCellGuard || (value.size() > 1 && needsGuard(value[1]))));
    return guard ? kCellGuard + std::string(value) : std::string(value);
}

std::string_view unguardedCell(std::string_view value)
{
    // One guard is removed only where guardedCell would have added it, so ''=x gives back '=x and
    // 'x stays 'x.
    if (value.size() > 1 && value.front() == kCellGuard && needsGuard(value[1]))
        value.remove_prefix(1);
    return value;
}

bool isBlank(const Record& record)
{
    // Separators alone are not blank: ",," has three empty fields.
    return record.fields.size() == 1 && types::trimmed(record.fields.front()).empty();
}

}  // namespace formats::csv
