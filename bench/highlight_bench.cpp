// The key press of the live patch check on a rig of 10,000 fixtures: the next
// fixture's highlight values, the frames of its universe and of the one
// before it, handed to a sender in memory. To stay within 5 ms.
//
// Then the same key press on a running olad, until the daemon has taken the
// frame (it answers the send once its universe holds it); within 25 ms. Give
// the daemon's RPC port in TESSARUND_BENCH_OLA_PORT; its first universe is used.
#include "big_rig.h"
#include "fixtures/highlight.h"
#include "fixtures/highlight_frame.h"
#include "rdm/dmx_session.h"
#include "rdm/error.h"
#include "rdm/ola_bus.h"
#include "rig/raised_channels_file.h"
#include "support/fake_dmx_output.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>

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

// Key presses on the big rig, each fixture's values given by valuesOf(rig, fixture).
template <typename ValuesOf>
void keyPressesToFrame(benchmark::State& state, ValuesOf valuesOf)
{
    const rig::Rig rig = bench::makeBigRig(kUniverses, kPerUniverse);
    const std::vector<rig::FixtureView> views = rig::viewFixtures(rig);
    std::vector<unsigned> universes(kUniverses);
    std::iota(universes.begin(), universes.end(), 1u);
    tests::FakeDmxOutput output(universes);
    rdm::DmxSession session(output);
    std::size_t shown = 0;
    for (auto _ : state) {
        const std::size_t next = (shown + 1) % rig.fixtures.size();
        const fixtures::HighlightValues values = valuesOf(rig, next);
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

void BM_KeyPressToFrame(benchmark::State& state)
{
    const fixtures::Mode mode{"Standard", 2, {channel(1, "IntensityDimmer"), channel(2, "PositionPan")}};
    keyPressesToFrame(state, [&](const rig::Rig&, std::size_t) { return fixtures::highlightValues(&mode, 2); });
}
BENCHMARK(BM_KeyPressToFrame)->Unit(benchmark::kMicrosecond);

// Fixtures without a definition, raised on the channels chosen for their
// type, looked up by name among a thousand chosen types.
void BM_KeyPressToFrameByChosenChannels(benchmark::State& state)
{
    rig::RaisedChannels raised;
    for (int i = 0; i < 1000; ++i)
        raised["type " + std::to_string(i)] = {1};
    for (const char* type : {"mac aura", "viper profile", "dimmer", "fogger"})
        raised[type] = {2};
    keyPressesToFrame(state, [&](const rig::Rig& rig, std::size_t fixture) {
        return fixtures::highlightValues(nullptr, 2, rig::raisedChannelsOf(raised, rig.fixtures[fixture].type));
    });
}
BENCHMARK(BM_KeyPressToFrameByChosenChannels)->Unit(benchmark::kMicrosecond);

void BM_KeyPressToDaemon(benchmark::State& state)
{
    const char* port = std::getenv("TESSARUND_BENCH_OLA_PORT");
    if (!port) {
        state.SkipWithError("TESSARUND_BENCH_OLA_PORT names no running olad");
        return;
    }
    try {
        const std::unique_ptr<rdm::DmxOutput> output
            = rdm::connectDmxToOlad(rdm::kRequestTimeout, static_cast<std::uint16_t>(std::stoi(port)));
        const std::vector<unsigned> universes = output->universes();
        if (universes.empty()) {
            state.SkipWithError("the daemon has no universe");
            return;
        }
        // The rig's fixtures all on the daemon's universe, 256 to a universe's 512 channels.
        rig::Rig rig = bench::makeBigRig(kUniverses, kPerUniverse);
        for (std::size_t i = 0; i < rig.fixtures.size(); ++i)
            rig.fixtures[i].address = 1 + 2 * static_cast<int>(i % 256);
        for (rig::Fixture& fixture : rig.fixtures)
            fixture.universe = static_cast<int>(universes.front());
        const std::vector<rig::FixtureView> views = rig::viewFixtures(rig);
        const fixtures::Mode mode{"Standard", 2, {channel(1, "IntensityDimmer"), channel(2, "PositionPan")}};
        rdm::DmxSession session(*output);
        std::size_t shown = 0;
        for (auto _ : state) {
            shown = (shown + 1) % rig.fixtures.size();
            const fixtures::HighlightValues values = fixtures::highlightValues(&mode, 2);
            const fixtures::LitFixture lit[] = {{shown, values.values}};
            session.send(universes.front(), fixtures::highlightFrame(rig, views, rig.fixtures[shown].universe, lit));
        }
        session.restore();
    } catch (const rdm::Error& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_KeyPressToDaemon)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
