#include "picture/patch_sheet.h"

#include "fixtures/definition.h"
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
#include <span>
#include <string_view>
#include <unordered_map>

namespace picture {

namespace {

constexpr double kMargin = 36;  // points on every side
constexpr double kPageHeadHeight = 38;
constexpr double kUniverseGap = 16;
constexpr double kUniverseHeadHeight = 24;
constexpr int kCellsPerBarRow = 64;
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
// The channels of a type, and the fixtures without one.
constexpr std::array<TableColumn, 4> kChannelColumns{{
    {"Ch", 0.06},
    {"Channel", 0.22},
    {"Does", 0.20},
    {"Values", 0.52},
}};
constexpr std::array<TableColumn, 3> kWithoutColumns{{
    {"Fixture", 0.30},
    {"Type", 0.25},
    {"Why", 0.45},
}};
// The fixtures of a type, kFixturesPerRow a row.
constexpr std::array<TableColumn, 1> kFixtureListColumns{{{"", 1.0}}};
constexpr std::size_t kFixturesPerRow = 50;
// A cell is cut to about this many lines, so that no row is taller than a page.
constexpr int kMostLinesPerCell = 40;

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

// "Universe 4", "Universes 1, 2 and 5".
QString universesText(const std::vector<int>& universes)
{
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

// The channel's offsets on the line: "5", "5/6" for a coarse and a fine byte.
QString channelNumbers(const fixtures::Channel& channel)
{
    QStringList numbers;
    for (const int offset : channel.offsets)
        numbers << QString::number(offset);
    return numbers.join(QLatin1Char('/'));
}

// What the channel does as its definition says it: "Intensity, Red",
// "PositionPanFine", "Tilt (fine)", "ColorAdd_R".
QString channelDoes(const fixtures::Channel& channel)
{
    std::string does;
    for (const std::string* said : {&channel.group, &channel.preset, &channel.colour, &channel.attribute})
        if (!said->empty())
            does += (does.empty() ? "" : ", ") + *said;
    if (channel.fine && !channel.preset.ends_with("Fine"))
        does += " (fine)";
    return platform::textFromBytes(does);
}

// Its ranges of values and what each does, then its default and highlight:
// "0–9 Closed; 10–19 Open; default 10"; kRangesPerPart ranges a part, so
// that a wheel of many slots takes several rows, none taller than a page.
constexpr std::size_t kRangesPerPart = 16;
std::vector<QString> channelValues(const fixtures::Channel& channel)
{
    std::vector<std::string> parts(1);
    const auto add = [&](const std::string& value) { parts.back() += (parts.back().empty() ? "" : "; ") + value; };
    for (std::size_t i = 0; i < channel.capabilities.size(); ++i) {
        if (i > 0 && i % kRangesPerPart == 0)
            parts.emplace_back();
        const fixtures::Capability& range = channel.capabilities[i];
        add(std::to_string(range.min) + "\u2013" + std::to_string(range.max) + ' '
            + (range.text.empty() ? range.preset : range.text));
    }
    if (channel.defaultValue)
        add("default " + std::to_string(*channel.defaultValue));
    if (channel.highlight)
        add("highlight " + std::to_string(*channel.highlight));
    std::vector<QString> texts;
    for (const std::string& part : parts)
        texts.push_back(platform::textFromBytes(part));
    return texts;
}

// What a page's head names on the right: the universes it shows, or what else it holds.
struct PageHead {
    std::vector<int> universes;
    QString subject;
};

// Lays the sheet out twice: once to count the pages and learn which
// universes each shows, then to paint, each page as it is finished.
class PatchSheetPainter {
public:
    PatchSheetPainter(QPagedPaintDevice& device, const rig::Rig& rig, const rig::RigView& view,
        const PatchSheetTitle& title, const fixtures::TypesUsed* types)
        : device_(device),
          rig_(rig),
          view_(view),
          title_(title),
          types_(types),
          painter_(&device),
          body_(sheetFont(device, kBodySize)),
          bold_(sheetFont(device, kBodySize, true)),
          titleFont_(sheetFont(device, kTitleSize, true)),
          heading_(sheetFont(device, kHeadingSize, true)),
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
        universes_ = rig::patchRows(rig_, view_);
        checkedAny_ = std::any_of(rig_.fixtures.begin(), rig_.fixtures.end(),
            [](const rig::Fixture& f) { return f.check.result != rig::CheckResult::NotChecked; });
        drawing_ = false;
        layOut();
        drawing_ = true;
        layOut();
    }

private:
    void layOut()
    {
        page_ = 0;
        beginPage();
        if (universes_.empty() && drawing_) {
            painter_.setFont(heading_);
            painter_.drawText(QPointF(area_.left(), y_ + 14), QStringLiteral("The rig has no fixtures"));
        }
        for (std::size_t u = 0; u < universes_.size(); ++u) {
            const bool pageStart = y_ == contentTop_;
            if (!pageStart && y_ + kUniverseGap + universeHeight(universes_[u]) > area_.bottom())
                newPage();
            else if (!pageStart)
                y_ += kUniverseGap;
            showsUniverse(u);
            paintUniverse(u);
        }
        if (!types_)
            return;
        for (const fixtures::TypeUsed& type : types_->types)
            paintType(type);
        if (!types_->without.empty())
            paintWithout();
    }

    // In the counting pass, notes that the page shows universe u.
    void showsUniverse(std::size_t u)
    {
        if (drawing_)
            return;
        std::vector<int>& shown = pageHeads_.back().universes;
        if (shown.empty() || shown.back() != universes_[u].universe)
            shown.push_back(universes_[u].universe);
    }

    void newPage(const QString& subject = {})
    {
        if (drawing_)
            device_.newPage();
        ++page_;
        beginPage(subject);
    }

    void beginPage(const QString& subject = {})
    {
        y_ = area_.top();
        if (!drawing_)
            pageHeads_.push_back({{}, subject});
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
            QStringLiteral("page %1 of %2").arg(page_ + 1).arg(pageHeads_.size()));
        const QRectF secondLine(area_.left(), y_ + kTitleSize + 3, area_.width(), kRowHeight);
        painter_.drawText(secondLine, Qt::AlignLeft | Qt::AlignBottom, title_.date.toString(Qt::ISODate));
        if (checkedAny_)
            painter_.drawText(secondLine, Qt::AlignHCenter | Qt::AlignBottom,
                platform::textFromBytes("Check: " + rig::checkSummary(rig_.fixtures)));
        const PageHead& head = pageHeads_.at(page_);
        if (!head.universes.empty())
            painter_.drawText(secondLine, Qt::AlignRight | Qt::AlignBottom, universesText(head.universes));
        else if (!head.subject.isEmpty())
            painter_.drawText(secondLine, Qt::AlignRight | Qt::AlignBottom, head.subject);
        painter_.setPen(QPen(Qt::black, 0.5));
        const double rule = y_ + kPageHeadHeight - 8;
        painter_.drawLine(QPointF(area_.left(), rule), QPointF(area_.right(), rule));
    }

