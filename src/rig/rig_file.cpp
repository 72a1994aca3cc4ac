/*
 * Reads and writes rig files as CSV while keeping the file as the user had it. parseRigFile maps
 * header names to columns and turns each row into a Fixture. It keeps the header, each fixture's
 * fields and text, and every blank or refused row with its position. formatRigFile writes
 * unchanged rows as their original text and rewrites only a changed fixture's differing fields. It
 * appends columns the file lacks where some fixture needs them. mendKeptRow lets a refused row be
 * corrected one cell at a time until it reads.
 */
#include "rig/rig_file.h"

#include "formats/csv.h"
#include "platform/atomic_file.h"
#include "rig/address_text.h"
#include "types/rgb_text.h"
#include "rig/limits.h"
#include "rig/rig_columns.h"
#include "types/quoted.h"
#include "types/text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <variant>

namespace rig {

namespace csv = formats::csv;

namespace {

// The largest size_t, never a real field index.
constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// Where each known column stands in a header (kNoColumn where it has none);
// of two columns with names of the same column, the one whose name is listed
// first is read, and of two with the same name the first.
using ColumnPlaces = std::array<std::size_t, kColumnCount>;

std::size_t index(Column column)
{
    return static_cast<std::size_t>(column);
}

template <typename Fields>
ColumnPlaces placesOf(const Fields& header)
{
    // ranks starts at zero but is compared only once places holds that column, so its starting
    // values do no harm.
    ColumnPlaces places;
    places.fill(kNoColumn);
    std::array<std::size_t, kColumnCount> ranks{};
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (const std::optional<NamedColumn> named = columnNamed(csv::fieldValue(header[i]))) {
            const std::size_t at = index(named->column);
            // A lower rank replaces the column chosen so far, and an equal rank does not. With
            // "Type" (rank 2) before "Fixture type" (rank 0), the second is read. Of two "Address"
            // headers, the first is read.
            if (places[at] == kNoColumn || named->rank < ranks[at]) {
                places[at] = i;
                ranks[at] = named->rank;
            }
        }
    }
    return places;
}

// An address written as numbers ("45", "2.045", "2/45") one of which is too large to read.
bool outOfRangeAddress(std::string_view text)
{
    // Only the first '.' or '/' splits the text. Both sides must be whole-number text for the
    // refusal to say out of range.
    const std::size_t mark = text.find_first_of("./");
    if (mark == std::string_view::npos)
        return types::isWholeNumberText(text);
    return types::isWholeNumberText(text.substr(0, mark)) && types::isWholeNumberText(text.substr(mark + 1));
}

std::string addressRefusal(std::string_view text)
{
    // Whole-number text that parseAddress still refused is called out of range. Any other text is
    // called no address.
    return "address " + types::quoted(text)
        + (outOfRangeAddress(text) ? " is out of range (1 to " + std::to_string(kLastAddress) + ")"
                                   : " is not a DMX address (45, 2.045 or 2/45)");
}

std::string universeRefusal(std::string_view text)
{
    return "universe " + types::quoted(text)
        + (types::isWholeNumberText(text)
                ? " is out of range (" + std::to_string(kFirstUniverse) + " to " + std::to_string(kLastUniverse) + ")"
                : " is not a number");
}

// The notation is carried so that a save can write a changed address the way the row wrote it.
struct ParsedRow {
    Fixture fixture;
    AddressNotation notation = AddressNotation::Plain;
};

// One row's fields read through the header's column places: the fixture, or why not.
template <typename Fields>
std::variant<ParsedRow, std::string> parseRow(const Fields& fields, const ColumnPlaces& places)
{
    // A column the header lacks, or a row shorter than the header, reads as empty.
    const auto value = [&](Column column) -> std::string {
        const std::size_t at = places[index(column)];
        return at < fields.size() ? csv::fieldValue(fields[at]) : std::string{};
    };
    // Text columns lose the spreadsheet formula guard. Universe, address, footprint and colour are
    // read raw through value.
    const auto text = [&](Column column) { return std::string(csv::unguardedCell(value(column))); };
    ParsedRow row;
    Fixture& fixture = row.fixture;
    for (const Column column : {Column::Number, Column::Name, Column::Type, Column::Mode, Column::Position,
             Column::RdmUid, Column::Profile, Column::Maker})
        readField(fixture, column, text(column));

    const std::string addressValue = value(Column::Address);
    // A row with no address is refused, not placed at a default.
    if (addressValue.empty())
        return std::string("no address");
    const std::optional<WrittenAddress> written = parseAddress(addressValue);
    if (!written)
        return addressRefusal(addressValue);
    row.notation = written->notation;
    // With a universe column, an address that carries its own universe must agree with it, so
    // universe 2 beside "3.045" is refused. An empty universe cell takes the address's universe,
    // else kFirstUniverse.
    if (places[index(Column::Universe)] != kNoColumn) {
        const std::string universeValue = value(Column::Universe);
        std::optional<int> universe = written->universe;
        if (!universeValue.empty()) {
            const std::optional<int> given = types::parseWholeNumber(universeValue);
            if (!given)
                return universeRefusal(universeValue);
            if (universe && *universe != *given)
                return "universe " + universeValue + " and address " + addressValue + " disagree";
            universe = given;
        }
        fixture.universe = universe.value_or(kFirstUniverse);
        fixture.address = written->address;
    } else if (written->universe) {
        fixture.universe = *written->universe;
        fixture.address = written->address;
    } else {
        // A plain number with no universe column is absolute, and fromAbsolute splits it.
        const UniverseAddress absolute = fromAbsolute(written->address);
        fixture.universe = absolute.universe;
        fixture.address = absolute.address;
    }
    // readField never refuses a Check text, so its result is not looked at.
    readField(fixture, Column::Check, text(Column::Check));
    // Footprint and colour come last. Either can refuse the row, and then the fixture built so far
    // is dropped.
    for (const Column column : {Column::Footprint, Column::Colour})
        if (std::optional<std::string> why = readField(fixture, column, value(column)))
            return std::move(*why);
    return row;
}

// A record after the header: its fixture, which keeps the record's fields and
// text for saving, or why it cannot be read.
std::variant<Fixture, std::string> readRecord(const csv::Record& record, const ColumnPlaces& places)
{
    // An unclosed quote refuses the row before any field is read.
    if (!record.closed)
        return std::string("a quoted field is not closed");
    auto parsed = parseRow(record.fields, places);
    if (auto* why = std::get_if<std::string>(&parsed))
        return std::move(*why);
    Fixture fixture = std::move(std::get<ParsedRow>(parsed).fixture);
    // The raw fields and text let formatRigFile tell what changed and write an unchanged row byte
    // for byte.
    fixture.fileFields.assign(record.fields.begin(), record.fields.end());
    fixture.fileRow = std::string(record.text);
    return fixture;
}

// Whether column holds text, read with a spreadsheet's formula guard taken off.
bool isTextColumn(Column column)
{
    switch (column) {
    case Column::Universe:
    case Column::Address:
    case Column::Footprint:
    case Column::Colour:
        return false;
    default:
        return true;
    }
}

// The first record of a kept row's text.
std::optional<csv::Record> keptRecord(const RigFileForm& form, const KeptRow& row)
{
    // nullopt where the kept text holds no record. Of several records, only the first is returned.
    csv::RecordReader reader(row.text, form.separator);
    return reader.next();
}

// The text of column for fixture; an address in notation (Plain: absolute
// where the file has no universe column). Texts a spreadsheet would take for
// a formula are guarded (csv::guardedCell).
std::string columnText(Column column, const Fixture& fixture, AddressNotation notation, bool universeColumn)
{
    switch (column) {
    case Column::Number:
        return csv::guardedCell(fixture.number);
    case Column::Name:
        return csv::guardedCell(fixture.name);
    case Column::Type:
        return csv::guardedCell(fixture.type);
    case Column::Universe:
        return std::to_string(fixture.universe);
    case Column::Address:
        // Plain notation beside no universe column writes the absolute number, which parseRow
        // reads back the same way.
        if (notation == AddressNotation::Plain && !universeColumn)
            return std::to_string(toAbsolute(fixture.universe, fixture.address));
        return addressText(fixture.universe, fixture.address, notation);
    case Column::Footprint:
        return fixture.footprint ? std::to_string(*fixture.footprint) : std::string{};
    case Column::Mode:
        return csv::guardedCell(fixture.mode);
    case Column::Position:
        return csv::guardedCell(fixture.position);
    case Column::Colour:
        return fixture.colour ? types::rgbText(*fixture.colour) : std::string{};
    case Column::RdmUid:
        return csv::guardedCell(fixture.rdmUid);
    case Column::Profile:
        return csv::guardedCell(fixture.profile);
    case Column::Maker:
        return csv::guardedCell(fixture.maker);
    case Column::Check:
        return csv::guardedCell(checkText(fixture.check));
    }
    return {};
}

// Whether column's field, written for `was`, still holds the value of `now`.
bool fieldHolds(Column column, const Fixture& was, const Fixture& now, AddressNotation notation, bool universeColumn)
{
    switch (column) {
    case Column::Number:
        return was.number == now.number;
    case Column::Name:
        return was.name == now.name;
    case Column::Type:
        return was.type == now.type;
    case Column::Universe:
        return was.universe == now.universe;
    case Column::Address: {
        // An address cell holds the universe too, except in plain notation beside a universe
        // column. Where it does, a universe change alone makes the cell stale.
        const bool carriesUniverse = notation != AddressNotation::Plain || !universeColumn;
        return was.address == now.address && (!carriesUniverse || was.universe == now.universe);
    }
    case Column::Footprint:
        return was.footprint == now.footprint;
    case Column::Mode:
        return was.mode == now.mode;
    case Column::Position:
        return was.position == now.position;
    case Column::Colour:
        return was.colour == now.colour;
    case Column::RdmUid:
        return was.rdmUid == now.rdmUid;
    case Column::Profile:
        return was.profile == now.profile;
    case Column::Maker:
        return was.maker == now.maker;
    case Column::Check:
        return was.check == now.check;
    }
    return false;
}

std::string joined(const std::vector<std::string>& fields, char separator)
{
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += separator;
        row += fields[i];
    }
    return row;
}

