// Placeholder bodies until this family of transitions is built: each plays nothing, so the
// driver shows the new picture's still at once. The file is replaced by the family's own.
#include "effects/basTransitionD3D.h"

namespace basTransitionD3D {

void TransRolling(AppModel&, int) {}
void TransScrollFromCentre(AppModel&, int) {}
void TransPagePeel(AppModel&, platform::FrameSink&, int) {}
void TransGatherScatter(AppModel&, int) {}
void TransNegative(AppModel&, platform::FrameSink&, const QImage&) {}

} // namespace basTransitionD3D
