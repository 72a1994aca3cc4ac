/*
 * Reads an MVR archive into a patch import: the scene XML is scanned into fixture elements, and
 * each patched address of each element becomes one rig fixture. readScene walks layers and child
 * lists at any depth, collecting fixtures, position names from AUXData, and scene objects that
 * carry addresses but are not fixtures. GdtfFiles opens each GDTF file the fixtures name at most
 * once, from the same archive and under the same unpack budget, and keeps why it failed.
 * addFixture fills each row, taking its footprint from the GDTF mode and break, and readMvr then
 * adds the fixture types read and one note per GDTF file that left fixtures without a footprint.
 */
#include "imports/mvr_scene.h"

#include "rig/address_text.h"
#include "imports/gdtf_type.h"
#include "rig/limits.h"
#include "formats/xml_scan.h"
#include "types/counted.h"

#include <map>
#include <optional>
#include <vector>

namespace rig {

using formats::XmlScan;
using formats::utf8;
using formats::wholeNumber;
using formats::ZipArchive;
using formats::UnpackBudget;
using formats::UnpackLimits;

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr const char* kSceneEntry = "GeneralSceneDescription.xml";
// An archive with this at its root is taken for a GDTF file opened in place of an MVR scene.
constexpr const char* kGdtfEntry = "description.xml";  // a GDTF file's

struct Address {
    QString dmxBreak;  // as written; empty for break 0
    QString text;
};

struct FixtureElement {
    // The line of the Fixture element in the scene XML, for notes and skipped entries.
    qint64 line = 0;
    // position holds the uuid of an AUXData Position, turned into its name through
    // Scene::positionNames.
    QString uuid, name, gdtfName, mode, fixtureId, fixtureIdNumeric, unitNumber, position;
    std::vector<Address> addresses;
};

struct Scene {
    std::vector<FixtureElement> fixtures;
    // emplace keeps the first name where a uuid repeats.
    std::map<QString, QString> positionNames;  // by uuid
    std::vector<std::string> skipped;
};

std::vector<Address> readAddresses(XmlScan& xml)
{
    std::vector<Address> addresses;
    while (xml.nextChild()) {
        if (xml.name() != "Address"_L1) {
            xml.skip();
            continue;
        }
        QString dmxBreak = xml.attribute("break"_L1);
        addresses.push_back({std::move(dmxBreak), xml.text().trimmed()});
    }
    return addresses;
}

bool isSceneObject(QStringView tag)
{
    return tag == "SceneObject"_L1 || tag == "GroupObject"_L1 || tag == "Truss"_L1 || tag == "Support"_L1
        || tag == "VideoScreen"_L1 || tag == "Projector"_L1;
}

// Declared ahead because fixtures and scene objects hold child lists, which hold them in turn.
void readChildList(XmlScan& xml, Scene& scene);

void readFixture(XmlScan& xml, Scene& scene)
{
    // Checked before the element is added, so the list never grows past kMaxImportedFixtures.
    if (scene.fixtures.size() >= kMaxImportedFixtures)
        xml.refuse("more than " + std::to_string(kMaxImportedFixtures) + " fixtures");
    const std::size_t index = scene.fixtures.size();
    scene.fixtures.push_back({xml.line(), xml.attribute("uuid"_L1), xml.attribute("name"_L1), {}, {}, {}, {}, {}, {}, {}});
    while (xml.nextChild()) {
        const QStringView tag = xml.name();
        // Taken again for each child by index: readChildList can add nested fixtures and
        // reallocate the vector, which would leave an earlier reference dangling. Nested fixtures
        // land after their parent.
        FixtureElement& fixture = scene.fixtures[index];
        QString* field = tag == QLatin1StringView(kGdtfFileElement) ? &fixture.gdtfName
            : tag == "GDTFMode"_L1            ? &fixture.mode
            : tag == "FixtureID"_L1           ? &fixture.fixtureId
            : tag == "FixtureIDNumeric"_L1    ? &fixture.fixtureIdNumeric
            : tag == "UnitNumber"_L1          ? &fixture.unitNumber
            : tag == "Position"_L1            ? &fixture.position
                                              : nullptr;
        // A repeated element of one of these tags replaces the earlier text.
        if (field)
            *field = xml.text().trimmed();
        else if (tag == "Addresses"_L1)
            fixture.addresses = readAddresses(xml);
        else if (tag == "ChildList"_L1)
            readChildList(xml, scene);
        else
            xml.skip();
    }
}

// Another object of the scene: only its child list may hold fixtures. One
// that is patched is named among the skipped elements.
void readSceneObject(XmlScan& xml, Scene& scene)
{
    // Built before the children are read, from the element's own line and name attribute.
    const std::string who = std::string(kSceneEntry) + ", line " + std::to_string(xml.line()) + ": "
        + utf8(xml.name()) + " \""
        + utf8(xml.attribute("name"_L1)) + "\"";
    while (xml.nextChild()) {
        if (xml.name() == "ChildList"_L1) {
            readChildList(xml, scene);
        } else if (xml.name() == "Addresses"_L1) {
            for (const Address& address : readAddresses(xml)) {
                // At most one skipped entry per Addresses element, however many of its addresses
                // are patched; empty and "0" count as unpatched.
                if (address.text != "0"_L1 && !address.text.isEmpty()) {
                    scene.skipped.push_back(who + ": patched, but not a fixture");
                    break;
                }
            }
        } else {
            xml.skip();
        }
    }
}

void readChildList(XmlScan& xml, Scene& scene)
{
    while (xml.nextChild()) {
        if (xml.name() == "Fixture"_L1)
            readFixture(xml, scene);
        else if (isSceneObject(xml.name()))
            readSceneObject(xml, scene);
        else
            xml.skip();
    }
}

void readAuxData(XmlScan& xml, Scene& scene)
{
    while (xml.nextChild()) {
        if (xml.name() == "Position"_L1)
            scene.positionNames.emplace(xml.attribute("uuid"_L1), xml.attribute("name"_L1));
        xml.skip();
    }
}

Scene readScene(std::string_view bytes)
{
    XmlScan xml(bytes);
    xml.root();
    xml.requireRoot("GeneralSceneDescription"_L1);
    Scene scene;
    while (xml.nextChild()) {
        if (xml.name() != "Scene"_L1) {
            xml.skip();
            continue;
        }
        while (xml.nextChild()) {
            if (xml.name() == "AUXData"_L1) {
                readAuxData(xml, scene);
            } else if (xml.name() == "Layers"_L1) {
                while (xml.nextChild()) {
                    // Each Layer is read as a scene object, so only its child list matters.
                    if (xml.name() == "Layer"_L1)
                        readSceneObject(xml, scene);
                    else
                        xml.skip();
                }
            } else {
                xml.skip();
            }
        }
    }
    xml.finish();
    return scene;
}

// A GDTF file of the archive, read once for all its fixtures.
struct GdtfFile {
    std::optional<GdtfType> type;
    std::string problem;  // why there is no type
    int fixturesWithoutFootprint = 0;
};

class GdtfFiles {
public:
    GdtfFiles(ZipArchive& archive, UnpackBudget& budget) : archive_(archive), budget_(budget) { }

