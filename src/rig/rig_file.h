#pragma once

#include "platform/atomic_file.h"
#include "rig/fixture.h"
#include "rig/rig_columns.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The rig file: CSV with a header row (RFC 4180, UTF-8), so that a
// spreadsheet opens it. Columns are found by their header names
// (rig_columns.h); the separator is a comma or a semicolon; a UTF-8 byte
// order mark is allowed. Every column the program does not know, every row it
// could not read and every blank line is kept and written back where it stood.

namespace rig {

// A row that could not be read: the line it starts on (one based) and why.
struct RowProblem {
    std::size_t line;
    std::string why;
    friend bool operator==(const RowProblem&, const RowProblem&) = default;
};

struct ReadRig {
    Rig rig;
    std::vector<RowProblem> problems;
    // The header's names of the columns no value was read from (unknown
    // names, or a second name of a column already read), in the file's
    // order; blank names left out. Saving keeps them as they are.
    std::vector<std::string> unreadColumns;
};

// A file that holds no rig at all (no header row, no address column) or
// cannot be read; what() says which file and why.
class RigFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One field's text read into fixture by the rule its column has in a rig
// file with a universe column: texts as they are; a universe and channels as
// whole numbers; an address "45" within the fixture's universe, "2.045" or
// "2/45" with its universe; a colour "#RRGGBB" (or without the "#"); an empty
// channels or colour field for "not known". Values out of range are read as
// they are, for the checks to name. Returns why the text cannot be read
// (quoting it, as a row problem does: "address "2045x" is not a DMX address
// (45, 2.045 or 2/45)"), and then leaves fixture as it was.
std::optional<std::string> readField(Fixture& fixture, Column column, std::string_view text);

// A field's text as a rig file with a universe column writes it: an address
// within its universe ("45"), a colour "#RRGGBB", channels and colour empty
// where not known.
std::string fieldText(const Fixture& fixture, Column column);

// The rig in bytes: one fixture per readable row, in the file's order.
// Throws RigFileError when the bytes have no header row with an address
// column, or more than kMaxImportedFixtures rows after it (rig/limits.h); a
// row that cannot be read is a RowProblem and the others are read.
ReadRig parseRigFile(std::string_view bytes);

// The rig file's bytes. A rig read from a file keeps the file's header,
// separator and byte order mark; its known columns carry the fixtures' values,
// written as they stood in the file wherever the value is the same, and a row
// whose fixture is as read is written byte for byte. Known columns the file
// lacks are added at its end when some fixture has a value for them. A rig
// from anywhere else is written with every column in the fixed order, comma
// separated, CRLF line ends, no byte order mark.
std::string formatRigFile(const Rig& rig);

// Writes formatRigFile(rig) to path, replacing the file as a whole and
// atomically (platform::writeFileAtomically, with whenReadOnly): a failure
// leaves the file as it was. Throws RigFileError "Cannot save the rig file
// "<path>". <reason>".
void writeRigFile(const std::filesystem::path& path, const Rig& rig,
    platform::ReadOnlyFolder whenReadOnly = platform::ReadOnlyFolder::WriteInPlace);

// Whether the file's header has a column for column; false for a rig not
// read from a file.
bool fileHasColumn(const RigFileForm& form, Column column);

// The value of column's field in a row kept from the file (a text with its
// spreadsheet guard read off); empty where the header or the row has none.
std::string keptRowField(const RigFileForm& form, const KeptRow& row, Column column);

// A kept row that could not be read, mended: its field of column set to text
// (an address with its universe sets the universe column too, where there is
// one), then read again as a row of the file. Gives the fixture the row now
// holds, saved as the mended row, or the row with why it still cannot be
// read. A column the header lacks is left as it is.
std::variant<Fixture, KeptRow> mendKeptRow(const RigFileForm& form, KeptRow row, Column column, std::string_view text);

// "Columns not read (kept on save): "Notes", "Gel"", the way unreadColumns
// are named once on opening; "Column not read ..." for one.
std::string unreadColumnsText(const std::vector<std::string>& names);

// "Line 7: why", the way a row problem is shown.
std::string rowProblemText(const RowProblem& problem);

}  // namespace rig
