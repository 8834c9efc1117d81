#pragma once
// Pools of pre-made copies of templates, keyed by the template's id. Positions are screen pixels
// (the pivot's place); rotations are degrees.
#include "Engine/Runtime/Math.h"
#include "Engine/Runtime/Prefab.h"
#include "Engine/Runtime/SceneObject.h"

class IObjectManager {
public:
    virtual ~IObjectManager() = default;

    // poolSize copies of the template, inactive, under poolHolder (none: the top level). A pool
    // that exists already is left as it is.
    virtual void CreatePool(const Engine::Prefab& prefab, int poolSize, Engine::SceneObject* poolHolder) = 0;
    // The member used longest ago, in use or not (strict rotation).
    virtual Engine::SceneObject* ReuseObject(const Engine::Prefab& prefab, Engine::Vector2 position,
                                             float rotation) = 0;
    // The free member used longest ago; the pool grows by one when all are in use.
    virtual Engine::SceneObject* ReuseObjectWithResizePool(const Engine::Prefab& prefab, Engine::Vector2 position,
                                                           float rotation) = 0;
    // Deactivates every member of the template's pool.
    virtual void RecyclePool(const Engine::Prefab& prefab) = 0;
};
