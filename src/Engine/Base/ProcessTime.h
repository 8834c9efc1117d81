#pragma once
// How long this process has been running, for start-up figures.

namespace Engine {

class ProcessTime {
public:
    // Milliseconds since the process started: from the kernel's start time where it tells it
    // (so the loader and the libraries count too; it is whole clock ticks, so the figure errs
    // high by at most one), else since this library was loaded.
    static double MillisecondsSinceStart();
};

} // namespace Engine
