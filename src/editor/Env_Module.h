#pragma once

#include <QImage>

// The grid background shared by the two envelope graphs: the "EnvelopBack" picture at the
// editor zoom with the graph's grid over it, built once per zoom by whichever graph repaints
// first after a zoom change.
namespace Env_Module {

// The background at the zoom mEnvScale (null until the first build).
extern QImage EnvBackG;
// The zoom EnvBackG was built for; 0 before the first build.
extern float mEnvScale;

// Rebuilds the background for a zoom; the zoom it was last built for does nothing.
void ScaleEnvelope(float zoom);

} // namespace Env_Module
