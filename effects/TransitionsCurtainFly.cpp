// Placeholder bodies until this family of transitions is built: each plays nothing, so the
// driver shows the new picture's still at once. The file is replaced by the family's own.
#include "effects/basTransitionD3D.h"

namespace basTransitionD3D {

void TransFallingCurtain(AppModel&) {}
void TransRotatingSquares(AppModel&, int) {}
void TransRollCurtainStrips(AppModel&, int) {}
void TransRotateFly(AppModel&, int) {}

} // namespace basTransitionD3D
