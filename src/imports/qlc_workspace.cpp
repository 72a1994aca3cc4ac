/*
 * Reads the fixtures of a QLC+ workspace from an XML scan into a PatchImport. The reader walks the
 * root's children and each Engine's children, and hands every Fixture element to readFixture.
 * readFixture checks the fixture limit, readFixtureElement collects the element's child texts, and
 * addFixture turns them into a Fixture, a skipped line or a note. The bytes entry runs all of this
 * under readGuarded, so a refusal thrown while scanning becomes the import's refusal.
 */
#include "imports/qlc_workspace.h"

#include "rig/address_text.h"
#include "rig/limits.h"
#include "formats/xml_scan.h"
#include "types/text.h"

#include <limits>
#include <optional>

namespace rig {

using formats::XmlScan;
using formats::utf8;
using formats::wholeNumber;

namespace {

using namespace Qt::Literals::StringLiterals;

// One Fixture element's texts as written.
struct FixtureElement {
    // The scan's line at the start of the Fixture element, used in describe's messages.
    qint64 line = 0;
    std::optional<QString> id, name, maker, model, mode, universe, address, channels;
};

FixtureElement readFixtureElement(XmlScan& xml)
{
    FixtureElement element;
    element.line = xml.line();
    while (xml.nextChild()) {
        const QStringView tag = xml.name();
        // Only these eight tags are kept, and any other child is skipped whole. A tag written
        // twice keeps its last text.
        std::optional<QString>* field = tag == "ID"_L1 ? &element.id
            : tag == "Name"_L1                         ? &element.name
            : tag == "Manufacturer"_L1                 ? &element.maker
            : tag == "Model"_L1                        ? &element.model
            : tag == "Mode"_L1                         ? &element.mode
            : tag == "Universe"_L1                     ? &element.universe
            : tag == "Address"_L1                      ? &element.address
            : tag == "Channels"_L1                     ? &element.channels
                                                       : nullptr;
        if (field)
            *field = xml.text();
        else
            xml.skip();
    }
    return element;
}

std::string describe(const FixtureElement& element)
{
    return "line " + std::to_string(element.line) + ": fixture " + utf8(element.id.value_or(u"?"_s)) + " \""
        + utf8(element.name.value_or(QString())) + "\"";
}

// The fixture, or why it is skipped.
void addFixture(const FixtureElement& element, PatchImport& import)
{
    if (!element.universe || !element.address) {
        import.skipped.push_back(describe(element) + ": no universe or address");
        return;
    }
    // Counted from 0 in the file: one more must still be a number.
    const auto belowLargest
        = [](std::optional<int> n) { return n && *n < std::numeric_limits<int>::max() ? n : std::nullopt; };
    const auto universe = belowLargest(wholeNumber(*element.universe));
    const auto address = belowLargest(wholeNumber(*element.address));
    // Both count from 0 in the file.
    const auto unread = [](std::string_view what, const QString& text, int last) {
        const std::string value = utf8(text);
        return std::string(what) + " \"" + value + "\" is "
            + (types::isWholeNumberText(value) ? "out of range (0 to " + std::to_string(last) + ")" : "not a number");
    };
    if (!universe) {
        import.skipped.push_back(describe(element) + ": " + unread("universe", *element.universe, kLastUniverse - 1));
        return;
    }
    if (!address) {
        import.skipped.push_back(describe(element) + ": " + unread("address", *element.address, kLastAddress - 1));
        return;
    }
    Fixture fixture;
    fixture.number = utf8(element.id.value_or(QString()).trimmed());
    fixture.source.id = fixture.number;
    fixture.name = utf8(element.name.value_or(QString()));
    fixture.maker = utf8(element.maker.value_or(QString()));
    fixture.type = utf8(element.model.value_or(QString()));
    fixture.mode = utf8(element.mode.value_or(QString()));
    // Universe 0 and address 0 in the file become universe 1 and address 1 in the rig.
    fixture.universe = *universe + 1;
    fixture.address = *address + 1;
    // A missing Channels element leaves the footprint as Fixture sets it. A count that is
    // unreadable or outside 0 to kMaxFootprint keeps the fixture and adds a note.
    if (element.channels) {
        const auto channels = wholeNumber(*element.channels);
        if (channels && *channels >= 0 && *channels <= kMaxFootprint)
            fixture.footprint = *channels;
        else
            import.notes.push_back(describe(element) + ": channel count \"" + utf8(*element.channels)
                + "\" is not 0 to " + std::to_string(kMaxFootprint) + ": footprint unknown");
    }
    import.rig.fixtures.push_back(std::move(fixture));
}

void readFixture(XmlScan& xml, PatchImport& import)
{
    // The check comes before the element is read, so at most kMaxImportedFixtures fixtures are
    // added. Skipped elements do not count toward the limit.
    if (import.rig.fixtures.size() >= kMaxImportedFixtures)
        xml.refuse("more than " + std::to_string(kMaxImportedFixtures) + " fixtures");
    addFixture(readFixtureElement(xml), import);
}

void readEngine(XmlScan& xml, PatchImport& import)
{
    while (xml.nextChild()) {
        if (xml.name() == "Fixture"_L1)
            readFixture(xml, import);
        else
            xml.skip();
    }
}

}  // namespace

void readQlcWorkspace(XmlScan& xml, PatchImport& import)
{
    xml.requireRoot("Workspace"_L1);
    while (xml.nextChild()) {
        if (xml.name() == "Engine"_L1)
            readEngine(xml, import);
        else if (xml.name() == "Fixture"_L1)
            readFixture(xml, import);
        else
            xml.skip();
    }
    xml.finish();
}

PatchImport readQlcWorkspace(std::string_view bytes)
{
    // The format is set before reading, so a refused import still names it. root must enter the
    // root element first, because requireRoot checks the element the scan stands on.
    return readGuarded(kQlcWorkspaceFormat, [&](PatchImport& import) {
        XmlScan xml(bytes);
        xml.root();
        readQlcWorkspace(xml, import);
    });
}

}  // namespace rig
