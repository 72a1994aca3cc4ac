/*
 * Writes a rig's patch into a QLC+ workspace, either by editing an existing file in place or by
 * building a new one. saveIntoWorkspace reads the file into an XmlOutline and finds its Fixture
 * elements by ID. Each change (moved, renamed, removed or added fixtures, stale references,
 * missing universes) is queued as a ByteEdits edit against the original bytes, and all edits are
 * applied once at the end. Because of that, every element index stays valid for the whole pass.
 * IdGiver is shared between reading the file's IDs and handing out new ones, so it must see every
 * existing ID before it gives any.
 */
#include "exports/qlc_workspace_writer.h"

#include "exports/xml_outline.h"
#include "formats/refused.h"
#include "types/text.h"

#include <algorithm>
#include <map>
#include <set>

namespace exports {

namespace {

constexpr const char* kGeneric = "Generic";

// Gives the "fixture 7 \"Spot\"" prefix that every report note about a fixture starts with.
std::string fixtureWho(const std::string& id, const std::string& name)
{
    return "fixture " + id + " \"" + name + "\"";
}

// IDs for the fixtures that have none in the file yet: the fixture number
// where it is a whole number not taken, the next free one above the highest
// otherwise.
class IdGiver {
public:
    // Marks an ID as used and keeps next_ one above the highest seen. With taken {1, 2, 5}, next_
    // is 6.
    void take(long long id)
    {
        taken_.insert(id);
        next_ = std::max(next_, id + 1);
    }

