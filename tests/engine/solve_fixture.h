// Small helpers for building beams and reading solutions in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details/solution.h"

namespace vek::test {

// Turns numbers into texts as a user might type them. std::to_string writes six decimals, so finer
// digits are lost.
inline std::vector<std::string> texts(std::initializer_list<double> values)
{
    std::vector<std::string> out;
    for (double v : values) {
        std::string s = std::to_string(v);
        // The decimal point stops the erasing, so "400.000000" becomes "400." and keeps its own
        // zeros; the next line drops the bare point.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        out.push_back(s);
    }
    return out;
}

// Pass one more support than spans; nothing here checks it.
inline BeamTexts beam(std::initializer_list<double> spans, std::initializer_list<double> supports, double splice,
                      double depth = 60)
{
    BeamTexts t;
    t.spans = texts(spans);
    t.supports = texts(supports);
    t.splice = texts({splice})[0];
    t.depth = texts({depth})[0];
    return t;
}

inline Solution solved(const BeamTexts& t, int detail, bool realLength = false)
{
    SolveResult r = solveBeam(t, detail, realLength);
    // EXPECT, because ASSERT needs a void function. After a failure the caller goes on with an
    // empty Solution.
    EXPECT_TRUE(r.ok()) << refusalMessage(r.refusal);
    return r.ok() ? *r.solution : Solution{};
}

// The reference points into s, so s must outlive it. A missing bar fails the test and yields a
// static empty Bar, which keeps the reference valid.
inline const Bar& bar(const Solution& s, BarKind kind, int index)
{
    for (const Bar& b : s.bars)
        if (b.kind == kind && b.index == index) return b;
    ADD_FAILURE() << "no bar " << barKindName(kind) << ' ' << index;
    static const Bar none{};
    return none;
}

// The pointers keep drawing order and are good only while s.drawing is unchanged.
inline std::vector<const Primitive*> ofOp(const Solution& s, Primitive::Op op)
{
    std::vector<const Primitive*> out;
    for (const Primitive& p : s.drawing)
        if (p.op == op) out.push_back(&p);
    return out;
}

}  // namespace vek::test
