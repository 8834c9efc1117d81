#pragma once
// Stable, unique names of C++ types: the registry key of a behaviour type, the name an ad service is
// registered under, the type named in the setting store's error. "A::B::C" is written "A.B.C".
#include <string>
#include <typeinfo>

namespace ZFramework {

// Namespace-qualified name of the type; types local to a translation unit (anonymous namespace)
// also carry the address of their type record, so two such types never share a name.
std::string TypeNameOf(const std::type_info& type);

// Worked out once per type: registry look-ups ask for it on every call.
template <class T> const std::string& TypeName() {
    static const std::string name = TypeNameOf(typeid(T));
    return name;
}

// Name of the object's run-time class (its most derived type), for polymorphic objects.
template <class T> std::string RuntimeTypeName(const T& object) { return TypeNameOf(typeid(object)); }

} // namespace ZFramework