    std::string give(const rig::Fixture& fixture)
    {
        // A number that is empty, fractional or negative falls through to next_. With taken {1, 2,
        // 5}, number "3" gives 3 and number "2" gives 6.
        const auto number = types::parseWholeNumber(fixture.number);
        long long id = number && *number >= 0 && !taken_.contains(*number) ? *number : next_;
        // next_ can itself be taken after lower numbers were handed out, so this steps up to the
        // first free ID.
        while (taken_.contains(id))
            ++id;
        // Records the ID so the next call cannot hand it out again.
        take(id);
        return std::to_string(id);
    }

private:
    std::set<long long> taken_;
    long long next_ = 0;
};

// The defaults are used when the file has no Fixture or neighbour to copy line ends and
// indentation from.
struct Layout {
    std::string lineEnd = "\n";
    std::string indent = "  ";       // a Fixture element's
    std::string childIndent = "   ";  // its children's
};

void appendTextElement(std::string& out, const Layout& layout, const char* tag, std::string_view text)
{
    // The text is escaped, so a name holding & or < still gives well-formed XML.
    out += layout.lineEnd + layout.childIndent + '<' + tag + '>' + xmlEscaped(text) + "</" + tag + '>';
}

// A new Fixture element, from its start tag to its end tag.
std::string fixtureElement(
    const rig::Fixture& fixture, const std::string& id, const Layout& layout, const DefinitionLookup& definitions,
    SaveReport& report)
{
    // Without a lookup, or when the lookup knows the fixture, the fixture is written as a Generic
    // maker and model with its own mode.
    const std::optional<Definition> definition = definitions ? definitions(fixture) : std::nullopt;
    std::string out = "<Fixture>";
    appendTextElement(out, layout, "Manufacturer", definition ? definition->maker : kGeneric);
    appendTextElement(out, layout, "Model", definition ? definition->model : kGeneric);
    appendTextElement(out, layout, "Mode", definition ? definition->mode : fixture.mode);
    appendTextElement(out, layout, "ID", id);
    appendTextElement(out, layout, "Name", fixture.name);
    // The rig counts universes and addresses from 1 and the file from 0, so universe 1, address 1
    // is written as 0 and 0.
    appendTextElement(out, layout, "Universe", std::to_string(fixture.universe - 1));
    appendTextElement(out, layout, "Address", std::to_string(fixture.address - 1));
    // A missing or zero footprint writes no Channels child and only notes the default of one
    // channel.
    if (fixture.footprint && *fixture.footprint > 0)
        appendTextElement(out, layout, "Channels", std::to_string(*fixture.footprint));
    else
        report.notes.push_back(fixtureWho(id, fixture.name) + ": no channels known; QLC+ takes it as 1 channel");
    if (!definition && !fixture.type.empty() && fixture.type != kGeneric)
        report.notes.push_back(fixtureWho(id, fixture.name) + ": no definition of \"" + fixture.type
            + "\" known; written as a generic dimmer");
    // A missing or non-positive footprint counts as one channel. Address 510 with 4 channels ends
    // at 513, above kLastAddress, so it is noted.
    if (fixture.address + std::max(fixture.footprint.value_or(1), 1) - 1 > rig::kLastAddress)
        report.notes.push_back(fixtureWho(id, fixture.name) + ": its channels run past 512; QLC+ moves it to address 1");
    // The closing tag gets the element's own indentation, because the caller writes the opening
    // indentation before the returned text.
    return out + layout.lineEnd + layout.indent + "</Fixture>";
}

// Universes count from 0 here.
std::string universeElement(int universe)
{
    // Universe 0 is written as ID "0" with the name "Universe 1".
    return "<Universe Name=\"Universe " + std::to_string(universe + 1) + "\" ID=\"" + std::to_string(universe)
        + "\"/>";
}

int highestUniverse(const rig::Rig& rig)
{
    // Starting at 0 means universe 0 is always counted, even for an empty rig.
    int highest = 0;
    for (const rig::Fixture& fixture : rig.fixtures)
        highest = std::max(highest, fixture.universe - 1);
    return highest;
}

// The workspace's Fixture elements, by ID as written (blanks around it dropped).
struct WorkspaceFixtures {
    // emplace keeps the first element when two Fixture elements share an ID.
    std::map<std::string, std::size_t, std::less<>> byId;
    std::size_t last = XmlElement::kNone;  // the last in the file
    IdGiver ids;
};

WorkspaceFixtures findFixtures(const XmlOutline& xml, std::size_t engine)
{
    WorkspaceFixtures found;
    // Fixtures directly under the root (index 0) come first, then those under Engine when it
    // exists.
    std::vector<std::size_t> elements = xml.children(0, "Fixture");
    if (engine != XmlElement::kNone) {
        const std::vector<std::size_t> inEngine = xml.children(engine, "Fixture");
        elements.insert(elements.end(), inEngine.begin(), inEngine.end());
    }
    for (const std::size_t element : elements) {
        const std::size_t idElement = xml.child(element, "ID");
        // A Fixture without an ID child cannot be matched to a rig fixture, so it is neither
        // indexed nor counted.
        if (idElement == XmlElement::kNone)
            continue;
        const std::string id = trimmedText(xml.text(idElement));
        found.byId.emplace(id, element);
        // Only non-negative numeric IDs are reserved in the IdGiver. A non-numeric ID is still
        // matched by text.
        if (const auto number = numberText(id); number && *number >= 0)
            found.ids.take(*number);
        // The file offset decides which fixture is last, since root and Engine fixtures were
        // collected as two lists.
        if (found.last == XmlElement::kNone || xml[element].begin > xml[found.last].begin)
            found.last = element;
    }
    return found;
}

// Sets the text of the element's child `tag` where it differs from text
// (compared as numbers when `number`); a missing child is added at the end.
// True when something changed.
bool setChildText(const XmlOutline& xml, std::size_t element, const char* tag, const std::string& text, bool number,
    ByteEdits& edits)
{
    const std::size_t child = xml.child(element, tag);
    if (child == XmlElement::kNone) {
        // A missing child goes after the element's last child, with that child's indentation. An
        // empty element gets the child right after its start tag, indented by one space.
        std::size_t last = xml[element].firstChild;
        while (last != XmlElement::kNone && xml[last].nextSibling != XmlElement::kNone)
            last = xml[last].nextSibling;
        const std::string indent(last == XmlElement::kNone ? std::string_view(" ") : xml.indentation(last));
        const std::size_t at = last == XmlElement::kNone ? xml[element].contentBegin : xml[last].end;
        edits.insert(at, std::string(xml.lineEnd()) + indent + '<' + tag + '>' + xmlEscaped(text) + "</" + tag + '>');
        return true;
    }
    const std::string now = xml.text(child);
    // A numeric comparison treats "03" and "3" as equal, so the bytes are not rewritten just for
    // formatting.
    const bool same = number ? numberText(now) == numberText(text) : now == text;
    if (same)
        return false;
    // A self-closing child has no content range to replace, so the whole tag is swapped for an
    // open-and-close pair.
    if (xml[child].selfClosing)
        edits.replace(xml[child].begin, xml[child].end, '<' + std::string(tag) + '>' + xmlEscaped(text) + "</" + tag + '>');
    else
        edits.replace(xml[child].contentBegin, xml[child].contentEnd, xmlEscaped(text));
    return true;
}

// Removes what names a removed fixture: fixture group heads, scene values and
// EFX fixtures.
void removeReferences(const XmlOutline& xml, std::size_t engine, const std::set<std::string, std::less<>>& removed,
    ByteEdits& edits, SaveReport& report)
{
    // IDs are trimmed before lookup because attributes and ID text may carry blanks that the
    // removed set does not.
    const auto isRemoved = [&](const std::string& id) { return removed.contains(trimmedText(id)); };
    for (const std::size_t group : xml.children(engine, "FixtureGroup")) {
        const std::size_t nameElement = xml.child(group, "Name");
        const std::string groupName = nameElement == XmlElement::kNone ? std::string() : xml.text(nameElement);
        for (const std::size_t head : xml.children(group, "Head")) {
            const std::string id = xml.attribute(head, "Fixture");
            if (isRemoved(id)) {
                // The head's text is still read after its removal is queued, because edits only
                // touch the bytes when they are applied.
                removeElement(xml, head, edits);
                report.notes.push_back("fixture group \"" + groupName + "\": head " + xml.text(head) + " of fixture "
                    + trimmedText(id) + " removed");
            }
        }
    }
    for (const std::size_t function : xml.children(engine, "Function")) {
        const std::string type = xml.attribute(function, "Type");
        const std::string what = type + " \"" + xml.attribute(function, "Name") + "\"";
        if (type == "Scene") {
            std::set<std::string> named;
            for (std::size_t value = xml[function].firstChild; value != XmlElement::kNone;
                 value = xml[value].nextSibling) {
                // Scene functions name fixtures either as FixtureVal with ID or as Value with
                // Fixture. Any other child yields an empty ID and is kept.
                const std::string id = xml[value].name == "FixtureVal" ? xml.attribute(value, "ID")
                    : xml[value].name == "Value"                       ? xml.attribute(value, "Fixture")
                                                                       : std::string();
                if (!id.empty() && isRemoved(id)) {
                    removeElement(xml, value, edits);
                    // A fixture with several values in one scene is noted only once per scene.
                    if (named.insert(trimmedText(id)).second)
                        report.notes.push_back(
                            what + ": the values of fixture " + trimmedText(id) + " removed");
                }
            }
        } else if (type == "EFX") {
            for (const std::size_t member : xml.children(function, "Fixture")) {
                const std::size_t idElement = xml.child(member, "ID");
                if (idElement != XmlElement::kNone && isRemoved(xml.text(idElement))) {
                    removeElement(xml, member, edits);
                    report.notes.push_back(
                        what + ": fixture " + trimmedText(xml.text(idElement)) + " removed");
                }
            }
        }
    }
}

// Adds the universes up to `highest` (from 0) that Engine/InputOutputMap does not list.
void addUniverses(const XmlOutline& xml, std::size_t engine, int highest, ByteEdits& edits, SaveReport& report)
{
    const std::size_t map = engine == XmlElement::kNone ? XmlElement::kNone : xml.child(engine, "InputOutputMap");
    // Without a map, or with a self-closing map, there is no content to insert into, so nothing is
    // added.
    if (map == XmlElement::kNone || xml[map].selfClosing)
        return;
    std::set<int> listed;
    std::size_t last = XmlElement::kNone;
    for (const std::size_t universe : xml.children(map, "Universe")) {
        // A universe with a non-numeric ID is not counted as listed, so a universe of that number
        // may still be added.
        if (const auto id = numberText(xml.attribute(universe, "ID")))
            listed.insert(*id);
        last = universe;
    }
    // New universes copy the last listed one's indentation, or take the map's indentation plus one
    // space when the map lists none.
    const std::string indent(last == XmlElement::kNone ? std::string(xml.indentation(map)) + ' ' : xml.indentation(last));
    std::string added;
    // highest is -1 when no fixture changed universe, and then the loop adds nothing.
    for (int universe = 0; universe <= highest; ++universe) {
        if (listed.contains(universe))
            continue;
        added += std::string(xml.lineEnd()) + indent + universeElement(universe);
        report.notes.push_back("universe " + std::to_string(universe + 1) + " added to the input/output map");
    }
    if (!added.empty())
        edits.insert(last == XmlElement::kNone ? xml[map].contentBegin : xml[last].end, added);
}

Layout layoutOf(const XmlOutline& xml, std::size_t fixture)
{
    Layout layout;
    layout.lineEnd = xml.lineEnd();
    if (fixture == XmlElement::kNone)
        return layout;
    layout.indent = xml.indentation(fixture);
    // Children on lines of their own keep their indentation; otherwise one
    // step more than the element, a tab where it is indented with tabs.
    const std::size_t child = xml[fixture].firstChild;
    // The indentation is empty when the children do not start their own lines, which triggers the
    // fallback below.
    layout.childIndent = child == XmlElement::kNone ? std::string() : std::string(xml.indentation(child));
    if (layout.childIndent.empty())
        layout.childIndent = layout.indent + (layout.indent.find('\t') != std::string::npos ? '\t' : ' ');
    return layout;
}

}  // namespace

SavedPatch saveIntoWorkspace(std::string_view bytes, const rig::Rig& rig, const std::vector<rig::SourceRef>& read,
    const DefinitionLookup& definitions)
{
    const XmlOutline xml(bytes);
    // Refuses the file before any edit when the root is not Workspace.
    if (xml[0].name != "Workspace")
        throw formats::Refused{"the root is <" + std::string(xml[0].name) + ">, not <Workspace>"};
    const std::size_t engine = xml.child(0, "Engine");
    WorkspaceFixtures fixtures = findFixtures(xml, engine);
    SavedPatch saved;
    ByteEdits edits;

    std::set<std::string, std::less<>> kept;
    std::vector<std::size_t> added;
    // Only universes that fixtures moved to or were added on are checked against the map.
    // Untouched fixtures never cause universes to be added.
    int highestChanged = -1;  // the highest universe (from 0) a fixture moved to or was added on
    saved.refs.resize(rig.fixtures.size());
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const rig::Fixture& fixture = rig.fixtures[i];
        const auto found = fixture.source.id.empty() ? fixtures.byId.end() : fixtures.byId.find(fixture.source.id);
        // A rig fixture with no source, a source ID no longer in the file, or an element already
        // claimed by an earlier rig fixture is written as a new Fixture.
        if (found == fixtures.byId.end() || kept.contains(fixture.source.id)) {
            added.push_back(i);
            continue;
        }
        kept.insert(fixture.source.id);
        // Each kept fixture's ref stays pointed at its file ID.
        saved.refs[i] = {fixture.source.id, 0};
        const std::size_t element = found->second;
        const bool otherUniverse = setChildText(xml, element, "Universe", std::to_string(fixture.universe - 1), true, edits);
        // A universe change alone counts as a move, even when the address text is unchanged.
        const bool moved
            = setChildText(xml, element, "Address", std::to_string(fixture.address - 1), true, edits) || otherUniverse;
        if (otherUniverse)
            highestChanged = std::max(highestChanged, fixture.universe - 1);
        saved.report.moved += moved ? 1 : 0;
        saved.report.renamed += setChildText(xml, element, "Name", fixture.name, false, edits) ? 1 : 0;
        // The ID is never rewritten, so a changed fixture number only produces a note.
        if (fixture.number != fixture.source.id)
            saved.report.notes.push_back(fixtureWho(fixture.source.id, fixture.name) + ": fixture number \""
                + fixture.number + "\" not written; the workspace keeps its ID");
    }

