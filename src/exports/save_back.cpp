#include "exports/save_back.h"

#include "exports/mvr_scene_writer.h"
#include "exports/qlc_workspace_writer.h"
#include "formats/refused.h"
#include "formats/zip_archive.h"
#include "formats/zip_writer.h"
#include "imports/mvr_scene.h"
#include "imports/patch_file.h"
#include "imports/qlc_workspace.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "rig/limits.h"
#include "exports/xml_outline.h"

#include <algorithm>
#include <cctype>

namespace exports {

namespace {

std::string cannotSave(const std::filesystem::path& path, const std::string& why)
{
    return "Cannot save into \"" + path.string() + "\". " + why;
}

void writeWhole(const std::filesystem::path& path, std::string_view bytes)
{
    try {
        platform::writeFileAtomically(path, bytes, platform::ReadOnlyFolder::Refuse);
    } catch (const platform::FileWriteError& error) {
        throw SaveBackError(cannotSave(path, error.code().message()));
    }
}

// The scene's new archive: its description saved into, every other entry as it was.
SavedPatch saveIntoArchive(const std::string& archive, const rig::Rig& rig, const std::vector<rig::SourceRef>& read)
{
    formats::UnpackBudget budget;
    formats::ZipArchive zip = formats::ZipArchive::openBytes(archive, "the MVR file", budget);
    if (!zip.contains(kSceneDescription))
        throw formats::Refused{std::string("the archive holds no ") + kSceneDescription};
    const std::string scene = zip.read(kSceneDescription, rig::kMaxPatchFileBytes);
    SavedPatch saved = saveIntoScene(scene, rig, read);
    saved.bytes = formats::withZipEntry(archive, kSceneDescription, saved.bytes);
    return saved;
}

// The GDTF files of the scene the rig was read from, for the fixtures that came from it.
GdtfFiles gdtfFilesOf(const rig::Rig& rig)
{
    GdtfFiles files;
    if (!rig.source || rig.source->format != rig::kMvrSceneFormat) {
        files.missing = "the rig was not read from an MVR scene";
        return files;
    }
    files.missing = "not in " + rig.source->path.filename().string();
    try {
        auto opened = platform::openRegularFile(rig.source->path);
        if (const auto* failure = std::get_if<platform::FileReadFailure>(&opened))
            throw formats::Refused{failure->why};
        formats::UnpackBudget budget;
        formats::ZipArchive zip = formats::ZipArchive::openDescriptor(
            std::get<platform::FileDescriptor>(opened).release(), "the MVR file", budget);
        const std::string scene = zip.read(kSceneDescription, rig::kMaxPatchFileBytes);
        const XmlOutline xml(scene);
        for (std::size_t i = 0; i < xml.elements().size(); ++i) {
            const std::size_t spec = xml[i].name == "Fixture" ? xml.child(i, "GDTFSpec") : XmlElement::kNone;
            if (spec == XmlElement::kNone)
                continue;
            const std::string name = rig::gdtfEntryName(trimmedText(xml.text(spec)));
            files.specOf.emplace(xml.attribute(i, "uuid"), name);
        }
        for (const rig::Fixture& fixture : rig.fixtures) {
            const auto spec = files.specOf.find(fixture.source.id);
            if (spec != files.specOf.end() && !files.bytes.contains(spec->second) && zip.contains(spec->second))
                files.bytes.emplace(spec->second, zip.read(spec->second));
        }
    } catch (const formats::Refused& refused) {
        files.missing = rig.source->path.filename().string() + " cannot be read: " + refused.why;
    }
    return files;
}

}  // namespace

bool canSaveBack(const rig::Rig& rig)
{
    return rig.source && (rig.source->format == rig::kQlcWorkspaceFormat || rig.source->format == rig::kMvrSceneFormat);
}

SaveBackPlan planSaveBack(const rig::Rig& rig, const DefinitionLookup& definitions)
{
    if (!canSaveBack(rig))
        throw SaveBackError("The rig was not read from a QLC+ workspace or an MVR scene.");
    const rig::PatchSource& source = *rig.source;
    auto read = platform::readRegularFile(source.path);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&read))
        throw SaveBackError(cannotSave(source.path, failure->why));
    const std::string& bytes = std::get<std::string>(read);
    SaveBackPlan plan;
    plan.path = source.path;
    plan.digest = rig::fileDigest(bytes);
    plan.changedOnDisk = plan.digest != source.digest;
    try {
        SavedPatch saved = source.format == rig::kQlcWorkspaceFormat
            ? saveIntoWorkspace(bytes, rig, source.read, definitions)
            : saveIntoArchive(bytes, rig, source.read);
        plan.bytes = std::move(saved.bytes);
        plan.report = std::move(saved.report);
        plan.refs = std::move(saved.refs);
    } catch (const formats::Refused& refused) {
        throw SaveBackError(cannotSave(source.path, "It holds no " + source.format + " now: " + refused.why));
    }
    return plan;
}

void commitSaveBack(const SaveBackPlan& plan, rig::Rig& rig)
{
    auto now = platform::readRegularFile(plan.path);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&now))
        throw SaveBackError(cannotSave(plan.path, failure->why));
    if (rig::fileDigest(std::get<std::string>(now)) != plan.digest)
        throw SaveBackError(cannotSave(plan.path, "It has changed on disk since the rig's changes were worked out; "
                                                  "nothing was written"));
    writeWhole(plan.path, plan.bytes);
    for (std::size_t i = 0; i < rig.fixtures.size() && i < plan.refs.size(); ++i)
        rig.fixtures[i].source = plan.refs[i];
    rig.source->read = plan.refs;
    rig.source->digest = rig::fileDigest(plan.bytes);
}

PatchFormat patchFormatOf(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".qxw" ? PatchFormat::QlcWorkspace
        : extension == ".mvr"  ? PatchFormat::MvrScene
                               : PatchFormat::RigFile;
}

SavedPatch newPatchFile(const rig::Rig& rig, PatchFormat format, const DefinitionLookup& definitions)
{
    if (format == PatchFormat::RigFile)
        throw SaveBackError("A rig file is no QLC+ workspace or MVR scene.");
    return format == PatchFormat::QlcWorkspace ? newWorkspace(rig, definitions) : newScene(rig, gdtfFilesOf(rig));
}

SaveReport exportRig(
    const std::filesystem::path& path, const rig::Rig& rig, PatchFormat format, const DefinitionLookup& definitions)
{
    if (format == PatchFormat::RigFile)
        throw SaveBackError(cannotSave(path, "A rig file is no QLC+ workspace or MVR scene."));
    SavedPatch saved = newPatchFile(rig, format, definitions);
    writeWhole(path, saved.bytes);
    return std::move(saved.report);
}

std::string saveReportText(const std::filesystem::path& path, const SaveReport& report)
{
    std::string text = "Saved into \"" + path.filename().string() + "\": " + changeSummary(report) + ".";
    for (const std::string& note : report.notes)
        text += "\n" + note;
    return text;
}

}  // namespace exports
