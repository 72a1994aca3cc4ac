// libFuzzer target for the MVR reader: arbitrary bytes read as an .mvr
// archive under small unpack limits; as the scene description and the GDTF
// description of an archive written around them; and as a GDTF description
// alone. Each is checked for what every import must satisfy, and a scene
// description read is saved back unchanged.
#include "patch_import_checks.h"
#include "support/zip_writer.h"

#include "exports/mvr_scene_writer.h"
#include "imports/gdtf_type.h"
#include "imports/mvr_scene.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    constexpr std::int64_t kMegabyte = 1 << 20;
    const formats::UnpackLimits limits{4 * kMegabyte, 16 * kMegabyte, 1000};
    fuzz::checkImport(rig::readMvrBytes(bytes, limits));
    const std::string text(bytes);
    const std::string gdtf = tests::zipArchive({{"description.xml", text, true}});
    const rig::PatchImport scene = rig::readMvrBytes(
        tests::zipArchive({{"GeneralSceneDescription.xml", text, true}, {"a.gdtf", gdtf, true}}), limits);
    fuzz::checkImport(scene);
    fuzz::checkSavedBackUnchanged(scene, bytes, [&](const rig::Rig& rig, const std::vector<rig::SourceRef>& read) {
        return exports::saveIntoScene(text, rig, read).bytes;
    });
    try {
        const rig::GdtfType type = rig::readGdtfDescription(bytes);
        for (const auto& [mode, footprints] : type.footprints) {
            for (const auto& [dmxBreak, footprint] : footprints)
                fuzz::check(dmxBreak >= 1 && footprint >= 1, "breaks and footprints count from 1");
        }
    } catch (const rig::ImportRefused& refused) {
        fuzz::check(refused.why.starts_with("line "), "a refused description says its line");
    }
    return 0;
}
