/*
 * Checks how fixture numbers are ordered and which number a new fixture gets.
 * compareFixtureNumbers is run over a table of pairs, and each pair is asked both ways.
 * nextFixtureNumber is run over a rig that gains fixtures step by step.
 */
#include "rig/fixture_number.h"

#include "support/rig_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(FixtureNumberTest, numbersCompareAsPeopleReadThem)
{
    struct Case {
        const char* a;
        const char* b;
        std::weak_ordering order;
    };
    const Case cases[] = {
        {"2", "10", std::weak_ordering::less},
        {"10", "10a", std::weak_ordering::less},
        {"10a", "11", std::weak_ordering::less},
        {"10a", "10b", std::weak_ordering::less},
        {"010", "10", std::weak_ordering::equivalent},
        {"A1", "a1", std::weak_ordering::equivalent},
        {"9", "A1", std::weak_ordering::less},  // digits before letters
        {"A2", "A10", std::weak_ordering::less},
        {"1.2", "1.10", std::weak_ordering::less},
        {"99999999999999999999", "100000000000000000000", std::weak_ordering::less},  // past 64 bits
        {"", "0", std::weak_ordering::greater},  // no number last
        {"", "", std::weak_ordering::equivalent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " <=> " + c.b);
        // Swapping the arguments must give 0 <=> the forward result, so less turns into greater
        // and equivalent stays equivalent.
        EXPECT_EQ(rig::compareFixtureNumbers(c.a, c.b), c.order);
        // The same question asked the other way round.
        EXPECT_EQ(rig::compareFixtureNumbers(c.b, c.a), 0 <=> rig::compareFixtureNumbers(c.a, c.b));
    }
}

TEST(FixtureNumberTest, theNextNumberFollowsTheHighestWholeNumber)
{
    rig::Rig rig;
    EXPECT_EQ(rig::nextFixtureNumber(rig), std::nullopt);
    rig.fixtures = {tests::makeFixture("10a", 1, 1, 1), tests::makeFixture("", 1, 2, 1)};
    // "10a" and an empty number are not whole numbers, so there is still nothing to follow.
    EXPECT_EQ(rig::nextFixtureNumber(rig), std::nullopt);
    rig.fixtures.push_back(tests::makeFixture("007", 1, 3, 1));
    rig.fixtures.push_back(tests::makeFixture("3", 1, 4, 1));
    // "007" reads as 7, which is higher than 3, so the next number is 8.
    EXPECT_EQ(rig::nextFixtureNumber(rig), 8);
}

}  // namespace
