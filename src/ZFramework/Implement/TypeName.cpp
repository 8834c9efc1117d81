/*
 * Turns a runtime type into a dotted readable name, so ZFramework::Implement::ZFrame becomes
 * ZFramework.Implement.ZFrame.
 */
#include "ZFramework/Core/TypeName.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace ZFramework {

std::string TypeNameOf(const std::type_info& type) {
    const char* raw = type.name();
    // Local types are marked with a leading '*' by the compiler so that they compare by address.
    if (*raw == '*') ++raw;
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. On failure
    // the raw name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(raw);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    // Unnamed namespaces of different source files demangle to the same text, so the type_info
    // address is added to tell such types apart.
    if (out.find("(anonymous namespace)") != std::string::npos) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "@%p", static_cast<const void*>(&type));
        out += suffix;
    }
    return out;
}

} // namespace ZFramework
