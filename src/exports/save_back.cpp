/*
 * Saves a rig back into the QLC+ workspace or MVR archive it was read from, and exports rigs as
 * new files of either kind. planSaveBack reads the source file, records its digest and works out
 * the new bytes without writing. commitSaveBack must follow: it rereads the file and refuses if
 * the digest differs from the plan's. After the write it points the rig's fixtures, its read list
 * and its digest at the new file. LibraryGdtf and gdtfFilesOf choose which GDTF files go into an
 * MVR archive: the scene's own where it has them, otherwise the fixture library's.
 */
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
#include <functional>
#include <optional>
#include <map>
#include <set>

namespace exports {

namespace {

std::string cannotSave(const std::filesystem::path& path, const std::string& why)
{
    return "Cannot save into \"" + path.string() + "\". " + why;
}

void writeWhole(const std::filesystem::path& path, std::string_view bytes)
{
    try {
        // The write is atomic, so a failure leaves the old file whole. The error's system message
        // becomes the SaveBackError text.
        platform::writeFileAtomically(path, bytes, platform::ReadOnlyFolder::Refuse);
    } catch (const platform::FileWriteError& error) {
        throw SaveBackError(cannotSave(path, error.code().message()));
    }
}

// The fixture library's GDTF files of fixtures, each read once.
class LibraryGdtf {
public:
    // Holds the lookup by reference, so the lookup must outlive this object.
    explicit LibraryGdtf(const DefinitionLookup& definitions) : definitions_(definitions) { }

    // The library's file of the fixture as an entry named as the file, its
    // bytes added to `bytes` unless `present` says an archive holds that
    // entry (taken to be that one); nullopt where the library has none or it
    // cannot be read (named in notes(), once).
    std::optional<GdtfOf> of(const rig::Fixture& fixture, const std::function<bool(const std::string&)>& present,
        std::map<std::string, std::string, std::less<>>& bytes)
    {
        const std::optional<Definition> definition = definitions_ ? definitions_(fixture) : std::nullopt;
        // A file that failed once is skipped on later calls, so its note is written only once.
        if (!definition || definition->gdtfFile.empty() || unreadable_.contains(definition->gdtfFile))
            return std::nullopt;
        // The archive entry is named after the file name only, so two library paths with the same
        // name share one entry.
        const std::string entry = definition->gdtfFile.filename().string();
        if (!present(entry)) {
            // The read is capped at kMaxPatchFileBytes, and a file over the cap fails like an
            // unreadable one.
            auto read = platform::readRegularFile(definition->gdtfFile, rig::kMaxPatchFileBytes);
            if (const auto* failure = std::get_if<platform::FileReadFailure>(&read)) {
                unreadable_.insert(definition->gdtfFile);
                notes_.push_back(definition->gdtfFile.string() + ": cannot be included: " + failure->why);
                return std::nullopt;
            }
            // emplace does not replace an entry that `bytes` already holds.
            bytes.emplace(entry, std::move(std::get<std::string>(read)));
        }
        return GdtfOf{entry, definition->mode};
    }

