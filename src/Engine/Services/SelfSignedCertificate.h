#pragma once
// A key and a certificate signed by that key, for serving HTTPS on this machine: the
// configuration tool's local server and the tests' servers on 127.0.0.1.
#include <memory>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace Engine {

struct SelfSignedCertificate {
    struct Options {
        std::string commonName = "127.0.0.1";
        std::string altNames = "IP:127.0.0.1"; // subject alternative names: "IP:127.0.0.1,DNS:localhost"
        long validSeconds = 24 * 3600;         // from an hour ago
        bool isAuthority = false;              // marked as a CA, for a client that trusts it as its bundle
    };

    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> cert;
    std::vector<unsigned char> der;
    std::string pem;
    std::string base64; // of der

    bool isValid() const { return key && cert && !der.empty(); }

    // With a fresh P-256 key unless one is given (a renewal keeps its key); invalid on failure.
    static SelfSignedCertificate Make(const Options& options, std::shared_ptr<EVP_PKEY> key = nullptr);
};

} // namespace Engine
