/*
 * Reads the UID_ objects of a Vectorworks data exchange file into a PatchImport. readObject stores
 * each object's known fields by tag and appends the objects of its Accessories after it.
 * readVectorworksXml does this one top-level object at a time, then passes each gathered object to
 * addFixture. addFixture asks patchOf for the address and makes a fixture, a skipped line, a note
 * or a neverPatchable count. The bytes entry runs under readGuarded, so the fixture limit or a
 * scan refusal becomes the import's refusal.
 */
#include "imports/vectorworks_xml.h"

#include "rig/address_text.h"
#include "rig/limits.h"
#include "formats/xml_scan.h"
#include "types/text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace rig {

using formats::XmlScan;
using formats::utf8;
using formats::wholeNumber;

namespace {

using namespace Qt::Literals::StringLiterals;

// Each value indexes both kFieldTags and ObjectElement::fields, so the enum and the tag list must
// stay in the same order. kFieldCount sizes both.
enum Field {
    kAction,
    kUid,
    kChannel,
    kUnitNumber,
    kInstType,
    kManufacturer,
    kPosition,
    kPurpose,
    kUniverse,
    kDmxAddress,
    kUniverseAddress,
    kAbsoluteAddress,
    kNumChannels,
    kFixtureMode,
    kGdtfFixtureMode,
    kFieldCount
};

constexpr std::array<QLatin1StringView, kFieldCount> kFieldTags = {"Action"_L1, "UID"_L1, "Channel"_L1,
    "Unit_Number"_L1, "Inst_Type"_L1, "Manufacturer"_L1, "Position"_L1, "Purpose"_L1, "Universe"_L1, "DMX_Address"_L1,
    "UniverseAddress"_L1, "Absolute_Address"_L1, "Num_Channels"_L1, "Fixture_Mode"_L1, "GDTF_Fixture_Mode"_L1};

// One UID_… object's fields as written; a missing field is empty.
struct ObjectElement {
    qint64 line = 0;
    QString tag;
    std::array<QString, kFieldCount> fields;

