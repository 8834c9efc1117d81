#pragma once
// The component registry: scene behaviours find one another by type. At most one entry per
// type, the last one attached; entries are weak, so a destroyed behaviour reads as none.
#include "ZFramework/Core/TypeName.h"

#include "Engine/Runtime/SceneObject.h"

#include <string>

class IComponentManager {
public:
    virtual ~IComponentManager() = default;

    // Registers component under the key of T; on a new key, dontDestroyOnLoad keeps the
    // component's whole object tree (from its root) across scene loads.
    template <class T> void Attach(T* component, bool dontDestroyOnLoad) {
        AttachComponent(ZFramework::TypeName<T>(), component, dontDestroyOnLoad);
    }
    // The live entry of T, or none.
    template <class T> T* Find() { return dynamic_cast<T*>(FindComponent(ZFramework::TypeName<T>())); }

protected:
    virtual void AttachComponent(const std::string& name, Engine::Component* component, bool dontDestroyOnLoad) = 0;
    virtual Engine::Component* FindComponent(const std::string& name) = 0;
};
