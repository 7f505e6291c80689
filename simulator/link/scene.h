// The landscape around the simulated cameras, as an infrared detector sees it.
#pragma once

namespace Simulator
{

/// @param azimuth Degrees, any value. @param elevation Degrees above the horizon. @return 0 (cold) to 1 (hot).
double SceneWarmth(double azimuth, double elevation);

} // namespace Simulator
