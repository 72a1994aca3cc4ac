#include "rig/rig_columns.h"

#include <algorithm>

namespace rig {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<NamedColumn> columnNamed(std::string_view headerName)
{
    while (!headerName.empty() && (headerName.front() == ' ' || headerName.front() == '\t'))
        headerName.remove_prefix(1);
    while (!headerName.empty() && (headerName.back() == ' ' || headerName.back() == '\t'))
        headerName.remove_suffix(1);
    for (const ColumnNames& entry : kColumnNames)
        for (std::size_t rank = 0; rank < entry.names.size(); ++rank)
            if (!entry.names[rank].empty() && sameIgnoringCase(entry.names[rank], headerName))
                return NamedColumn{entry.column, rank};
    return std::nullopt;
}

std::string_view columnName(Column column)
{
    const ColumnNames& entry = kColumnNames.at(static_cast<std::size_t>(column));
    return entry.names[entry.written];
}

}  // namespace rig