// Appends rows, giving a row written without a line end one when another follows.
class RowWriter {
public:
    RowWriter(std::string& out, std::string_view lineEnd) : out_(out), lineEnd_(lineEnd) { }
    void add(std::string_view row, bool endsLine)
    {
        // open_ marks a row that ended without a line end, so the next add supplies lineEnd first.
        // A last row without one stays as it was.
        if (open_)
            out_ += lineEnd_;
        // A lone CR before a row that starts with LF would read as one line
        // end: the CR becomes CRLF, which ends the row before as it did.
        if (!out_.empty() && out_.back() == '\r' && row.starts_with('\n'))
            out_ += '\n';
        out_ += row;
        open_ = !endsLine;
    }

private:
    std::string& out_;
    std::string_view lineEnd_;
    bool open_ = false;
};

bool endsLine(std::string_view row)
{
    return !row.empty() && (row.back() == '\n' || row.back() == '\r');
}

// The profile, maker and check columns are written only where a fixture has one, so
// that a rig without them is written as it was before there were any.
std::string fixedColumnsFile(const Rig& rig)
{
    // A fresh file uses commas, CRLF and a universe column, with addresses in plain notation.
    const char separator = ',';
    const std::string lineEnd = "\r\n";
    const auto used = [&](Column column) {
        return std::any_of(rig.fixtures.begin(), rig.fixtures.end(),
            [&](const Fixture& f) { return !columnText(column, f, AddressNotation::Plain, true).empty(); });
    };
    std::vector<Column> columns;
    for (const ColumnNames& entry : kColumnNames)
        if ((entry.column != Column::Profile && entry.column != Column::Maker && entry.column != Column::Check)
            || used(entry.column))
            columns.push_back(entry.column);
    std::vector<std::string> header;
    for (const Column column : columns)
        header.push_back(csv::fieldText(columnName(column), separator));
    std::string out;
    RowWriter writer(out, lineEnd);
    // The header and each row end in lineEnd, so the writer never has to add one between them.
    writer.add(joined(header, separator) + lineEnd, true);
    for (const Fixture& fixture : rig.fixtures) {
        std::vector<std::string> fields;
        for (const Column column : columns)
            fields.push_back(csv::fieldText(columnText(column, fixture, AddressNotation::Plain, true), separator));
        writer.add(joined(fields, separator) + lineEnd, true);
    }
    return out;
}

}  // namespace