    double rowHeight(const rig::PatchRow& row) const
    {
        return kRowHeight
            + kProblemHeight
            * static_cast<double>(row.problems.size() + (hasNote(row) ? 1 : 0) + (checked(row) ? 1 : 0));
    }

    double universeHeight(const rig::UniverseRows& universe) const
    {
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
            painter_.drawText(QRectF(area_.left() - 4, rowTop, kBarLabelWidth + 2, kCellHeight),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(row * kCellsPerBarRow + 1));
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
        for (int row = 0; row <= kBarRows; ++row)
            painter_.drawLine(QPointF(left, top + row * kCellHeight),
                QPointF(left + kCellsPerBarRow * width, top + row * kCellHeight));
        for (int column = 0; column <= kCellsPerBarRow; ++column)
            painter_.drawLine(QPointF(left + column * width, top),
                QPointF(left + column * width, top + kBarRows * kCellHeight));
        painter_.setPen(QPen(kProblemColour, 1.2));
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

    bool checked(const rig::PatchRow& row) const
    {
        return rig_.fixtures[row.fixture].check.result != rig::CheckResult::NotChecked;
    }

    bool hasNote(const rig::PatchRow& row) const
    {
        const rig::DipProfile* profile = view_.fixtures[row.fixture].profile;
        return profile && profile->name != rig::defaultProfile().name;
    }

    // "Profile "9-way 10 ON": 10 ON: DMX mode"
    QString profileNote(const rig::Fixture& fixture, const rig::DipProfile& profile) const
    {
        std::string note = "Profile \"" + profile.name + "\"";
        std::string fixed;
        const rig::ModeIndex& modes = modeIndexes_.try_emplace(&profile, profile).first->second;
        for (const std::string& s : rig::fixedSwitchNotes(modes, fixture.mode))
            fixed += (fixed.empty() ? "" : "; ") + s;
        return platform::textFromBytes(fixed.empty() ? note : note + ": " + fixed);
    }

    void paintRow(const rig::PatchRow& row)
    {
        if (!drawing_) {
            y_ += rowHeight(row);
            return;
        }
        const rig::Fixture& f = rig_.fixtures[row.fixture];
        const rig::FixtureView& view = view_.fixtures[row.fixture];
        const types::Rgb c = view.colour;
        painter_.fillRect(QRectF(area_.left(), y_ + 1.5, kSwatch, kSwatch), QColor(c.red, c.green, c.blue));
        painter_.setPen(row.problems.empty() ? QColor(Qt::black) : kProblemColour);
        painter_.setFont(body_);
        cell(0, addressCell(f.address));
        cell(1, view.placed ? addressCell(view.lastChannel) : QStringLiteral("-"));
        cell(2, platform::textFromBytes(f.number));
        cell(3, platform::textFromBytes(f.name));
        cell(4, platform::textFromBytes(f.type));
        cell(5, platform::textFromBytes(f.mode));
        cell(6, f.footprint ? QString::number(*f.footprint) : QStringLiteral("?"));
        cell(7, platform::textFromBytes(f.position));
        if (view.switches)
            paintSwitchesOn(*view.switches);
        y_ += kRowHeight;
        if (hasNote(row)) {
            painter_.setPen(Qt::black);
            painter_.drawText(QPointF(columnLeft_[2], y_ + bodyAscent_ - 1), profileNote(f, *view.profile));
            y_ += kProblemHeight;
        }
        if (checked(row)) {
            painter_.setPen(f.check.result == rig::CheckResult::Fault ? kProblemColour : QColor(Qt::black));
            painter_.drawText(QPointF(columnLeft_[2], y_ + bodyAscent_ - 1),
                platform::textFromBytes("Check: " + rig::checkText(f.check)));
            y_ += kProblemHeight;
        }
        painter_.setPen(kProblemColour);
        for (const std::string& problem : row.problems) {
            painter_.drawText(QPointF(columnLeft_[2], y_ + bodyAscent_ - 1), platform::textFromBytes(problem));
            y_ += kProblemHeight;
        }
    }

    // A section of its own page or pages: its heading, and under it text
    // wrapped to the width (none where empty).
    void beginSection(const QString& subject, const QString& heading, const QString& lead)
    {
        newPage(subject);
        if (drawing_) {
            painter_.setPen(Qt::black);
            painter_.setFont(heading_);
            painter_.drawText(QPointF(area_.left(), y_ + 14),
                QFontMetricsF(heading_, &device_).elidedText(heading, Qt::ElideRight, area_.width()));
        }
        y_ += kUniverseHeadHeight;
        if (lead.isEmpty())
            return;
        const QRectF box(area_.left(), y_, area_.width(), wrappedHeight(lead, area_.width()));
        if (drawing_) {
            painter_.setFont(body_);
            painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, lead);
        }
        y_ += box.height() + kBarGap;
    }

