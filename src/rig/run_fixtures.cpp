/*
 * Turns the window's run into consecutive fixtures numbered from firstNumber, length channels
 * apart, stopping before the first address past kLastAddress.
 */
#include "rig/run_fixtures.h"

namespace rig {

std::vector<Fixture> runFixtures(
    const sheet::SheetParams& params, std::string_view type, std::string_view name, types::Rgb colour, int universe)
{
    std::vector<Fixture> fixtures;
    for (int i = 0; i < params.count; ++i) {
        // Example: start 1, length 16 gives 1, 17, … 497; i = 32 gives 513, which ends the run.
        const int address = params.start + i * params.length;
        if (address > kLastAddress)
            break;  // addresses only grow with i
        Fixture fixture;
        fixture.number = std::to_string(params.firstNumber + i);
        fixture.name = std::string(name);
        fixture.type = std::string(type);
        fixture.universe = universe;
        fixture.address = address;
        fixture.footprint = params.length;
        fixture.colour = colour;
        fixtures.push_back(std::move(fixture));
    }
    return fixtures;
}

}  // namespace rig