    std::set<std::string, std::less<>> removed;
    for (const rig::SourceRef& ref : read) {
        const auto found = fixtures.byId.find(ref.id);
        // An ID is skipped when it was kept, is absent from the file, or already came up earlier
        // in `read`.
        if (kept.contains(ref.id) || found == fixtures.byId.end() || !removed.insert(ref.id).second)
            continue;
        removeElement(xml, found->second, edits);
        ++saved.report.removed;
        // The Name is read from the unedited outline, so it is still there after the element's
        // removal is queued.
        const std::size_t nameElement = xml.child(found->second, "Name");
        saved.report.notes.push_back(
            fixtureWho(ref.id, nameElement == XmlElement::kNone ? std::string() : xml.text(nameElement)) + " removed");
    }
    // Group heads and functions live under Engine, so without an Engine there are no references to
    // clean up.
    if (!removed.empty() && engine != XmlElement::kNone)
        removeReferences(xml, engine, removed, edits, saved.report);

    if (!added.empty()) {
        // After the last fixture; where there is none, first in Engine, after its input/output map.
        std::size_t at = 0;
        std::size_t neighbour = fixtures.last;
        if (fixtures.last != XmlElement::kNone) {
            at = xml[fixtures.last].end;
        } else if (engine == XmlElement::kNone || xml[engine].selfClosing) {
            // With no Fixture and no Engine content there is nowhere to place new fixtures, so the
            // save is refused before any bytes are produced.
            throw formats::Refused{"the workspace has no <Engine> to add fixtures to"};
        } else if (const std::size_t map = xml.child(engine, "InputOutputMap"); map != XmlElement::kNone) {
            at = xml[map].end;
            neighbour = map;
        } else {
            at = xml[engine].contentBegin;
        }
        Layout layout = layoutOf(xml, neighbour);
        // Without a neighbour to copy from, indentation is derived from Engine: one space deeper
        // for the Fixture and two for its children.
        if (fixtures.last == XmlElement::kNone && neighbour == XmlElement::kNone) {
            layout.indent = std::string(xml.indentation(engine)) + ' ';
            layout.childIndent = layout.indent + ' ';
        } else if (fixtures.last == XmlElement::kNone) {
            // A neighbouring map's layout gives the map's indentation, but its children's
            // indentation would be that of Universe, so Fixture children are set one space deeper.
            layout.childIndent = layout.indent + ' ';
        }
        std::string text;
        for (const std::size_t i : added) {
            // New IDs are given in rig order, after every file ID has been taken, so they never
            // collide with existing ones.
            const std::string id = fixtures.ids.give(rig.fixtures[i]);
            saved.refs[i] = {id, 0};
            highestChanged = std::max(highestChanged, rig.fixtures[i].universe - 1);
            text += layout.lineEnd + layout.indent
                + fixtureElement(rig.fixtures[i], id, layout, definitions, saved.report);
            ++saved.report.added;
        }
        // All new fixtures go in as a single insertion at one offset, which keeps them in rig
        // order.
        edits.insert(at, std::move(text));
    }
    addUniverses(xml, engine, highestChanged, edits, saved.report);
    // Every queued edit is applied to the original bytes in a single step.
    saved.bytes = edits.applyTo(bytes);
    return saved;
}

