/*
 * An interface with no operations, only a virtual destructor.
 */
#pragma once
class IUIManager {
public:
    virtual ~IUIManager() = default;
};
