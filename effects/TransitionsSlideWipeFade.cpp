// Placeholder bodies until this family of transitions is built: each plays nothing, so the
// driver shows the new picture's still at once. The file is replaced by the family's own.
#include "effects/basTransitionD3D.h"

namespace basTransitionD3D {

void TransScrollSoftWipe(AppModel&, int) {}
void TransCrossFade(AppModel&) {}
void TransPushPull(AppModel&, int) {}
void TransDiagonalSlideIn(AppModel&, int) {}
void TransSlideIn(AppModel&, int) {}
void TransAlternate(AppModel&, int) {}

} // namespace basTransitionD3D
