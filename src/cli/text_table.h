#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The command line's tables and lines. Texts from files and devices go to a
// terminal through here, their control bytes escaped (types::escapeControls)
// so that none moves the cursor, sets the title or forges a line.

namespace cli {

using TableRow = std::vector<std::string>;

// Prints text as lines: each line of it (up to a line feed) escaped and
// ended with a line feed, the last one too.
void printLines(std::ostream& out, std::string_view text);

// Prints rows, each cell escaped, as left-aligned columns as wide as their widest cell, two
// blanks apart, one line each, without trailing blanks.
void printTable(std::ostream& out, const std::vector<TableRow>& rows);

}  // namespace cli
