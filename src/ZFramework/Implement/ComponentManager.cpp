/*
 * Keeps the process-wide table of named components: attaching stores a weak reference under a name
 * and finding reads it back, so the table keeps no component alive.
 */
#include "ZFramework/Implement/ComponentManager.h"

namespace ZFramework::Implement {

std::unordered_map<std::string, Engine::Ref<Engine::Component>>& ComponentManager::Table() {
    static std::unordered_map<std::string, Engine::Ref<Engine::Component>> table;
    return table;
}

void ComponentManager::AttachComponent(const std::string& name, Engine::Component* component, bool dontDestroyOnLoad) {
    auto& table = Table();
    auto it = table.find(name);
    if (it != table.end()) {
        it->second = Engine::Ref<Engine::Component>(component);
        return;
    }
    table.emplace(name, Engine::Ref<Engine::Component>(component));
    if (dontDestroyOnLoad && component) Engine::DontDestroyOnLoad(component);
}

Engine::Component* ComponentManager::FindComponent(const std::string& name) {
    auto& table = Table();
    auto it = table.find(name);
    // Null means either that the name is unknown or that its component is gone; callers cannot
    // tell which.
    return it == table.end() ? nullptr : it->second.get();
}

} // namespace ZFramework::Implement