    // Every field is read trimmed, so a field of only spaces counts as empty.
    QStringView operator[](Field field) const { return QStringView(fields[field]).trimmed(); }
};

bool isObject(QStringView tag)
{
    return tag.startsWith("UID_"_L1);
}

// Reads the object at the scan and, after it, the accessories it holds.
void readObject(XmlScan& xml, std::vector<ObjectElement>& objects)
{
    // An index is kept rather than a reference, because the recursive calls for accessories push
    // onto the same vector and may move its elements.
    const std::size_t index = objects.size();
    objects.push_back({xml.line(), xml.name().toString(), {}});
    while (xml.nextChild()) {
        if (xml.name() == "Accessories"_L1) {
            while (xml.nextChild()) {
                if (isObject(xml.name()))
                    readObject(xml, objects);
                else
                    xml.skip();
            }
            continue;
        }
        const auto field = std::find(kFieldTags.begin(), kFieldTags.end(), xml.name());
        if (field == kFieldTags.end())
            xml.skip();
        else
            objects[index].fields[static_cast<std::size_t>(field - kFieldTags.begin())] = xml.text();
    }
}

std::string describe(const ObjectElement& object)
{
    const QStringView uid = object[kUid];
    std::string who = "line " + std::to_string(object.line) + ": " + utf8(uid.isEmpty() ? object.tag : uid);
    if (!object[kPurpose].isEmpty())
        who += " \"" + utf8(object[kPurpose]) + "\"";
    return who;
}

constexpr const char* kNoAddress = "no address";

// The patch of an object: a universe and address, 0 / 0 when unpatched, or
// empty when no address is written or a number is unreadable.
struct Patch {
    std::optional<UniverseAddress> at;
    std::string problem;
};

// A negative or unreadable value gives no patch, 0 gives the unpatched 0 / 0, and any other value
// gives the universe and address that fromAbsolute makes of it.
std::optional<UniverseAddress> absolute(std::optional<int> value)
{
    if (!value || *value < 0)
        return std::nullopt;
    if (*value == 0)
        return UniverseAddress{0, 0};
    return fromAbsolute(*value);
}

Patch patchOf(const ObjectElement& object)
{
    if (!object[kDmxAddress].isEmpty()) {
        const auto address = wholeNumber(object[kDmxAddress]);
        if (object[kUniverse].isEmpty()) {
            if (const auto at = absolute(address))
                return {at, {}};
        } else if (const auto universe = wholeNumber(object[kUniverse]); universe && address) {
            // Address 0 means unpatched whatever the universe, so Universe 5 with DMX_Address 0
            // gives 0 / 0.
            return {UniverseAddress{*address == 0 ? 0 : *universe, *address}, {}};
        }
        // Reached when either number is unreadable, or when a DMX_Address read as absolute is
        // negative.
        return {std::nullopt,
            "universe \"" + utf8(object[kUniverse]) + "\" and DMX address \"" + utf8(object[kDmxAddress])
                + "\" are not numbers"};
    }
    if (const QStringView text = object[kUniverseAddress]; !text.isEmpty()) {
        const auto written = parseAddress(utf8(text));
        // Only the slashed form is taken: "11/80" gives universe 11, address 80. Other notations
        // that parseAddress knows are refused.
        if (!written || written->notation != AddressNotation::Slashed)
            return {std::nullopt, "universe/address \"" + utf8(text) + "\" is not two numbers"};
        return {UniverseAddress{written->address == 0 ? 0 : *written->universe, written->address}, {}};
    }
    if (const QStringView text = object[kAbsoluteAddress]; !text.isEmpty()) {
        if (const auto at = absolute(wholeNumber(text)))
            return {at, {}};
        return {std::nullopt,
            "absolute address \"" + utf8(text) + "\" is "
                + (types::isWholeNumberText(utf8(text)) && !text.startsWith(u'-')
                        ? "out of range (0 to " + std::to_string(toAbsolute(kLastUniverse, kLastAddress)) + ")"
                        : "not a number")};
    }
    return {std::nullopt, kNoAddress};
}

void addFixture(const ObjectElement& object, PatchImport& import)
{
    if (object[kAction] == "Delete"_L1) {
        import.skipped.push_back(describe(object) + ": deleted from the drawing");
        return;
    }
    const Patch patch = patchOf(object);
    // An address text that could not be read does not make an object unpatched: only address 0, or
    // no address at all, counts.
    const bool unpatched = patch.at ? patch.at->address == 0 : patch.problem == kNoAddress;
    const QStringView channels = object[kNumChannels];
    // An unpatched object with no type, or with a channel count that is empty or "0" (a clamp,
    // say), is counted in neverPatchable instead of listed.
    if (unpatched && (object[kInstType].isEmpty() || channels.isEmpty() || channels == u"0")) {
        ++import.neverPatchable;
        return;
    }
    if (!patch.at) {
        import.skipped.push_back(describe(object) + ": " + patch.problem);
        return;
    }
    if (patch.at->address == 0) {
        import.skipped.push_back(describe(object) + ": not patched");
        return;
    }
    // The limit is checked only for objects that would become fixtures, and it throws before the
    // one over the limit is added.
    if (import.rig.fixtures.size() >= kMaxImportedFixtures)
        throw ImportRefused{"more than " + std::to_string(kMaxImportedFixtures) + " fixtures"};
    Fixture fixture;
    fixture.number = utf8(object[kChannel].isEmpty() ? object[kUnitNumber] : object[kChannel]);
    fixture.name = utf8(object[kPurpose]);
    fixture.type = utf8(object[kInstType]);
    fixture.maker = utf8(object[kManufacturer]);
    fixture.position = utf8(object[kPosition]);
    fixture.mode = utf8(object[kFixtureMode].isEmpty() ? object[kGdtfFixtureMode] : object[kFixtureMode]);
    fixture.universe = patch.at->universe;
    fixture.address = patch.at->address;
    // A channel count that is unreadable or out of range keeps the fixture, leaves its footprint
    // unset and adds a note.
    if (const QStringView channels = object[kNumChannels]; !channels.isEmpty()) {
        const auto count = wholeNumber(channels);
        if (count && *count >= 0 && *count <= kMaxFootprint)
            fixture.footprint = *count;
        else
            import.notes.push_back(describe(object) + ": number of channels \"" + utf8(channels) + "\" is not 0 to "
                + std::to_string(kMaxFootprint) + ": footprint unknown");
    }
    import.rig.fixtures.push_back(std::move(fixture));
}

}  // namespace

void readVectorworksXml(XmlScan& xml, PatchImport& import)
{
    xml.requireRoot("SLData"_L1);
    std::vector<ObjectElement> objects;
    while (xml.nextChild()) {
        if (xml.name() != "InstrumentData"_L1) {
            xml.skip();
            continue;
        }
        while (xml.nextChild()) {
            if (isObject(xml.name()))
                readObject(xml, objects);
            else
                xml.skip();
            // After each child of InstrumentData, the object and its accessories read so far
            // become fixtures in file order, and the list is emptied. A skipped child leaves the
            // list empty.
            for (const ObjectElement& object : objects)
                addFixture(object, import);
            objects.clear();
        }
    }
    xml.finish();
}

PatchImport readVectorworksXml(std::string_view bytes)
{
    return readGuarded(kVectorworksXmlFormat, [&](PatchImport& import) {
        XmlScan xml(bytes);
        xml.root();
        readVectorworksXml(xml, import);
    });
}

}  // namespace rig
