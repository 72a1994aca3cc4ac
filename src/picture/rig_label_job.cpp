#include "picture/rig_label_job.h"

namespace picture {

TileJob rigLabelJob(const rig::Rig& rig, rig::LabelOrder order, const stock::LabelStock& stock,
    const PrintOptions& options, const std::vector<rig::DipProfile>& profiles)
{
    TileJob job{.stock = stock, .labels = {}, .options = options};
    for (rig::FixtureLabel& label : rig::rigLabels(rig, order, profiles))
        job.labels.push_back({.address = label.address,
            .caption = std::move(label.caption),
            .colour = label.colour,
            .switches = std::move(label.switches)});
    return job;
}

}  // namespace picture
