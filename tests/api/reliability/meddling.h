// What any thread, a callback too, may do to an instance at any time.
#pragma once

#include "api/reliability/dice.h"

#include <quorvan/quorvan_sdk.h>

#include <functional>

namespace Testing
{

/// Calls a few setters or getters, none of which holds images back.
void Meddle(QC_Handle device, Dice& dice);

/// Pauses and resumes, or stops and starts. Capture stays stopped when the start is refused. `pausing` hears of a
/// pause before it begins and after it ends.
void Interrupt(QC_Handle device, Dice& dice, const std::function<void(bool)>& pausing);

} // namespace Testing
