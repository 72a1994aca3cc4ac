/*
 * Finds the column a header field names, and the name each column is written with, both from the
 * kColumnNames table.
 */
#include "rig/rig_columns.h"
#include "types/text.h"

#include <algorithm>

namespace rig {

std::optional<NamedColumn> columnNamed(std::string_view headerName)
{
    headerName = types::trimmed(headerName);
    // Columns are tried in table order and names by rank, and the first match wins. Empty entries
    // pad the fixed-size lists and are skipped.
    for (const ColumnNames& entry : kColumnNames)
        for (std::size_t rank = 0; rank < entry.names.size(); ++rank)
            if (!entry.names[rank].empty() && types::equalsIgnoringCase(entry.names[rank], headerName))
                return NamedColumn{entry.column, rank};
    return std::nullopt;
}

std::string_view columnName(Column column)
{
    // Indexes kColumnNames by the enum's value, which holds because the table lists the columns in
    // enum order.
    const ColumnNames& entry = kColumnNames.at(static_cast<std::size_t>(column));
    return entry.names[entry.written];
}

}  // namespace rig