    // Loads a name only on its first use; later fixtures naming the same file share the entry,
    // whose address stays valid as the map grows.
    GdtfFile& operator[](const std::string& name)
    {
        const auto [entry, added] = files_.try_emplace(name);
        if (added)
            load(name, entry->second);
        return entry->second;
    }

    const std::map<std::string, GdtfFile>& files() const { return files_; }

private:
    void load(const std::string& name, GdtfFile& file)
    {
        // Only entries at the archive's root are looked up.
        if (name.find_first_of("/\\") != std::string::npos) {
            file.problem = "is not a file at the archive's root";
            return;
        }
        if (!archive_.contains(name)) {
            file.problem = "is missing from the archive";
            return;
        }
        try {
            const std::string bytes = archive_.read(name);
            // The nested GDTF archive draws on the same budget as the MVR archive.
            ZipArchive gdtf = ZipArchive::openBytes(bytes, "the GDTF file", budget_);
            const std::string description = gdtf.read(kGdtfEntry, kMaxPatchFileBytes);
            // The inner catch names description.xml in the problem; the outer one covers opening
            // the GDTF archive and reading from it.
            try {
                file.type = readGdtfDescription(description);
            } catch (const ImportRefused& refused) {
                file.problem = std::string("cannot be read: ") + kGdtfEntry + ", " + refused.why;
            }
        } catch (const ImportRefused& refused) {
            file.problem = "cannot be read: " + refused.why;
        }
    }

