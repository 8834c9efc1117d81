/*
 * An interface with no operations, only a virtual destructor.
 */
#pragma once
class ISocialManager {
public:
    virtual ~ISocialManager() = default;
};
