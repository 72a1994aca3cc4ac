/*
 * Builds the RDM report as rows of text cells, turns them into CSV and writes that to disk.
 * reportRows indexes the pairing and the assignments by fixture index, then writes one row per
 * fixture in rig order, followed by one row per unpaired device. The Column enum fixes each cell's
 * position and must stay in step with the names in reportHeader. reportCsv formats each cell
 * through the csv helpers, and writeReport saves the bytes, turning a write failure into a
 * ReportError.
 */
#include "rdm/rig_report.h"

#include "platform/atomic_file.h"
#include "rdm/texts.h"
#include "formats/csv.h"

#include <algorithm>
#include <map>

namespace rdm {

namespace {

constexpr char kSeparator = ',';
constexpr const char* kLineEnd = "\r\n";

// Cell positions in a ReportRow; ColumnCount is the width of every row.
enum Column {
    UidColumn,
    ManufacturerColumn,
    ModelColumn,
    FixtureColumn,
    NameColumn,
    UniverseColumn,
    AddressColumn,
    FootprintColumn,
    PersonalityColumn,
    LabelColumn,
    PairingColumn,
    PersonalityResultColumn,
    AddressResultColumn,
    LabelResultColumn,
    ColumnCount,
};

// A text from a device, kept as text where a spreadsheet would take it for a formula.
std::string deviceText(const std::string& text)
{
    // Used for the manufacturer and model texts that devices report.
    return formats::csv::guardedCell(text);
}

std::string personalityOf(const Personality& personality)
{
    // Example: number 2, description "Standard" and footprint 12 give "2: Standard (12 channels)".
    return std::to_string(personality.number) + ": " + personality.description + " ("
        + counted(static_cast<std::size_t>(personality.footprint), "channel", "channels") + ")";
}

void fillDevice(ReportRow& row, const Device& device)
{
    row[UidColumn] = device.uid;
    row[ManufacturerColumn] = deviceText(device.manufacturer);
    row[ModelColumn] = deviceText(device.model);
}

void fillFixture(ReportRow& row, const rig::Fixture& fixture)
{
    row[FixtureColumn] = fixture.number;
    row[NameColumn] = fixture.name;
    row[UniverseColumn] = std::to_string(fixture.universe);
    row[AddressColumn] = std::to_string(fixture.address);
    // An unknown footprint leaves the cell empty.
    row[FootprintColumn] = fixture.footprint ? std::to_string(*fixture.footprint) : std::string();
}

}  // namespace

std::string pairedText(PairedBy by)
{
    return by == PairedBy::Uid ? "by UID" : "by order";
}

std::string notPairedText(const std::string& why)
{
    return "not paired: " + why;
}

const ReportRow& reportHeader()
{
    static const ReportRow kHeader
        = {"UID", "Manufacturer", "Model", "Fixture", "Name", "Universe", "Address", "Footprint", "Personality",
            "Device label", "Pairing", "Personality result", "Address result", "Device label result"};
    return kHeader;
}

std::vector<ReportRow> reportRows(
    const std::vector<rig::Fixture>& fixtures, const Pairing& pairing, const std::vector<FixtureAssignment>& assigned)
{
    // These maps point into pairing and assigned, which must outlive the loop; a repeated fixture
    // index keeps the last entry.
    std::map<std::size_t, const FixturePair*> pairOf;
    for (const FixturePair& pair : pairing.pairs)
        pairOf[pair.fixture] = &pair;
    std::map<std::size_t, const FixtureAssignment*> assignmentOf;
    for (const FixtureAssignment& assignment : assigned)
        assignmentOf[assignment.pair.fixture] = &assignment;
    std::map<std::size_t, std::string> unpairedWhy;
    for (const UnpairedFixture& unpaired : pairing.unpairedFixtures)
        unpairedWhy[unpaired.fixture] = unpaired.why;

    std::vector<ReportRow> rows;
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        // Each row starts as ColumnCount empty strings, so every value not set stays empty.
        ReportRow& row = rows.emplace_back(ColumnCount);
        fillFixture(row, fixtures[i]);
        const auto pair = pairOf.find(i);
        if (pair == pairOf.end()) {
            // An unpaired fixture shows its own written UID, if any.
            row[UidColumn] = fixtures[i].rdmUid;
            const auto why = unpairedWhy.find(i);
            // A fixture found in neither pairs nor unpairedFixtures just reads "not paired".
            row[PairingColumn] = why == unpairedWhy.end() ? "not paired" : notPairedText(why->second);
            continue;
        }
        fillDevice(row, pair->second->device);
        row[PairingColumn] = pairedText(pair->second->by);
        const auto assignment = assignmentOf.find(i);
        // Paired but not assigned: personality, label and results stay empty.
        if (assignment == assignmentOf.end())
            continue;
        const FixtureAssignment& a = *assignment->second;
        row[PersonalityColumn] = a.personality ? personalityOf(*a.personality) : std::string();
        row[LabelColumn] = a.label;
        row[PersonalityResultColumn] = replyText(a.personalityReply);
        row[AddressResultColumn] = replyText(a.addressReply);
        row[LabelResultColumn] = replyText(a.labelReply);
    }
    for (const UnpairedDevice& unpaired : pairing.unpairedDevices) {
        ReportRow& row = rows.emplace_back(ColumnCount);
        fillDevice(row, unpaired.device);
        row[UniverseColumn] = std::to_string(unpaired.universe);
        // Start address 0 means the device has none, so the cell stays empty.
        if (unpaired.device.startAddress > 0)
            row[AddressColumn] = std::to_string(unpaired.device.startAddress);
        // Footprint and personality are shown only when the device's info is known; with no
        // personalities the cell stays empty rather than showing kNone.
        if (unpaired.device.infoKnown) {
            row[FootprintColumn] = std::to_string(unpaired.device.footprint);
            if (unpaired.device.personalityCount > 0)
                row[PersonalityColumn] = personalityText(unpaired.device);
        }
        row[PairingColumn] = notPairedText(unpaired.why);
    }
    return rows;
}

std::string reportCsv(const std::vector<ReportRow>& rows)
{
    std::string csv;
    const auto append = [&](const ReportRow& row) {
        // Cells are joined by kSeparator, each one formatted by fieldText for that separator.
        for (std::size_t c = 0; c < row.size(); ++c)
            csv += (c > 0 ? std::string(1, kSeparator) : std::string()) + formats::csv::fieldText(row[c], kSeparator);
        csv += kLineEnd;
    };
    // The header comes first, then each row, and every line ends in CRLF.
    append(reportHeader());
    std::for_each(rows.begin(), rows.end(), append);
    return csv;
}

void writeReport(const std::filesystem::path& path, const std::string& bytes)
{
    try {
        // Any FileWriteError becomes a ReportError carrying the path and the message of the error
        // code.
        platform::writeFileAtomically(path, bytes, platform::ReadOnlyFolder::Refuse);
    } catch (const platform::FileWriteError& error) {
        throw ReportError("Cannot save the RDM report \"" + path.string() + "\". " + error.code().message());
    }
}

}  // namespace rdm