    ZipArchive& archive_;
    UnpackBudget& budget_;
    std::map<std::string, GdtfFile> files_;
};

void addFixture(const FixtureElement& element, const std::map<QString, QString>& positionNames, GdtfFiles& gdtfFiles,
    PatchImport& import)
{
    // Built only where a note or skipped entry needs it.
    const auto who
        = [&] {
              return std::string(kSceneEntry) + ", line " + std::to_string(element.line) + ": fixture \""
                  + utf8(element.name) + "\"";
          };
    // A fixture without a GDTF name gets no GdtfFile; otherwise ".gdtf" is added where the name
    // lacks it before the lookup.
    GdtfFile* gdtf = element.gdtfName.isEmpty() ? nullptr : &gdtfFiles[gdtfEntryName(utf8(element.gdtfName))];
    const std::map<int, long long>* footprints = nullptr;
    if (gdtf && gdtf->type) {
        const auto mode = gdtf->type->footprints.find(utf8(element.mode));
        if (mode != gdtf->type->footprints.end())
            footprints = &mode->second;
    }
    bool patched = false;
    for (const Address& address : element.addresses) {
        if (address.text.isEmpty() || address.text == "0"_L1)
            continue;
        // An empty break attribute is break 0; a negative or non-number break, or text that is no
        // address, is skipped with its reason.
        const auto mvrBreak = address.dmxBreak.isEmpty() ? std::optional<int>(0) : wholeNumber(address.dmxBreak);
        const auto at = mvrAddress(utf8(address.text));
        if (!mvrBreak || *mvrBreak < 0 || !at) {
            import.skipped.push_back(who() + ": address \"" + utf8(address.text) + "\" of break \""
                + utf8(address.dmxBreak) + "\" is not a DMX address");
            continue;
        }
        // Set only for a usable address, so a fixture whose addresses are all unusable is also
        // reported as not patched.
        patched = true;
        if (import.rig.fixtures.size() >= kMaxImportedFixtures)
            throw ImportRefused{"more than " + std::to_string(kMaxImportedFixtures) + " fixtures"};
        Fixture fixture;
        fixture.number = mvrFixtureNumber(utf8(element.fixtureId), utf8(element.fixtureIdNumeric), utf8(element.unitNumber));
        fixture.name = mvrRowName(utf8(element.name), *mvrBreak);
        fixture.source = {utf8(element.uuid), *mvrBreak};
        fixture.type = gdtf && gdtf->type ? gdtf->type->name : utf8(element.gdtfName);
        if (gdtf && gdtf->type)
            fixture.maker = gdtf->type->manufacturer;
        fixture.mode = utf8(element.mode);
        if (const auto position = positionNames.find(element.position); position != positionNames.end())
            fixture.position = utf8(position->second);
        fixture.universe = at->universe;
        fixture.address = at->address;
        if (footprints) {
            // MVR break n is GDTF break n + 1: break 0 reads the footprint of GDTF break 1; a
            // break without channels gives 0.
            const auto found = footprints->find(*mvrBreak + 1);
            const long long footprint = found == footprints->end() ? 0 : found->second;
            if (footprint <= kMaxFootprint)
                fixture.footprint = static_cast<int>(footprint);
            else
                import.notes.push_back(who() + ": the mode's footprint " + std::to_string(footprint) + " is above "
                    + std::to_string(kMaxFootprint) + ": footprint unknown");
        } else if (!gdtf) {
            import.notes.push_back(who() + ": no GDTF file named: footprint unknown");
        } else if (gdtf->type) {
            import.notes.push_back(who() + ": mode \"" + fixture.mode + "\" is not in "
                + gdtfEntryName(utf8(element.gdtfName)) + ": footprint unknown");
        } else {
            // Counted instead of noted per fixture: readMvr writes one note per GDTF file with its
            // problem and this count.
            ++gdtf->fixturesWithoutFootprint;
        }
        import.rig.fixtures.push_back(std::move(fixture));
    }
    if (!patched)
        import.skipped.push_back(who() + ": not patched");
}

void readMvr(ZipArchive& archive, UnpackBudget& budget, PatchImport& import)
{
    if (!archive.contains(kSceneEntry))
        throw ImportRefused{archive.contains(kGdtfEntry) ? std::string("a GDTF fixture type, not an MVR scene")
                                                         : std::string("the archive holds no ") + kSceneEntry};
    const std::string sceneBytes = archive.read(kSceneEntry, kMaxPatchFileBytes);
    Scene scene;
    try {
        scene = readScene(sceneBytes);
    } catch (const ImportRefused& refused) {
        // Puts the scene entry's name in front of what the scene reader refused.
        throw ImportRefused{std::string(kSceneEntry) + ", " + refused.why};
    }
    import.skipped = scene.skipped;
    GdtfFiles gdtfFiles(archive, budget);
    for (const FixtureElement& element : scene.fixtures)
        addFixture(element, scene.positionNames, gdtfFiles, import);
    // The map yields the fixture types and notes in order of GDTF entry name.
    for (const auto& [name, file] : gdtfFiles.files()) {
        if (file.type)
            import.fixtureTypes.push_back(*file.type);
        if (file.fixturesWithoutFootprint > 0) {
            import.notes.push_back("GDTF file \"" + name + "\" " + file.problem + ": footprint unknown for "
                + types::counted(file.fixturesWithoutFootprint, "fixture", "fixtures"));
        }
    }
}

}  // namespace