SavedPatch newWorkspace(const rig::Rig& rig, const DefinitionLookup& definitions)
{
    SavedPatch saved;
    const Layout layout;
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Workspace>\n<Workspace xmlns=\"")
        + kQlcNamespace + "\" CurrentWindow=\"FixtureManager\">\n <Creator>\n  <Name>Tessarund</Name>\n"
        + "  <Version>" + TESSARUND_VERSION + "</Version>\n  <Author></Author>\n </Creator>\n <Engine>\n"
        + "  <InputOutputMap>\n";
    // Universe elements are written from 0 to the highest universe used, so gaps between used
    // universes are listed too.
    for (int universe = 0; universe <= highestUniverse(rig); ++universe)
        xml += "   " + universeElement(universe) + '\n';
    xml += "  </InputOutputMap>\n";
    IdGiver ids;
    // Numbers that are free IDs keep them; the others take what is left.
    std::vector<std::string> given(rig.fixtures.size());
    std::set<long long> seen;
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const auto number = types::parseWholeNumber(rig.fixtures[i].number);
        // The first fixture with a free whole number keeps it. With numbers "5", "5", "x", the
        // first gets 5, and the second and third get 6 and 7 from the IdGiver in the loop below.
        if (number && *number >= 0 && seen.insert(*number).second) {
            given[i] = std::to_string(*number);
            ids.take(*number);
        }
    }
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        if (given[i].empty())
            given[i] = ids.give(rig.fixtures[i]);
        // Fixtures are written in rig order, and refs are pushed in that same order, so refs[i]
        // matches fixtures[i].
        xml += layout.indent + fixtureElement(rig.fixtures[i], given[i], layout, definitions, saved.report) + '\n';
        saved.refs.push_back({given[i], 0});
    }
    saved.report.added = static_cast<int>(rig.fixtures.size());
    saved.bytes = xml + " </Engine>\n</Workspace>\n";
    return saved;
}

}  // namespace exports
