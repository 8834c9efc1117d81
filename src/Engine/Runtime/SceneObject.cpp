/*
 * Connects scene objects and components to the running World. Calls that create, move, attach or
 * destroy obtain it through World::Require, while look-ups of roots and sibling positions use
 * World::Current and answer null, 0, -1 or an empty list when there is none. Searches and parent
 * walks read the tree directly, through the links the objects hold.
 */
#include "Engine/Runtime/SceneObject.h"

#include "Engine/Runtime/World.h"

namespace Engine {

using detail::World;

// ---------------------------------------------------------------- Component

Component::~Component() = default;

// The owning object is still null while a component's constructor runs, so neither this nor name()
// may be called from there.
RectTransform& Component::rectTransform() const { return _object->rectTransform(); }

const std::string& Component::name() const { return _object->name(); }

// ---------------------------------------------------------------- SceneObject

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    return World::Require("SceneObject::Create").CreateObject(std::move(name), parent);
}

void SceneObject::SetActive(bool active) {
    // With no World only the object's own flag changes: activeInHierarchy keeps its old value and
    // no callbacks run from here.
    if (World* w = World::Current())
        w->SetActive(this, active);
    else
        _activeSelf = active;
}

void SceneObject::SetParent(SceneObject* newParent) {
    World::Require("SceneObject::SetParent").SetParent(this, newParent);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (o == ancestor) return true;
    return false;
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<size_t>(index)].get();
}

int SceneObject::GetSiblingIndex() const {
    World* w = World::Current();
    return w ? w->GetSiblingIndex(this) : -1;
}

void SceneObject::SetSiblingIndex(int index) {
    World::Require("SceneObject::SetSiblingIndex").SetSiblingIndex(this, index);
}

// Takes one name per pass and skips empty parts, so "menu//ok/" finds the same object as
// "menu/ok". At each level the first child with the name is followed, with no return to a later
// sibling of the same name if the rest of the path fails below it.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto& c : at->_children)
            if (c->_name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    // An empty path, or one of slashes only, never leaves the starting object and counts as not
    // found.
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

// Only the root's flag counts, so moving an object under another root can change the answer.
bool SceneObject::survivesSceneLoad() const {
    const SceneObject* o = this;
    while (o->_parent) o = o->_parent;
    return o->_dontDestroyOnLoad;
}

// Unlike the typed look-ups, this does not skip components already marked as destroyed.
Component* SceneObject::GetComponentAt(int index) const {
    if (index < 0 || index >= componentCount()) return nullptr;
    return _components[static_cast<size_t>(index)].get();
}

// Ownership passes to the World call here; AddComponent keeps only the raw pointer it returns.
void SceneObject::Attach(std::unique_ptr<Component> c) {
    World::Require("AddComponent").AttachComponent(this, std::move(c));
}

// ---------------------------------------------------------------- free functions

void Destroy(SceneObject* object) {
    if (!object) return;
    World::Require("Destroy").QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component) return;
    World::Require("Destroy").QueueDestroy(component);
}

void DestroyImmediate(SceneObject* object) {
    if (!object) return;
    World::Require("DestroyImmediate").DestroyObjectNow(object);
}

void DestroyImmediate(Component* component) {
    if (!component) return;
    World::Require("DestroyImmediate").DestroyComponentNow(component);
}

// Goes to World without requiring a running one, unlike the destroy calls above.
void DontDestroyOnLoad(SceneObject* object) {
    if (object) World::MarkSurvive(object);
}

void DontDestroyOnLoad(Component* component) {
    if (component) DontDestroyOnLoad(component->gameObject());
}

int RootObjectCount() {
    World* w = World::Current();
    return w ? static_cast<int>(w->roots().size()) : 0;
}

SceneObject* GetRootObject(int index) {
    World* w = World::Current();
    if (!w || index < 0 || index >= static_cast<int>(w->roots().size())) return nullptr;
    return w->roots()[static_cast<size_t>(index)].get();
}

// The list is a copy, so it keeps its length when roots come or go during a loop, but its pointers
// own nothing and may dangle once a root is destroyed.
std::vector<SceneObject*> GetRootObjects() {
    std::vector<SceneObject*> out;
    if (World* w = World::Current())
        for (auto& r : w->roots()) out.push_back(r.get());
    return out;
}

namespace {
// An inactive object ends the search of its whole branch. The object is tested before its
// children, so a parent wins over a descendant of the same name.
SceneObject* FindIn(SceneObject* o, std::string_view name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name() == name) return o;
    for (int i = 0; i < o->childCount(); ++i)
        if (SceneObject* f = FindIn(o->GetChild(i), name)) return f;
    return nullptr;
}
} // namespace

SceneObject* FindObject(std::string_view name) {
    for (int i = 0, n = RootObjectCount(); i < n; ++i)
        if (SceneObject* f = FindIn(GetRootObject(i), name)) return f;
    return nullptr;
}

} // namespace Engine