    double wrappedHeight(const QString& text, double width) const
    {
        return bodyMetrics_
            .boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
            .height();
    }

    // The columns' left edges across the area, and the right edge last.
    std::vector<double> columnEdges(std::span<const TableColumn> columns) const
    {
        std::vector<double> edges{area_.left()};
        for (const TableColumn& column : columns)
            edges.push_back(edges.back() + column.share * area_.width());
        return edges;
    }

    void paintHeadingRow(std::span<const TableColumn> columns)
    {
        if (drawing_) {
            const std::vector<double> edges = columnEdges(columns);
            painter_.setPen(Qt::black);
            painter_.setFont(bold_);
            for (std::size_t c = 0; c < columns.size(); ++c)
                painter_.drawText(QPointF(edges[c], y_ + bodyAscent_), QString::fromLatin1(columns[c].heading));
            painter_.setPen(QPen(Qt::black, 0.5));
            painter_.drawLine(QPointF(area_.left(), y_ + kRowHeight - 2), QPointF(area_.right(), y_ + kRowHeight - 2));
        }
        y_ += kRowHeight;
    }

    // A row of cells, each wrapped to its column, a thin rule under it
    // where ruled; under the heading row again on a page of its own where it
    // does not fit on this one.
    void paintTextRow(std::span<const TableColumn> columns, const std::vector<QString>& cells, const QString& subject,
        const QString& continued, bool ruled = true)
    {
        const std::vector<double> edges = columnEdges(columns);
        const auto cellBox
            = [&](std::size_t c, double height) { return QRectF(edges[c], y_, edges[c + 1] - edges[c] - 3, height); };
        std::vector<QString> texts;
        double height = kRowHeight;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double width = cellBox(c, 0).width();
            texts.push_back(bodyMetrics_.elidedText(cells[c], Qt::ElideRight, kMostLinesPerCell * width));
            height = std::max(height, wrappedHeight(texts.back(), width) + 2);
        }
        if (y_ + height > area_.bottom()) {
            newPage(subject);
            if (drawing_) {
                painter_.setPen(Qt::black);
                painter_.setFont(bold_);
                painter_.drawText(QPointF(area_.left(), y_ + bodyAscent_), continued + QStringLiteral(" (continued)"));
            }
            y_ += kRowHeight + 2;
            paintHeadingRow(columns);
        }
        if (drawing_) {
            painter_.setPen(Qt::black);
            painter_.setFont(body_);
            for (std::size_t c = 0; c < columns.size(); ++c)
                painter_.drawText(cellBox(c, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texts[c]);
            painter_.setPen(QPen(kGrid, 0.3));
            if (ruled)
                painter_.drawLine(QPointF(area_.left(), y_ + height - 1), QPointF(area_.right(), y_ + height - 1));
        }
        y_ += height;
    }

