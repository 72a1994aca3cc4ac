/*
 * Prints text for a terminal with control bytes escaped. printLines cuts text at line feeds and
 * ends every piece with one. printTable first escapes every cell, then measures each column's
 * widest cell, and then pads the cells into left-aligned columns.
 */
#include "cli/text_table.h"

#include "types/quoted.h"

#include <algorithm>

namespace cli {

namespace {

constexpr const char* kColumnGap = "  ";

}  // namespace

void printLines(std::ostream& out, std::string_view text)
{
    while (!text.empty()) {
        // With no further line feed, find gives npos and min turns it into the remaining length.
        // For example, "ab\ncd" prints "ab", then "cd".
        const std::size_t end = std::min(text.find('\n'), text.size());
        out << types::escapeControls(text.substr(0, end)) << '\n';
        // end + 1 also drops the line feed, and min stops at the end for the last line. A trailing
        // line feed therefore adds no empty line.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

void printTable(std::ostream& out, const std::vector<TableRow>& shown)
{
    // Cells are escaped before they are measured, so each width counts the escaped text actually
    // printed.
    std::vector<TableRow> rows;
    for (const TableRow& row : shown) {
        TableRow& escaped = rows.emplace_back();
        for (const std::string& cell : row)
            escaped.push_back(types::escapeControls(cell));
    }
    std::vector<std::size_t> widths;
    for (const TableRow& row : rows) {
        // Rows may differ in length, so widths grows to the longest row. A column only some rows
        // have is sized by those rows alone.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    for (const TableRow& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += kColumnGap;
            line += row[c];
            // The last cell of a row is never padded.
            if (c + 1 < row.size())
                line.append(widths[c] - row[c].size(), ' ');
        }
        // Trailing blanks are cut, for example those of empty trailing cells. An all-blank line
        // gives npos, which wraps to 0 after + 1 and empties the line.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

}  // namespace cli
