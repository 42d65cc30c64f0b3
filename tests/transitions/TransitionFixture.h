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

// A parameter name: the case's name and the preview size, "Blinds0_96x72".
inline std::string SizedName(const std::string& name, QSize s)
{
    return name + "_" + std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// A canvas on which the still's present takes a given time, as on a slow device or
// with a slow preparation.
class SlowStillSink : public platform::RecordingSink {
public:
    SlowStillSink(QSize size, platform::ManualFrameClock& clock, int ms)
        : RecordingSink(size, true), clock_(clock), ms_(ms) {}
    void PresentFrame(const QImage& frame) override
    {
        if (PresentCount() == 0)
            clock_.Advance(ms_);
        RecordingSink::PresentFrame(frame);
    }

private:
    platform::ManualFrameClock& clock_;
    int ms_;
};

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

    // Plays the row drawn, then with the device lost, which presents nothing, leaves the back
    // buffer as it was and takes the same time on the clock. Returns the drawn run's time.
    int64_t PlayDrawnThenLost(const ListRow& row)
    {
        const int64_t drawn = Play(row);
        const QImage before = Back().copy();
        model.D3D.IsDeviceLost = true;
        const int64_t lost = Play(row);
        EXPECT_EQ(canvas.PresentCount(), 0);
        EXPECT_EQ(Back(), before);
        EXPECT_EQ(lost, drawn);
        return drawn;
    }

    QImage oldPicture, newPicture;
};
