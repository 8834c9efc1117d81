/*
 * Keeps copies of prefabs for reuse, in one queue per prefab id. CreatePool has to come first;
 * both reuse methods throw without it. ReuseObject takes the front member whether or not it is in
 * use, while ReuseObjectWithResizePool looks for an inactive one and adds a member if there is
 * none. A member counts as free simply when its object is inactive, and it stays in the queue
 * while in use. The table of pools is static, so all managers share it.
 */
#include "ZFramework/Implement/ObjectManager.h"

#include "Engine/Base/Log.h"
#include "Engine/Screen/Canvas.h"

#include <stdexcept>
#include <string>

namespace ZFramework::Implement {

ObjectInstance::ObjectInstance(Engine::SceneObject* sceneObject) : _sceneObject(sceneObject) {
    if (!sceneObject) return;
    if (auto* script = sceneObject->GetComponent<IPoolObject>()) {
        _poolObjectScript = script;
        _hasObjectPoolScript = true;
        // The script pointer cannot tell when its object is gone, so this reference is kept beside
        // it and PoolScript checks it before each use. A script that is not a component leaves it
        // null and is not called.
        _poolObjectComponent = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(script));
    }
    sceneObject->SetActive(false);
}

IPoolObject* ObjectInstance::PoolScript() const {
    if (!_hasObjectPoolScript || !_poolObjectComponent) return nullptr;
    return _poolObjectScript;
}

void ObjectInstance::Reuse(Engine::Vector2 position, float rotation) {
    Engine::SceneObject* object = _sceneObject.operator->(); // a destroyed member fails here
    object->SetActive(true);
    Engine::Layout::SetWorldPosition(object, position);
    // Screen elements are not rotated; the game always asks for none.
    if (rotation != 0.0f)
        Engine::Log::Warning("ObjectManager: a rotation of " + std::to_string(rotation) +
                             " degrees is not drawn; ignored");
    if (IPoolObject* script = PoolScript()) script->OnObjectReuse();
}

void ObjectInstance::Recycle() {
    Engine::SceneObject* object = _sceneObject.get();
    if (!object) return;
    object->SetActive(false);
    // Runs after deactivation, and for members that were already inactive too, so OnRecycle must
    // bear repeated calls.
    if (IPoolObject* script = PoolScript()) script->OnRecycle();
}

Engine::SceneObject* ObjectInstance::Parent() const {
    Engine::SceneObject* object = _sceneObject.get();
    return object ? object->parent() : nullptr;
}

void ObjectInstance::SetParent(Engine::SceneObject* parent) {
    Engine::SceneObject* object = _sceneObject.get();
    if (!object) return;
    // Read before the move and restored after it, so the object stays where it was on screen under
    // the new parent.
    Engine::Vector2 place = Engine::Layout::WorldPosition(object);
    object->SetParent(parent);
    Engine::Layout::SetWorldPosition(object, place);
}

PoolInstance::PoolInstance(Engine::SceneObject* poolHolder) : _poolHolder(poolHolder) {}

void PoolInstance::Enqueue(ObjectInstance objectInstance) { _queue.push_back(std::move(objectInstance)); }

ObjectInstance PoolInstance::Dequeue() {
    if (_queue.empty()) throw std::runtime_error("Queue empty.");
    ObjectInstance head = std::move(_queue.front());
    _queue.pop_front();
    return head;
}

// Deactivates the members but keeps them queued for reuse.
void PoolInstance::Clear() {
    for (ObjectInstance& member : _queue) member.Recycle();
}

// Makes at most one turn of the queue, moving live members to the back and dropping destroyed
// ones. With A active, B destroyed and C inactive, it returns C and leaves A, C. The pointer
// refers to the member inside the queue and holds until that member is dequeued.
ObjectInstance* PoolInstance::GetFreeObject() {
    const std::size_t n = _queue.size();
    for (std::size_t step = 0; step < n; ++step) {
        ObjectInstance head = Dequeue();
        if (head.IsDestroyed()) continue; // gone with its holder: dropped for good
        _queue.push_back(std::move(head));
        if (!_queue.back().SceneObject()->activeSelf()) return &_queue.back();
    }
    return nullptr;
}

std::unordered_map<int, std::unique_ptr<PoolInstance>>& ObjectManager::Pools() {
    static std::unordered_map<int, std::unique_ptr<PoolInstance>> pools;
    return pools;
}

ObjectInstance ObjectManager::MakeMember(const Engine::Prefab& prefab, Engine::SceneObject* holder) {
    Engine::SceneObject* copy = Engine::Instantiate(prefab, holder);
    if (!copy) throw std::runtime_error("[ObjectManager] The template \"" + prefab.name() + "\" made no object");
    return ObjectInstance(copy);
}

void ObjectManager::CreatePool(const Engine::Prefab& prefab, int poolSize, Engine::SceneObject* poolHolder) {
    auto& pools = Pools();
    const int key = prefab.id();
    // A second call for the same prefab changes nothing, even with a larger poolSize.
    if (pools.count(key)) return;
    auto pool = std::make_unique<PoolInstance>(poolHolder);
    PoolInstance* raw = pool.get();
    pools.emplace(key, std::move(pool));
    for (int i = 0; i < poolSize; ++i) raw->Enqueue(MakeMember(prefab, poolHolder));
}

Engine::SceneObject* ObjectManager::ReuseObject(const Engine::Prefab& prefab, Engine::Vector2 position,
                                                float rotation) {
    auto& pools = Pools();
    auto it = pools.find(prefab.id());
    if (it == pools.end())
        throw std::runtime_error(
            "[ObjectManager.ReuseObject] Not reusable object when the object pool has not been created");
    PoolInstance& pool = *it->second;
    // The front member goes to the back and is used at once, so a pool of three hands out its
    // first object again on the fourth call, even if it is still active. An empty pool makes
    // Dequeue throw.
    pool.Enqueue(pool.Dequeue());
    ObjectInstance& member = pool.Back();
    member.Reuse(position, rotation);
    return member.SceneObject();
}

Engine::SceneObject* ObjectManager::ReuseObjectWithResizePool(const Engine::Prefab& prefab, Engine::Vector2 position,
                                                              float rotation) {
    auto& pools = Pools();
    auto it = pools.find(prefab.id());
    if (it == pools.end())
        throw std::runtime_error(
            "[ObjectManager.ReuseObjectWithResizePool] Not reusable object when the object pool has not been created");
    PoolInstance& pool = *it->second;
    ObjectInstance* member = pool.GetFreeObject();
    if (!member) {
        // With two members both active, a third is made under the pool's holder and stays in the
        // pool for later calls.
        pool.Enqueue(MakeMember(prefab, pool.PoolHolder()));
        member = &pool.Back();
    }
    member->Reuse(position, rotation);
    return member->SceneObject();
}

void ObjectManager::RecyclePool(const Engine::Prefab& prefab) {
    auto& pools = Pools();
    auto it = pools.find(prefab.id());
    if (it != pools.end()) it->second->Clear();
}

void ObjectManager::RecyclePools() {
    for (auto& [key, pool] : Pools()) pool->Clear();
}

std::size_t ObjectManager::PoolSize(const Engine::Prefab& prefab) const {
    // Asking about a prefab without a pool gives 0 and does not create one.
    auto it = Pools().find(prefab.id());
    return it == Pools().end() ? 0 : it->second->Count();
}

} // namespace ZFramework::Implement
