#pragma once

#include "picture/label_job.h"
#include "rig/fixture.h"
#include "rig/rig_labels.h"

// A rig's labels on label stock: one per fixture with an address to set.

namespace picture {

// rig::rigLabels(rig, views, order) as a job on stock with options, each
// label with its fixture's switches.
TileJob rigLabelJob(const rig::Rig& rig, const std::vector<rig::FixtureView>& views, rig::LabelOrder order,
    const stock::LabelStock& stock, const PrintOptions& options);

}  // namespace picture
