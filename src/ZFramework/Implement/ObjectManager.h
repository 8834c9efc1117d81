#pragma once
// Object pools keyed by the template's id, one process-wide table. Members are copies of the
// template; a member is in use while its object is active and free while it is inactive. The
// pool never destroys members; members destroyed with their holder are dropped by the
// resizing search.
#include "ZFramework/Core/IObjectManager.h"
#include "ZFramework/Core/IPoolObject.h"

#include "Engine/Runtime/Object.h"

#include <deque>
#include <memory>
#include <unordered_map>

namespace ZFramework::Implement {

class ObjectInstance {
public:
    explicit ObjectInstance(Engine::SceneObject* sceneObject);

    // Activates the member at the screen position (its pivot's place) and rotation.
    void Reuse(Engine::Vector2 position, float rotation);
    void Recycle();

    Engine::SceneObject* Parent() const;
    // Re-parents the member keeping its place on screen.
    void SetParent(Engine::SceneObject* parent);
    // The member's object, or none once destroyed.
    Engine::SceneObject* SceneObject() const { return _sceneObject.get(); }
    bool IsDestroyed() const { return !_sceneObject; }

private:
    IPoolObject* PoolScript() const;

    Engine::Ref<Engine::SceneObject> _sceneObject;
    Engine::Ref<Engine::Component> _poolObjectComponent;
    IPoolObject* _poolObjectScript = nullptr;
    bool _hasObjectPoolScript = false;
};

class PoolInstance {
public:
    explicit PoolInstance(Engine::SceneObject* poolHolder);

    void Enqueue(ObjectInstance objectInstance);
    // The head of the queue, removed; fails on an empty queue.
    ObjectInstance Dequeue();
    // Recycles every member in queue order; the members stay.
    void Clear();
    // The free member used longest ago, moved to the tail, or none; destroyed members are dropped.
    ObjectInstance* GetFreeObject();

    Engine::SceneObject* PoolHolder() const { return _poolHolder.get(); }
    std::size_t Count() const { return _queue.size(); }
    ObjectInstance& Back() { return _queue.back(); }

private:
    Engine::Ref<Engine::SceneObject> _poolHolder;
    std::deque<ObjectInstance> _queue;
};

class ObjectManager : public IObjectManager {
public:
    void CreatePool(const Engine::Prefab& prefab, int poolSize, Engine::SceneObject* poolHolder) override;
    Engine::SceneObject* ReuseObject(const Engine::Prefab& prefab, Engine::Vector2 position, float rotation) override;
    Engine::SceneObject* ReuseObjectWithResizePool(const Engine::Prefab& prefab, Engine::Vector2 position,
                                                   float rotation) override;
    void RecyclePool(const Engine::Prefab& prefab) override;
    void RecyclePools();

    // Members of the template's pool (0 when there is none).
    std::size_t PoolSize(const Engine::Prefab& prefab) const;

    // Forgets every pool (test isolation); the members' objects are left to their owners.
    static void ResetPools() { Pools().clear(); }

private:
    static std::unordered_map<int, std::unique_ptr<PoolInstance>>& Pools();
    static ObjectInstance MakeMember(const Engine::Prefab& prefab, Engine::SceneObject* holder);
};

} // namespace ZFramework::Implement
