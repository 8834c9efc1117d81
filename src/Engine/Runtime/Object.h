#pragma once
// Base of everything that lives in the scene (objects and their components), and Ref<T>, the
// weak handle that reads as null once its target has been destroyed.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace Engine {

namespace detail {
struct Liveness {
    bool alive = true;
};
class World;
} // namespace detail

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Process-unique, never reused while the process runs.
    int GetInstanceID() const { return _instanceId; }

protected:
    Object();

private:
    template <class> friend class Ref;
    friend class detail::World;

    int _instanceId;
    std::shared_ptr<detail::Liveness> _life;
};

// A pointer plus a shared liveness token. Keep a Ref to anything you did not create and may
// outlive you; a destroyed target reads as null (get() == nullptr, false in a condition).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _p(p) {
        static_assert(std::is_base_of_v<Object, std::remove_const_t<T>>, "Ref<T> needs an Engine::Object type");
        if (p) _life = static_cast<const Object*>(p)->_life;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _p(o._p), _life(o._life) {}

    // The target, or nullptr when empty or destroyed.
    T* get() const { return (_life && _life->alive) ? _p : nullptr; }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }

    // Dereferencing a dead Ref throws instead of touching freed memory.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    // Checked downcast; empty when the target is not a U (or is dead).
    template <class U> Ref<U> As() const {
        T* p = get();
        if (!p) return {};
        U* u = dynamic_cast<U*>(p);
        if (!u) return {};
        Ref<U> r;
        r._p = u;
        r._life = _life;
        return r;
    }

    void reset() {
        _p = nullptr;
        _life.reset();
    }

    // Two Refs are equal when they reach the same live target, or both reach nothing.
    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    // The address it was made from, alive or not; for identity in tables, never dereference it.
    const void* key() const { return _p; }

private:
    template <class> friend class Ref;

    T* Checked() const {
        T* p = get();
        if (!p) throw std::runtime_error("Engine::Ref: the target is missing or destroyed");
        return p;
    }

    T* _p = nullptr;
    std::shared_ptr<const detail::Liveness> _life;
};

} // namespace Engine
