#include <gtest/gtest.h>

#include "engine/random/SubtractiveRandom.h"

using engine::SubtractiveRandom;

TEST(SubtractiveRandom, EqualSeedsDrawEqualSequencesInRange) {
    SubtractiveRandom a(12345), b(12345), c(12346);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(-5, 17);
        EXPECT_EQ(x, b.Range(-5, 17));
        EXPECT_GE(x, -5);
        EXPECT_LT(x, 17);
        differs |= x != c.Range(-5, 17);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(4, 4), 4);
    a.Seed(12345);
    b.Seed(12345);
    EXPECT_EQ(a.Sample(), b.Sample());
}

TEST(SubtractiveRandom, DrawsKnuthsSequence) {
    // The first draws for seed 0 as the published algorithm gives them.
    SubtractiveRandom r(0);
    EXPECT_EQ(r.Range(0, 2147483647), 1559595546);
    SubtractiveRandom negative(-7), positive(7);
    EXPECT_EQ(negative.Sample(), positive.Sample());  // a negative start value counts as its magnitude
}