    const std::vector<std::string>& notes() const { return notes_; }

private:
    const DefinitionLookup& definitions_;
    std::set<std::filesystem::path> unreadable_;
    std::vector<std::string> notes_;
};

// The scene's new archive: its description saved into, every other entry as
// it was. A fixture added in the rig whose type the scene has no GDTF file of
// takes the library's, added to the archive.
SavedPatch saveIntoArchive(const std::string& archive, const rig::Rig& rig, const std::vector<rig::SourceRef>& read,
    const DefinitionLookup& definitions)
{
    formats::UnpackBudget budget;
    formats::ZipArchive zip = formats::ZipArchive::openBytes(archive, "the MVR file", budget);
    if (!zip.contains(kSceneDescription))
        throw formats::Refused{std::string("the archive holds no ") + kSceneDescription};
    const std::string scene = zip.read(kSceneDescription, rig::kMaxPatchFileBytes);
    LibraryGdtf library(definitions);
    std::map<std::string, std::string, std::less<>> adding;
    std::vector<std::optional<GdtfOf>> otherwise(rig.fixtures.size());
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        // Only fixtures with no source ID are new to the scene and may need a library file. The
        // others keep the scene's own files.
        if (rig.fixtures[i].source.id.empty())
            otherwise[i] = library.of(
                rig.fixtures[i], [&](const std::string& entry) { return zip.contains(entry) || adding.contains(entry); },
                adding);
    }
    SavedPatch saved = saveIntoScene(scene, rig, read, otherwise);
    // Library notes go first in the report, ahead of the scene writer's notes.
    saved.report.notes.insert(saved.report.notes.begin(), library.notes().begin(), library.notes().end());
    // Only the files the new fixtures name: a scene fixture of the type may have given them its own.
    std::set<std::string> named;
    if (!adding.empty()) {
        // The saved description is searched for GdtfFile elements, because saveIntoScene may have
        // given a new fixture a scene fixture's file instead of the library's.
        const XmlOutline xml(saved.bytes);
        for (std::size_t i = 0; i < xml.elements().size(); ++i)
            if (xml[i].name == rig::kGdtfFileElement)
                named.insert(rig::gdtfEntryName(trimmedText(xml.text(i))));
    }
    // The description entry is replaced while every other entry is kept.
    saved.bytes = formats::withZipEntry(archive, kSceneDescription, saved.bytes);
    for (const auto& [entry, bytes] : adding) {
        // A library file read but named by no fixture in the saved description is left out of the
        // archive.
        if (!named.contains(entry))
            continue;
        saved.bytes = formats::withZipEntry(saved.bytes, entry, bytes);
        saved.report.notes.push_back(entry + " added to the archive from the fixture library");
    }
    return saved;
}

// The GDTF files of the scene the rig was read from, for the fixtures that came from it.
void readSceneFiles(const rig::Rig& rig, GdtfFiles& files)
{
    // This default reason stays for any fixture whose file is not in the scene, and is replaced
    // only when the archive cannot be read.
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
        // Every Fixture element at any depth with a GDTF file is mapped by its uuid attribute to
        // that file's entry name.
        for (std::size_t i = 0; i < xml.elements().size(); ++i) {
            const std::size_t fileElement
                = xml[i].name == "Fixture" ? xml.child(i, rig::kGdtfFileElement) : XmlElement::kNone;
            if (fileElement == XmlElement::kNone)
                continue;
            const std::string name = rig::gdtfEntryName(trimmedText(xml.text(fileElement)));
            files.gdtfFileOf.emplace(xml.attribute(i, "uuid"), name);
        }
        for (const rig::Fixture& fixture : rig.fixtures) {
            const auto file = files.gdtfFileOf.find(fixture.source.id);
            // Only files of fixtures the rig came from are read, each entry once, and only when
            // the archive holds it.
            if (file != files.gdtfFileOf.end() && !files.bytes.contains(file->second) && zip.contains(file->second))
                files.bytes.emplace(file->second, zip.read(file->second));
        }
    } catch (const formats::Refused& refused) {
        // Anything gathered before the failure is kept in `files`.
        files.missing = rig.source->path.filename().string() + " cannot be read: " + refused.why;
    }
}

