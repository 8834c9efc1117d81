/*
 * Compares a server certificate with one stored pin, first as the whole certificate, then by the
 * hash of its public key.
 */
#include "Game/WebServices/CertificatesSigned.h"

#include "Game/RSA/Base64.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace ZAdService {

bool CertificatesSigned::ValidateCertificate(const std::vector<unsigned char>& certificateData) const {
    if (_pubKey.empty() || certificateData.empty()) return false;
    if (Cryptography::ToBase64(certificateData) == _pubKey) return true;
    std::string keyPin = _pubKey;
    // The prefix is 8 characters long, so "sha256//AbC=" is compared as "AbC=".
    if (keyPin.rfind("sha256//", 0) == 0) keyPin = keyPin.substr(8);
    const std::string actual = PublicKeyPin(certificateData);
    // An empty result means parsing or hashing failed; without this test a pin of just "sha256//"
    // would match it.
    return !actual.empty() && actual == keyPin;
}

std::string CertificatesSigned::PublicKeyPin(const std::vector<unsigned char>& certificateDer) {
    const unsigned char* p = certificateDer.data();
    std::unique_ptr<X509, decltype(&X509_free)> cert(d2i_X509(nullptr, &p, static_cast<long>(certificateDer.size())),
                                                     X509_free);
    // With spki null, OpenSSL allocates the buffer itself, hence the OPENSSL_free below, which
    // accepts null.
    unsigned char* spki = nullptr;
    const int len = cert ? i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert.get()), &spki) : -1;
    std::string pin;
    if (len > 0) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_Digest(spki, static_cast<size_t>(len), digest, &n, EVP_sha256(), nullptr) == 1)
            pin = Cryptography::ToBase64(digest, n);
    }
    OPENSSL_free(spki);
    // A failed parse leaves entries in the thread's OpenSSL error queue, where later TLS calls
    // could misread them.
    ERR_clear_error();
    return pin;
}

} // namespace ZAdService
