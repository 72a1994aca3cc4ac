// The key press of the live patch check on a rig of 10,000 fixtures: the next
// fixture's highlight values, the frames of its universe and of the one
// before it, handed to a sender in memory. To stay within 5 ms.
#include "big_rig.h"
#include "fixtures/highlight.h"
#include "fixtures/highlight_frame.h"
#include "rdm/dmx_session.h"
#include "support/fake_dmx_output.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

constexpr int kUniverses = 20;
constexpr int kPerUniverse = 500;

fixtures::Channel channel(int offset, std::string preset)
{
    fixtures::Channel made;
    made.preset = std::move(preset);
    made.offsets = {offset};
    return made;
}

void BM_KeyPressToFrame(benchmark::State& state)
{
    const rig::Rig rig = bench::makeBigRig(kUniverses, kPerUniverse);
    const std::vector<rig::FixtureView> views = rig::viewFixtures(rig);
    const fixtures::Mode mode{"Standard", 2, {channel(1, "IntensityDimmer"), channel(2, "PositionPan")}};
    std::vector<unsigned> universes(kUniverses);
    std::iota(universes.begin(), universes.end(), 1u);
    tests::FakeDmxOutput output(universes);
    rdm::DmxSession session(output);
    std::size_t shown = 0;
    for (auto _ : state) {
        const std::size_t next = (shown + 1) % rig.fixtures.size();
        const fixtures::HighlightValues values = fixtures::highlightValues(&mode, 2);
        const fixtures::LitFixture lit[] = {{next, values.values}};
        const int universe = rig.fixtures[next].universe;
        if (const int before = rig.fixtures[shown].universe; before != universe)
            session.send(static_cast<unsigned>(before), fixtures::highlightFrame(rig, views, before, {}));
        session.send(static_cast<unsigned>(universe), fixtures::highlightFrame(rig, views, universe, lit));
        shown = next;
        output.sent.clear();
    }
    state.counters["fixtures"] = static_cast<double>(rig.fixtures.size());
}
BENCHMARK(BM_KeyPressToFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
