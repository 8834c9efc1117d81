/*
 * Answers whether the process has a network and of which kind, taking the first source that
 * decides: an override set in code, then the VELK_REACHABILITY variable, then the browser's online
 * flag or, on other platforms, a scan of the network interfaces. Nothing is cached except the
 * override, so each call without one looks again. The override stays in force until it is cleared,
 * which the process-state reset registered at the end also does.
 */
#include "Engine/Base/ProcessState.h"
#include "Engine/Services/WebRequests.h"

#include <cstdlib>
#include <cstring>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <optional>
#include <string>

namespace Engine {
namespace {

std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> value;
    return value;
}

bool IsMobileBroadband(const char* name) {
    for (const char* prefix : {"wwan", "wwp", "ppp", "rmnet"})
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

} // namespace

NetworkReachability Network::reachability() {
    if (Override()) return *Override();
    // An empty or unrecognised value falls through to real detection.
    if (const char* env = std::getenv("VELK_REACHABILITY"); env && *env) {
        const std::string v = env;
        if (v == "none") return NetworkReachability::NotReachable;
        if (v == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
        if (v == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    }
#ifdef __EMSCRIPTEN__
    // A page sees no interfaces, only whether the browser believes it is online.
    // JavaScript inside: the formatter would split its === and !==.
    // clang-format off
    const int online = EM_ASM_INT({ return (typeof navigator === 'undefined' || navigator.onLine !== false) ? 1 : 0; });
    // clang-format on
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#endif
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool lan = false, carrier = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so the pointer is checked before
        // its family is read.
        if (!a->ifa_addr || !a->ifa_name) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        const int family = a->ifa_addr->sa_family;
        // The list has one entry per address, so an interface skipped here for its link-local
        // address still counts through a routable one.
        if (family == AF_INET6) {
            // A link-local address alone reaches nothing beyond the cable.
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            if (IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)) continue;
        } else if (family != AF_INET) {
            continue;
        }
        // Interfaces are told apart by name prefix alone: "wwan0" counts as carrier, "eth0" or any
        // unknown name as local.
        if (IsMobileBroadband(a->ifa_name))
            carrier = true;
        else
            lan = true;
    }
    freeifaddrs(list);
    // Local wins when both kinds are up.
    if (lan) return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::NotReachable;
}

void Network::SetReachabilityOverride(NetworkReachability value) { Override() = value; }
void Network::ClearReachabilityOverride() { Override().reset(); }

} // namespace Engine

namespace {
[[maybe_unused]] const bool registeredReset = Engine::ProcessState::Register(
    "Engine::Network", &Engine::Network::ClearReachabilityOverride, Engine::ProcessState::Layer::Services);
} // namespace
