/*
 * Turns a rig's fixture labels into a tile job on the given label stock, and names a single tile
 * label for messages to the user.
 */
#include "picture/rig_label_job.h"

#include "types/quoted.h"

namespace picture {

TileJob rigLabelJob(const rig::Rig& rig, const std::vector<rig::FixtureView>& views, rig::LabelOrder order,
    const stock::LabelStock& stock, const PrintOptions& options, rig::LabelLayout layout)
{
    TileJob job{.stock = stock, .labels = {}, .options = options, .layout = layout};
    // The vector from rigLabels lives for the whole loop and is owned by it alone, so each label's
    // strings and switches are moved into the job instead of copied.
    for (rig::FixtureLabel& label : rig::rigLabels(rig, views, order))
        job.labels.push_back({.address = label.address,
            .caption = std::move(label.caption),
            .colour = label.colour,
            .switches = std::move(label.switches),
            .addressText = std::move(label.addressText),
            .number = std::move(label.number),
            .name = std::move(label.name)});
    return job;
}

std::string labelNamed(const TileLabel& label)
{
    // An empty number leaves only the quoted name; a number has its control characters escaped
    // before it is put in front of the name.
    return label.number.empty() ? types::quoted(label.name)
                                : "fixture " + types::escapeControls(label.number) + " " + types::quoted(label.name);
}

}  // namespace picture
