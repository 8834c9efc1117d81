/*
 * Turns a web request into a routine that the caller polls. SendRequest only fills in the request
 * and builds two callbacks; connectivity and address are checked, and the transfer started, on the
 * first MoveNext. Both callbacks share one Transfer, whose stage tells them whether there is a
 * handle to poll or cancel. Failures arrive as error results, like any other outcome.
 */
#include "Game/WebServices/WebRequestService.h"

#include "Engine/Services/WebRequests.h"
#include "Game/WebServices/CertificatesSigned.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace ZAdService {

namespace {

struct Transfer {
    enum class Stage { NotStarted, Running, Ended };
    Stage stage = Stage::NotStarted;
    Engine::WebRequestHandle handle;
};

} // namespace

bool WebRequestService::HasInternet() {
    return Engine::Network::reachability() != Engine::NetworkReachability::NotReachable;
}

bool WebRequestService::IsHttpsAddress(const std::string& uri) {
    static const std::string scheme = "https://";
    if (uri.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(uri[i])) != scheme[i]) return false;
    // White space or control characters would be a different address to every reader.
    return std::none_of(uri.begin(), uri.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

ResultRoutine WebRequestService::SendRequest(RequestMethods method, const std::string& uri,
                                             const RequestHeaders& headers, const std::string& postData) {
    Engine::WebRequest request;
    request.method = method == RequestMethods::Post ? Engine::HttpMethod::Post : Engine::HttpMethod::Get;
    request.url = uri;
    if (method == RequestMethods::Post) request.body = postData;
    request.headers = headers;
    request.timeoutSeconds = std::max(0.1, requestTimeoutSeconds);
    // The connect limit never exceeds the whole timeout: a timeout of 4 s gives 4 s, one of 30 s
    // gives 10 s. Zero or negative timeouts were raised to 0.1 s above.
    request.connectTimeoutSeconds = std::min(request.timeoutSeconds, 10.0);
    request.maxBodyBytes = maxResponseBytes;
    if (!_sslPubKey.empty()) {
        auto check = std::make_shared<CertificatesSigned>(_sslPubKey);
        // The lambda shares ownership of the checker, which therefore lives as long as the request
        // that carries it.
        request.certificateCheck = [check](const Engine::ServerCertificate& cert) {
            return check->ValidateCertificate(cert.der);
        };
    }

    auto transfer = std::make_shared<Transfer>();
    // Held as a raw pointer, so a custom client must still exist when the first MoveNext sends the
    // request.
    Engine::WebRequests* web = client ? client : &Engine::WebRequests::Default();
    const std::string address = uri;

    auto step = [transfer, web, address, request = std::move(request)](ResultData& out,
                                                                       bool& isOutcome) mutable -> bool {
        switch (transfer->stage) {
        case Transfer::Stage::NotStarted:
            // Connectivity is tested first, so an offline device reports no internet even for an
            // invalid address.
            if (!HasInternet()) {
                transfer->stage = Transfer::Stage::Ended;
                out = ResultData(NoInternetText, true);
                isOutcome = true;
                return true;
            }
            if (!IsHttpsAddress(address)) {
                transfer->stage = Transfer::Stage::Ended;
                out = ResultData(std::string(InvalidUriText) + address, true);
                isOutcome = true;
                return true;
            }
            // The request is moved away here, which is why the lambda is mutable and why the stage
            // must leave NotStarted: a second send would have no request left.
            transfer->handle = web->Send(std::move(request));
            transfer->stage = Transfer::Stage::Running;
            [[fallthrough]];
        case Transfer::Stage::Running:
            if (!transfer->handle.isDone()) {
                // Still running: an empty, non-error value is handed out, and the next MoveNext
                // polls again.
                out = ResultData();
                return true;
            }
            transfer->stage = Transfer::Stage::Ended;
            {
                const Engine::WebResponse& r = transfer->handle.response();
                const std::string error = r.errorText();
                // Any error text replaces the body, which is then not passed on.
                out = error.empty() ? ResultData(r.text(), false) : ResultData(error, true);
            }
            isOutcome = true;
            return true;
        case Transfer::Stage::Ended: break;
        }
        return false;
    };
    auto cancel = [transfer] {
        // Before the first step or after the outcome there is nothing to stop, so the handle is
        // left alone.
        if (transfer->stage == Transfer::Stage::Running && !transfer->handle.isDone()) transfer->handle.Cancel();
    };
    return ResultRoutine(std::move(step), std::move(cancel));
}

} // namespace ZAdService
