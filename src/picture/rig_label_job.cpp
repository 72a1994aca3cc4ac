#include "picture/rig_label_job.h"

namespace picture {

TileJob rigLabelJob(const rig::Rig& rig, const std::vector<rig::FixtureView>& views, rig::LabelOrder order,
    const stock::LabelStock& stock, const PrintOptions& options)
{
    TileJob job{.stock = stock, .labels = {}, .options = options};
    for (rig::FixtureLabel& label : rig::rigLabels(rig, views, order))
        job.labels.push_back({.address = label.address,
            .caption = std::move(label.caption),
            .colour = label.colour,
            .switches = std::move(label.switches)});
    return job;
}

}  // namespace picture
