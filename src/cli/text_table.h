#pragma once

#include <ostream>
#include <string>
#include <vector>

// The command line's tables.

namespace cli {

using TableRow = std::vector<std::string>;

// Prints rows as left-aligned columns as wide as their widest cell, two
// blanks apart, one line each, without trailing blanks.
void printTable(std::ostream& out, const std::vector<TableRow>& rows);

}  // namespace cli