// The GDTF files a new scene of the rig includes: the scene's, where the rig
// was read from one, for its fixtures and for any other fixture of their
// types; the library's for the rest. A library file named as one of the
// scene's is taken to be that one.
GdtfFiles gdtfFilesOf(const rig::Rig& rig, const DefinitionLookup& definitions)
{
    GdtfFiles files;
    // Scene files can only come from a rig read from an MVR scene. Any other source leaves
    // gdtfFileOf empty.
    if (rig.source && rig.source->format == rig::kMvrSceneFormat)
        readSceneFiles(rig, files);
    else
        files.missing = "the rig was not read from an MVR scene";
    const auto sceneFile = [&](const rig::Fixture& fixture) -> const std::string* {
        const auto file = files.gdtfFileOf.find(fixture.source.id);
        // A fixture counts as having a scene file only when the entry's bytes were actually read.
        return file != files.gdtfFileOf.end() && files.bytes.contains(file->second) ? &file->second : nullptr;
    };
    std::map<std::string, std::string> byType;
    for (const rig::Fixture& fixture : rig.fixtures)
        if (const std::string* entry = sceneFile(fixture))
            byType.try_emplace(fixture.type, *entry);
    LibraryGdtf library(definitions);
    files.otherwise.resize(rig.fixtures.size());
    for (std::size_t i = 0; i < rig.fixtures.size(); ++i) {
        const rig::Fixture& fixture = rig.fixtures[i];
        if (sceneFile(fixture))
            continue;
        if (const auto type = byType.find(fixture.type); type != byType.end()) {
            // A type match reuses the scene's file but with this fixture's own mode.
            files.otherwise[i] = GdtfOf{type->second, fixture.mode};
            continue;
        }
        // A library file named like an entry already in bytes is not read, and that entry is used
        // instead.
        files.otherwise[i] = library.of(
            fixture, [&](const std::string& entry) { return files.bytes.contains(entry); }, files.bytes);
    }
    files.notes = library.notes();
    // The reason is extended only when a library was consulted.
    if (definitions)
        files.missing += " and the fixture library holds none";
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
    // The digest is that of the bytes read right now, not the one stored when the rig was read.
    auto read = platform::readRegularFile(source.path);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&read))
        throw SaveBackError(cannotSave(source.path, failure->why));
    const std::string& bytes = std::get<std::string>(read);
    SaveBackPlan plan;
    plan.path = source.path;
    plan.digest = rig::fileDigest(bytes);
    // A file that changed since it was read is only flagged; the plan is still worked out from the
    // current bytes.
    plan.changedOnDisk = plan.digest != source.digest;
    try {
        SavedPatch saved = source.format == rig::kQlcWorkspaceFormat
            ? saveIntoWorkspace(bytes, rig, source.read, definitions)
            : saveIntoArchive(bytes, rig, source.read, definitions);
        plan.bytes = std::move(saved.bytes);
        plan.report = std::move(saved.report);
        plan.refs = std::move(saved.refs);
    } catch (const formats::Refused& refused) {
        // A file that no longer parses as its recorded format becomes a SaveBackError naming that
        // format.
        throw SaveBackError(cannotSave(source.path, "It holds no " + source.format + " now: " + refused.why));
    }
    return plan;
}

void commitSaveBack(const SaveBackPlan& plan, rig::Rig& rig)
{
    auto now = platform::readRegularFile(plan.path);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&now))
        throw SaveBackError(cannotSave(plan.path, failure->why));
    // If the file changed after planning, nothing is written, so the plan's edits never land on
    // bytes they were not made for.
    if (rig::fileDigest(std::get<std::string>(now)) != plan.digest)
        throw SaveBackError(cannotSave(plan.path, "It has changed on disk since the rig's changes were worked out; "
                                                  "nothing was written"));
    writeWhole(plan.path, plan.bytes);
    // Bounded by both sizes, in case the rig's fixtures and the plan's refs differ in count.
    for (std::size_t i = 0; i < rig.fixtures.size() && i < plan.refs.size(); ++i)
        rig.fixtures[i].source = plan.refs[i];
    // Storing the new refs and digest lets the next plan treat the written file as the one read,
    // so it is not flagged as changed on disk.
    rig.source->read = plan.refs;
    rig.source->digest = rig::fileDigest(plan.bytes);
}

PatchFormat patchFormatOf(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    // The extension is lowercased, so ".QXW" and ".Mvr" match as well.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Every extension other than ".qxw" or ".mvr", including none, is taken as a rig file.
    return extension == ".qxw" ? PatchFormat::QlcWorkspace
        : extension == ".mvr"  ? PatchFormat::MvrScene
                               : PatchFormat::RigFile;
}

SavedPatch newPatchFile(const rig::Rig& rig, PatchFormat format, const DefinitionLookup& definitions)
{
    if (format == PatchFormat::RigFile)
        throw SaveBackError("A rig file is no QLC+ workspace or MVR scene.");
    // A new scene first gathers its GDTF files from the source scene and the library.
    return format == PatchFormat::QlcWorkspace ? newWorkspace(rig, definitions) : newScene(rig, gdtfFilesOf(rig, definitions));
}

SaveReport exportRig(
    const std::filesystem::path& path, const rig::Rig& rig, PatchFormat format, const DefinitionLookup& definitions)
{
    // Rig files are refused here too, so the message can name the path.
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
    // The first line names only the file, not its folder, and each note follows on a line of its
    // own.
    return text;
}

}  // namespace exports