// Sets one field from already-unguarded text. It returns the reason where the text is refused, and
// leaves that field as it was. Text columns cannot refuse.
std::optional<std::string> readField(Fixture& fixture, Column column, std::string_view text)
{
    switch (column) {
    case Column::Number:
        fixture.number = text;
        break;
    case Column::Name:
        fixture.name = text;
        break;
    case Column::Type:
        fixture.type = text;
        break;
    case Column::Mode:
        fixture.mode = text;
        break;
    case Column::Position:
        fixture.position = text;
        break;
    case Column::RdmUid:
        fixture.rdmUid = text;
        break;
    case Column::Profile:
        fixture.profile = text;
        break;
    case Column::Maker:
        fixture.maker = text;
        break;
    case Column::Universe: {
        const std::optional<int> universe = types::parseWholeNumber(text);
        if (!universe)
            return universeRefusal(text);
        fixture.universe = *universe;
        break;
    }
    case Column::Address: {
        const std::optional<WrittenAddress> written = parseAddress(text);
        if (!written)
            return addressRefusal(text);
        // An address with no universe keeps the fixture's universe. One that carries a universe
        // moves the fixture to it.
        fixture.universe = written->universe.value_or(fixture.universe);
        fixture.address = written->address;
        break;
    }
    case Column::Footprint:
        // An empty cell means the footprint is not known, not that it is 0.
        if (text.empty()) {
            fixture.footprint.reset();
        } else {
            const std::optional<int> footprint = types::parseWholeNumber(text);
            if (!footprint)
                return "channels " + types::quoted(text)
                    + (types::isWholeNumberText(text) ? " is out of range (0 to " + std::to_string(kMaxFootprint) + ")"
                                                      : " is not a number");
            fixture.footprint = footprint;
        }
        break;
    case Column::Check:
        // Another program's column of this name may hold anything: a text
        // that is no result reads as not checked, and is kept as written.
        fixture.check = parseCheckText(text).value_or(FixtureCheck{});
        break;
    case Column::Colour:
        // An empty cell clears the fixture's own colour, so fixtureColours falls back to its
        // type's colour.
        if (text.empty()) {
            fixture.colour.reset();
        } else {
            const std::optional<types::Rgb> colour = types::parseRgbText(text);
            if (!colour)
                return "colour " + types::quoted(text) + " is not #RRGGBB";
            fixture.colour = colour;
        }
        break;
    }
    return std::nullopt;
}

