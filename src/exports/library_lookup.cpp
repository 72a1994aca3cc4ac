/*
 * Builds a DefinitionLookup over a fixtures::Library. Each rig fixture is matched as the rig's
 * Definition column matches it, and the result reports the maker, model and mode names, whether a
 * .qxf definition exists, and which .gdtf file holds it. The returned lambda keeps a reference to
 * the library and shares one cache, keyed by the matchKey of maker, type and mode. Repeated
 * fixtures are therefore matched once, and every copy of the lookup sees the same results.
 */
#include "exports/library_lookup.h"

#include "fixtures/matching.h"
#include "types/text.h"

#include <map>
#include <memory>
#include <tuple>

namespace exports {

namespace {

bool readFrom(const fixtures::Definition& definition, std::string_view extension)
{
    // The extension is compared ignoring case, so a definition read from "X.QXF" counts as a .qxf.
    return types::equalsIgnoringCase(std::filesystem::path(definition.source).extension().string(), extension);
}

// The matched definition where it was read from a file with the extension,
// else the first other of its maker and model that was and has a mode of the
// matched mode's name; nullptr where none has.
const fixtures::Definition* readFromFile(
    fixtures::Library& library, const fixtures::Match& match, std::string_view extension)
{
    // The matched definition wins when it was itself read from such a file.
    if (readFrom(*match.definition, extension))
        return match.definition.get();
    // Both keys go through matchKey, so other definitions compare on the same normalised
    // maker+model and mode names.
    const std::string key = fixtures::matchKey(match.definition->maker + match.definition->model);
    const std::string mode = fixtures::matchKey(match.mode->name);
    for (const fixtures::DefinitionPtr& other : library.withKey(key)) {
        // Each candidate is rechecked for both the extension and the same maker+model key before
        // its modes are compared.
        if (!readFrom(*other, extension) || fixtures::matchKey(other->maker + other->model) != key)
            continue;
        for (const fixtures::Mode& candidate : other->modes)
            if (fixtures::matchKey(candidate.name) == mode)
                return other.get();
    }
    return nullptr;
}

Definition definitionOf(fixtures::Library& library, const fixtures::Match& match)
{
    // Without both a definition and a mode the result has no names, qlc is false, and why holds
    // the match's own text.
    if (!match.definition || !match.mode) {
        Definition none;
        none.qlc = false;
        none.why = fixtures::matchText(match);
        return none;
    }
    const fixtures::Definition* qxf = readFromFile(library, match, ".qxf");
    const fixtures::Definition* gdtf = readFromFile(library, match, ".gdtf");
    // The names start as the matched definition's names. A .qxf one replaces them, because the
    // names are meant to be that file's.
    Definition found{.maker = match.definition->maker, .model = match.definition->model, .mode = match.mode->name};
    if (qxf) {
        found.maker = qxf->maker;
        found.model = qxf->model;
        // If several modes of the .qxf share the key, the name of the last one is kept.
        for (const fixtures::Mode& mode : qxf->modes)
            if (fixtures::matchKey(mode.name) == fixtures::matchKey(match.mode->name))
                found.mode = mode.name;
    }
    found.qlc = qxf != nullptr;
    if (!qxf)
        found.why = "no QLC+ definition of " + fixtures::definitionName(*match.definition);
    if (gdtf)
        found.gdtfFile = gdtf->source;
    return found;
}

}  // namespace

DefinitionLookup libraryLookup(fixtures::Library& library)
{
    using Key = std::tuple<std::string, std::string, std::string>;
    // The map sits in a shared_ptr so that copies of the std::function share one cache instead of
    // each filling its own.
    auto known = std::make_shared<std::map<Key, Definition>>();
    return [&library, known](const rig::Fixture& fixture) -> std::optional<Definition> {
        // try_emplace inserts an empty Definition only the first time a key is seen. added is then
        // true, and the match runs once for that key.
        const auto [entry, added] = known->try_emplace(
            Key{fixtures::matchKey(fixture.maker), fixtures::matchKey(fixture.type), fixtures::matchKey(fixture.mode)});
        if (added)
            entry->second = definitionOf(library, fixtures::matchFixture(library, fixture));
        // The optional returned here is always engaged, even for a fixture without a match, which
        // carries qlc false and a why.
        return entry->second;
    };
}

}  // namespace exports
