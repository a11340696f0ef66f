// Single-instance classes and the random generator.
#include "engine/core/Random.h"
#include "engine/core/Singleton.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace {
// Checks that a single-instance class publishes its object through instance(), throws when a
// second one is made, and can be made again once the first is gone. The random tests reseed the
// shared generator before drawing, so their results do not depend on test order.
class cOnly : public cSingleton<cOnly> {};
class cTwoFaced;
class iFirst : public cSingleton<iFirst> {};
class iSecond : public cSingleton<iSecond> {};
class cTwoFaced : public iFirst, public iSecond {};
} // namespace

TEST(Singleton, oneInstanceAtATime) {
    EXPECT_EQ(cOnly::instance(), nullptr);
    {
        cOnly a;
        EXPECT_EQ(cOnly::instance(), &a);
        try {
            cOnly b;
            FAIL() << "a second instance was made";
        } catch (const char* e) {
            EXPECT_STREQ(e, "Object already exist.");
        }
        // The failed construction must not clear or replace the pointer of the object that still
        // lives.
        EXPECT_EQ(cOnly::instance(), &a);
    }
    EXPECT_EQ(cOnly::instance(), nullptr);
    cOnly again;
    EXPECT_EQ(cOnly::instance(), &again);
}

TEST(Singleton, aClassWithTwoInterfacesHasTwoPointers) {
    cTwoFaced t;
    // The cast selects the base part of t, which is what each interface's own pointer refers to.
    EXPECT_EQ(iFirst::instance(), static_cast<iFirst*>(&t));
    EXPECT_EQ(iSecond::instance(), static_cast<iSecond*>(&t));
}

TEST(Random, theClassicSequenceFromSeedOne) {
    seedRandom(1);
    const Int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (Int e : expected) EXPECT_EQ(randomInt(), e);
}

TEST(Random, seedingRepeatsAndValuesStayInRange) {
    seedRandom(12345);
    std::vector<Int> first;
    for (int k = 0; k < 1000; ++k) first.push_back(randomInt());
    // The same seed must replay the same thousand draws.
    seedRandom(12345);
    for (int k = 0; k < 1000; ++k) {
        const Int v = randomInt();
        EXPECT_EQ(v, first[static_cast<std::size_t>(k)]);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, RANDOM_MAX);
    }
    // a + (b − a) × r / 32767: seed 1 draws 41 first.
    seedRandom(1);
    EXPECT_FLOAT_EQ(randomRange(10.0f, 20.0f), 10.0f + 10.0f * 41.0f / 32767.0f);
}
