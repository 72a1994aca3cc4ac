/*
 * Lays out and paints the patch sheet on a paged device, and wraps that into PDF bytes or a file.
 * PatchSheetPainter runs layOut twice over the rows that rig::patchRows gives. The first pass
 * paints nothing: it only advances y_ and records in pageUniverses_ which universes each page
 * shows. The second pass paints, using that record for the "page n of N" and universe list in each
 * head. Both passes must break pages at the same places, so every height step is taken whether or
 * not drawing_ is set. Drawing coordinates are points, because the painter is scaled from the
 * device's dpi.
 */
#include "picture/patch_sheet.h"

#include "picture/label_pages.h"
#include "picture/pdf_file.h"
#include "platform/byte_text.h"
#include "rig/address_text.h"
#include "rig/patch_plan.h"
#include "sheet/texts.h"
#include "stock/length.h"
#include "types/counted.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

namespace picture {

namespace {

constexpr double kMargin = 36;  // points on every side
constexpr double kPageHeadHeight = 38;
constexpr double kUniverseGap = 16;
constexpr double kUniverseHeadHeight = 24;
constexpr int kCellsPerBarRow = 64;
// A channel with 0-based index c sits in bar row c / 64, column c % 64.
constexpr int kBarRows = rig::kLastAddress / kCellsPerBarRow;
constexpr double kCellHeight = 11;
constexpr double kBarLabelWidth = 18;  // the channel number before each bar row
constexpr double kBarGap = 10;
constexpr double kRowHeight = 13;
constexpr double kProblemHeight = 12;
constexpr double kSwatch = 8;  // the fixture's colour before its row
constexpr double kBodySize = 9;  // points: table, notes, problems and the bar's numbers
constexpr double kTitleSize = 12;
constexpr double kHeadingSize = 14;
const QColor kProblemColour(200, 0, 0);
const QColor kGrid(170, 170, 170);

// The table's columns: heading and share of the width.
struct TableColumn {
    const char* heading;
    double share;
};
// The shares add up to 1.00. Each column's left edge is the running sum of the earlier shares
// times the area's width.
constexpr std::array<TableColumn, 9> kColumns{{
    {"Address", 0.10},
    {"Last", 0.07},
    {"Fixture", 0.08},
    {"Name", 0.14},
    {"Type", 0.13},
    {"Mode", 0.11},
    {"Ch", 0.05},
    {"Position", 0.09},
    {"Switches ON", 0.23},
}};

// A font of the given size in points on a painter scaled to points: the
// device's own resolution would scale it a second time.
QFont sheetFont(const QPaintDevice& device, double points, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    // Divides by the same factor that the painter's scale multiplies by, so the two cancel and the
    // text comes out at the given point size.
    font.setPointSizeF(points * stock::kPointsPerInch / device.logicalDpiY());
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString addressCell(int address)
{
    const std::string three = sheet::intToThreeCifra(address);
    // Falls back to the plain number when intToThreeCifra returns an empty string.
    return three.empty() ? QString::number(address) : platform::textFromBytes(three);
}

// "Universe 4", "Universes 1, 2 and 5".
QString universesText(const std::vector<int>& universes)
{
    // For [1, 2, 5] the loop puts ", " between items and " and " before the last, giving
    // "Universes 1, 2 and 5". paintPageHead calls this only with a non-empty list.
    if (universes.size() == 1)
        return QStringLiteral("Universe %1").arg(universes.front());
    QString list;
    for (std::size_t i = 0; i < universes.size(); ++i) {
        if (i > 0)
            list += i + 1 == universes.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        list += QString::number(universes[i]);
    }
    return QStringLiteral("Universes ") + list;
}

// Lays the sheet out twice: once to count the pages and learn which
// universes each shows, then to paint, each page as it is finished.
class PatchSheetPainter {
public:
    PatchSheetPainter(
        QPagedPaintDevice& device, const rig::Rig& rig, const rig::RigView& view, const PatchSheetTitle& title)
        : device_(device),
          rig_(rig),
          view_(view),
          title_(title),
          painter_(&device),
          body_(sheetFont(device, kBodySize)),
          bold_(sheetFont(device, kBodySize, true)),
          titleFont_(sheetFont(device, kTitleSize, true)),
          heading_(sheetFont(device, kHeadingSize, true)),
          bodyMetrics_(body_, &device)
    {
        // After this scale, one drawing unit is one point.
        painter_.scale(device.logicalDpiX() / stock::kPointsPerInch, device.logicalDpiY() / stock::kPointsPerInch);
        // The callers set zero page margins, so this rectangle is the whole sheet of paper.
        const QRectF paper = device.pageLayout().fullRectPoints();
        area_ = paper.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        double left = area_.left();
        for (std::size_t c = 0; c < kColumns.size(); ++c) {
            columnLeft_[c] = left;
            left += kColumns[c].share * area_.width();
        }
        bodyAscent_ = bodyMetrics_.ascent();
    }

    void paint()
    {
        // The rows are fetched once, so both passes work from the same data.
        universes_ = rig::patchRows(rig_, view_);
        drawing_ = false;
        layOut();
        drawing_ = true;
        layOut();
    }

private:
    void layOut()
    {
        // page_ is reset so that the drawing pass indexes pageUniverses_ from the first page
        // again.
        page_ = 0;
        beginPage();
        // With no universes, the counting pass still opens one page, so the empty sheet reads
        // "page 1 of 1".
        if (universes_.empty() && drawing_) {
            painter_.setFont(heading_);
            painter_.drawText(QPointF(area_.left(), y_ + 14), QStringLiteral("The rig has no fixtures"));
        }
        for (std::size_t u = 0; u < universes_.size(); ++u) {
            // A universe that starts at the top of the page gets no gap and is never moved on,
            // even if it is taller than the page. Its rows then break inside paintUniverse.
            const bool pageStart = y_ == contentTop_;
            if (!pageStart && y_ + kUniverseGap + universeHeight(universes_[u]) > area_.bottom())
                newPage();
            else if (!pageStart)
                y_ += kUniverseGap;
            // Called before paintUniverse, so the universe is listed on the page where it starts.
            showsUniverse(u);
            paintUniverse(u);
        }
    }

    // In the counting pass, notes that the page shows universe u.
    void showsUniverse(std::size_t u)
    {
        if (drawing_)
            return;
        std::vector<int>& shown = pageUniverses_.back();
        // Compares only with the last entry, so a universe that goes on across a break is listed
        // once per page.
        if (shown.empty() || shown.back() != universes_[u].universe)
            shown.push_back(universes_[u].universe);
    }

    void newPage()
    {
        // The device already holds its first page, so newPage is called only between pages.
        if (drawing_)
            device_.newPage();
        ++page_;
        beginPage();
    }

    void beginPage()
    {
        y_ = area_.top();
        // The counting pass adds one list per page, so once it ends, pageUniverses_.size() is the
        // page count. The head's height is added in both passes.
        if (!drawing_)
            pageUniverses_.emplace_back();
        else
            paintPageHead();
        y_ += kPageHeadHeight;
        contentTop_ = y_;
    }

    void paintPageHead()
    {
        painter_.setPen(Qt::black);
        painter_.setFont(titleFont_);
        painter_.drawText(QPointF(area_.left(), y_ + kTitleSize), platform::textFromBytes(title_.title));
        painter_.setFont(body_);
        const QRectF firstLine(area_.left(), y_, area_.width(), kTitleSize + 3);
        painter_.drawText(firstLine, Qt::AlignRight | Qt::AlignBottom,
            QStringLiteral("page %1 of %2").arg(page_ + 1).arg(pageUniverses_.size()));
        const QRectF secondLine(area_.left(), y_ + kTitleSize + 3, area_.width(), kRowHeight);
        painter_.drawText(secondLine, Qt::AlignLeft | Qt::AlignBottom, title_.date.toString(Qt::ISODate));
        // at(page_) stays in range because both passes make the same breaks.
        const std::vector<int>& shown = pageUniverses_.at(page_);
        if (!shown.empty())
            painter_.drawText(secondLine, Qt::AlignRight | Qt::AlignBottom, universesText(shown));
        painter_.setPen(QPen(Qt::black, 0.5));
        // The rule sits 8 points above where the content starts.
        const double rule = y_ + kPageHeadHeight - 8;
        painter_.drawLine(QPointF(area_.left(), rule), QPointF(area_.right(), rule));
    }

    double rowHeight(const rig::PatchRow& row) const
    {
        // For example, a row with two problems and a profile note is 13 + 12 × 3 = 49 points tall.
        return kRowHeight + kProblemHeight * static_cast<double>(row.problems.size() + (hasNote(row) ? 1 : 0));
    }

    double universeHeight(const rig::UniverseRows& universe) const
    {
        // The sum must match what paintUniverse advances through: the head, the bar, the gap, the
        // table heading and each row. Otherwise the fit test in layOut disagrees with the
        // painting.
        double height = kUniverseHeadHeight + kBarRows * kCellHeight + kBarGap + kRowHeight;
        for (const rig::PatchRow& row : universe.rows)
            height += rowHeight(row);
        return height;
    }

    void paintUniverse(std::size_t u)
    {
        const rig::UniverseRows& universe = universes_[u];
        if (drawing_) {
            const rig::ChannelUses channels = rig::channelUses(universe, view_);
            // Counts the channels that at least one fixture uses.
            const auto taken = std::count_if(
                channels.begin(), channels.end(), [](const rig::ChannelUse& use) { return use.fixtures > 0; });
            painter_.setPen(Qt::black);
            painter_.setFont(heading_);
            painter_.drawText(QPointF(area_.left(), y_ + 14), QStringLiteral("Universe %1").arg(universe.universe));
            painter_.setFont(body_);
            painter_.drawText(QPointF(area_.left() + 110, y_ + 14),
                QStringLiteral("%1, %2 of %3 channels taken")
                    .arg(QString::fromStdString(types::counted(universe.rows.size(), "fixture", "fixtures")))
                    .arg(taken)
                    .arg(rig::kLastAddress));
            paintBar(channels, y_ + kUniverseHeadHeight);
        }
        y_ += kUniverseHeadHeight + kBarRows * kCellHeight + kBarGap;
        paintTableHeading(universe.universe, false);
        for (const rig::PatchRow& row : universe.rows) {
            // A row that does not fit is moved whole to a new page, under a "continued" heading.
            // newPage resets y_, and the counting pass records the universe on that page too.
            if (y_ + rowHeight(row) > area_.bottom()) {
                newPage();
                showsUniverse(u);
                paintTableHeading(universe.universe, true);
            }
            paintRow(row);
        }
    }

    // The channels as cells, 64 a row: white, each run of one colour filled
    // at once, then the grid over them and a red cross on every cell taken twice.
    void paintBar(const rig::ChannelUses& channels, double top)
    {
        const double left = area_.left() + kBarLabelWidth;
        const double width = (area_.width() - kBarLabelWidth) / kCellsPerBarRow;
        painter_.setFont(body_);
        painter_.setPen(Qt::black);
        painter_.fillRect(QRectF(left, top, width * kCellsPerBarRow, kBarRows * kCellHeight), Qt::white);
        for (int row = 0; row < kBarRows; ++row) {
            const double rowTop = top + row * kCellHeight;
            // The label is the 1-based number of the row's first channel; row 2 shows 129.
            painter_.drawText(QRectF(area_.left() - 4, rowTop, kBarLabelWidth + 2, kCellHeight),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(row * kCellsPerBarRow + 1));
            // Groups the cells that follow in the same bar row into one run when they share the
            // colour and the taken or free state. For example, channels 1–6 of one red fixture
            // become one rectangle six cells wide. Free runs are left on the white background.
            for (int column = 0; column < kCellsPerBarRow;) {
                const rig::ChannelUse& use = channels[static_cast<std::size_t>(row * kCellsPerBarRow + column)];
                int end = column + 1;
                while (end < kCellsPerBarRow
                    && channels[static_cast<std::size_t>(row * kCellsPerBarRow + end)].colour == use.colour
                    && (channels[static_cast<std::size_t>(row * kCellsPerBarRow + end)].fixtures > 0)
                        == (use.fixtures > 0))
                    ++end;
                if (use.fixtures > 0)
                    painter_.fillRect(QRectF(left + column * width, rowTop, (end - column) * width, kCellHeight),
                        QColor(use.colour.red, use.colour.green, use.colour.blue));
                column = end;
            }
        }
        painter_.setPen(QPen(kGrid, 0.3));
        // The grid is drawn after the fills so its lines stay visible: kBarRows + 1 horizontal
        // lines and 65 vertical ones.
        for (int row = 0; row <= kBarRows; ++row)
            painter_.drawLine(QPointF(left, top + row * kCellHeight),
                QPointF(left + kCellsPerBarRow * width, top + row * kCellHeight));
        for (int column = 0; column <= kCellsPerBarRow; ++column)
            painter_.drawLine(QPointF(left + column * width, top),
                QPointF(left + column * width, top + kBarRows * kCellHeight));
        painter_.setPen(QPen(kProblemColour, 1.2));
        // The crosses come last so they lie over both the fills and the grid.
        for (int channel = 0; channel < rig::kLastAddress; ++channel) {
            if (channels[static_cast<std::size_t>(channel)].fixtures < 2)
                continue;
            const QRectF cell(left + (channel % kCellsPerBarRow) * width, top + (channel / kCellsPerBarRow) * kCellHeight,
                width, kCellHeight);
            painter_.drawLine(cell.topLeft(), cell.bottomRight());
            painter_.drawLine(cell.bottomLeft(), cell.topRight());
        }
    }

    void paintTableHeading(int universe, bool continued)
    {
        if (continued) {
            if (drawing_) {
                painter_.setPen(Qt::black);
                painter_.setFont(bold_);
                painter_.drawText(
                    QPointF(area_.left(), y_ + bodyAscent_), QStringLiteral("Universe %1 (continued)").arg(universe));
            }
            // The "continued" line takes one row plus 2 points before the column headings.
            y_ += kRowHeight + 2;
        }
        if (drawing_) {
            painter_.setPen(Qt::black);
            painter_.setFont(bold_);
            for (std::size_t c = 0; c < kColumns.size(); ++c)
                painter_.drawText(QPointF(columnLeft_[c] + (c == 0 ? kSwatch + 2 : 0), y_ + bodyAscent_),
                    QString::fromLatin1(kColumns[c].heading));
            painter_.setPen(QPen(Qt::black, 0.5));
            painter_.drawLine(QPointF(area_.left(), y_ + kRowHeight - 2), QPointF(area_.right(), y_ + kRowHeight - 2));
        }
        y_ += kRowHeight;
    }

    void cell(std::size_t column, const QString& value)
    {
        // A cell's text ends 3 points before the next column starts; the last column runs to the
        // area's right edge. Longer text is elided on the right so it fits.
        const double right = column + 1 < kColumns.size() ? columnLeft_[column + 1] - 3 : area_.right();
        const double left = columnLeft_[column] + (column == 0 ? kSwatch + 2 : 0);
        painter_.drawText(
            QPointF(left, y_ + bodyAscent_), bodyMetrics_.elidedText(value, Qt::ElideRight, right - left));
    }

    // Each ON switch's number in a place of its own, 1 on the left to the
    // last on the right (ten places at least), so that a column of rows
    // reads like the switches.
    void paintSwitchesOn(const types::SwitchRow& switches)
    {
        const int count = static_cast<int>(switches.switches.size());
        // The column is divided into at least ten places. For example, a 9-switch row still uses
        // ten places, so its numbers line up with those of 10-switch rows.
        const double pitch = (area_.right() - columnLeft_[8]) / std::max(count, 10);
        for (int n = 1; n <= count; ++n)
            if (switches.switches[static_cast<std::size_t>(n - 1)].on)
                painter_.drawText(QPointF(columnLeft_[8] + (n - 1) * pitch, y_ + bodyAscent_), QString::number(n));
    }

    bool hasNote(const rig::PatchRow& row) const
    {
        const rig::DipProfile* profile = view_.fixtures[row.fixture].profile;
        // Used by rowHeight in both passes and by paintRow, so the note's line is counted exactly
        // where it is painted.
        return profile && profile->name != rig::defaultProfile().name;
    }

    // "Profile "9-way 10 ON": 10 ON: DMX mode"
    QString profileNote(const rig::Fixture& fixture, const rig::DipProfile& profile) const
    {
        std::string note = "Profile \"" + profile.name + "\"";
        std::string fixed;
        // Builds a ModeIndex once per profile, on first use, and keeps it in the mutable cache.
        // try_emplace constructs one only when the profile is absent.
        const rig::ModeIndex& modes = modeIndexes_.try_emplace(&profile, profile).first->second;
        for (const std::string& s : rig::fixedSwitchNotes(modes, fixture.mode))
            fixed += (fixed.empty() ? "" : "; ") + s;
        return platform::textFromBytes(fixed.empty() ? note : note + ": " + fixed);
    }

    void paintRow(const rig::PatchRow& row)
    {
        if (!drawing_) {
            // The counting pass only advances by the height that the drawing pass will use.
            y_ += rowHeight(row);
            return;
        }
        const rig::Fixture& f = rig_.fixtures[row.fixture];
        const rig::FixtureView& view = view_.fixtures[row.fixture];
        const types::Rgb c = view.colour;
        painter_.fillRect(QRectF(area_.left(), y_ + 1.5, kSwatch, kSwatch), QColor(c.red, c.green, c.blue));
        // A row with any problem is drawn entirely in red.
        painter_.setPen(row.problems.empty() ? QColor(Qt::black) : kProblemColour);
        painter_.setFont(body_);
        cell(0, addressCell(f.address));
        // The last channel is shown only for a fixture the view has placed, and "-" otherwise.
        cell(1, view.placed ? addressCell(view.lastChannel) : QStringLiteral("-"));
        cell(2, platform::textFromBytes(f.number));
        cell(3, platform::textFromBytes(f.name));
        cell(4, platform::textFromBytes(f.type));
        cell(5, platform::textFromBytes(f.mode));
        // "?" when the fixture's channel count is unknown.
        cell(6, f.footprint ? QString::number(*f.footprint) : QStringLiteral("?"));
        cell(7, platform::textFromBytes(f.position));
        // With no switch settings in the view, the switches column stays empty.
        if (view.switches)
            paintSwitchesOn(*view.switches);
        y_ += kRowHeight;
        if (hasNote(row)) {
            painter_.setPen(Qt::black);
            // The note and each problem line start at the fixture column and take one
            // kProblemHeight each, matching rowHeight's count.
            painter_.drawText(QPointF(columnLeft_[2], y_ + bodyAscent_ - 1), profileNote(f, *view.profile));
            y_ += kProblemHeight;
        }
        painter_.setPen(kProblemColour);
        for (const std::string& problem : row.problems) {
            painter_.drawText(QPointF(columnLeft_[2], y_ + bodyAscent_ - 1), platform::textFromBytes(problem));
            y_ += kProblemHeight;
        }
    }

    QPagedPaintDevice& device_;
    const rig::Rig& rig_;
    const rig::RigView& view_;
    const PatchSheetTitle& title_;
    QPainter painter_;
    QFont body_;
    QFont bold_;
    QFont titleFont_;
    QFont heading_;
    QFontMetricsF bodyMetrics_;
    QRectF area_;
    std::array<double, kColumns.size()> columnLeft_{};
    double bodyAscent_ = 0;
    // The top, in points, of whatever comes next on the page.
    double y_ = 0;
    // Where the current page's content begins, below its head; layOut uses it to tell whether
    // nothing has been placed yet.
    double contentTop_ = 0;
    // False during the counting pass and true during the painting pass.
    bool drawing_ = false;
    std::size_t page_ = 0;
    std::vector<std::vector<int>> pageUniverses_;  // the universes each page shows, from the counting pass
    std::vector<rig::UniverseRows> universes_;
    mutable std::unordered_map<const rig::DipProfile*, rig::ModeIndex> modeIndexes_;  // of each profile a note names
};

}  // namespace

void paintPatchSheet(
    QPagedPaintDevice& device, const rig::Rig& rig, const rig::RigView& view, const PatchSheetTitle& title)
{
    // The painter is a temporary, so its QPainter ends when this statement ends.
    PatchSheetPainter(device, rig, view, title).paint();
}

namespace {

void paintPatchSheetDocument(QPdfWriter& writer, const rig::Rig& rig, const rig::RigView& view, PatchPaper paper,
    const PatchSheetTitle& title)
{
    // The painter's scale turns this resolution back into points.
    writer.setResolution(kPdfResolution);
    writer.setPageSize(QPageSize(paper == PatchPaper::Letter ? QPageSize::Letter : QPageSize::A4));
    // paintPatchSheet takes the full paper rectangle as its page, so the margins must be zero.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Patch sheet of ") + platform::textFromBytes(title.title));
    writer.setCreator(QStringLiteral("Tessarund"));
    paintPatchSheet(writer, rig, view, title);
}

}  // namespace

QByteArray patchSheetPdf(
    const rig::Rig& rig, const rig::RigView& view, PatchPaper paper, const PatchSheetTitle& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        paintPatchSheetDocument(writer, rig, view, paper, title);
    }
    return bytes;
}

void writePatchSheetPdf(const std::filesystem::path& path, const rig::Rig& rig, const rig::RigView& view,
    PatchPaper paper, const PatchSheetTitle& title, platform::ReadOnlyFolder whenReadOnly)
{
    // Errors are reported as writePdfFile reports them.
    writePdfFile(
        path, [&](QPdfWriter& writer) { paintPatchSheetDocument(writer, rig, view, paper, title); }, whenReadOnly);
}

}  // namespace picture
