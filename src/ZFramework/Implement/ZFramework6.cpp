/*
 * Finds or makes the single host component under a lock. A host already in the scene is preferred,
 * so a second one is not created beside it.
 */
#include "ZFramework/Implement/ZFramework6.h"

namespace ZFramework::Implement {

Engine::Ref<ZFramework6> ZFramework6::_instance;
std::mutex ZFramework6::_lockedObject;

ZFramework6* ZFramework6::Instance() {
    std::lock_guard<std::mutex> lock(_lockedObject);
    if (!_instance) {
        if (ZFramework6* found = Engine::FindObjectOfType<ZFramework6>()) {
            _instance = found;
        } else {
            Engine::SceneObject* object = Engine::SceneObject::Create("ZFramework6");
            _instance = object->AddComponent<ZFramework6>();
            Engine::DontDestroyOnLoad(object);
        }
    }
    return _instance.get();
}

void ZFramework6::OnDestroy() {
    // A duplicate host being destroyed must not clear the reference to the recorded one.
    if (_instance.key() == this) _instance.reset();
}

} // namespace ZFramework::Implement
