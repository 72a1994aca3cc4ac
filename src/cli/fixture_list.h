#pragma once

#include "fixtures/library.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// --list-fixtures: the fixture definitions a search finds.

namespace cli {

// One line per definition the hits are of, in their order: maker, model and
// the modes hit with their channel counts, tab-separated
// ("Martin\tMAC Aura\tExtended Mode (25 ch), Standard Mode (14 ch)").
std::string fixtureList(const std::vector<fixtures::Hit>& hits);

// Prints the definitions of library's search for text on out, and on err
// what the library says of itself (not installed, files passed over) and
// that nothing matched where nothing did. Returns the exit code: 0.
int listFixtures(fixtures::Library& library, std::string_view text, std::ostream& out, std::ostream& err);

}  // namespace cli
