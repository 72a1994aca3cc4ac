/*
 * Writes a rig's patch as MVR. saveIntoScene edits an existing GeneralSceneDescription's bytes,
 * and newScene builds a fresh description and zips it with the GDTF files it names. SceneSaver
 * reads the XML through XmlOutline and indexes its Fixture elements by uuid. It then collects
 * ByteEdits, all against offsets in the original bytes, and applies them once at the end. save
 * runs in a fixed order: it maps rig rows to scene fixtures, updates the kept fixtures' names,
 * numbers and addresses, unpatches rows that were read but are gone, and adds the rest to the
 * first Layer. Both paths return a SavedPatch with the bytes, each row's new source reference, and
 * a report of counts and notes.
 */
#include "exports/mvr_scene_writer.h"

#include "exports/xml_outline.h"
#include "formats/refused.h"
#include "formats/zip_writer.h"
#include "imports/mvr_scene.h"
#include "rig/address_text.h"
#include "types/text.h"

#include <QUuid>

#include <algorithm>
#include <set>

namespace exports {

namespace {

std::string newUuid()
{
    // Each call makes a fresh random uuid, written in upper case without braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
}

std::string addressText(const rig::Fixture& fixture, bool dotted)
{
    // A dotted address is written as universe.address, for example "2.10". Otherwise it is the
    // single absolute number that rig::toAbsolute makes from the pair.
    return dotted ? std::to_string(fixture.universe) + '.' + std::to_string(fixture.address)
                  : std::to_string(rig::toAbsolute(fixture.universe, fixture.address));
}

std::string addressElement(const rig::Fixture& fixture, int mvrBreak, bool dotted)
{
    return "<Address break=\"" + std::to_string(mvrBreak) + "\">" + addressText(fixture, dotted) + "</Address>";
}

// The rows of one scene fixture: rig fixture indexes by DMX break.
using Rows = std::map<int, std::size_t>;

// One scene fixture to be written: its rig rows keyed by DMX break, so the lowest break comes
// first.
struct NewFixture {
    std::string uuid;
    std::string gdtfFile;  // the GDTF file the fixture names
    Rows rows;
    std::string mode = {};  // GDTFMode where it is not the rows' mode
};

// A Fixture element from its start tag to its end tag, its children indented
// one blank more than `indent`.
std::string fixtureElement(const rig::Rig& rig, const NewFixture& fixture, const std::string& indent,
    std::string_view lineEnd, bool dotted)
{
    // The row with the lowest break supplies the name, number and mode for the whole element.
    const rig::Fixture& first = rig.fixtures[fixture.rows.begin()->second];
    const std::string in = std::string(lineEnd) + indent + ' ';
    const auto numeric = types::parseWholeNumber(first.number);
    std::string out = "<Fixture uuid=\"" + fixture.uuid + "\" name=\""
        + xmlEscaped(rig::mvrFixtureName(first.name, fixture.rows.begin()->first), true) + "\">";
    const std::string element = rig::kGdtfFileElement;
    out += in + "<" + element + ">" + xmlEscaped(fixture.gdtfFile) + "</" + element + ">";
    out += in + "<GDTFMode>" + xmlEscaped(fixture.mode.empty() ? first.mode : fixture.mode) + "</GDTFMode>";
    out += in + "<FixtureID>" + xmlEscaped(first.number) + "</FixtureID>";
    // A positive whole number is written as it is, and anything else as 0. For example, "12" gives
    // 12, while "A3" and "-4" give 0.
    out += in + "<FixtureIDNumeric>" + std::to_string(numeric && *numeric > 0 ? *numeric : 0) + "</FixtureIDNumeric>";
    out += in + "<UnitNumber>0</UnitNumber>";
    out += in + "<Addresses>";
    // One Address element per row, in ascending break order, each on its own line one blank deeper
    // than the Addresses tag.
    for (const auto& [mvrBreak, row] : fixture.rows)
        out += in + ' ' + addressElement(rig.fixtures[row], mvrBreak, dotted);
    out += in + "</Addresses>";
    return out + std::string(lineEnd) + indent + "</Fixture>";
}

std::string who(const std::string& name, const std::string& uuid)
{
    return "fixture \"" + name + "\" (" + uuid + ")";
}

class SceneSaver {
public:
    // The constructor refuses any document whose root is not GeneralSceneDescription, so save
    // always works on a scene.
    SceneSaver(std::string_view bytes, const rig::Rig& rig, const std::vector<std::optional<GdtfOf>>& otherwise)
        : xml_(bytes), rig_(rig), otherwise_(otherwise)
    {
        if (xml_[0].name != "GeneralSceneDescription")
            throw formats::Refused{"the root is <" + std::string(xml_[0].name) + ">, not <GeneralSceneDescription>"};
        std::size_t firstAddress = XmlElement::kNone;
        for (std::size_t i = 0; i < xml_.elements().size(); ++i) {
            // Only Fixture elements that carry a uuid attribute are indexed. If a uuid repeats,
            // emplace keeps the first element.
            if (xml_[i].name == "Fixture" && xml_.findAttribute(i, "uuid"))
                byUuid_.emplace(xml_.attribute(i, "uuid"), i);
            else if (xml_[i].name == "Address" && firstAddress == XmlElement::kNone)
                firstAddress = i;
        }
        // The first Address in document order decides whether new addresses are written dotted. A
        // scene without addresses writes them as plain numbers.
        dottedDefault_ = firstAddress != XmlElement::kNone && trimmedText(xml_.text(firstAddress)).find('.') != std::string::npos;
    }

