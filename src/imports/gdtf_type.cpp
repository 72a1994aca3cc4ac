/*
 * Reads a GDTF description.xml into the fixture type's name and, for each DMX mode, the footprint
 * of each DMX break. Scanning fills a Description: the top-level geometry of every geometry, the
 * geometry references with their offsets per break, and each mode's channels with their highest
 * offset. footprintsOf then combines a mode's channels with the references inside the mode's
 * geometry, since a channel on a referenced geometry repeats once per reference at a shifted
 * address. Malformed numbers, breaks and offsets are refused through the XmlScan.
 */
#include "imports/gdtf_type.h"

#include "rig/address_text.h"
#include "imports/patch_import.h"
#include "formats/xml_scan.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace rig {

using formats::XmlScan;
using formats::utf8;
using formats::wholeNumber;

namespace {

using namespace Qt::Literals::StringLiterals;

// Overwrite channels are kept under break 0, which no numbered channel can have, since a numbered
// break below 1 is refused.
constexpr int kOverwriteBreak = 0;  // DMXBreak="Overwrite": the geometry reference says

struct Channel {
    int dmxBreak = 1;
    // 0 means the channel has no offsets and takes no address; otherwise the largest of its
    // offsets, e.g. "3,4" gives 4.
    long long highestOffset = 0;
    QString geometry;
};

struct Mode {
    QString name;
    QString geometry;  // the top-level geometry the mode describes
    std::vector<Channel> channels;
};

// A GeometryReference: one more instance of a top-level geometry, inside the
// top-level geometry `owner`, with its DMX offset per break.
struct Reference {
    QString owner;
    QString geometry;
    std::vector<std::pair<int, long long>> breakOffsets;  // DMXBreak, DMXOffset (1 = no shift)
};

struct Description {
    QString name;
    // emplace keeps the first entry where a geometry name repeats.
    std::map<QString, QString> topOf;  // every geometry's top-level geometry
    std::vector<Reference> references;
    std::vector<Mode> modes;
};

// A blank or missing attribute gives fallback, e.g. a Break without DMXOffset gives 1, no shift.
long long number(XmlScan& xml, QLatin1StringView attribute, long long fallback)
{
    const QString text = xml.attribute(attribute);
    if (text.trimmed().isEmpty())
        return fallback;
    const auto value = wholeNumber(text);
    if (!value)
        xml.refuse(utf8(QString(attribute)) + " \"" + utf8(text) + "\" is not a number");
    return *value;
}

void readGeometries(XmlScan& xml, const QString& top, Description& description)
{
    while (xml.nextChild()) {
        const QString name = xml.attribute("Name"_L1);
        // top is empty only for the Geometries element's own children, so each of them is its own
        // top-level geometry and everything nested below inherits it.
        const QString owner = top.isEmpty() ? name : top;
        description.topOf.emplace(name, owner);
        if (xml.name() == "GeometryReference"_L1) {
            Reference reference{owner, xml.attribute("Geometry"_L1), {}};
            while (xml.nextChild()) {
                if (xml.name() == "Break"_L1)
                    reference.breakOffsets.emplace_back(
                        static_cast<int>(number(xml, "DMXBreak"_L1, 1)), number(xml, "DMXOffset"_L1, 1));
                // Called for every child, Break or not, to leave it before the next one.
                xml.skip();
            }
            description.references.push_back(std::move(reference));
        } else {
            readGeometries(xml, owner, description);
        }
    }
}

Channel readChannel(XmlScan& xml)
{
    Channel channel;
    const QString dmxBreak = xml.attribute("DMXBreak"_L1);
    // Anything but "Overwrite" must be a whole number from 1; a missing DMXBreak gives 1.
    channel.dmxBreak = dmxBreak == "Overwrite"_L1 ? kOverwriteBreak : static_cast<int>(number(xml, "DMXBreak"_L1, 1));
    if (channel.dmxBreak < 1 && dmxBreak != "Overwrite"_L1)
        xml.refuse("DMXBreak \"" + utf8(dmxBreak) + "\" is below 1");
    channel.geometry = xml.attribute("Geometry"_L1);
    const QString offsets = xml.attribute("Offset"_L1);
    // "None" or an empty Offset leaves highestOffset at 0, the virtual case.
    if (offsets.trimmed() != "None"_L1 && !offsets.trimmed().isEmpty()) {
        for (const QStringView offset : QStringView(offsets).split(u',')) {
            const auto value = wholeNumber(offset);
            if (!value || *value < 1)
                xml.refuse("Offset \"" + utf8(offsets) + "\" is not a list of numbers from 1");
            channel.highestOffset = std::max<long long>(channel.highestOffset, *value);
        }
    }
    xml.skip();
    return channel;
}

void readModes(XmlScan& xml, Description& description)
{
    while (xml.nextChild()) {
        if (xml.name() != "DMXMode"_L1) {
            xml.skip();
            continue;
        }
        Mode mode{xml.attribute("Name"_L1), xml.attribute("Geometry"_L1), {}};
        while (xml.nextChild()) {
            if (xml.name() != "DMXChannels"_L1) {
                xml.skip();
                continue;
            }
            while (xml.nextChild()) {
                if (xml.name() == "DMXChannel"_L1)
                    mode.channels.push_back(readChannel(xml));
                else
                    xml.skip();
            }
        }
        description.modes.push_back(std::move(mode));
    }
}

void raise(std::map<int, long long>& highest, int key, long long value)
{
    const auto [entry, added] = highest.emplace(key, value);
    if (!added)
        entry->second = std::max(entry->second, value);
}

// The repetitions of one top-level geometry through the geometry references
// of a mode: the largest shift per break (a reference without an offset for
// a break does not shift it), and the breaks and shifts that channels marked
// Overwrite take (each reference's last break).
struct Repetitions {
    std::size_t count = 0;
    std::map<int, std::pair<std::size_t, long long>> shifts;  // break: references giving it, largest shift
    std::map<int, long long> overwrites;

