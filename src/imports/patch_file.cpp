#include "imports/patch_file.h"

#include "rig/limits.h"
#include "imports/mvr_scene.h"
#include "imports/qlc_workspace.h"
#include "rig/rig_file.h"
#include "imports/vectorworks_xml.h"
#include "formats/xml_scan.h"
#include "formats/zip_archive.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace rig {

using formats::XmlScan;
using formats::utf8;
using formats::looksLikeZip;

namespace {

using namespace Qt::Literals::StringLiterals;

PatchImport refused(std::string why)
{
    PatchImport import;
    import.refusal = std::move(why);
    return import;
}

// The first bytes say whether the file is a zip archive.
constexpr std::size_t kSniffBytes = 4;

// XML starts with a '<', after a byte order mark and blanks.
bool looksLikeXml(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

// A rig file, or a console's CSV export with the rig file's column names.
PatchImport readCsv(std::string_view bytes)
{
    return readGuarded(kCsvFormat, [&](PatchImport& import) {
        try {
            ReadRig read = parseRigFile(bytes);
            import.rig = std::move(read.rig);
            for (const RowProblem& problem : read.problems)
                import.skipped.push_back(rowProblemText(problem));
        } catch (const RigFileError& error) {
            throw ImportRefused{error.what()};
        }
    });
}

// The rig keeps where it came from where it can be saved back there.
PatchImport withSource(PatchImport import, const std::string& path, const std::string& digest)
{
    if (import.refusal || (import.format != kQlcWorkspaceFormat && import.format != kMvrSceneFormat))
        return import;
    PatchSource source{std::filesystem::absolute(path), import.format, digest, {}};
    source.read.reserve(import.rig.fixtures.size());
    for (const Fixture& fixture : import.rig.fixtures)
        source.read.push_back(fixture.source);
    // Saving back finds each fixture by its ID or uuid (and break): without
    // one, or with one used twice, a fixture could not be found again.
    std::vector<SourceRef> sorted = source.read;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()
        || std::any_of(sorted.begin(), sorted.end(), [](const SourceRef& ref) { return ref.id.empty(); })) {
        import.notes.push_back(std::string("The rig cannot be saved back into this ") + import.format
            + ": a fixture has no " + (import.format == kMvrSceneFormat ? "uuid" : "ID") + " or shares it with another");
        return import;
    }
    import.rig.source = std::move(source);
    return import;
}

// The digest of a file read in place, or empty where it cannot be read.
std::string digestOfFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex().toStdString();
}

}  // namespace

std::string fileDigest(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
        QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

PatchImport readPatchBytes(std::string_view bytes)
{
    if (looksLikeZip(bytes))
        return readMvrBytes(bytes);
    if (!looksLikeXml(bytes))
        return readCsv(bytes);
    // One scan: the root says the format, whose reader goes on from there.
    return readGuarded({}, [&](PatchImport& import) {
        XmlScan xml(bytes);
        xml.root();
        if (xml.name() == "Workspace"_L1) {
            import.format = kQlcWorkspaceFormat;
            readQlcWorkspace(xml, import);
        } else if (xml.name() == "SLData"_L1) {
            import.format = kVectorworksXmlFormat;
            readVectorworksXml(xml, import);
        } else if (xml.name() == "GeneralSceneDescription"_L1) {
            throw ImportRefused{"this is the scene description of an MVR file; open the .mvr archive that holds it"};
        } else {
            throw ImportRefused{"XML with a <" + utf8(xml.name()) + "> root is not a known patch format"};
        }
    });
}

PatchImport readPatchFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return refused(std::strerror(errno));
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return refused(std::strerror(EISDIR));
    std::string start(kSniffBytes, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(file.gcount()));
    if (looksLikeZip(start))
        return withSource(readMvrFile(path), path, digestOfFile(path));
    file.clear();
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size > kMaxPatchFileBytes) {
        return refused("The file is " + std::to_string(size >> 20) + " MB; a patch file of more than "
            + std::to_string(kMaxPatchFileBytes >> 20) + " MB is not read");
    }
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)), '\0');
    file.seekg(0);
    if (size < 0 || !file.read(bytes.data(), size))
        return refused(std::strerror(errno));
    return withSource(readPatchBytes(bytes), path, fileDigest(bytes));
}

std::string refusalText(const std::string& path, const std::string& why)
{
    return "Cannot read the rig file \"" + path + "\". " + why;
}

}  // namespace rig
