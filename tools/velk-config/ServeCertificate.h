#pragma once
// The self-signed certificate of `velk-config serve`, for 127.0.0.1 and localhost.
#include <memory>
#include <string>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;

namespace VelkConfig {

struct ServeCertificate {
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> cert;
    std::vector<unsigned char> der;
    std::string base64; // of der

    // A fresh P-256 key and a certificate valid from an hour ago for 30 days; empty on failure.
    static ServeCertificate Make();
};

} // namespace VelkConfig
