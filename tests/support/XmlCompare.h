// Two XML trees compared through the node interface: attributes, child order and tags, texts.
#pragma once

#include "engine/core/iXML.h"
#include "engine/core/Strings.h"

#include <gtest/gtest.h>

namespace TestSupport {

// Walks both trees in step, depth first, and returns the first difference found. The path grows on
// the way down, its number counting children of any tag: "/A[0]/B[2]/" is the third child of the
// root's first child. The tags of the two roots themselves are not compared.
inline ::testing::AssertionResult sameTree(Engine::iXML& a, Engine::iXML& b, const std::string& where = "/") {
    if (a.getAttributes() != b.getAttributes()) return ::testing::AssertionFailure() << "attributes differ at " << where;
    if (a.getWText() != b.getWText()) return ::testing::AssertionFailure() << "texts differ at " << where;
    // Equal counts let one index serve both trees in the loop below.
    if (a.getChildCount() != b.getChildCount()) {
        return ::testing::AssertionFailure() << "child counts differ at " << where << ": " << a.getChildCount() << " and " << b.getChildCount();
    }
    for (UInt k = 0; k < a.getChildCount(); ++k) {
        Engine::iXML* ca = nullptr;
        Engine::iXML* cb = nullptr;
        String ta, tb;
        a.get(k, ca, &ta);
        b.get(k, cb, &tb);
        // A node's tag comes from its parent's get, so it is checked here, before the descent.
        if (ta != tb) return ::testing::AssertionFailure() << "tags differ at " << where << k << ": " << ta << " and " << tb;
        auto inner = sameTree(*ca, *cb, where + ta + "[" + std::to_string(k) + "]/");
        if (!inner) return inner;
    }
    return ::testing::AssertionSuccess();
}

} // namespace TestSupport