std::string fieldText(const Fixture& fixture, Column column)
{
    // Written as for a file with a universe column in plain notation, whatever the rig's file
    // form.
    return columnText(column, fixture, AddressNotation::Plain, true);
}

ReadRig parseRigFile(std::string_view bytes)
{
    ReadRig read;
    RigFileForm& form = read.rig.file;
    std::string_view body = bytes;
    if (body.starts_with(csv::kByteOrderMark))
        body.remove_prefix(csv::kByteOrderMark.size());
    // detectSeparator sees the text after any leading line breaks, where the header should start.
    form.separator = csv::detectSeparator(body.substr(std::min(body.find_first_not_of("\r\n"), body.size())));
    csv::RecordReader records(body, form.separator);
    std::optional<csv::Record> header = records.next();
    // Blank records before the header are skipped here. They still land in headerRow, which runs
    // from the file's first byte.
    while (header && csv::isBlank(*header))
        header = records.next();
    if (!header)
        throw RigFileError("The rig file has no header row");
    const ColumnPlaces places = placesOf(header->fields);
    // Address is the only column a file must have.
    if (places[index(Column::Address)] == kNoColumn)
        throw RigFileError("The rig file's header has no address column (\"Address\" or \"DMX\")");
    // Every header field is kept for saving. A field not chosen for any column is reported as
    // unread unless it is blank, whether it is unknown or a second name of a column already
    // chosen.
    for (std::size_t i = 0; i < header->fields.size(); ++i) {
        form.header.emplace_back(header->fields[i]);
        const std::string name = csv::fieldValue(header->fields[i]);
        const bool taken = std::find(places.begin(), places.end(), i) != places.end();
        if (!taken && name.find_first_not_of(" \t") != std::string::npos)
            read.unreadColumns.push_back(name);
    }
    // Cut from bytes, not body, so a byte order mark and any blank lines before the header are
    // written back.
    form.headerRow = std::string(bytes.substr(0, static_cast<std::size_t>(header->text.end() - bytes.data())));
    // Rows written later use the header's own line end. A header ending the file without one
    // leaves form.lineEnd as it was.
    if (!header->lineEnd.empty())
        form.lineEnd = std::string(header->lineEnd);

    // Room for a fixture per line, made once rather than grown row by row.
    const auto lines = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n'));
    // min caps the reservation, so a file of many short lines cannot reserve more than the row cap
    // allows.
    read.rig.fixtures.reserve(std::min(lines, kMaxImportedFixtures));
    std::size_t rows = 0;
    while (const std::optional<csv::Record> record = records.next()) {
        // Every row costs memory, a fixture or not, so the cap counts rows.
        if (++rows > kMaxImportedFixtures)
            throw RigFileError("The rig file has more than " + std::to_string(kMaxImportedFixtures) + " rows");
        // A kept row records how many fixtures were read before it, so formatRigFile can put it
        // back between the same fixtures.
        const auto keep = [&](std::string why) {
            form.keptRows.push_back({read.rig.fixtures.size(), std::string(record->text), record->line, std::move(why)});
        };
        if (csv::isBlank(*record)) {
            // Blank rows are kept with no reason and are not reported as problems.
            keep({});
            continue;
        }
        std::variant<Fixture, std::string> row = readRecord(*record, places);
        if (auto* why = std::get_if<std::string>(&row)) {
            read.problems.push_back({record->line, *why});
            keep(std::move(*why));
            continue;
        }
        read.rig.fixtures.push_back(std::get<Fixture>(std::move(row)));
    }
    return read;
}

