/*
 * Tests DmxSession against FakeDmxOutput. The fake's held map stands for what each universe shows
 * before the session, and its sent list records every frame in order. A session reads a universe's
 * held frame on its first send there, and restore sends that frame back, zero-padded, then forgets
 * it.
 */
#include "rdm/dmx_session.h"

#include "rdm/error.h"
#include "support/fake_dmx_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Frame = std::vector<std::uint8_t>;
using Sent = std::vector<std::pair<unsigned, Frame>>;

TEST(DmxSession, givesEachUniverseBackWhatItHeldPaddedToTheChannelsSent)
{
    tests::FakeDmxOutput output({1, 2, 3});
    output.held[1] = {9, 9};  // another source's frame, shorter than ours
    rdm::DmxSession session(output);
    session.send(1, Frame{255, 0, 0, 0});
    session.send(2, Frame{0, 255});
    session.send(1, Frame{0, 0, 255});
    session.restore();
    // Universe 1 was sent 4 channels and then 3, so its held {9, 9} returns as {9, 9, 0, 0}.
    // Universe 2 held nothing and gets back 2 zeros.
    EXPECT_EQ(output.sent, (Sent{{1, {255, 0, 0, 0}}, {2, {0, 255}}, {1, {0, 0, 255}}, {1, {9, 9, 0, 0}}, {2, {0, 0}}}));

    // Forgotten once given back: a new send reads the universe again.
    output.sent.clear();
    output.held[2] = {5};
    session.send(2, Frame{7});
    session.restore();
    EXPECT_EQ(output.sent, (Sent{{2, {7}}, {2, {5}}}));
}

TEST(DmxSession, sendsNothingToAUniverseTheDaemonDoesNotHave)
{
    tests::FakeDmxOutput output({1});
    rdm::DmxSession session(output);
    // Universe 4 is not in the fake's list, so the send throws before anything is written, and
    // restore has nothing to give back.
    EXPECT_THROW(session.send(4, Frame{255}), rdm::Error);
    session.restore();
    EXPECT_TRUE(output.sent.empty());
}

TEST(DmxOutput, namesTheUniversesTheDaemonLacksEachOnce)
{
    tests::FakeDmxOutput output({1, 3, 5});
    const unsigned wanted[] = {5, 4, 1, 2, 4};
    // 4 is wanted twice but named once, and the result comes out in ascending order.
    EXPECT_EQ(rdm::missingUniverses(output, wanted), (std::vector<unsigned>{2, 4}));
}

}  // namespace