    SavedPatch save(const std::vector<rig::SourceRef>& read)
    {
        // Every row gets a slot. A row that is neither kept nor added keeps an empty reference.
        saved_.refs.resize(rig_.fixtures.size());
        std::map<std::string, Rows> rows;
        std::vector<std::size_t> added;
        for (std::size_t i = 0; i < rig_.fixtures.size(); ++i) {
            const rig::SourceRef& ref = rig_.fixtures[i].source;
            // A row is added as a new fixture when it has no source id, when its uuid is not in
            // the scene, or when an earlier row already took the same uuid and break, which makes
            // emplace fail.
            if (ref.id.empty() || !byUuid_.contains(ref.id) || !rows[ref.id].emplace(ref.dmxBreak, i).second) {
                added.push_back(i);
                continue;
            }
            saved_.refs[i] = ref;
        }
        for (const auto& [uuid, fixtureRows] : rows) {
            if (!fixtureRows.empty())
                update(byUuid_.at(uuid), fixtureRows);
        }
        // This runs after update, because partly kept fixtures are unpatched through patched_,
        // which update fills.
        unpatchRemoved(read, rows);
        add(added);
        // All edits are applied in one pass to the original bytes, so the untouched parts of the
        // scene stay byte for byte as they were.
        saved_.bytes = edits_.applyTo(xml_.bytes());
        // saved_ is moved out, so each SceneSaver is meant to save only once.
        return std::move(saved_);
    }

private:
    std::map<int, std::size_t> addressesOf(std::size_t addresses) const
    {
        std::map<int, std::size_t> byBreak;
        if (addresses == XmlElement::kNone)
            return byBreak;
        for (const std::size_t address : xml_.children(addresses, "Address")) {
            const std::string written = xml_.attribute(address, "break");
            // An Address without a break attribute counts as break 0. One whose break does not
            // read as a number is left out of the map.
            const auto mvrBreak = written.empty() ? std::optional<int>(0) : numberText(written);
            if (mvrBreak)
                byBreak.emplace(*mvrBreak, address);
        }
        return byBreak;
    }

    void setText(std::size_t element, const std::string& text)
    {
        const XmlElement& e = xml_[element];
        // A self-closing element has no content to replace, so the whole tag is rewritten as a
        // start tag, the text and an end tag.
        if (e.selfClosing)
            edits_.replace(e.begin, e.end, "<" + std::string(e.name) + ">" + xmlEscaped(text) + "</" + std::string(e.name) + ">");
        else
            edits_.replace(e.contentBegin, e.contentEnd, xmlEscaped(text));
    }

