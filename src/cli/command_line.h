#pragma once

#include "cli/exit_codes.h"
#include "rdm/ola_bus.h"
#include "rig/rig_labels.h"
#include "sheet/sheet_params.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The program's command line: what the arguments ask for, checked before
// anything runs. Nothing here touches the file system, the environment or Qt.

namespace cli {

enum class Mode {
    Window,       // no argument, or only --settings
    Help,         // --help
    Version,      // --version
    Export,       // --export FILE
    ListStock,    // --list-stock
    ListFixtures, // --list-fixtures [TEXT]
    RdmDiscover,  // --rdm-universe U --rdm-discover
    RdmAssign,    // --rdm-universe U --rdm-assign
    Rig,          // --rig FILE with --check, --export, --patch-sheet, --save-rig or --rdm-assign
    Highlight,    // --rig FILE --highlight FIXTURE[,FIXTURE...]
};

enum class ExportFormat { Bmp, Png, Pdf };

// The sheet as the window would show it; the defaults are the window's design
// values (S 1, L 1, N 10, R 10, P 10, Spot, "AD", footer shown).
struct SheetOptions {
    sheet::SheetParams params;
    int typeIndex = 0;            // the type group's item index: 0 Spot, 1 Pump, 2 Valve, -1 none
    std::string nameText = "AD";  // UTF-8, at most sheet::kNameLimit characters
    bool footer = true;
    bool operator==(const SheetOptions&) const = default;
};

// The label stock output of a .pdf export.
struct StockOptions {
    std::optional<std::string> stock;  // "BRAND PART"; none: the default stock
    std::optional<int> sheets = 1;     // 1 or more; none for "all"
    int startLabel = 1;                // one based, on the first page
    double offsetX = 0;                // millimetres, to the right, within kMaxOffsetMm either way
    double offsetY = 0;                // millimetres, down, within kMaxOffsetMm either way
    bool operator==(const StockOptions&) const = default;
};

struct RdmOptions {
    std::uint32_t universe = 0;                      // the OLA universe
    std::optional<std::filesystem::path> orderFile;  // UIDs in line order; none: UID order
    std::uint16_t olaPort = rdm::kOlaDefaultPort;    // olad's RPC port on 127.0.0.1, 1 to 65535
    bool operator==(const RdmOptions&) const = default;
};

// What to do with a rig file.
struct RigOptions {
    std::filesystem::path file;                           // --rig
    bool check = false;                                   // --check
    std::optional<std::filesystem::path> labelsPdf;       // --export, a .pdf
    std::optional<std::filesystem::path> patchSheet;      // --patch-sheet, a .pdf
    bool patchSheetTypes = false;                         // --patch-sheet-types
    std::optional<std::filesystem::path> savedRig;        // --save-rig
    rig::LabelOrder order = rig::LabelOrder::Rig;         // --sort rig|address|fixture
    rig::LabelLayout layout = rig::LabelLayout::Fill;     // --label-layout fill|tile
    bool rdmAssign = false;                               // --rdm-assign, with the order file and port of RdmOptions
    std::optional<std::filesystem::path> rdmReport = {};  // --rdm-report, a .csv
    std::vector<std::string> highlight = {};              // --highlight: fixture numbers, each non-empty
    bool operator==(const RigOptions&) const = default;
};

struct Request {
    Mode mode = Mode::Window;
    std::optional<std::filesystem::path> settingsFile;  // Window, and Rig for the profiles beside it
    std::filesystem::path exportFile;                   // Export only
    ExportFormat format = ExportFormat::Bmp;            // Export only, from the file's extension
    SheetOptions sheet;                                 // Export and RdmAssign
    StockOptions stock;                                 // Export to .pdf only
    RdmOptions rdm;                                     // RdmDiscover, RdmAssign, Rig with --rdm-assign, Highlight
    RigOptions rig;                                     // Rig and Highlight; its labels take stock (not --sheets)
    std::string fixtureSearch;                          // ListFixtures: the words searched for; empty: all
};

// Why the arguments were refused, as one sentence naming the option and the
// values it takes.
struct Refusal {
    std::string message;
};

inline constexpr double kMaxOffsetMm = 10.0;  // as the print dialog's offset

// Reads the arguments after the program's name. Options take their value as
// the next argument or after "=" (--start=25); each may be given once. --help
// and --version end the reading where they stand. Numbers are whole decimal
// numbers; a value out of range is refused, never clamped.
std::variant<Request, Refusal> parseCommandLine(std::span<const std::string_view> arguments);

// The --help text, every option with its values and default, and the exit codes.
std::string helpText();
// The --version text: the program's name and version.
std::string versionText();

// Whether the window can open: Qt's platform (QT_QPA_PLATFORM, empty when
// unset) with the X11 and Wayland display variables. xcb needs DISPLAY,
// wayland WAYLAND_DISPLAY, no platform set either of them, and any other
// platform (offscreen, vnc, ...) needs neither.
bool hasDisplay(std::string_view qtPlatform, std::string_view display, std::string_view waylandDisplay);

// The one line printed when hasDisplay is false.
std::string noDisplayMessage();

}  // namespace cli
