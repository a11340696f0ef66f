// The call trace through guarded operations and the device error report.
#include "engine/core/FatalError.h"
#include "engine/core/Guard.h"

#include <gtest/gtest.h>

#include <new>

using namespace Engine;

namespace {

// These tests throw through nested guard() calls and check the text that arrives at the top.
// outer(), middle() and innermost() give a trace three operations deep, each guard adding its line
// on the way out, so the lines run from R's innermost callee P outwards. caught() turns the result
// into a plain string. What leads the text depends on the type thrown, and callStack() is shared
// state that a test must set before it throws.
void innermost(int kind) {
    guard("void P()", [&] {
        switch (kind) {
        case 0: throw "X";
        case 1: throw String("X");
        case 2: throw cString("X");
        case 3: throw std::bad_alloc();
        case 4: throw 42;
        case 5: throw u"X";
        }
    });
}

void middle(int kind) { guard("void Q()", [&] { innermost(kind); }); }
void outer(int kind) { guard("void R()", [&] { middle(kind); }); }

String caught(void (*f)(int), int kind) {
    try {
        f(kind);
    } catch (const cString& e) {
        return e;
    } catch (...) {
        return "not a cString";
    }
    return "nothing thrown";
}

} // namespace

TEST(Guard, everyMessageKindReachesTheTopWithOneLinePerOperation) {
    for (int kind : {0, 1, 2, 5}) {
        // Old text left in the shared stack: a thrown message must replace it, or "stale" would
        // lead the result.
        callStack() = "stale";
        EXPECT_EQ(caught(outer, kind), "X\nvoid P()\nvoid Q()\nvoid R()") << "kind " << kind;
    }
}

TEST(Guard, aStandardExceptionLeadsWithItsOwnText) {
    callStack() = "an earlier, unrelated message";
    EXPECT_EQ(caught(outer, 3), String(std::bad_alloc().what()) + "\nvoid P()\nvoid Q()\nvoid R()");
}

TEST(Guard, anythingElseAppendsToTheStackAsItWas) {
    // An int carries no message, so the trace is added to whatever the stack holds.
    callStack() = "earlier";
    EXPECT_EQ(caught(outer, 4), "earlier\nvoid P()\nvoid Q()\nvoid R()");
}

TEST(Guard, returnsTheBodysValue) {
    EXPECT_EQ(guard("int f()", [] { return 7; }), 7);
}

TEST(Guard, aStatementGuardAddsTheStatementsText) {
    auto thrower = [](int) { throw "boom"; };
    auto op = [&](int) {
        guard("void cLogic::process()", [&] {
            int x = 0;
            // The statement's text comes before the function's line because this guard lies inside
            // the other and catches first.
            ENGINE_GUARD_STATEMENT(thrower(x); ++x);
        });
    };
    try {
        op(0);
        FAIL() << "nothing thrown";
    } catch (const cString& e) {
        EXPECT_EQ(e, "boom\nthrower(x); ++x\nvoid cLogic::process()");
    }
}

TEST(Guard, deviceErrorReportThroughTwoCallers) {
    // The report is not guarded itself, so only the two callers appear below "Call Stack:".
    auto report = [](int) { dxErrorReport(Platform::D3DERR_INVALIDCALL, "CreateTexture(...)"); };
    auto caller1 = [&](int k) { guard("void cTexture::load()", [&] { report(k); }); };
    auto caller2 = [&](int k) { guard("void cGraphics::render()", [&] { caller1(k); }); };
    try {
        caller2(0);
        FAIL() << "nothing thrown";
    } catch (const cString& e) {
        EXPECT_EQ(e, "Direct3D function call failed\nCreateTexture(...)\nD3DERR_INVALIDCALL\n\nCall Stack:\nvoid cTexture::load()\nvoid cGraphics::render()");
    }
}

TEST(Guard, lastErrorText) {
    errno = ENOENT;
    EXPECT_EQ(getLastErrorString(), "No such file or directory");
    // Error number zero gives an empty string, not the system's text for success.
    errno = 0;
    EXPECT_EQ(getLastErrorString(), "");
}