    // Where a new child goes: before the first of `before` the element has, or at its end.
    std::size_t insertionPoint(std::size_t element, std::initializer_list<std::string_view> before) const
    {
        // The children are walked in document order, so the new child lands before the earliest
        // sibling of any listed name.
        for (std::size_t c = xml_[element].firstChild; c != XmlElement::kNone; c = xml_[c].nextSibling) {
            if (std::find(before.begin(), before.end(), xml_[c].name) != before.end())
                return xml_[c].begin;
        }
        return xml_[element].contentEnd;
    }

    std::string childIndent(std::size_t element) const
    {
        const std::size_t first = xml_[element].firstChild;
        // A new child takes the indentation of the element's first child. An element without
        // children gives its own indentation plus one blank.
        return first != XmlElement::kNone ? std::string(xml_.indentation(first))
                                          : std::string(xml_.indentation(element)) + ' ';
    }

    void insertChild(std::size_t element, std::initializer_list<std::string_view> before, const std::string& text)
    {
        const std::size_t at = insertionPoint(element, before);
        const std::string indent = childIndent(element);
        // At contentEnd the text is followed by a line end and the element's indentation, so the
        // end tag keeps a line of its own. Before a sibling, the text is followed by a line end
        // and the child indentation, so the sibling keeps its place.
        if (at == xml_[element].contentEnd)
            edits_.insert(at, "  " + text + std::string(xml_.lineEnd()) + std::string(xml_.indentation(element)));
        else
            edits_.insert(at, text + std::string(xml_.lineEnd()) + indent);
    }

    void update(std::size_t element, const Rows& rows)
    {
        // The fixture's name and number come from its lowest-break row.
        const auto [firstBreak, firstRow] = *rows.begin();
        const rig::Fixture& first = rig_.fixtures[firstRow];
        const std::string uuid = xml_.attribute(element, "uuid");
        bool renamed = false;
        const std::string name = rig::mvrFixtureName(first.name, firstBreak);
        // When the name differs it is replaced in place. Without a name attribute, one is inserted
        // right after the closing quote of uuid, which must exist because the element was indexed
        // by it.
        if (xml_.attribute(element, "name") != name) {
            renamed = true;
            if (const XmlAttribute* attribute = xml_.findAttribute(element, "name"))
                edits_.replace(attribute->valueBegin, attribute->valueEnd, xmlEscaped(name, true));
            else
                edits_.insert(xml_.findAttribute(element, "uuid")->valueEnd + 1, " name=\"" + xmlEscaped(name, true) + "\"");
        }
        const std::size_t fixtureId = xml_.child(element, "FixtureID");
        const auto textOf = [&](std::string_view tag) {
            const std::size_t child = xml_.child(element, tag);
            return child == XmlElement::kNone ? std::string() : trimmedText(xml_.text(child));
        };
        // An existing FixtureID is rewritten only when its trimmed text differs. Without one, the
        // number is derived from FixtureIDNumeric and UnitNumber, and a FixtureID is inserted
        // before those siblings only when that number differs from the rig's.
        if (fixtureId != XmlElement::kNone) {
            if (trimmedText(xml_.text(fixtureId)) != first.number) {
                setText(fixtureId, first.number);
                renamed = true;
            }
        } else if (rig::mvrFixtureNumber("", textOf("FixtureIDNumeric"), textOf("UnitNumber")) != first.number) {
            insertChild(element, {"FixtureIDNumeric", "UnitNumber", "ChildPosition", "Addresses", "ChildList"},
                "<FixtureID>" + xmlEscaped(first.number) + "</FixtureID>");
            renamed = true;
        }
        // renamed counts fixtures, not edits, so a new name and a new number on one fixture count
        // once.
        saved_.report.renamed += renamed ? 1 : 0;

        const std::size_t addresses = xml_.child(element, "Addresses");
        const std::map<int, std::size_t> written = addressesOf(addresses);
        // Each fixture keeps its own way of writing addresses, taken from its first written
        // Address, and falls back to the scene's default.
        const bool dotted = written.empty() ? dottedDefault_
                                            : trimmedText(xml_.text(written.begin()->second)).find('.') != std::string::npos;
        bool moved = false;
        std::string newAddresses;
        for (const auto& [mvrBreak, row] : rows) {
            const rig::Fixture& fixture = rig_.fixtures[row];
            const auto found = written.find(mvrBreak);
            // A break the scene has no Address for gets a new one, and the fixture counts as
            // moved.
            if (found == written.end()) {
                newAddresses += addressElement(fixture, mvrBreak, dotted);
                moved = true;
                continue;
            }
            const std::string now = trimmedText(xml_.text(found->second));
            const bool breakDotted = now.find('.') != std::string::npos;
            // Addresses are compared as parsed universe and address, so an unchanged patch keeps
            // its text. A changed one is rewritten in the form that break already used.
            if (rig::mvrAddress(now) != rig::UniverseAddress{fixture.universe, fixture.address}) {
                setText(found->second, addressText(fixture, breakDotted));
                moved = true;
            }
        }
        // New Address elements go into a new Addresses element placed before the first listed
        // later sibling, into a rewritten self-closing one, or at the end of the existing one's
        // content.
        if (!newAddresses.empty()) {
            if (addresses == XmlElement::kNone)
                insertChild(element, {"Protocols", "Alignments", "CustomCommands", "Overwrites", "Connections", "Color",
                                         "CustomIdType", "CustomId", "Mappings", "Gobo", "ChildList"},
                    "<Addresses>" + newAddresses + "</Addresses>");
            else if (xml_[addresses].selfClosing)
                edits_.replace(xml_[addresses].begin, xml_[addresses].end, "<Addresses>" + newAddresses + "</Addresses>");
            else
                edits_.insert(xml_[addresses].contentEnd, newAddresses);
        }
        saved_.report.moved += moved ? 1 : 0;
        // The fixture's original Address elements are remembered by break, so unpatchRemoved can
        // still find them after the edits.
        patched_[uuid] = written;
    }

