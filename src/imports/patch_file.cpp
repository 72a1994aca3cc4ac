#include "imports/patch_file.h"

#include "formats/csv.h"
#include "formats/xml_scan.h"
#include "formats/zip_archive.h"
#include "imports/mvr_scene.h"
#include "imports/qlc_workspace.h"
#include "imports/vectorworks_xml.h"
#include "platform/regular_file.h"
#include "rig/limits.h"
#include "rig/rig_file.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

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

// Text with a byte order mark of UTF-16: its name, and the byte of each code
// unit that holds an ASCII character.
struct Utf16 {
    const char* name;
    std::size_t asciiByte;
};

std::optional<Utf16> utf16(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE"))
        return Utf16{"UTF-16 (little-endian)", 0};
    if (bytes.starts_with("\xFE\xFF"))
        return Utf16{"UTF-16 (big-endian)", 1};
    return std::nullopt;
}

// XML starts with a '<', after a byte order mark and blanks.
bool looksLikeXml(std::string_view bytes)
{
    std::size_t unit = 1;
    std::size_t ascii = 0;
    if (const std::optional<Utf16> wide = utf16(bytes)) {
        unit = 2;
        ascii = wide->asciiByte;
        bytes.remove_prefix(2);
    } else if (bytes.starts_with(formats::csv::kByteOrderMark)) {
        bytes.remove_prefix(formats::csv::kByteOrderMark.size());
    }
    for (; bytes.size() >= unit; bytes.remove_prefix(unit)) {
        if (unit == 2 && bytes[1 - ascii] != '\0')
            return false;
        const char c = bytes[ascii];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return c == '<';
    }
    return false;
}

// Why a file that could not be read was refused, as a sentence.
std::string readFailureText(const platform::FileReadFailure& failure)
{
    using Kind = platform::FileReadFailure::Kind;
    switch (failure.kind) {
    case Kind::System:
        return failure.why;
    case Kind::Folder:
        return "It is a folder";
    case Kind::NotRegular:
        return "It is not a regular file";
    case Kind::TooLarge:
        break;
    }
    return "The file is " + std::to_string(failure.size >> 20) + " MB; a patch file of more than "
        + std::to_string(kMaxPatchFileBytes >> 20) + " MB is not read";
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
            if (!read.unreadColumns.empty())
                import.notes.push_back(unreadColumnsText(read.unreadColumns));
        } catch (const RigFileError& error) {
            throw ImportRefused{error.what()};
        }
    });
}

// The rig keeps where it came from where it can be saved back there.
PatchImport withSource(PatchImport import, const std::filesystem::path& path, const std::string& digest)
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
std::string digestOfFile(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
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
    if (!looksLikeXml(bytes)) {
        if (const std::optional<Utf16> wide = utf16(bytes))
            return refused(std::string("The file is ") + wide->name
                + " text; a rig file is read as UTF-8, as a spreadsheet saves \"CSV UTF-8\"");
        return readCsv(bytes);
    }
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

PatchImport readPatchFile(const std::filesystem::path& path)
{
    auto opened = platform::openRegularFile(path);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&opened))
        return refused(readFailureText(*failure));
    platform::FileDescriptor& file = std::get<platform::FileDescriptor>(opened);
    std::string start(kSniffBytes, '\0');
    ssize_t got = 0;
    do
        got = ::pread(file.get(), start.data(), start.size(), 0);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return refused(std::strerror(errno));
    start.resize(static_cast<std::size_t>(got));
    if (looksLikeZip(start))
        return withSource(readMvrFile(std::move(file)), path, digestOfFile(path));
    auto bytes = platform::readOpenFile(file, kMaxPatchFileBytes);
    if (const auto* failure = std::get_if<platform::FileReadFailure>(&bytes))
        return refused(readFailureText(*failure));
    const std::string& read = std::get<std::string>(bytes);
    return withSource(readPatchBytes(read), path, fileDigest(read));
}

std::string refusalText(const std::string& path, const std::string& why)
{
    return "Cannot read the rig file \"" + path + "\". " + why;
}

}  // namespace rig
