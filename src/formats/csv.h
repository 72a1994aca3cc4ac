#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// CSV as RFC 4180 has it, read leniently: fields separated by a comma (or a
// semicolon), a field in double quotes may hold separators, line breaks and
// doubled quotes. Records end at CRLF, LF or CR outside quotes.

namespace formats::csv {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Record {
    std::size_t line = 0;                  // the line the record starts on, one based
    std::string_view text;                 // the record as written, its line end included
    std::string_view lineEnd;              // "\r\n", "\n", "\r", or empty at the end of the bytes
    std::vector<std::string_view> fields;  // each field as written, quotes included
    bool closed = true;                    // false when a quoted field runs to the end of the bytes
};

// The records of bytes (after any byte order mark), one at a time, so that
// only the record in hand takes memory.
class RecordReader {
public:
    // The bytes are read in place and must outlive the reader.
    RecordReader(std::string_view bytes, char separator);
    // The next record; nullopt past the last.
    std::optional<Record> next();

private:
    std::string_view bytes_;
    char separator_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

// The separator of a file whose first line is given: ';' when the line (up
// to its first CR or LF) holds more semicolons than commas outside quoted
// fields, ',' otherwise. A quote opens a quoted field only at a field's start.
char detectSeparator(std::string_view firstLine);

// A field's value: without its enclosing quotes and with doubled quotes
// made single; an unquoted field loses the blanks around it.
std::string fieldValue(std::string_view field);

// value as a field: in quotes (inner quotes doubled) when it holds the
// separator, a quote, a line break, or blanks at either end; as it is otherwise.
std::string fieldText(std::string_view value, char separator);

// value as a cell a spreadsheet keeps as text: after a "'" where it starts
// with what a spreadsheet takes for the start of a formula ("=", "+", "-",
// "@", a tab or a line end), or with a "'" that unguardedCell would read off.
std::string guardedCell(std::string_view value);

// value with the "'" that guardedCell put before it read off:
// unguardedCell(guardedCell(text)) is text.
std::string_view unguardedCell(std::string_view value);

// True when the record holds nothing but one empty field (a blank line).
bool isBlank(const Record& record);

}  // namespace formats::csv
