#pragma once
// How far a long render has come, as a bar on standard error where that is a terminal
// (nothing elsewhere: a log or a pipe gets no bar).
#include <cstdint>
#include <string>

// Whether a bar would be seen.
bool progress_seen();
// Starts a bar for `total` steps of the work named `what`.
void start_progress(const std::string& what, std::int64_t total);
// The steps done; the bar is drawn again at most ten times a second.
void show_progress(std::int64_t done);
// Takes the bar away.
void end_progress();
