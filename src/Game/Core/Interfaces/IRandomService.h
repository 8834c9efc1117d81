#pragma once

namespace ZGame::Velk::Core {

// The board core's only source of randomness.
class IRandomService {
public:
    virtual ~IRandomService() = default;
    // Uniform in [from, to); returns from when to equals from.
    virtual int Range(int from, int to) = 0;
    // Uniform in [from, to], both bounds included.
    virtual float Range(float from, float to) = 0;
};

} // namespace ZGame::Velk::Core
