/*
 * Builds an X.509 certificate in memory, signs it with its own key and returns it as an object and
 * as DER, PEM and base64 text. Make fills in all the fields first, then signs, then encodes, since
 * the signature covers the fields. A failure up to the DER encoding gives a default-constructed
 * result, for which isValid() is false.
 */
#include "Engine/Services/SelfSignedCertificate.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace Engine {
namespace {

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so ext is freed here whether or not it was added.
bool AddExtension(X509* x, int nid, const std::string& value) {
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value.c_str());
    if (!ext) return false;
    const bool added = X509_add_ext(x, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return added;
}

// A random positive serial, so two certificates of one key (a renewal) never share one.
bool SetRandomSerial(X509* x) {
    unsigned char serial[8];
    if (RAND_bytes(serial, sizeof serial) != 1) return false;
    // Clearing the top bit keeps the number within 63 bits: a first byte of 0xff becomes 0x7f.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool set = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
    BN_free(bn);
    return set;
}

std::string Pem(X509* x) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio) return {};
    std::string out;
    if (PEM_write_bio_X509(bio, x) == 1) {
        char* data = nullptr;
        // data points into the BIO's own memory, so the text must be copied before BIO_free.
        const long len = BIO_get_mem_data(bio, &data);
        if (len > 0) out.assign(data, static_cast<size_t>(len));
    }
    BIO_free(bio);
    return out;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // writes: 4 bytes need 4 * 2 + 1 = 9, and the resize then leaves 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

} // namespace

SelfSignedCertificate SelfSignedCertificate::Make(const Options& options, std::shared_ptr<EVP_PKEY> key) {
    SelfSignedCertificate out;
    out.key = key ? std::move(key) : std::shared_ptr<EVP_PKEY>(EVP_EC_gen("P-256"), EVP_PKEY_free);
    out.cert.reset(X509_new(), X509_free);
    X509* x = out.cert.get();
    // Empties OpenSSL's error queue for this thread, so that later TLS calls do not mistake these
    // errors for their own.
    const auto failed = [] {
        ERR_clear_error();
        return SelfSignedCertificate{};
    };
    if (!out.key || !x || !SetRandomSerial(x)) return failed();
    // The field holds the version minus one, so 2 means v3, which extensions require.
    X509_set_version(x, 2);
    // Starting an hour back tolerates a peer whose clock is slow. With the default validSeconds of
    // 86400 the whole window is 90000 seconds.
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), options.validSeconds);
    X509_set_pubkey(x, out.key.get());
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(options.commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(x, name);
    if (!options.altNames.empty() && !AddExtension(x, NID_subject_alt_name, options.altNames)) return failed();
    if (options.isAuthority && !AddExtension(x, NID_basic_constraints, "critical,CA:TRUE")) return failed();
    if (X509_sign(x, out.key.get(), EVP_sha256()) <= 0) return failed();
    unsigned char* der = nullptr;
    const int len = i2d_X509(x, &der);
    if (len <= 0) return failed();
    out.der.assign(der, der + len);
    OPENSSL_free(der);
    out.pem = Pem(x);
    out.base64 = Base64(out.der);
    ERR_clear_error();
    return out;
}

} // namespace Engine
