/*
 * Checks that a fixture type's trimmed name can be an INI key, then writes the user's choice for
 * it, refusing the name before the file is touched.
 */
#include "rig/type_choice_file.h"

#include "types/text.h"

#include <stdexcept>

namespace rig {

bool canBeChosenFor(std::string_view type)
{
    return platform::canBeIniKey(types::trimmed(type));
}

void saveTypeChoice(const std::filesystem::path& path, std::string_view section, std::string_view type,
    std::string_view value, std::string_view what)
{
    if (!canBeChosenFor(type))
        throw std::runtime_error("The type " + types::quoted(type) + " cannot be given " + std::string(what)
            + ": a type needs a name without \"=\", line breaks or a leading \";\" or \"[\"");
    // The key is the trimmed type, the same text canBeChosenFor checked.
    platform::writeIniEntry(path, section, types::trimmed(type), value);
}

}  // namespace rig