    void unpatch(const std::map<int, std::size_t>& written, const std::set<int>& breaks)
    {
        for (const auto& [mvrBreak, address] : written) {
            // Only a removed break whose text reads as an address is set to "0". Other Address
            // elements stay untouched.
            if (breaks.contains(mvrBreak) && rig::mvrAddress(trimmedText(xml_.text(address))))
                setText(address, "0");
        }
    }

    void unpatchRemoved(const std::vector<rig::SourceRef>& read, const std::map<std::string, Rows>& rows)
    {
        std::map<std::string, std::set<int>, std::less<>> gone;
        for (const rig::SourceRef& ref : read) {
            const auto kept = rows.find(ref.id);
            // A read reference counts as gone when its uuid is still in the scene but no kept row
            // holds that uuid and break.
            if (byUuid_.contains(ref.id) && (kept == rows.end() || !kept->second.contains(ref.dmxBreak)))
                gone[ref.id].insert(ref.dmxBreak);
        }
        for (const auto& [uuid, breaks] : gone) {
            const std::size_t element = byUuid_.at(uuid);
            const std::string name = xml_.attribute(element, "name");
            // When no row keeps the uuid, the fixture is unpatched whole but stays in the scene.
            // Otherwise only its gone breaks are unpatched, each noted with its break counted from
            // 1, so break 0 is reported as "DMX break 1".
            const bool whole = !rows.contains(uuid);
            unpatch(whole ? addressesOf(xml_.child(element, "Addresses")) : patched_.at(uuid), breaks);
            if (whole) {
                ++saved_.report.removed;
                saved_.report.notes.push_back(who(name, uuid) + " unpatched; the scene keeps it");
            } else {
                for (const int mvrBreak : breaks)
                    saved_.report.notes.push_back(
                        who(name, uuid) + ": DMX break " + std::to_string(mvrBreak + 1) + " unpatched");
            }
        }
    }

    // The GDTF file a scene fixture of this type that the rig has names.
    std::string gdtfFileOfType(const std::string& type) const
    {
        // The first rig fixture of the type that comes from a scene fixture with a GDTF file
        // element supplies that file's name. No such fixture gives an empty string.
        for (const rig::Fixture& fixture : rig_.fixtures) {
            if (fixture.type != type || fixture.source.id.empty())
                continue;
            const auto found = byUuid_.find(fixture.source.id);
            if (found == byUuid_.end())
                continue;
            const std::size_t fileElement = xml_.child(found->second, rig::kGdtfFileElement);
            if (fileElement != XmlElement::kNone)
                return trimmedText(xml_.text(fileElement));
        }
        return {};
    }

