#pragma once
// The server certificate check of a pinned request. A pin is either the Base64 of the whole
// certificate (its DER bytes), or the Base64 of the SHA-256 of its public key (the DER
// SubjectPublicKeyInfo, as curl's "sha256//" pins; that prefix is allowed), which survives a
// renewal that keeps the key.
#include <string>
#include <vector>

namespace ZAdService {

class CertificatesSigned {
public:
    explicit CertificatesSigned(std::string pubKey) : _pubKey(std::move(pubKey)) {}

    // Called for the server's certificate during the handshake. With an empty pin the standard
    // chain and host-name checks decide and this is not consulted (it answers false).
    bool ValidateCertificate(const std::vector<unsigned char>& certificateData) const;

    // The public-key pin of a DER certificate; "" when the bytes are not a certificate.
    static std::string PublicKeyPin(const std::vector<unsigned char>& certificateDer);

private:
    std::string _pubKey;
};

} // namespace ZAdService
