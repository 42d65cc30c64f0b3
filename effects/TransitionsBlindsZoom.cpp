// Placeholder bodies until this family of transitions is built: each plays nothing, so the
// driver shows the new picture's still at once. The file is replaced by the family's own.
#include "effects/basTransitionD3D.h"

namespace basTransitionD3D {

void TransRandomLines(AppModel&, int) {}
void TransRectangle(AppModel&, int) {}
void TransFancySquares(AppModel&, int, int) {}
void TransBlinds(AppModel&, int) {}
void TransRollCurtainBands(AppModel&, int) {}
void TransRollCurtainRings(AppModel&, int) {}
void TransScale(AppModel&, int) {}
void TransFocusZoom(AppModel&, int) {}
void TransFocusZoomClear(AppModel&) {}

} // namespace basTransitionD3D
