#pragma once
// Templates: a named factory that fills a fresh object tree. Copies of a Prefab value share the
// template and its id.
#include <functional>
#include <memory>
#include <string>

namespace Engine {

class SceneObject;

class Prefab {
public:
    // Gets the new root (already named after the prefab, under the parent) and adds components
    // and children to it. Awake/OnEnable of everything it built run after it returns.
    using Builder = std::function<void(SceneObject& root)>;

    Prefab() = default;
    Prefab(std::string name, Builder build);

    bool valid() const { return static_cast<bool>(_impl); }
    const std::string& name() const;
    // Stable for the life of the process and unique per template; the key of object pools.
    int id() const;

    // nullptr (logged) for an empty prefab or a builder that threw.
    SceneObject* Instantiate(SceneObject* parent = nullptr) const;

private:
    struct Impl {
        std::string name;
        Builder build;
        int id;
    };
    std::shared_ptr<const Impl> _impl;
};

SceneObject* Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);

} // namespace Engine
