/*
 * Prints the result of a fixture library search, grouping hits by definition into one line each,
 * with library notes and a no-match note on the error stream.
 */
#include "cli/fixture_list.h"

#include "cli/exit_codes.h"
#include "types/quoted.h"

namespace cli {

std::string fixtureList(const std::vector<fixtures::Hit>& hits)
{
    std::string list;
    const fixtures::Definition* line = nullptr;
    for (const fixtures::Hit& hit : hits) {
        // Only adjacent hits share a line: a definition met again after another starts a new line.
        if (hit.definition.get() != line) {
            if (line)
                list += '\n';
            line = hit.definition.get();
            list += types::escapeControls(line->maker) + '\t' + types::escapeControls(line->model) + '\t';
        } else {
            list += ", ";
        }
        list += types::escapeControls(fixtures::modeLabel(line->modes.at(hit.mode)));
    }
    // No hits gives an empty string, with no newline.
    return line ? list + '\n' : list;
}

int listFixtures(fixtures::Library& library, std::string_view text, std::ostream& out, std::ostream& err)
{
    const std::vector<fixtures::Hit> hits = library.search(text);
    for (const std::string& note : library.notes())
        err << "Tessarund: " << types::escapeControls(note) << '\n';
    out << fixtureList(hits);
    // An uninstalled library is already reported among its notes, so no no-match line then.
    if (hits.empty() && library.installed())
        err << "Tessarund: no fixture definition matches " << types::quoted(text) << '\n';
    return kExitSuccess;
}

}  // namespace cli
