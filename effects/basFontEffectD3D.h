#pragma once
// The nine headline text effects. Each plays once over picture texture 1 (the photo as rendered
// for the preview) in the device's back buffer, through the frame loop of basDirect3D.h, and ends
// on the photo with the headline fully drawn. None raises.
#include "project/model/AppModel.h"

#include <QPoint>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace basFontEffectD3D {

// What an effect draws: the text, its rectangle in back-buffer pixels, the preview's scale
// against the editing screen, and the three colours as ARGB (handed in, not read from the model,
// so that nothing the user does while the effect plays changes them).
struct HeadlineText {
    QRectF Rect;
    QString Text;
    float Scale = 1.0f;
    uint32_t StartColour = 0xFFFFFFFFu;
    uint32_t EndColour = 0xFFFFFFFFu;
    uint32_t BorderColour = 0xAA000000u;
};

void TextFadeIn(AppModel& model, const HeadlineText& h);
void TextWipeLeftToRight(AppModel& model, const HeadlineText& h);
void TextSlideIn(AppModel& model, const HeadlineText& h, int direction); // 0 from the left, 1 top, 2 right, 3 bottom
void TextShake(AppModel& model, const HeadlineText& h);
void TextStretchIn(AppModel& model, const HeadlineText& h);
void TextZoomIn(AppModel& model, const HeadlineText& h);
void TextZoomOut(AppModel& model, const HeadlineText& h);
void TextJumpOut(AppModel& model, const HeadlineText& h);
void TextGather(AppModel& model, const HeadlineText& h);

// The effect of a FontList row (HeadDynamicStyle 0..8); false for other rows (nothing played).
bool PlayHeadlineEffect(AppModel& model, int index, const HeadlineText& h, int direction);

// The gather's tile size for a text width, and its tile tables (exposed for tests).
int GatherTileSize(int width);
struct GatherTiles {
    int TileSize = 2;
    std::vector<QPoint> Home;  // offsets inside the text, row by row
    std::vector<QPoint> Start; // start cells, in back-buffer pixels
};
GatherTiles MakeGatherTiles(int x, int y, int w, int h);

} // namespace basFontEffectD3D
