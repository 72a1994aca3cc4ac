#pragma once

#include "picture/label_job.h"
#include "rig/fixture.h"
#include "rig/rig_labels.h"

// A rig's labels on label stock: one per fixture with an address to set.

namespace picture {

// rig::rigLabels(rig, order, profiles) as a job on stock with options, each
// label with its fixture's switches.
TileJob rigLabelJob(const rig::Rig& rig, rig::LabelOrder order, const stock::LabelStock& stock,
    const PrintOptions& options, const std::vector<rig::DipProfile>& profiles = rig::builtInProfiles());

}  // namespace picture
