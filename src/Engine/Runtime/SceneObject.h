#pragma once
// Scene objects and their components. Every object is a screen element (it carries a
// RectTransform), owns its children and components, and is owned by its parent or, at the top
// level, by the running Host. Destroy() takes effect at the end of the frame.
#include "Engine/Runtime/Object.h"
#include "Engine/Runtime/RectTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class SceneObject;

namespace detail {
// Whether every object of type T is a screen part (T derives from the screen layer's base).
template <class T, class = void> struct ScreenPartType : std::false_type {};
template <class T>
struct ScreenPartType<T, std::void_t<decltype(T::kScreenPartType)>> : std::bool_constant<T::kScreenPartType> {};
} // namespace detail

class Component : public Object {
public:
    ~Component() override;

    SceneObject* gameObject() const { return _object; }
    RectTransform& rectTransform() const;
    const std::string& name() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Set by the screen layer's own base class, so that its walks over every object each frame
    // tell its parts from the rest without a dynamic_cast per component.
    bool isScreenPart() const { return _screenPart; }
    // True in the screen layer's base class: a look-up for one of its types tries only its parts.
    static constexpr bool kScreenPartType = false;

protected:
    Component() = default;
    void MarkScreenPart() { _screenPart = true; }

    // Once, when the object is first active in the hierarchy (at AddComponent, or at the end of
    // the Instantiate / scene build that created it, or on first activation).
    virtual void Awake() {}
    // Once, before the component is freed, if Awake ran.
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class detail::World;

    SceneObject* _object = nullptr;
    bool _awoken = false;
    bool _destroyQueued = false;
    bool _destroying = false;      // its own removal is under way (re-entry is a no-op)
    bool _destroyNotified = false; // OnDestroy delivered or running
    bool _destroyed = false;
    bool _screenPart = false;
};

class SceneObject final : public Object {
public:
    // Makes a new object under parent (or at the top level) in the running Host.
    // Throws std::logic_error when no Host is running.
    static SceneObject* Create(std::string name = "SceneObject", SceneObject* parent = nullptr);

    ~SceneObject() override;

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Calls OnEnable/OnDisable below in hierarchy order; deactivation stops the routines and
    // delayed calls of the behaviours below.
    void SetActive(bool active);

    SceneObject* parent() const { return _parent; }
    // Keeps the local layout data (anchors, offsets) as they are. nullptr moves it to the top
    // level. Refused (logged) when the new parent is the object itself or below it.
    void SetParent(SceneObject* newParent);
    SceneObject* root();
    bool IsChildOf(const SceneObject* ancestor) const; // true for the object itself too

    int childCount() const { return static_cast<int>(_children.size()); }
    SceneObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A direct child by name, or a path of child names joined by '/'; inactive ones included.
    SceneObject* FindChild(std::string_view path) const;

    RectTransform& rectTransform() { return _rect; }
    const RectTransform& rectTransform() const { return _rect; }

    // True when this object's root is kept across scene loads.
    bool survivesSceneLoad() const;
    bool isDestroyQueued() const { return _destroyQueued; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    // Look-ups include disabled components. "InChildren" starts with the object itself and goes
    // depth-first in sibling order; inactive objects are skipped unless asked for.
    template <class T> T* GetComponent() const {
        for (auto& c : _components) {
            // A screen type is only ever a screen part: the rest need no cast through their types.
            if constexpr (detail::ScreenPartType<T>::value)
                if (!c->_screenPart) continue;
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectComponents(out);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The object itself first, then its parents up to the root.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (includeInactive || o->_activeInHierarchy)
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    int componentCount() const { return static_cast<int>(_components.size()); }
    Component* GetComponentAt(int index) const;

private:
    friend class detail::World;
    friend class Component;

    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> c);

    template <class T> void CollectComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        CollectComponents(out);
        for (auto& child : _children) child->CollectInChildren(out, includeInactive);
    }

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _dontDestroyOnLoad = false;
    bool _destroyQueued = false;
    bool _destroying = false;
    bool _staged = false; // built by a background scene load, not yet activated
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform _rect;
};

template <class T> T* Component::GetComponent() const { return _object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return _object->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent(bool inc) const { return _object->GetComponentInParent<T>(inc); }
template <class T> std::vector<T*> Component::GetComponents() const { return _object->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return _object->GetComponentsInChildren<T>(inc);
}

// Removal at the end of the current frame (or of the next one when called between frames):
// OnDisable and OnDestroy run then, the object's children go with it, Refs read null after.
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Immediate removal. Allowed from the object's own callbacks and routines (a routine on it ends at
// its next wait), but that code must not touch the object after the call. Destroying what is
// already being destroyed (or a parent of it) from OnDisable/OnDestroy is safe: every OnDestroy
// still runs once.
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);

// Marks the root of the object to survive scene loads.
void DontDestroyOnLoad(SceneObject* object);
void DontDestroyOnLoad(Component* component);

// Top-level objects of the running Host, in order.
int RootObjectCount();
SceneObject* GetRootObject(int index);
std::vector<SceneObject*> GetRootObjects();

// First object (depth-first from the roots) with the name; active ones only.
SceneObject* FindObject(std::string_view name);

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    for (int i = 0, n = RootObjectCount(); i < n; ++i)
        if (T* t = GetRootObject(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (int i = 0, n = RootObjectCount(); i < n; ++i) {
        auto part = GetRootObject(i)->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

} // namespace Engine
