/*
 * Pins known draws from a new generator and after a negative argument, and the repeat for zero;
 * draws depend on earlier ones.
 */
#include "platform/VbRandom.h"

#include <gtest/gtest.h>

TEST(VbRandom, SequenceMatchesTheRuntime)
{
    platform::VbRandom r;
    EXPECT_FLOAT_EQ(r.Next(), 0.7055475115776062f);
    EXPECT_FLOAT_EQ(r.Rnd(-1.0f), 0.2240070104598999f);
    EXPECT_FLOAT_EQ(r.Next(), 0.035845816135406494f);
}

TEST(VbRandom, ZeroArgumentRepeatsTheLastValue)
{
    platform::VbRandom r;
    const float first = r.Next();
    EXPECT_EQ(r.Rnd(0.0f), first);
    EXPECT_NE(r.Next(), first);
}