    // The fixtures' references, kFixturesPerRow a row: "3 fixtures: 11 "Spot", 12, 14 "Wash"".
    void paintFixtureList(const std::vector<std::size_t>& fixtures, const QString& subject, const QString& continued)
    {
        std::string text = types::counted(fixtures.size(), "fixture", "fixtures") + ":";
        for (std::size_t i = 0; i < fixtures.size(); ++i) {
            if (i > 0 && i % kFixturesPerRow == 0) {
                paintTextRow(kFixtureListColumns, {platform::textFromBytes(text)}, subject, continued, false);
                text.clear();
            }
            text += (i % kFixturesPerRow == 0 ? (i == 0 ? " " : "") : ", ") + view_.fixtures.at(fixtures[i]).reference;
        }
        paintTextRow(kFixtureListColumns, {platform::textFromBytes(text)}, subject, continued, false);
    }

    void paintType(const fixtures::TypeUsed& type)
    {
        const QString name = platform::textFromBytes(fixtures::definitionName(*type.definition));
        const QString heading = name + QStringLiteral(", ") + platform::textFromBytes(fixtures::modeLabel(*type.mode));
        beginSection(name, heading, QStringLiteral("Definition: ") + platform::textFromBytes(type.definition->source));
        paintFixtureList(type.fixtures, name, heading);
        y_ += kBarGap;
        paintHeadingRow(kChannelColumns);
        for (const fixtures::Channel& channel : type.mode->channels) {
            const std::vector<QString> values = channelValues(channel);
            for (std::size_t part = 0; part < values.size(); ++part)
                paintTextRow(kChannelColumns,
                    part == 0 ? std::vector<QString>{channelNumbers(channel), platform::textFromBytes(channel.name),
                        channelDoes(channel), values[part]}
                              : std::vector<QString>{{}, {}, {}, values[part]},
                    name, heading, part + 1 == values.size());
        }
    }

