#pragma once
// What every face a person sees shares in running the program.
#include "screen/face.h"

// A signal that ends the run (SIGINT, SIGTERM and the like): status 128 + its number.
namespace exit_reason {
constexpr ExitReason signal = "signal";
}
