#pragma once
// Optional callbacks of a behaviour on a pooled object, when it is taken and when it is given back.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;
    virtual void OnObjectReuse() = 0;
    virtual void OnRecycle() = 0;
};
