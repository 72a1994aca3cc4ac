#pragma once

#include "exports/definition_lookup.h"
#include "fixtures/library.h"

// The definition lookup of a fixture library.

namespace exports {

// Looks each fixture up as the rig's Definition column does
// (fixtures::matchFixture): a fixture whose definition and mode are found has
// that definition; any other has none that is a QLC+ one, and why is the
// Definition column's text. It is a QLC+ one where it, or another of its maker and
// model with a mode of that name, was read from a .qxf file (the names are
// then that file's); its GDTF file is the .gdtf file of the library it, or
// such another, was read from (a scene's own types are in no file of their
// own). Fixtures of one maker, type and mode are looked up once. The library
// must outlive the lookup.
DefinitionLookup libraryLookup(fixtures::Library& library);

}  // namespace exports