std::string formatRigFile(const Rig& rig)
{
    const RigFileForm& form = rig.file;
    // With no header read, fixedColumnsFile writes a fresh file.
    if (form.header.empty())
        return fixedColumnsFile(rig);

    const char separator = form.separator;
    // filePlaces indexes the stored fields. places also holds appended columns, whose indices lie
    // at or past the header's width.
    const ColumnPlaces filePlaces = placesOf(form.header);
    ColumnPlaces places = filePlaces;
    const bool universeColumn = places[index(Column::Universe)] != kNoColumn;
    std::size_t width = form.header.size();
    std::vector<std::string> added;
    for (const ColumnNames& entry : kColumnNames) {
        // A universe column is never added. Without one, addresses carry their universe in dotted
        // form or are absolute.
        if (places[index(entry.column)] != kNoColumn || entry.column == Column::Universe)
            continue;
        const bool used = std::any_of(rig.fixtures.begin(), rig.fixtures.end(), [&](const Fixture& fixture) {
            return !columnText(entry.column, fixture, AddressNotation::Dotted, universeColumn).empty();
        });
        if (used) {
            places[index(entry.column)] = width++;
            added.push_back(csv::fieldText(columnName(entry.column), separator));
        }
    }

    std::string out;
    if (added.empty()) {
        // With no columns added, the header is copied byte for byte.
        out = form.headerRow;
    } else {
        std::string_view headerRow = form.headerRow;
        // Line ends are trimmed so that the added names go on the header's own line.
        while (endsLine(headerRow))
            headerRow.remove_suffix(1);
        out = std::string(headerRow) + separator + joined(added, separator) + form.lineEnd;
    }
    RowWriter writer(out, form.lineEnd);
    // A header with no line end, such as a file of one line, is marked open so that the first row
    // starts on a new line.
    if (!out.empty() && !endsLine(out))
        writer.add("", false);

    std::size_t kept = 0;
    // Writes each kept row whose beforeFixture is at most fixture. A row kept after 3 fixtures
    // goes out just before fixture index 3, that is, after the third. Indices follow the rig as it
    // is now, so removing fixtures shifts where kept rows land.
    const auto writeKeptBefore = [&](std::size_t fixture) {
        for (; kept < form.keptRows.size() && form.keptRows[kept].beforeFixture <= fixture; ++kept)
            writer.add(form.keptRows[kept].text, endsLine(form.keptRows[kept].text));
    };
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        writeKeptBefore(i);
        const Fixture& fixture = rig.fixtures[i];
        // Starts from the row's own fields, widened to reach any appended column.
        std::vector<std::string> fields(fixture.fileFields.begin(), fixture.fileFields.end());
        fields.resize(std::max(fields.size(), width));
        std::optional<ParsedRow> was;
        // Re-reading the stored fields gives the fixture as the file held it. A fixture with no
        // stored fields, or with fields that no longer read, has no was and is written in full.
        if (!fixture.fileFields.empty())
            if (auto parsed = parseRow(fixture.fileFields, filePlaces); std::holds_alternative<ParsedRow>(parsed))
                was = std::get<ParsedRow>(std::move(parsed));
        // A new fixture's address is written plain beside a universe column and dotted without
        // one, so it reads back with its universe.
        const AddressNotation notation = was ? was->notation
            : universeColumn                 ? AddressNotation::Plain
                                             : AddressNotation::Dotted;
        // Appended columns lengthen every row, so each row must be rewritten.
        bool changed = !was || !added.empty();
        for (const ColumnNames& entry : kColumnNames) {
            const std::size_t at = places[index(entry.column)];
            if (at == kNoColumn)
                continue;
            // A field in the file's own columns whose value still holds keeps its exact text.
            // Appended columns, at or past the header's width, are always written.
            if (was && at < form.header.size()
                && fieldHolds(entry.column, was->fixture, fixture, notation, universeColumn))
                continue;
            fields[at] = csv::fieldText(columnText(entry.column, fixture, notation, universeColumn), separator);
            changed = true;
        }
        if (changed)
            writer.add(joined(fields, separator) + form.lineEnd, true);
        else
            writer.add(fixture.fileRow, endsLine(fixture.fileRow));
    }
    // The largest size_t flushes every kept row still waiting, after the last fixture.
    writeKeptBefore(static_cast<std::size_t>(-1));
    return out;
}

