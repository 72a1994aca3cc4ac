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

std::optional<Column> columnNamed(std::string_view headerName)
{
    while (!headerName.empty() && (headerName.front() == ' ' || headerName.front() == '\t'))
        headerName.remove_prefix(1);
    while (!headerName.empty() && (headerName.back() == ' ' || headerName.back() == '\t'))
        headerName.remove_suffix(1);
    for (const ColumnNames& entry : kColumnNames)
        for (const std::string_view name : entry.names)
            if (!name.empty() && sameIgnoringCase(name, headerName))
                return entry.column;
    return std::nullopt;
}

std::string_view columnName(Column column)
{
    return kColumnNames.at(static_cast<std::size_t>(column)).names.front();
}

}  // namespace rig