    void add(const std::vector<std::size_t>& added)
    {
        if (added.empty())
            return;
        std::size_t layer = XmlElement::kNone;
        // Fixtures are added to the first Layer in document order that is not self-closing.
        for (std::size_t i = 0; i < xml_.elements().size() && layer == XmlElement::kNone; ++i) {
            if (xml_[i].name == "Layer" && !xml_[i].selfClosing)
                layer = i;
        }
        // A scene without such a Layer is refused, so nothing is saved instead of leaving the
        // added rows out.
        if (layer == XmlElement::kNone)
            throw formats::Refused{"the scene has no layer to add fixtures to"};
        const std::size_t list = xml_.child(layer, "ChildList");
        const std::string lineEnd(xml_.lineEnd());
        std::string indent;
        if (list != XmlElement::kNone && !xml_[list].selfClosing)
            indent = childIndent(list);
        else
            indent = std::string(xml_.indentation(layer)) + "  ";
        std::string text;
        for (const std::size_t i : added) {
            const rig::Fixture& fixture = rig_.fixtures[i];
            // Each added row becomes a fixture of its own with a new uuid and its single row at
            // break 0.
            NewFixture written{newUuid(), gdtfFileOfType(fixture.type), {{0, i}}};
            // The GDTF file is taken first from a scene fixture of the same type, then from
            // otherwise_, which also gives the mode. As a last resort the type's name stands in,
            // with a note.
            if (written.gdtfFile.empty() && i < otherwise_.size() && otherwise_[i]) {
                written.gdtfFile = otherwise_[i]->entry;
                written.mode = otherwise_[i]->mode;
            }
            if (written.gdtfFile.empty()) {
                written.gdtfFile = fixture.type;
                saved_.report.notes.push_back(who(fixture.name, written.uuid) + ": no GDTF file of \"" + fixture.type
                    + "\" in the scene; its type is written in place of the file's name");
            }
            saved_.refs[i] = {written.uuid, 0};
            // Added fixtures write their addresses in the scene's default form, so they match the
            // first address the scene already has.
            text += lineEnd + indent + fixtureElement(rig_, written, indent, lineEnd, dottedDefault_);
            ++saved_.report.added;
        }
        // Without a ChildList, a new one is added at the end of the layer. A self-closing one is
        // rewritten with the fixtures inside. Otherwise the fixtures go after its last child, or
        // at the start of its content when it is empty.
        if (list == XmlElement::kNone) {
            const std::string layerIndent(xml_.indentation(layer));
            edits_.insert(xml_[layer].contentEnd, lineEnd + layerIndent + " <ChildList>" + text + lineEnd + layerIndent
                    + " </ChildList>" + lineEnd + layerIndent);
        } else if (xml_[list].selfClosing) {
            const std::string listIndent(xml_.indentation(list));
            edits_.replace(xml_[list].begin, xml_[list].end, "<ChildList>" + text + lineEnd + listIndent + "</ChildList>");
        } else {
            std::size_t last = xml_[list].firstChild;
            while (last != XmlElement::kNone && xml_[last].nextSibling != XmlElement::kNone)
                last = xml_[last].nextSibling;
            if (last == XmlElement::kNone)
                edits_.insert(xml_[list].contentBegin, text);
            else
                edits_.insert(xml_[last].end, text);
        }
    }

