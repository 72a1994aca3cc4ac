#include "window/rig/universe_bars.h"

#include <QPainter>

namespace window {

namespace {

constexpr int kLabelWidth = 80;
constexpr int kBarHeight = 12;
constexpr int kGap = 3;
const QColor kShared(220, 0, 0);
const QColor kFree(255, 255, 255);
const QColor kFrame(160, 160, 160);

}  // namespace

UniverseBars::UniverseBars(QWidget* parent) : QWidget(parent) { }

void UniverseBars::showPlan(std::vector<rig::UniversePatch> plan)
{
    plan_ = std::move(plan);
    updateGeometry();
    update();
}

QSize UniverseBars::sizeHint() const
{
    return {kLabelWidth + rig::kLastAddress, static_cast<int>(plan_.size()) * (kBarHeight + kGap) + kGap};
}

void UniverseBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const double cell = std::max(1.0, (width() - kLabelWidth - kGap) / double(rig::kLastAddress));
    int top = kGap;
    for (const rig::UniversePatch& patch : plan_) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(0, top, kLabelWidth - 4, kBarHeight), Qt::AlignRight | Qt::AlignVCenter,
            QStringLiteral("Universe %1").arg(patch.universe));
        for (int channel = 0; channel < rig::kLastAddress; ++channel) {
            const rig::ChannelUse& use = patch.channels[static_cast<std::size_t>(channel)];
            const QColor colour = use.fixtures > 1 ? kShared
                : use.fixtures == 1                ? QColor(use.colour.red, use.colour.green, use.colour.blue)
                                                   : kFree;
            painter.fillRect(QRectF(kLabelWidth + channel * cell, top, cell, kBarHeight), colour);
        }
        painter.setPen(kFrame);
        painter.drawRect(QRectF(kLabelWidth, top, rig::kLastAddress * cell, kBarHeight));
        top += kBarHeight + kGap;
    }
}

}  // namespace window
