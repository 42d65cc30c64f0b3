#pragma once
// Geometry of the falling curtain and the strip curtain that tests read without a device.
#include <vector>

namespace transframe {

// The falling curtain's bands: band i (from 1, counted upward from the bottom) starts at top
// H - i bh with offset 1 and speed 0; only whole bands fall.
class FallingBands {
public:
    struct Band {
        int top;
        int offset;
        float speed;
    };
    FallingBands(int height, int bandHeight);
    // One frame at rising edge H - y: every band the edge has passed gains 0.8 of speed and falls.
    void Fall(int y);
    // Every band lies below the picture.
    bool AllOut() const;
    const std::vector<Band>& Bands() const { return bands_; }

private:
    int height_;
    int bandHeight_;
    int falling_;
    std::vector<Band> bands_;
};

// The falling curtain's last y: the last step at or below round(1.65 H), or later while a band is
// still inside the picture (short pictures).
int FallingCurtainLastY(int height, int stepY);

// The strip curtain's squeeze after a strip's phase (0 to 15 closing, 17 to 32 opening): from 0,
// q = round(q + W / 128) each closing frame, then q = round(q - W / 128) each opening frame. Not
// capped: where the steps round up (below 128 px wide, or at 192 px) it passes the strip's width,
// which the drawing holds it to.
int StripSqueeze(int width, int phase);

} // namespace transframe