    XmlOutline xml_;
    const rig::Rig& rig_;
    const std::vector<std::optional<GdtfOf>>& otherwise_;
    std::map<std::string, std::size_t, std::less<>> byUuid_;
    std::map<std::string, std::map<int, std::size_t>> patched_;  // each updated fixture's Address elements by break
    bool dottedDefault_ = false;  // how the scene's first address is written
    ByteEdits edits_;
    SavedPatch saved_;
};

}  // namespace

SavedPatch saveIntoScene(std::string_view bytes, const rig::Rig& rig, const std::vector<rig::SourceRef>& read,
    const std::vector<std::optional<GdtfOf>>& otherwise)
{
    return SceneSaver(bytes, rig, otherwise).save(read);
}

SavedPatch newScene(const rig::Rig& rig, const GdtfFiles& gdtf)
{
    SavedPatch saved;
    saved.refs.resize(rig.fixtures.size());
    // The rows of one scene fixture become one fixture again, in the order of their first row.
    std::vector<NewFixture> fixtures;
    std::map<std::string, std::size_t> bySource;
    std::set<std::string> included;
    std::map<std::string, int> withoutGdtf;  // by type
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const rig::Fixture& fixture = rig.fixtures[i];
        // A row has GDTF only when its source id maps to a file and that file's bytes are at hand.
        const auto file = gdtf.gdtfFileOf.find(fixture.source.id);
        const bool hasGdtf = file != gdtf.gdtfFileOf.end() && gdtf.bytes.contains(file->second);
        const std::optional<GdtfOf> other = i < gdtf.otherwise.size() ? gdtf.otherwise[i] : std::nullopt;
        if (hasGdtf) {
            const auto known = bySource.find(fixture.source.id);
            // Rows with the same source id merge into one fixture while their breaks differ. A
            // repeated break starts a new fixture, and bySource then points to that newer one.
            if (known != bySource.end() && fixtures[known->second].rows.emplace(fixture.source.dmxBreak, i).second) {
                saved.refs[i] = {fixtures[known->second].uuid, fixture.source.dmxBreak};
                continue;
            }
            bySource[fixture.source.id] = fixtures.size();
            fixtures.push_back({newUuid(), file->second, {{fixture.source.dmxBreak, i}}});
            included.insert(file->second);
        } else if (other && gdtf.bytes.contains(other->entry)) {
            fixtures.push_back({newUuid(), other->entry, {{0, i}}, other->mode});
            included.insert(other->entry);
        } else {
            // Without any file, the type's name is written in place of the file's name, and the
            // rows are counted per type for one note each.
            fixtures.push_back({newUuid(), fixture.type, {{0, i}}});
            ++withoutGdtf[fixture.type];
        }
        // The row refers to its new fixture's uuid and to its own break, which is the only row
        // that fixture has so far.
        saved.refs[i] = {fixtures.back().uuid, fixtures.back().rows.begin()->first};
    }
    // The GDTF notes come first, then one note per type without a file, for example "(1 fixture)"
    // or "(3 fixtures)".
    saved.report.notes = gdtf.notes;
    for (const auto& [type, count] : withoutGdtf)
        saved.report.notes.push_back("type \"" + type + "\" (" + std::to_string(count) + (count == 1 ? " fixture" : " fixtures")
            + "): no GDTF file, " + gdtf.missing + "; its type is written in place of the file's name");

    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n")
        + "<GeneralSceneDescription verMajor=\"1\" verMinor=\"6\" provider=\"Tessarund\" providerVersion=\""
        + TESSARUND_VERSION + "\">\n <Scene>\n  <Layers>\n   <Layer uuid=\"" + newUuid()
        + "\" name=\"Rig\">\n    <ChildList>\n";
    // Fixtures sit five blanks deep with their children six deep, each line ends in "\n", and
    // addresses are written as plain absolute numbers.
    for (const NewFixture& fixture : fixtures)
        xml += "     " + fixtureElement(rig, fixture, "     ", "\n", false) + '\n';
    xml += "    </ChildList>\n   </Layer>\n  </Layers>\n </Scene>\n</GeneralSceneDescription>\n";
    // added counts scene fixtures, so merged rows count as one.
    saved.report.added = static_cast<int>(fixtures.size());

    // The scene description is the first entry. Each included GDTF file follows once, in name
    // order, because included is a set.
    std::vector<formats::ZipEntry> entries{{kSceneDescription, std::move(xml)}};
    for (const std::string& name : included)
        entries.push_back({name, gdtf.bytes.find(name)->second});
    saved.bytes = formats::zipArchiveBytes(entries);
    return saved;
}

}  // namespace exports
