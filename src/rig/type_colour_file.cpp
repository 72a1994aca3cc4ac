/*
 * Ties the type-colour file to the shared type-choice reader and writer: it names the file beside
 * the settings file, parses each value with parseRgbText on load, and writes the colour as rgbText
 * on save.
 */
#include "rig/type_colour_file.h"

#include "rig/type_choice_file.h"
#include "types/rgb_text.h"

namespace rig {

std::filesystem::path typeColoursFileBeside(const std::filesystem::path& settingsFile)
{
    return settingsFile.parent_path() / kTypeColoursFileName;
}

TypeColoursFile loadTypeColours(const std::filesystem::path& path)
{
    TypeChoices<types::Rgb> read = loadTypeChoices<types::Rgb>(
        path, kTypeColoursSection, "type colours file", "a colour #RRGGBB", types::parseRgbText);
    return {std::move(read.chosen), std::move(read.problems)};
}

void saveTypeColour(const std::filesystem::path& path, std::string_view type, types::Rgb colour)
{
    saveTypeChoice(path, kTypeColoursSection, type, types::rgbText(colour), "a colour of its own");
}

}  // namespace rig