    long long shift(int dmxBreak) const
    {
        const auto found = shifts.find(dmxBreak);
        if (found == shifts.end())
            return 1;
        // Where fewer references give this break an offset than there are references, some
        // reference leaves it unshifted at 1, so the shift is at least 1. E.g. two references,
        // only one with offset 9 for break 1: max(9, 1) = 9.
        return found->second.first < count ? std::max(found->second.second, 1LL) : found->second.second;
    }
};

// A channel on a geometry that the mode's geometry references repeats once
// per reference, shifted by that reference's offset for the channel's break;
// the footprint needs only the largest shift.
std::map<int, long long> footprintsOf(const Mode& mode, const Description& description)
{
    std::map<QString, Repetitions> repetitions;
    for (const Reference& reference : description.references) {
        // Only references placed inside the mode's own top-level geometry repeat its channels.
        if (reference.owner != mode.geometry)
            continue;
        Repetitions& of = repetitions[reference.geometry];
        ++of.count;
        for (const auto& [dmxBreak, shift] : reference.breakOffsets) {
            // A new break starts at zero references with this shift, so the increment and max
            // below count the first reference like any other.
            auto& [references, largest] = of.shifts.try_emplace(static_cast<int>(dmxBreak), 0, shift).first->second;
            ++references;
            largest = std::max(largest, shift);
        }
        const auto [overwriteBreak, overwriteShift]
            = reference.breakOffsets.empty() ? std::pair<int, long long>{1, 1} : reference.breakOffsets.back();
        raise(of.overwrites, overwriteBreak, overwriteShift);
    }
    std::map<int, long long> footprints;
    for (const Channel& channel : mode.channels) {
        if (channel.highestOffset == 0)
            continue;  // virtual: no address
        const auto top = description.topOf.find(channel.geometry);
        // A geometry not found among the geometries is looked up by its own name.
        const auto repeated = repetitions.find(top == description.topOf.end() ? channel.geometry : top->second);
        if (repeated == repetitions.end()) {
            // Not repeated by any reference: an Overwrite channel here counts in break 1.
            raise(footprints, std::max(channel.dmxBreak, 1), channel.highestOffset);
        } else if (channel.dmxBreak == kOverwriteBreak) {
            for (const auto& [dmxBreak, shift] : repeated->second.overwrites)
                raise(footprints, dmxBreak, channel.highestOffset + shift - 1);
        } else {
            // Offset and shift both count from 1, hence the -1: a channel at offset 3 with shift 9
            // ends at 11.
            raise(footprints, channel.dmxBreak, channel.highestOffset + repeated->second.shift(channel.dmxBreak) - 1);
        }
    }
    return footprints;
}

}  // namespace

GdtfType readGdtfDescription(std::string_view bytes)
{
    XmlScan xml(bytes);
    xml.root();
    xml.requireRoot("GDTF"_L1);
    Description description;
    while (xml.nextChild()) {
        if (xml.name() != "FixtureType"_L1) {
            xml.skip();
            continue;
        }
        description.name = xml.attribute("Name"_L1);
        while (xml.nextChild()) {
            if (xml.name() == "Geometries"_L1)
                readGeometries(xml, {}, description);
            else if (xml.name() == "DMXModes"_L1)
                readModes(xml, description);
            else
                xml.skip();
        }
    }
    xml.finish();
    GdtfType type;
    type.name = utf8(description.name);
    for (const Mode& mode : description.modes)
        type.footprints.emplace(utf8(mode.name), footprintsOf(mode, description));
    return type;
}

}  // namespace rig
