#pragma once

#include "rig/fixture.h"
#include "rig/patch_plan.h"

#include <QWidget>

#include <vector>

// One bar of 512 cells per universe of the rig, above the rig's table: each
// fixture's channels in its colour with a hairline where a fixture starts,
// free channels white, channels taken twice red, and a red mark past the
// bar's end where a fixture runs past channel 512. A scale (1, 128, 256, 384,
// 512) stands under the bars; the hint under the mouse names the channel and
// the fixtures on it.

namespace window {

class UniverseBars : public QWidget {
public:
    explicit UniverseBars(QWidget* parent = nullptr);

    // plan as rig::patchPlan makes it for rig.
    void showPlan(std::vector<rig::UniversePatch> plan, const rig::Rig& rig, const rig::RigView& view);
    const std::vector<rig::UniversePatch>& plan() const { return plan_; }

    // The hint at a point of the widget: "Universe 2, channel 45: fixture 3
    // "Spot" (2.041 to 2.056)", "Universe 2, channel 45: free"; empty off the bars.
    QString hintAt(QPoint point) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The bar's cell width in pixels.
    double cellWidth() const;

    struct Placed {
        int first;  // channels, one based; last may pass 512
        int last;
        QString name;  // "fixture 3 "Spot""
    };
    std::vector<rig::UniversePatch> plan_;
    std::vector<std::vector<Placed>> placed_;  // per universe of plan_, by address
};

}  // namespace window
