// The live-view table against a map: after any mix of views made and destroyed (addresses taken
// again by later views among them, the table growing on the way) every address answers its
// serial, a dead address answers none, and the views come out in creation order.
#include "engine/core/LiveViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

using namespace Engine;

namespace {

TEST(LiveViewsTest, EveryLiveAddressAnswersItsSerialThroughMakingAndDestroying) {
    // The table never reads the views: places in an array stand for them.
    static char places[6000];
    const auto viewAt = [](std::size_t _k) { return reinterpret_cast<cView*>(&places[_k]); };
    const std::size_t before = cLiveViews::count();
    std::map<std::size_t, LongLong> model;   // place -> serial
    std::mt19937 random(11);
    LongLong last = 0;
    for (int step = 0; step < 40000; ++step) {
        const std::size_t k = random() % sizeof places;
        const auto it = model.find(k);
        if (it == model.end()) {
            const LongLong serial = cLiveViews::enter(viewAt(k));
            ASSERT_GT(serial, last);   // never reused
            last = serial;
            model[k] = serial;
        } else if (random() % 3 != 0) {
            cLiveViews::leave(viewAt(k));
            ASSERT_FALSE(cLiveViews::isLive(viewAt(k), it->second));
            model.erase(it);
        }
        const std::size_t probe = random() % sizeof places;
        const auto known = model.find(probe);
        ASSERT_EQ(cLiveViews::serialOf(viewAt(probe)), known == model.end() ? 0 : known->second) << "step " << step;
        if (known != model.end()) {
            ASSERT_TRUE(cLiveViews::isLive(viewAt(probe), known->second));
            ASSERT_FALSE(cLiveViews::isLive(viewAt(probe), known->second - 1));
        }
    }
    ASSERT_EQ(cLiveViews::count(), before + model.size());
    for (const auto& [k, serial] : model) ASSERT_EQ(cLiveViews::serialOf(viewAt(k)), serial);
    // In creation order: the serials of the places, sorted.
    std::vector<std::pair<LongLong, cView*>> expected;
    for (const auto& [k, serial] : model) expected.emplace_back(serial, viewAt(k));
    std::sort(expected.begin(), expected.end());
    std::vector<cView*> ours;
    for (cView* view : cLiveViews::views()) {
        const auto* at = reinterpret_cast<const char*>(view);
        if (at >= places && at < places + sizeof places) ours.push_back(view);
    }
    ASSERT_EQ(ours.size(), expected.size());
    for (std::size_t n = 0; n < ours.size(); ++n) ASSERT_EQ(ours[n], expected[n].second);
    for (const auto& [k, serial] : model) cLiveViews::leave(viewAt(k));
    EXPECT_EQ(cLiveViews::count(), before);
    EXPECT_EQ(cLiveViews::serialOf(nullptr), 0);
}

} // namespace
