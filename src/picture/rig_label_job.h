#pragma once

#include "picture/label_job.h"
#include "rig/fixture.h"
#include "rig/rig_labels.h"

#include <string>

#include <optional>
#include <string>
#include <string_view>

// A rig's labels on label stock: one per fixture with an address to set.

namespace picture {

// rig::rigLabels(rig, views, order) as a job on stock with options, each
// label with its fixture's switches, laid out as layout says.
TileJob rigLabelJob(const rig::Rig& rig, const std::vector<rig::FixtureView>& views, rig::LabelOrder order,
    const stock::LabelStock& stock, const PrintOptions& options, rig::LabelLayout layout = rig::LabelLayout::Fill);

// "fixture 12 "Moving Head Stage Left"", or the name alone where the label
// has no number: how a label is named to the user.
std::string labelNamed(const TileLabel& label);

}  // namespace picture
