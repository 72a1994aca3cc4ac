#include "picture/patch_sheet.h"

#include "picture/label_pages.h"
#include "picture/picture_file.h"
#include "platform/byte_text.h"
#include "rig/address_text.h"
#include "rig/checks.h"
#include "rig/fixture_profile.h"
#include "rig/palette.h"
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

#include <array>
#include <string_view>

namespace picture {

namespace {

constexpr double kMargin = 36;  // points on every side
constexpr int kCellsPerBarRow = 64;
constexpr double kCellHeight = 9;
constexpr double kBarLabelWidth = 18;  // the channel number before each bar row
constexpr double kRowHeight = 11;
constexpr double kProblemHeight = 10;
constexpr double kSwatch = 7;  // the fixture's colour before its row
const QColor kProblemColour(200, 0, 0);
const QColor kGrid(170, 170, 170);

// The table's columns: heading and share of the width.
struct TableColumn {
    const char* heading;
    double share;
};
constexpr std::array<TableColumn, 9> kColumns{{
    {"Address", 0.09},
    {"Last", 0.06},
    {"Fixture", 0.08},
    {"Name", 0.17},
    {"Type", 0.16},
    {"Mode", 0.11},
    {"Ch", 0.05},
    {"Position", 0.11},
    {"Switches ON", 0.17},
}};

// A font of the given size in points on a painter scaled to points: the
// device's own resolution would scale it a second time.
QFont sheetFont(const QPaintDevice& device, double points, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(points * stock::kPointsPerInch / device.logicalDpiY());
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString addressCell(int address)
{
    const std::string three = sheet::intToThreeCifra(address);
    return three.empty() ? QString::number(address) : platform::textFromBytes(three);
}

class PatchSheetPainter {
public:
    PatchSheetPainter(QPagedPaintDevice& device, const rig::Rig& rig, const std::vector<rig::DipProfile>& profiles)
        : device_(device),
          rig_(rig),
          profiles_(profiles),
          profileOf_(profiles),
          painter_(&device),
          body_(sheetFont(device, 7.5)),
          bold_(sheetFont(device, 7.5, true)),
          heading_(sheetFont(device, 14, true)),
          problem_(sheetFont(device, 7)),
          bodyMetrics_(body_, &device)
    {
        painter_.scale(device.logicalDpiX() / stock::kPointsPerInch, device.logicalDpiY() / stock::kPointsPerInch);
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
        const std::vector<rig::Problem> problems = rig::checkRig(rig_, profiles_);
        colours_ = rig::fixtureColours(rig_);
        const std::vector<rig::UniversePatch> plan = rig::patchPlan(rig_, problems);
        if (plan.empty()) {
            painter_.setFont(heading_);
            painter_.drawText(QPointF(area_.left(), area_.top() + 14), QStringLiteral("The rig has no fixtures"));
            return;
        }
        for (std::size_t u = 0; u < plan.size(); ++u) {
            if (u > 0)
                device_.newPage();
            paintUniverse(plan[u]);
        }
    }

private:
    void paintUniverse(const rig::UniversePatch& patch)
    {
        y_ = area_.top();
        int taken = 0;
        for (const rig::ChannelUse& use : patch.channels)
            taken += use.fixtures > 0 ? 1 : 0;
        painter_.setPen(Qt::black);
        painter_.setFont(heading_);
        painter_.drawText(QPointF(area_.left(), y_ + 14), QStringLiteral("Universe %1").arg(patch.universe));
        painter_.setFont(body_);
        painter_.drawText(QPointF(area_.left() + 110, y_ + 14),
            QStringLiteral("%1, %2 of 512 channels taken")
                .arg(QString::fromStdString(types::counted(patch.rows.size(), "fixture", "fixtures")))
                .arg(taken));
        y_ += 24;
        paintBar(patch);
        y_ += 10;
        paintTableHeading(patch.universe, false);
        for (const rig::PatchRow& row : patch.rows) {
            const double needed
                = kRowHeight + kProblemHeight * static_cast<double>(row.problems.size() + (hasNote(row) ? 1 : 0));
            if (y_ + needed > area_.bottom()) {
                device_.newPage();
                y_ = area_.top();
                paintTableHeading(patch.universe, true);
            }
            paintRow(row);
        }
    }

    void paintBar(const rig::UniversePatch& patch)
    {
        const double width = (area_.width() - kBarLabelWidth) / kCellsPerBarRow;
        painter_.setFont(problem_);
        for (int row = 0; row < 512 / kCellsPerBarRow; ++row) {
            const double top = y_ + row * kCellHeight;
            painter_.setPen(Qt::black);
            painter_.drawText(QRectF(area_.left(), top, kBarLabelWidth - 2, kCellHeight),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(row * kCellsPerBarRow + 1));
            for (int column = 0; column < kCellsPerBarRow; ++column) {
                const rig::ChannelUse& use = patch.channels[static_cast<std::size_t>(row * kCellsPerBarRow + column)];
                const QRectF cell(area_.left() + kBarLabelWidth + column * width, top, width, kCellHeight);
                painter_.setPen(QPen(kGrid, 0.3));
                const types::Rgb c = use.colour;
                painter_.setBrush(use.fixtures > 0 ? QBrush(QColor(c.red, c.green, c.blue)) : QBrush(Qt::white));
                painter_.drawRect(cell);
                if (use.fixtures > 1) {
                    painter_.setPen(QPen(kProblemColour, 1.2));
                    painter_.drawLine(cell.topLeft(), cell.bottomRight());
                    painter_.drawLine(cell.bottomLeft(), cell.topRight());
                }
            }
        }
        painter_.setBrush(Qt::NoBrush);
        y_ += 8 * kCellHeight;
    }

    void paintTableHeading(int universe, bool continued)
    {
        painter_.setPen(Qt::black);
        if (continued) {
            painter_.setFont(bold_);
            painter_.drawText(
                QPointF(area_.left(), y_ + bodyAscent_), QStringLiteral("Universe %1 (continued)").arg(universe));
            y_ += kRowHeight + 2;
        }
        painter_.setFont(bold_);
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            painter_.drawText(QPointF(columnLeft_[c] + (c == 0 ? kSwatch + 2 : 0), y_ + bodyAscent_),
                QString::fromLatin1(kColumns[c].heading));
        y_ += kRowHeight;
        painter_.setPen(QPen(Qt::black, 0.5));
        painter_.drawLine(QPointF(area_.left(), y_ - 2), QPointF(area_.right(), y_ - 2));
    }

    void cell(std::size_t column, const QString& value)
    {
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
        const double pitch = (area_.right() - columnLeft_[8]) / std::max(count, 10);
        for (int n = 1; n <= count; ++n)
            if (switches.switches[static_cast<std::size_t>(n - 1)].on)
                painter_.drawText(QPointF(columnLeft_[8] + (n - 1) * pitch, y_ + bodyAscent_), QString::number(n));
    }

    bool hasNote(const rig::PatchRow& row) const
    {
        const rig::DipProfile* profile = profileOf_(rig_.fixtures[row.fixture]).profile;
        return profile && profile->name != rig::defaultProfile().name;
    }

    // "Profile "9-way 10 ON": 10 ON: DMX mode"
    QString profileNote(const rig::Fixture& fixture, const rig::DipProfile& profile) const
    {
        std::string note = "Profile \"" + profile.name + "\"";
        std::string fixed;
        for (const std::string& s : rig::fixedSwitchNotes(profile, fixture.mode))
            fixed += (fixed.empty() ? "" : "; ") + s;
        return platform::textFromBytes(fixed.empty() ? note : note + ": " + fixed);
    }

    void paintRow(const rig::PatchRow& row)
    {
        const rig::Fixture& f = rig_.fixtures[row.fixture];
        const types::Rgb c = colours_[row.fixture];
        painter_.fillRect(QRectF(area_.left(), y_ + 1.5, kSwatch, kSwatch), QColor(c.red, c.green, c.blue));
        painter_.setPen(row.problems.empty() ? QColor(Qt::black) : kProblemColour);
        painter_.setFont(body_);
        const bool hasChannels = rig::channelsTaken(f) > 0;
        cell(0, addressCell(f.address));
        cell(1, hasChannels ? addressCell(rig::lastChannelOf(f)) : QStringLiteral("-"));
        cell(2, platform::textFromBytes(f.number));
        cell(3, platform::textFromBytes(f.name));
        cell(4, platform::textFromBytes(f.type));
        cell(5, platform::textFromBytes(f.mode));
        cell(6, f.footprint ? QString::number(*f.footprint) : QStringLiteral("?"));
        cell(7, platform::textFromBytes(f.position));
        const rig::FixtureProfile chosen = profileOf_(f);
        if (chosen.profile && f.address >= rig::kFirstAddress && f.address <= rig::kLastAddress)
            if (const rig::SwitchSetting setting = rig::switchesFor(*chosen.profile, f.address, f.mode); setting.row)
                paintSwitchesOn(*setting.row);
        y_ += kRowHeight;
        painter_.setFont(problem_);
        if (hasNote(row)) {
            painter_.setPen(Qt::black);
            painter_.drawText(QPointF(columnLeft_[2], y_ + bodyAscent_ - 1), profileNote(f, *chosen.profile));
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
    const std::vector<rig::DipProfile>& profiles_;
    const rig::ProfileResolver profileOf_;
    QPainter painter_;
    QFont body_;
    QFont bold_;
    QFont heading_;
    QFont problem_;
    QFontMetricsF bodyMetrics_;
    QRectF area_;
    std::array<double, kColumns.size()> columnLeft_{};
    double bodyAscent_ = 0;
    double y_ = 0;
    std::vector<types::Rgb> colours_;
};

}  // namespace

void paintPatchSheet(QPagedPaintDevice& device, const rig::Rig& rig, const std::vector<rig::DipProfile>& profiles)
{
    PatchSheetPainter(device, rig, profiles).paint();
}

QByteArray patchSheetPdf(const rig::Rig& rig, PatchPaper paper, const std::vector<rig::DipProfile>& profiles)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(paper == PatchPaper::Letter ? QPageSize::Letter : QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QStringLiteral("Patch sheet"));
        writer.setCreator(QStringLiteral("Tessarund"));
        paintPatchSheet(writer, rig, profiles);
    }
    return bytes;
}

void writePatchSheetPdf(const std::filesystem::path& path, const rig::Rig& rig, PatchPaper paper,
    const std::vector<rig::DipProfile>& profiles)
{
    const QByteArray bytes = patchSheetPdf(rig, paper, profiles);
    writePictureFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace picture
