/*
 * Turns fixture numbers given on the command line into rig rows with DMX values, then drives those
 * values through OLA until the user ends it. chooseHighlighted yields either Highlighted entries
 * or refusal lines; runHighlightCommand reads the rig, matches definitions, loads any raised
 * channels file, calls chooseHighlighted, checks that olad has every universe needed, sends one
 * frame per universe through a DmxSession, waits on waitForEndOfInput and restores the universes.
 * Any refusal stops before a connection is made, and a missing universe stops before any frame is
 * sent.
 */
#include "cli/highlight_command.h"

#include "cli/end_of_input.h"
#include "cli/exit_codes.h"
#include "cli/text_table.h"
#include "fixtures/highlight.h"
#include "fixtures/highlight_frame.h"
#include "imports/patch_file.h"
#include "rig/checks.h"
#include "rig/fixture.h"
#include "rdm/dmx_session.h"
#include "rdm/error.h"
#include "types/quoted.h"
#include "types/text.h"

#include <algorithm>
#include <memory>
#include <set>

namespace cli {
namespace {

// Comma-separated, no trailing separator: {"1", "2"} gives "1, 2".
std::string joined(const std::vector<std::string>& texts)
{
    std::string text;
    for (const std::string& part : texts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// How the user gives a fixture of type without a definition something to raise.
std::string howToChoose(std::string_view type, const std::optional<std::filesystem::path>& raisedChannelsFile)
{
    // Starts with "; " as it is appended to a nothing-to-raise reason; a type " Par " gives the
    // suggested line "Par=1,3".
    std::string how = "; choose its definition in the rig window's Type cell, or the channels to raise for its type "
                      "in the rig window's \"Check patch…\"";
    if (raisedChannelsFile)
        how += " or as a line " + types::quoted(std::string(types::trimmed(type)) + "=1,3") + " under ["
            + std::string(rig::kRaisedChannelsSection) + "] in " + types::quoted(raisedChannelsFile->string());
    return how;
}

}  // namespace

// Every number is checked and its refusals collected, so one run names all the problems; chosen is
// returned only when no number was refused.
std::variant<std::vector<Highlighted>, std::vector<std::string>> chooseHighlighted(const rig::Rig& rig,
    std::span<const rig::FixtureView> views, std::span<const fixtures::Match> matches, fixtures::Library& library,
    const rig::RaisedChannels& raised, const std::optional<std::filesystem::path>& raisedChannelsFile,
    std::span<const std::string> numbers)
{
    std::vector<Highlighted> chosen;
    std::vector<std::string> refused;
    for (const std::string& number : numbers) {
        const std::string_view wanted = types::trimmed(number);
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < rig.fixtures.size(); ++i)
            if (types::trimmed(rig.fixtures[i].number) == wanted)
                found.push_back(i);
        if (found.empty()) {
            refused.push_back("fixture " + types::quoted(wanted) + ": no fixture of the rig has this number");
            continue;
        }
        // Several rows with one number pass only when they are the DMX breaks of one fixture;
        // otherwise the number is ambiguous and each row's reference is listed.
        if (!rig::breaksOfOneFixture(rig, found)) {
            std::vector<std::string> references;
            for (const std::size_t i : found)
                references.push_back(views[i].reference);
            refused.push_back("fixture " + types::quoted(wanted) + ": " + std::to_string(found.size())
                + " fixtures have this number: " + joined(references));
            continue;
        }
        // A scene fixture on several DMX breaks has a row for each: those
        // with something to raise are raised together.
        std::vector<std::string> nothing;
        // Remembers how many were chosen before this number, to tell whether any of its rows added
        // something.
        const std::size_t before = chosen.size();
        for (const std::size_t i : found) {
            const rig::FixtureView& view = views[i];
            if (!view.placed) {
                nothing.push_back(view.reference + ": not placed: " + view.notPlaced);
                continue;
            }
            // Inclusive range: first 1, last 16 gives 16 channels.
            const int channels = view.lastChannel - view.firstChannel + 1;
            const std::span<const int> chosenChannels = rig::raisedChannelsOf(raised, rig.fixtures[i].type);
            // Rows without a match get their values from the chosen channels alone.
            fixtures::HighlightValues values = i < matches.size()
                ? fixtures::highlightValues(matches[i], library, channels, chosenChannels)
                : fixtures::highlightValues(nullptr, channels, chosenChannels);
            if (values.values.empty()) {
                nothing.push_back(view.reference + ": nothing to raise: " + values.nothingToRaise
                    + (values.byChosenChannels ? howToChoose(rig.fixtures[i].type, raisedChannelsFile) : ""));
                continue;
            }
            chosen.push_back({i, std::move(values.values)});
        }
        // A row's reason becomes a refusal only when no row of the number had something to raise;
        // otherwise those rows are left out without a word.
        if (chosen.size() == before)
            refused.insert(refused.end(), nothing.begin(), nothing.end());
    }
    if (!refused.empty())
        return refused;
    return chosen;
}

int runHighlightCommand(const HighlightCommand& command, std::ostream& out, std::ostream& err)
{
    rig::PatchImport read = rig::readPatchFile(command.rigFile);
    if (read.refusal) {
        printLines(err, "Tessarund: " + rig::refusalText(command.rigFile.string(), *read.refusal));
        return kExitFailure;
    }
    fixtures::Library library(command.packageFixtures, command.ownFixtures);
    const std::vector<fixtures::Match> matches = fixtures::matchImport(library, read, command.rigFile.string());
    for (const std::string& note : library.notes())
        printLines(err, "Tessarund: " + note);
    const rig::Rig& rig = read.rig;
    const std::vector<rig::FixtureView> views = rig::viewFixtures(rig);
    // Without a file there are no problems and no channels chosen for any type.
    const rig::RaisedChannelsFile raised
        = command.raisedChannelsFile ? rig::loadRaisedChannels(*command.raisedChannelsFile) : rig::RaisedChannelsFile{};
    for (const std::string& problem : raised.problems)
        printLines(err, "Tessarund: " + command.raisedChannelsFile->string() + ": " + problem);
    const auto choice
        = chooseHighlighted(rig, views, matches, library, raised.raised, command.raisedChannelsFile, command.fixtures);
    if (const auto* refused = std::get_if<std::vector<std::string>>(&choice)) {
        for (const std::string& line : *refused)
            printLines(err, "Tessarund: " + line);
        err << "Tessarund: Nothing was sent.\n";
        return kExitBadArguments;
    }
    const std::vector<Highlighted>& chosen = std::get<std::vector<Highlighted>>(choice);
    std::vector<fixtures::LitFixture> lit;
    // A set, so each universe gets one frame and is named once, in ascending order.
    std::set<int> universes;
    for (const Highlighted& shown : chosen) {
        lit.push_back({shown.fixture, shown.values});
        universes.insert(rig.fixtures[shown.fixture].universe);
    }

    // Gives "universe 3" for one and "universes 1, 2" for more.
    const auto named = [](const auto& numbers) {
        std::vector<std::string> names;
        for (const auto universe : numbers)
            names.push_back(std::to_string(universe));
        return (names.size() == 1 ? "universe " : "universes ") + joined(names);
    };
    try {
        const std::unique_ptr<rdm::DmxOutput> output = rdm::connectDmxToOlad(command.timeout, command.port);
        const std::vector<unsigned> wanted(universes.begin(), universes.end());
        // Checked before the session exists, so a missing universe leaves every universe
        // untouched.
        if (const std::vector<unsigned> missing = rdm::missingUniverses(*output, wanted); !missing.empty()) {
            err << "Tessarund: The OLA daemon olad on 127.0.0.1:" << command.port << " has no " << named(missing)
                << ": nothing was sent.\n";
            return kExitFailure;
        }
        rdm::DmxSession session(*output);
        // A failure part-way gives back what was already sent before the error reaches the outer
        // catch and kExitFailure.
        try {
            for (const int universe : universes)
                session.send(static_cast<unsigned>(universe), fixtures::highlightFrame(rig, views, universe, lit));
        } catch (const rdm::Error&) {
            session.restore();
            throw;
        }
        for (const Highlighted& shown : chosen) {
            const rig::FixtureView& view = views[shown.fixture];
            // The message stops at kLastAddress; one channel reads "channel 5", more read
            // "channels 1-16".
            const int last = std::min(view.lastChannel, rig::kLastAddress);
            printLines(out, "Showing " + view.reference + " on universe "
                    + std::to_string(rig.fixtures[shown.fixture].universe)
                    + (last == view.firstChannel ? ", channel " : ", channels " + std::to_string(view.firstChannel) + "-")
                    + std::to_string(last));
        }
        // Flushed so the user sees the prompt before the process blocks.
        out << "Until the input ends (Ctrl+D) or Ctrl+C.\n" << std::flush;
        // The end of input and a signal are handled alike, so the returned signal is not used.
        waitForEndOfInput(command.input);
        session.restore();
        out << "Stopped: " << named(universes) << " back as " << (universes.size() == 1 ? "it was" : "they were")
            << " before.\n";
    } catch (const rdm::Error& error) {
        printLines(err, std::string("Tessarund: ") + error.what());
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace cli
