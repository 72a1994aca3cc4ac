#include "rig/type_choice_file.h"

#include "types/text.h"

#include <stdexcept>

namespace rig {

void saveTypeChoice(const std::filesystem::path& path, std::string_view section, std::string_view type,
    std::string_view value, std::string_view what)
{
    const std::string_view key = types::trimmed(type);
    if (!platform::canBeIniKey(key))
        throw std::runtime_error("The type " + types::quoted(type) + " cannot be given " + std::string(what)
            + ": a type needs a name without \"=\", line breaks or a leading \";\" or \"[\"");
    platform::writeIniEntry(path, section, key, value);
}

}  // namespace rig
