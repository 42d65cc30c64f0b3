#pragma once
// A ready device at a given size with the coded old and new pictures loaded, and a transition
// played through the list's table on the manual clock.
#include "CodedPictures.h"
#include "effects/EffectFixture.h"
#include "effects/TransitionTable.h"
#include "platform/Rounding.h"

#include <ostream>
#include <string>

// A transition list row with the counter value its procedure gets.
struct ListRow {
    std::string name;
    int listIndex;
    int counter;   // the four-way or two-way counter, whichever the row passes
    int oddMargin; // pixels at the edges that the last frame may leave unfinished at odd sizes
    bool centre = false; // the unfinished part is a square of 2 x oddMargin in the centre instead
};

inline void PrintTo(const ListRow& r, std::ostream* os) { *os << r.name; }

class TransitionPlay : public fxtest::EffectTest {
protected:
    explicit TransitionPlay(QSize size) : EffectTest(size) {}

    void LoadPictures()
    {
        oldPicture = CodedPicture(W(), H(), false);
        newPicture = CodedPicture(W(), H(), true);
        basDirect3D::LoadPictureBoxTexture(model, oldPicture, 1);
        basDirect3D::LoadPictureBoxTexture(model, newPicture, 2);
        ASSERT_FALSE(model.D3D.HasD3DError);
    }

    // Plays the row as the driver would and returns the milliseconds it took on the clock.
    int64_t Play(const ListRow& row)
    {
        canvas.ClearFrames();
        const int64_t start = clock.NowMs();
        TransitionCall call{model, canvas, newPicture};
        call.FourWay = call.TwoWay = row.counter;
        call.CellSize = static_cast<int>(platform::RoundHalfEven(W() / 20.0));
        EXPECT_TRUE(PlayTransition(row.listIndex, call));
        return clock.NowMs() - start;
    }

    QImage oldPicture, newPicture;
};
