/*
 * Draws one horizontal bar per universe of a patch plan, colouring each channel by how many
 * fixtures use it, and answers tooltips with the fixtures on the channel under the mouse. showPlan
 * keeps the plan and derives placed_, each placed fixture's channel range and display name per
 * universe, then asks for a new layout and a repaint. paintEvent and hintAt both read plan_ and
 * placed_ through the same layout constants and cellWidth, so a hint names the channel that was
 * painted under that point. Until showPlan is called the widget has no bars and no scale.
 */
#include "window/rig/universe_bars.h"

#include "platform/byte_text.h"
#include "rig/address_text.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace window {

namespace {

// The number of cells in every bar; paintEvent reads that many entries of each universe's
// channels.
constexpr int kChannels = rig::kLastAddress;
constexpr int kLabelWidth = 80;
constexpr int kBarHeight = 12;
constexpr int kGap = 3;
constexpr int kMarkWidth = 8;     // the mark past a bar's end
constexpr int kScaleHeight = 14;  // ticks and their numbers under the bars
// The channels that get a tick and a number under the last bar.
constexpr int kScaleChannels[] = {1, 128, 256, 384, 512};
const QColor kShared(220, 0, 0);
const QColor kFree(255, 255, 255);
const QColor kFrame(160, 160, 160);
const QColor kHairline(255, 255, 255);

}  // namespace