void writeRigFile(const std::filesystem::path& path, const Rig& rig, platform::ReadOnlyFolder whenReadOnly)
{
    try {
        // The whole text is formatted before writing begins, so a formatting failure leaves the
        // file untouched. A write failure is reported with the path and the system's message.
        platform::writeFileAtomically(path, formatRigFile(rig), whenReadOnly);
    } catch (const platform::FileWriteError& error) {
        throw RigFileError("Cannot save the rig file \"" + path.string() + "\". " + error.code().message());
    }
}

bool fileHasColumn(const RigFileForm& form, Column column)
{
    return placesOf(form.header)[index(column)] != kNoColumn;
}

std::string keptRowField(const RigFileForm& form, const KeptRow& row, Column column)
{
    const std::size_t at = placesOf(form.header)[index(column)];
    const std::optional<csv::Record> record = keptRecord(form, row);
    if (at == kNoColumn || !record || at >= record->fields.size())
        return {};
    const std::string value = csv::fieldValue(record->fields[at]);
    // Text columns have the formula guard taken off, as parseRow reads them.
    return isTextColumn(column) ? std::string(csv::unguardedCell(value)) : value;
}

std::variant<Fixture, KeptRow> mendKeptRow(const RigFileForm& form, KeptRow row, Column column, std::string_view text)
{
    // A column the header lacks is not set, so mending it changes nothing.
    const ColumnPlaces places = placesOf(form.header);
    std::vector<std::string> fields;
    std::string lineEnd;
    if (const std::optional<csv::Record> record = keptRecord(form, row)) {
        // An empty kept text gives no record, and the row is then built from no fields and no line
        // end.
        fields.assign(record->fields.begin(), record->fields.end());
        lineEnd = record->lineEnd;
    }
    const auto set = [&](Column c, std::string_view value) {
        const std::size_t at = places[index(c)];
        if (at == kNoColumn)
            return;
        fields.resize(std::max(fields.size(), at + 1));
        // Text cells are guarded and quoted as columnText and formatRigFile write them.
        fields[at] = csv::fieldText(isTextColumn(c) ? csv::guardedCell(value) : std::string(value), form.separator);
    };
    set(column, text);
    // An address given with its universe sets the universe column too, as a fixture's cell does.
    if (column == Column::Address)
        if (const std::optional<WrittenAddress> written = parseAddress(text); written && written->universe)
            set(Column::Universe, std::to_string(*written->universe));
    row.text = joined(fields, form.separator) + lineEnd;

    const std::optional<csv::Record> mended = keptRecord(form, row);
    // A row that still gives no record is refused for lacking an address.
    std::variant<Fixture, std::string> read = mended ? readRecord(*mended, places) : std::string("no address");
    if (auto* why = std::get_if<std::string>(&read)) {
        row.why = std::move(*why);
        return row;
    }
    return std::get<Fixture>(std::move(read));
}

std::string unreadColumnsText(const std::vector<std::string>& names)
{
    // One name takes "Column", and several take "Columns", each name quoted and separated by
    // commas.
    std::string text = names.size() == 1 ? "Column not read (kept on save): " : "Columns not read (kept on save): ";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i > 0 ? ", " : "") + types::quoted(names[i]);
    return text;
}

std::string rowProblemText(const RowProblem& problem)
{
    // The line is the record's line in the file as parseRigFile counted it.
    return "Line " + std::to_string(problem.line) + ": " + problem.why;
}

}  // namespace rig
