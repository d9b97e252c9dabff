#pragma once
// The signals whose default action ends a program and that a program can catch: on each,
// the programs finish or remove what they were writing before they end as the signal
// asks (status 128 + its number). SIGXFSZ is not among them: it is ignored, so that a
// write beyond a limit on file sizes fails with EFBIG, which is reported.
#include <csignal>

inline constexpr int ending_signals[] = {SIGHUP, SIGINT,  SIGQUIT, SIGTERM,
                                         SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM};