UniverseBars::UniverseBars(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

void UniverseBars::showPlan(std::vector<rig::UniversePatch> plan, const rig::Rig& rig, const rig::RigView& view)
{
    plan_ = std::move(plan);
    // assign both sizes placed_ to match plan_, so index u means the same universe in both, and
    // drops any ranges from the previous plan.
    placed_.assign(plan_.size(), {});
    for (std::size_t u = 0; u < plan_.size(); ++u)
        for (const rig::PatchRow& row : plan_[u].rows) {
            // row.fixture indexes both the rig's fixtures and the view's, so the two must line up
            // entry for entry.
            const rig::Fixture& fixture = rig.fixtures.at(row.fixture);
            const rig::FixtureView& fixtureView = view.fixtures.at(row.fixture);
            // A fixture the view has not placed has no channels to show, so it gets no range and
            // no hint.
            if (!fixtureView.placed)
                continue;
            // Fixture number 3 named Spot gives fixture 3 "Spot"; without a name it is just
            // fixture 3, and without a number the text is a fixture without number.
            const QString number = fixture.number.empty()
                ? QStringLiteral("a fixture without number")
                : QStringLiteral("fixture %1").arg(platform::textFromBytes(fixture.number));
            placed_[u].push_back({fixtureView.firstChannel, fixtureView.lastChannel,
                fixture.name.empty() ? number
                                     : QStringLiteral("%1 \"%2\"").arg(number, platform::textFromBytes(fixture.name))});
        }
    // sizeHint grows with the number of universes, so the layout must be told before the repaint.
    updateGeometry();
    update();
}

double UniverseBars::cellWidth() const
{
    // Whatever width is left after the label, gap and end mark, spread over the channels but never
    // below one pixel: at 1115 pixels wide (1115 − 80 − 3 − 8) / 512 gives 2.0, and at 600 pixels
    // the 0.99 is raised to 1.0.
    return std::max(1.0, (width() - kLabelWidth - kGap - kMarkWidth) / double(kChannels));
}

QSize UniverseBars::sizeHint() const
{
    // With two universes this is 600 by 2 × 15 + 3 + 14 = 47 pixels; with none, only the top gap
    // of 3 and no scale.
    return {kLabelWidth + kChannels + kMarkWidth,
        static_cast<int>(plan_.size()) * (kBarHeight + kGap) + kGap + (plan_.empty() ? 0 : kScaleHeight)};
}

QString UniverseBars::hintAt(QPoint point) const
{
    // Each universe's band is its bar plus the gap below it. The y < kGap test comes first because
    // integer division rounds towards zero, so a point in the top gap would otherwise count as
    // universe 0.
    const int u = (point.y() - kGap) / (kBarHeight + kGap);
    if (point.y() < kGap || u >= static_cast<int>(plan_.size()) || point.x() < kLabelWidth)
        return {};
    // With cells 2.0 wide, x = 170 gives (170 − 80) / 2 + 1 = channel 46; points over the end mark
    // give a channel past the bar and no hint.
    const int channel = static_cast<int>((point.x() - kLabelWidth) / cellWidth()) + 1;
    if (channel > kChannels)
        return {};
    const rig::UniversePatch& patch = plan_[static_cast<std::size_t>(u)];
    QStringList on;
    // Every placed fixture that covers the channel is listed, so a shared channel names all of
    // them.
    for (const Placed& fixture : placed_[static_cast<std::size_t>(u)])
        if (fixture.first <= channel && channel <= fixture.last)
            on << QStringLiteral("%1 (%2 to %3)")
                      .arg(fixture.name,
                          platform::textFromBytes(rig::universeAddressText(patch.universe, fixture.first)),
                          platform::textFromBytes(rig::universeAddressText(patch.universe, fixture.last)));
    return QStringLiteral("Universe %1, channel %2: %3")
        .arg(patch.universe)
        .arg(channel)
        .arg(on.isEmpty() ? QStringLiteral("free") : on.join(QStringLiteral(", ")));
}

bool UniverseBars::event(QEvent* event)
{
    // Tooltip events are answered here; an empty hint hides any tooltip left from another point,
    // and returning true keeps QWidget from handling the event as well.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = hintAt(help->pos());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(event);
}

void UniverseBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const double cell = cellWidth();
    // The left edge of a channel's cell, with channel 1 starting right after the label column.
    const auto x = [&](int channel) { return kLabelWidth + (channel - 1) * cell; };
    int top = kGap;
    for (std::size_t u = 0; u < plan_.size(); ++u) {
        const rig::UniversePatch& patch = plan_[u];
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(0, top, kLabelWidth - 4, kBarHeight), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("Universe %1").arg(patch.universe));
        for (int channel = 1; channel <= kChannels; ++channel) {
            // A channel's colour follows its use count: more than one fixture is red, exactly one
            // takes that fixture's colour, and none is white.
            const rig::ChannelUse& use = patch.channels[static_cast<std::size_t>(channel - 1)];
            const QColor colour = use.fixtures > 1 ? kShared
                : use.fixtures == 1                ? QColor(use.colour.red, use.colour.green, use.colour.blue)
                                                   : kFree;
            painter.fillRect(QRectF(x(channel), top, cell, kBarHeight), colour);
        }
        bool pastTheEnd = false;
        for (const Placed& fixture : placed_[u]) {
            // A hairline where a fixture starts right after a taken channel.
            if (fixture.first > 1 && patch.channels[static_cast<std::size_t>(fixture.first - 2)].fixtures > 0)
                painter.fillRect(QRectF(x(fixture.first), top, 1, kBarHeight), kHairline);
            pastTheEnd = pastTheEnd || fixture.last > kChannels;
        }
        painter.setPen(kFrame);
        painter.drawRect(QRectF(kLabelWidth, top, kChannels * cell, kBarHeight));
        if (pastTheEnd) {
            // The arrow starts one pixel past the bar's right edge and points right within the end
            // mark's width.
            const double end = x(kChannels + 1) + 1;
            const QPointF arrow[]
                = {{end, double(top)}, {end + kMarkWidth - 1, top + kBarHeight / 2.0}, {end, double(top + kBarHeight)}};
            painter.setPen(Qt::NoPen);
            painter.setBrush(kShared);
            painter.drawPolygon(arrow, 3);
            painter.setBrush(Qt::NoBrush);
        }
        // After the last universe, top lies below that bar's gap, which is where the scale goes.
        top += kBarHeight + kGap;
    }
    if (plan_.empty())
        return;
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    painter.setFont(small);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const int channel : kScaleChannels) {
        // Each tick sits at the middle of its channel's cell and fills the gap under the last bar.
        const double at = x(channel) + cell / 2;
        painter.drawLine(QPointF(at, top - kGap), QPointF(at, top));
        const QString number = QString::number(channel);
        const int wide = painter.fontMetrics().horizontalAdvance(number);
        // The number is centred on its tick but pulled left where it would pass the widget's right
        // edge, as 512 would.
        painter.drawText(QRectF(std::min(at - wide / 2.0, double(width() - wide)), top, wide, kScaleHeight),
            Qt::AlignLeft | Qt::AlignTop, number);
    }
}

}  // namespace window
