#pragma once
// Sends one HTTPS request at a time for a caller, on the engine's web layer, as a stepwise
// routine the caller advances once per frame (ResultRoutine). Only https:// addresses go out;
// the server certificate can be pinned (_sslPubKey, see CertificatesSigned). Every request has a
// timeout and a cap on the answer's size.
#include "Engine/Runtime/Behaviour.h"
#include "Game/WebServices/IWebRequestService.h"

#include <cstdint>
#include <string>

namespace Engine {
class WebRequests;
}

namespace ZAdService {

class WebRequestService : public Engine::Behaviour, public IWebRequestService {
public:
    static constexpr const char* NoInternetText = "Dont Have Internet Connection...";
    static constexpr const char* InvalidUriText = "The Uri Is Invalid: ";

    std::string _sslPubKey;                    // pin; empty: standard certificate checks
    double requestTimeoutSeconds = 10;         // whole transfer of one request
    std::uint64_t maxResponseBytes = 1u << 20; // a longer answer fails the request
    Engine::WebRequests* client = nullptr;     // null: the game's default client

    static bool HasInternet();

    ResultRoutine SendRequest(RequestMethods method, const std::string& uri, const RequestHeaders& headers,
                              const std::string& postData) override;

    // True for an address this service sends: "https://" (any letter case) and a host after it.
    static bool IsHttpsAddress(const std::string& uri);
};

} // namespace ZAdService
