#pragma once

#include "rig/patch_plan.h"

#include <QWidget>

#include <vector>

// One bar of 512 cells per universe of the rig, above the rig's table: each
// fixture's channels in its colour, free channels white, channels taken
// twice red.

namespace window {

class UniverseBars : public QWidget {
public:
    explicit UniverseBars(QWidget* parent = nullptr);

    void showPlan(std::vector<rig::UniversePatch> plan);
    const std::vector<rig::UniversePatch>& plan() const { return plan_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<rig::UniversePatch> plan_;
};

}  // namespace window