    void paintWithout()
    {
        const QString heading = QStringLiteral("Fixtures without a definition");
        beginSection(heading, heading,
            QString::fromStdString(types::counted(types_->without.size(), "fixture has", "fixtures have"))
                + QStringLiteral(" no definition"));
        paintHeadingRow(kWithoutColumns);
        for (const fixtures::FixtureWithoutType& without : types_->without) {
            const rig::Fixture& fixture = rig_.fixtures.at(without.fixture);
            const std::string type = fixture.maker.empty() ? fixture.type : fixture.maker + ' ' + fixture.type;
            paintTextRow(kWithoutColumns,
                {platform::textFromBytes(view_.fixtures.at(without.fixture).reference), platform::textFromBytes(type),
                    platform::textFromBytes(without.why)},
                heading, heading);
        }
    }

    QPagedPaintDevice& device_;
    const rig::Rig& rig_;
    const rig::RigView& view_;
    const PatchSheetTitle& title_;
    const fixtures::TypesUsed* types_;
    QPainter painter_;
    QFont body_;
    QFont bold_;
    QFont titleFont_;
    QFont heading_;
    QFontMetricsF bodyMetrics_;
    QRectF area_;
    std::array<double, kColumns.size()> columnLeft_{};
    double bodyAscent_ = 0;
    double y_ = 0;
    double contentTop_ = 0;
    bool drawing_ = false;
    bool checkedAny_ = false;  // a fixture of the rig has a check result: the pages' heads count them
    std::size_t page_ = 0;
    std::vector<PageHead> pageHeads_;  // what each page's head names, from the counting pass
    std::vector<rig::UniverseRows> universes_;
    mutable std::unordered_map<const rig::DipProfile*, rig::ModeIndex> modeIndexes_;  // of each profile a note names
};

}  // namespace

void paintPatchSheet(QPagedPaintDevice& device, const rig::Rig& rig, const rig::RigView& view,
    const PatchSheetTitle& title, const fixtures::TypesUsed* types)
{
    PatchSheetPainter(device, rig, view, title, types).paint();
}

namespace {

void paintPatchSheetDocument(QPdfWriter& writer, const rig::Rig& rig, const rig::RigView& view, PatchPaper paper,
    const PatchSheetTitle& title, const fixtures::TypesUsed* types)
{
    writer.setResolution(kPdfResolution);
    writer.setPageSize(QPageSize(paper == PatchPaper::Letter ? QPageSize::Letter : QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Patch sheet of ") + platform::textFromBytes(title.title));
    writer.setCreator(QStringLiteral("Tessarund"));
    paintPatchSheet(writer, rig, view, title, types);
}

}  // namespace

QByteArray patchSheetPdf(const rig::Rig& rig, const rig::RigView& view, PatchPaper paper, const PatchSheetTitle& title,
    const fixtures::TypesUsed* types)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        paintPatchSheetDocument(writer, rig, view, paper, title, types);
    }
    return bytes;
}

void writePatchSheetPdf(const std::filesystem::path& path, const rig::Rig& rig, const rig::RigView& view,
    PatchPaper paper, const PatchSheetTitle& title, const fixtures::TypesUsed* types,
    platform::ReadOnlyFolder whenReadOnly)
{
    writePdfFile(
        path, [&](QPdfWriter& writer) { paintPatchSheetDocument(writer, rig, view, paper, title, types); },
        whenReadOnly);
}

}  // namespace picture
