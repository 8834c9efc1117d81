/*
 * Builds a self-signed TLS certificate in memory with OpenSSL: key first, then the fields and the
 * host names, and the signature last, because it covers everything set before it. The signed
 * result is also kept as DER and Base64.
 */
#include "ServeCertificate.h"

#include "Game/RSA/Base64.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace VelkConfig {

ServeCertificate ServeCertificate::Make() {
    ServeCertificate out;
    out.key.reset(EVP_EC_gen("P-256"), EVP_PKEY_free);
    out.cert.reset(X509_new(), X509_free);
    X509* x = out.cert.get();
    if (!out.key || !x) return {};
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial within eight bytes in DER, where a set bit would need
    // an extra zero byte in front: 0xff becomes 0x7f.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
    BN_free(bn);
    // Versions count from zero, so 2 means X.509 v3, which the extension below requires.
    X509_set_version(x, 2);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 30L * 24 * 3600);
    X509_set_pubkey(x, out.key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("velk-config serve"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (X509_sign(x, out.key.get(), EVP_sha256()) <= 0) return {};
    unsigned char* der = nullptr;
    const int len = i2d_X509(x, &der);
    if (len <= 0) return {};
    out.der.assign(der, der + len);
    OPENSSL_free(der);
    out.base64 = Cryptography::ToBase64(out.der);
    ERR_clear_error();
    return out;
}

} // namespace VelkConfig
