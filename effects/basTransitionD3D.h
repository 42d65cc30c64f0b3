#pragma once
// The picture transitions of the transition list. Each plays one animation in the device's
// back buffer from picture texture 1 (old) to picture texture 2 (new) through the frame loop of
// basDirect3D.h and returns; none raises. The driver (TransitionTable.h) picks one by list row.
#include "platform/FrameSink.h"
#include "project/model/AppModel.h"

#include <QImage>

namespace basTransitionD3D {

// Sliding, wipe and fade family (TransitionsSlideWipeFade.cpp).
void TransScrollSoftWipe(AppModel& model, int direction); // 0..3
void TransCrossFade(AppModel& model);
void TransPushPull(AppModel& model, int direction);        // 0..3
void TransDiagonalSlideIn(AppModel& model, int direction); // 0..3
void TransSlideIn(AppModel& model, int direction);         // 0..3
void TransAlternate(AppModel& model, int direction);       // 0..3

// Blinds, zoom, scale, rectangle, curtain, squares and lines (TransitionsBlindsZoom.cpp).
void TransRandomLines(AppModel& model, int variant);      // 0..1
void TransRectangle(AppModel& model, int variant);        // 0..1
void TransFancySquares(AppModel& model, int cellSize, int variant); // variant is ignored
void TransBlinds(AppModel& model, int variant);           // 0..1
void TransRollCurtainBands(AppModel& model, int direction); // 0..3
void TransRollCurtainRings(AppModel& model, int variant); // 0..1
void TransScale(AppModel& model, int variant);            // 0..1
void TransFocusZoom(AppModel& model, int amount);         // the driver passes 100
void TransFocusZoomClear(AppModel& model);

// Rolling, centre scroll, page peel, gather-scatter and negative (TransitionsRollingPeel.cpp).
// picDst: the canvas, whose "current screen content" is the device's last presented frame
// (basDirect3D::ScreenContent); picSource: the new picture's still, the driver's private copy.
void TransRolling(AppModel& model, int direction);         // 0..3
void TransScrollFromCentre(AppModel& model, int variant);  // 0 columns, 1 rows
void TransPagePeel(AppModel& model, platform::FrameSink& picDst, int variant); // 0 horizontal, 1 vertical
void TransGatherScatter(AppModel& model, int variant);     // 0 gather, 1 scatter
void TransNegative(AppModel& model, platform::FrameSink& picDst, const QImage& picSource);

// Falling curtain, rotating squares, strip curtain and rotate-fly (TransitionsCurtainFly.cpp).
void TransFallingCurtain(AppModel& model);
void TransRotatingSquares(AppModel& model, int variant);   // 0..1
void TransRollCurtainStrips(AppModel& model, int variant); // 0..1
void TransRotateFly(AppModel& model, int variant);         // 0..1

} // namespace basTransitionD3D
