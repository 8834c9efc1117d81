// The parts of the web interface that do not depend on how a request travels: shared by the curl
// client (the desktop) and the browser's fetch client.
#include <cctype>
#include <string>

#include "Engine/Services/WebRequests.h"

namespace Engine {

CertificateCheck PinnedCertificate(std::string pinnedBase64) {
    if (pinnedBase64.empty()) return {};
    return [pin = std::move(pinnedBase64)](const ServerCertificate& cert) { return cert.base64 == pin; };
}

std::string WebResponse::errorText() const {
    if (failed) return error.empty() ? std::string("request failed") : error;
    if (isHttpError()) return statusLine.empty() ? "HTTP " + std::to_string(status) : statusLine;
    return {};
}

std::string WebResponse::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i)
            same =
                std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return {};
}

} // namespace Engine
