#pragma once
// One process-wide table from a text key (a type's name, or any name) to a weakly held
// component. A destroyed component stays in the table and reads as none until replaced.
#include "ZFramework/Core/IComponentManager.h"

#include "Engine/Runtime/Object.h"

#include <string>
#include <unordered_map>

namespace ZFramework::Implement {

class ComponentManager : public IComponentManager {
public:
    using IComponentManager::Attach;
    using IComponentManager::Find;

    template <class T> T* Find(const std::string& name) { return dynamic_cast<T*>(FindComponent(name)); }
    // A present name has its entry replaced and nothing else (no survival request).
    template <class T> void Attach(const std::string& name, T* component, bool dontDestroyOnLoad) {
        AttachComponent(name, component, dontDestroyOnLoad);
    }
    template <class T> void Remove(const std::string& name) { Table().erase(name); }
    // true when the key of T is present; component is the entry as a T, or none.
    template <class T> bool TryFind(T*& component) {
        component = nullptr;
        auto it = Table().find(TypeName<T>());
        if (it == Table().end()) return false;
        component = dynamic_cast<T*>(it->second.get());
        return true;
    }

    // Empties the process-wide table (test isolation).
    static void ResetRegistry() { Table().clear(); }

protected:
    void AttachComponent(const std::string& name, Engine::Component* component, bool dontDestroyOnLoad) override;
    Engine::Component* FindComponent(const std::string& name) override;

private:
    static std::unordered_map<std::string, Engine::Ref<Engine::Component>>& Table();
};

} // namespace ZFramework::Implement
