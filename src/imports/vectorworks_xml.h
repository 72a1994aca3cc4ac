#pragma once

#include "imports/patch_import.h"

#include <string_view>

// A Vectorworks Spotlight data exchange file: the UID_… objects of
// SLData/InstrumentData and of their Accessories. Channel becomes the fixture
// number (Unit_Number where there is no channel), Purpose the name, Inst_Type
// the type, Manufacturer the maker, Position the position, Fixture_Mode (or GDTF_Fixture_Mode) the
// mode, Num_Channels the footprint. The address is read from Universe and
// DMX_Address (an absolute address where the universe is empty), else from
// UniverseAddress ("11/80"), else from Absolute_Address. Objects marked
// Delete, and objects without an address or with address 0, are skipped.

namespace formats {
class XmlScan;
}

namespace rig {

inline constexpr const char* kVectorworksXmlFormat = "Vectorworks data exchange file";

PatchImport readVectorworksXml(std::string_view bytes);
// The same from a scan that stands on the root element, into an import of
// the format. Throws ImportRefused.
void readVectorworksXml(formats::XmlScan& xml, PatchImport& import);

}  // namespace rig