std::optional<UniverseAddress> mvrAddress(std::string_view text)
{
    const auto written = parseAddress(text);
    if (!written)
        return std::nullopt;
    if (written->universe)
        return UniverseAddress{*written->universe, written->address};
    // Without a universe the number is absolute: 0 or below is unpatched or no address, anything
    // else is split into universe and address by fromAbsolute.
    if (written->address < 1)
        return std::nullopt;
    return fromAbsolute(written->address);
}

std::string mvrFixtureNumber(std::string_view fixtureId, std::string_view fixtureIdNumeric, std::string_view unitNumber)
{
    if (!fixtureId.empty())
        return std::string(fixtureId);
    // "0" in FixtureIDNumeric or UnitNumber counts as none; an empty UnitNumber also ends with an
    // empty number.
    if (!fixtureIdNumeric.empty() && fixtureIdNumeric != "0")
        return std::string(fixtureIdNumeric);
    if (unitNumber != "0")
        return std::string(unitNumber);
    return {};
}

std::string mvrRowName(const std::string& name, int mvrBreak)
{
    // E.g. "Spot" at break 1 gives "Spot (DMX break 2)", following the GDTF numbering of breaks.
    return mvrBreak > 0 ? name + " (DMX break " + std::to_string(mvrBreak + 1) + ")" : name;
}

std::string mvrFixtureName(const std::string& rowName, int mvrBreak)
{
    // The suffix is the row name of an empty name, e.g. " (DMX break 2)" for break 1; for break 0
    // it is empty and rowName comes back unchanged.
    const std::string suffix = mvrRowName("", mvrBreak);
    return rowName.ends_with(suffix) ? rowName.substr(0, rowName.size() - suffix.size()) : rowName;
}

std::string gdtfEntryName(const std::string& named)
{
    // The check is case-sensitive: "Spot" gives "Spot.gdtf", while "Spot.GDTF" gives
    // "Spot.GDTF.gdtf".
    return named.ends_with(".gdtf") ? named : named + ".gdtf";
}

PatchImport readMvrFile(platform::FileDescriptor file, const UnpackLimits& limits)
{
    return readGuarded(kMvrSceneFormat, [&](PatchImport& import) {
        // A fresh budget for each read; the descriptor is released into the ZipArchive, which
        // reads the file in place.
        UnpackBudget budget{limits};
        ZipArchive archive = ZipArchive::openDescriptor(file.release(), "the MVR file", budget);
        readMvr(archive, budget, import);
    });
}

PatchImport readMvrBytes(std::string_view bytes, const UnpackLimits& limits)
{
    return readGuarded(kMvrSceneFormat, [&](PatchImport& import) {
        UnpackBudget budget{limits};
        ZipArchive archive = ZipArchive::openBytes(bytes, "the MVR file", budget);
        readMvr(archive, budget, import);
    });
}

}  // namespace rig
