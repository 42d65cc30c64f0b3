/*
 * Builds one table in which each row pairs a script name and variant number with a function
 * pointer of one shared signature, so a parameterised test can play a row without knowing its
 * script. The caller passes play a geometry, the row's own variant and a sink that receives the
 * frames. PrintTo lets GoogleTest show a row readably.
 */
#pragma once
// Every transition script of the two families with each of its variants, as table rows.
#include "effects/TransitionScript.h"
#include "platform/Rounding.h"

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

struct ScriptCase {
    std::string name;
    int variant;
    // A plain pointer, so the lambdas that adapt other parameter lists must capture nothing.
    void (*play)(const transitions::TransGeometry&, int, transitions::TransSink&);
};

inline void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name << "(" << c.variant << ")"; }

// The identity order keeps the random lines reproducible where a test needs no randomness.
inline std::vector<int32_t> IdentityOrder(int32_t a, int32_t b)
{
    // Both ends are included: 3 and 5 give 3, 4, 5. b must be at least a - 1, which gives an empty
    // order; anything lower turns into a huge size.
    std::vector<int32_t> v(static_cast<size_t>(b - a + 1));
    std::iota(v.begin(), v.end(), a);
    return v;
}

inline std::vector<ScriptCase> AllScriptCases()
{
    using namespace transitions;
    std::vector<ScriptCase> rows;
    // Variants run from 0 to variants - 1. Name plus variant becomes the test's name, so the pair
    // must be unique and the name alphanumeric.
    auto add = [&](const char* name, int variants, auto play) {
        for (int v = 0; v < variants; ++v)
            rows.push_back({name, v, play});
    };
    add("ScrollSoftWipe", 4, &PlayScrollSoftWipe);
    add("CrossFade", 1, [](const TransGeometry& g, int, TransSink& s) { PlayCrossFade(g, s); });
    add("PushPull", 4, &PlayPushPull);
    add("DiagonalSlideIn", 4, &PlayDiagonalSlideIn);
    add("SlideIn", 4, &PlaySlideIn);
    add("Alternate", 4, &PlayAlternate);
    add("Blinds", 2, &PlayBlinds);
    add("FocusZoom", 1, [](const TransGeometry& g, int, TransSink& s) { PlayFocusZoom(g, 100, s); });
    add("FocusZoomClear", 1, [](const TransGeometry& g, int, TransSink& s) { PlayFocusZoomClear(g, s); });
    add("Scale", 2, &PlayScale);
    add("Rectangle", 2, &PlayRectangle);
    add("RollCurtainRings", 2, &PlayRollCurtainRings);
    add("FancySquares", 1, [](const TransGeometry& g, int, TransSink& s) {
        // The cell size follows the width as in the fixture's CellSize: 96 px gives 4.8, hence 5.
        PlayFancySquares(g, static_cast<int>(platform::RoundHalfEven(g.width / 20.0)), s);
    });
    add("RollCurtainBands", 4, &PlayRollCurtainBands);
    add("RandomLines", 2, [](const TransGeometry& g, int v, TransSink& s) { PlayRandomLines(g, v, IdentityOrder, s); });
    return rows;
}
