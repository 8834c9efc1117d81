/*
 * Holds one RSA key for the whole process and enciphers, deciphers, imports and exports with it.
 * Imports build a complete key first and replace the stored one only on success, so a bad text
 * leaves the previous key working. Operations that use the key fetch it through Holder, which
 * makes a random one if none was set; a wanted key therefore has to be imported before the first
 * use, or data is enciphered for a key nobody else has. Failures come back as false or an empty
 * string, not as exceptions from OpenSSL.
 */
#include "Game/RSA/RSAUtils.h"

#include "Game/RSA/Base64.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <vector>

namespace Cryptography {

namespace {

using PKey = std::shared_ptr<EVP_PKEY>;
using Bytes = std::vector<unsigned char>;

// Takes ownership: the last PKey copy frees the key.
PKey Wrap(EVP_PKEY* k) { return PKey(k, EVP_PKEY_free); }

PKey NewRandomKey() {
    EVP_PKEY* k = EVP_RSA_gen(RSAUtils::KEY_SIZE);
    ERR_clear_error();
    return k ? Wrap(k) : PKey();
}

// The key in use; setters replace it without making one first.
PKey& Stored() {
    static PKey key;
    return key;
}

// For use: a random key is made only when none was ever set.
PKey& Holder() {
    PKey& key = Stored();
    // If generation fails the holder stays null and the next call tries again, so callers must
    // test for null.
    if (!key) key = NewRandomKey();
    return key;
}

// BN_clear_free erases the number before releasing it, which matters as these hold private parts
// too.
struct BnFree {
    void operator()(BIGNUM* b) const { BN_clear_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// One parameter element: present, non-empty, strict Base64.
bool ReadParameter(const pugi::xml_node& root, const char* name, Bn& out) {
    const pugi::xml_node node = root.child(name);
    if (!node) return false;
    std::string text = node.text().as_string();
    // Key files are often written with line breaks or indentation inside the elements.
    std::string compact;
    // FromBase64 refuses white space, so it is taken out first.
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact += c;
    Bytes bytes;
    if (compact.empty() || !FromBase64(compact, bytes) || bytes.empty()) return false;
    // The bytes are read big-endian: 01 00 01 becomes 65537.
    out.reset(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    return static_cast<bool>(out);
}

// n = p q, e d = 1 (mod p-1) and (mod q-1), dp = d mod (p-1), dq = d mod (q-1), qi q = 1 (mod p).
bool PartsBelongTogether(const BIGNUM* n, const BIGNUM* e, const BIGNUM* d, const BIGNUM* p, const BIGNUM* q,
                         const BIGNUM* dp, const BIGNUM* dq, const BIGNUM* qi) {
    // A small set that passes: p = 11, q = 5, n = 55, e = 3, d = 27. Then dp = 27 mod 10 = 7, dq =
    // 27 mod 4 = 3 and qi = 9, as 9 * 5 = 45 = 1 (mod 11).
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), BN_CTX_free);
    Bn t(BN_new()), p1(BN_new()), q1(BN_new());
    if (!ctx || !t || !p1 || !q1) return false;
    if (!BN_mul(t.get(), p, q, ctx.get()) || BN_cmp(t.get(), n) != 0) return false;
    if (!BN_sub(p1.get(), p, BN_value_one()) || !BN_sub(q1.get(), q, BN_value_one())) return false;
    if (!BN_nnmod(t.get(), d, p1.get(), ctx.get()) || BN_cmp(t.get(), dp) != 0) return false;
    if (!BN_nnmod(t.get(), d, q1.get(), ctx.get()) || BN_cmp(t.get(), dq) != 0) return false;
    // Since dp was just shown to equal d mod (p-1), e * dp stands in for e * d: 3 * 7 = 21 = 1
    // (mod 10). The next line does the same for q, 3 * 3 = 9 = 1 (mod 4).
    if (!BN_mod_mul(t.get(), e, dp, p1.get(), ctx.get()) || !BN_is_one(t.get())) return false;
    if (!BN_mod_mul(t.get(), e, dq, q1.get(), ctx.get()) || !BN_is_one(t.get())) return false;
    if (!BN_mod_mul(t.get(), qi, q, p, ctx.get()) || !BN_is_one(t.get())) return false;
    return true;
}

// A private exponent that does not fit the public one deciphers nothing.
bool RoundTrips(EVP_PKEY* key) {
    const unsigned char probe[] = "velk key probe";
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr),
                                                                    EVP_PKEY_CTX_free);
    size_t clen = 0, plen = 0;
    // The encrypt call with a null output only asks for the buffer size; the real one follows. The
    // terminating NUL of the probe is enciphered as well, which makes 15 bytes.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &clen, probe, sizeof probe) <= 0)
        return false;
    Bytes cipher(clen);
    if (EVP_PKEY_encrypt(ctx.get(), cipher.data(), &clen, probe, sizeof probe) <= 0) return false;
    // The same context is switched to deciphering, and the padding has to be chosen again for the
    // new operation.
    if (EVP_PKEY_decrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_decrypt(ctx.get(), nullptr, &plen, cipher.data(), clen) <= 0)
        return false;
    Bytes plain(plen);
    if (EVP_PKEY_decrypt(ctx.get(), plain.data(), &plen, cipher.data(), clen) <= 0) return false;
    // Deciphering can report success and still yield other bytes, so length and content are both
    // compared. By now plen is the true length, not the upper bound asked for above.
    return plen == sizeof probe && std::equal(plain.begin(), plain.begin() + static_cast<long>(plen), probe);
}

// Reads the numbers, builds an OpenSSL key from them and hands it out only after the checks at the
// end. Modulus and exponent are required; without D the result is a public key.
PKey KeyFromXml(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return {};
    const pugi::xml_node root = doc.child("RSAParameters");
    if (!root) return {};
    Bn n, e;
    if (!ReadParameter(root, "Modulus", n) || !ReadParameter(root, "Exponent", e)) return {};
    Bn d, p, q, dp, dq, qi;
    const bool hasD = ReadParameter(root, "D", d);
    // The five values count only as a complete set: if one is missing or malformed, hasCrt is
    // false and the key is built without them.
    const bool hasCrt = ReadParameter(root, "P", p) && ReadParameter(root, "Q", q) && ReadParameter(root, "DP", dp) &&
                        ReadParameter(root, "DQ", dq) && ReadParameter(root, "InverseQ", qi);

    // Raw components go in through BN values: OSSL_PARAM_construct_BN expects native-endian
    // buffers and would silently build a different key from big-endian bytes.
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    if (!bld) return {};
    bool ok = OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) &&
              OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get());
    if (hasD) ok = ok && OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_D, d.get());
    if (hasD && hasCrt)
        ok = ok && OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR1, p.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_FACTOR2, q.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT1, dp.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_EXPONENT2, dq.get()) &&
             OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_COEFFICIENT1, qi.get());
    if (!ok) return {};
    // The builder keeps only pointers to the numbers until this call, so the Bn objects must still
    // be alive here.
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(bld.get()), OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr),
                                                                    EVP_PKEY_CTX_free);
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0) return {};
    EVP_PKEY* raw = nullptr;
    if (EVP_PKEY_fromdata(ctx.get(), &raw, hasD ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY, params.get()) <= 0 || !raw)
        return {};
    // Owned from here on, so the early returns below free the key.
    PKey key = Wrap(raw);
    // A usable public part: an odd modulus of at least 1024 bits and an odd exponent above 1.
    if (BN_num_bits(n.get()) < 1024 || !BN_is_odd(n.get()) || !BN_is_odd(e.get()) || BN_is_one(e.get())) return {};
    // Parts that do not belong together are refused here. OpenSSL's own key checks test the
    // primes and cost milliseconds to tens of milliseconds at start-up; these identities cost microseconds.
    if (hasD && hasCrt &&
        !PartsBelongTogether(n.get(), e.get(), d.get(), p.get(), q.get(), dp.get(), dq.get(), qi.get()))
        return {};
    // Also covers a key that has D but not the other five values, for which the identities cannot
    // be tested.
    if (hasD && !RoundTrips(key.get())) return {};
    return key;
}

bool IsPrivate(EVP_PKEY* key) {
    BIGNUM* d = nullptr;
    // OpenSSL allocates the number because d starts as null, so it must be freed here. Asking a
    // public key for D may leave an error queued, hence the clearing.
    const bool has = key && EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_D, &d) > 0 && d;
    BN_clear_free(d);
    ERR_clear_error();
    return has;
}

std::string ParamBase64(EVP_PKEY* key, const char* name, int padTo) {
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) <= 0 || !raw) return {};
    Bn b(raw);
    // padTo is a minimum width, filled with leading zeros: a 127-byte value with padTo 128 gets
    // one zero byte. With 0 the shortest form is written.
    const int len = std::max(padTo, BN_num_bytes(b.get()));
    Bytes bytes(static_cast<size_t>(len));
    if (BN_bn2binpad(b.get(), bytes.data(), len) != len) return {};
    std::string out = ToBase64(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return out;
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    // data points into the BIO's own memory, so the text is copied before the caller frees the
    // BIO.
    const long len = BIO_get_mem_data(bio, &data);
    return len > 0 ? std::string(data, static_cast<size_t>(len)) : std::string();
}

using Ctx = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

} // namespace

bool RSAUtils::ImportKeyFromString(const std::string& keyString) {
    PKey key = KeyFromXml(keyString);
    // KeyFromXml has many early returns that can leave OpenSSL errors queued; they are cleared
    // once, here.
    ERR_clear_error();
    if (!key) return false;
    Stored() = std::move(key);
    return true;
}

// The padding takes at least 11 bytes, so a 2048-bit key accepts up to 245 bytes and longer data
// gives "". The Base64 of a 32-byte AES key has 44 characters and fits. The padding is random, so
// equal inputs give different results.
std::string RSAUtils::Encrypt(const std::string& data) {
    EVP_PKEY* key = Holder().get();
    if (!key) return {};
    Ctx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), EVP_PKEY_CTX_free);
    std::string out;
    size_t len = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    if (ctx && EVP_PKEY_encrypt_init(ctx.get()) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) > 0 &&
        EVP_PKEY_encrypt(ctx.get(), nullptr, &len, in, data.size()) > 0) {
        Bytes cipher(len);
        if (EVP_PKEY_encrypt(ctx.get(), cipher.data(), &len, in, data.size()) > 0) {
            cipher.resize(len);
            out = ToBase64(cipher);
        }
    }
    ERR_clear_error();
    return out;
}

std::string RSAUtils::Decrypt(const std::string& data) {
    EVP_PKEY* key = Holder().get();
    Bytes cipher;
    if (!key || data.empty() || !FromBase64(data, cipher)) return {};
    Ctx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), EVP_PKEY_CTX_free);
    std::string out;
    size_t len = 0;
    if (ctx && EVP_PKEY_decrypt_init(ctx.get()) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) > 0 &&
        EVP_PKEY_decrypt(ctx.get(), nullptr, &len, cipher.data(), cipher.size()) > 0) {
        // len is first an upper bound for the buffer and then, after the second call, the length
        // without padding.
        Bytes plain(len);
        if (EVP_PKEY_decrypt(ctx.get(), plain.data(), &len, cipher.data(), cipher.size()) > 0)
            out.assign(plain.begin(), plain.begin() + static_cast<long>(len));
        OPENSSL_cleanse(plain.data(), plain.size());
    }
    ERR_clear_error();
    return out;
}

// Replaces the current key, after which texts enciphered for the old one no longer open; if
// generation fails the old key stays.
bool RSAUtils::GenerateKey() {
    PKey key = NewRandomKey();
    if (!key) return false;
    Stored() = std::move(key);
    return true;
}

bool RSAUtils::ImportKeyFromPem(const std::string& pem) {
    // The BIO reads straight from pem without copying it, so pem must outlive it, as it does here.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    if (!bio) return false;
    EVP_PKEY* raw = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr);
    if (!raw) {
        // The first attempt has consumed the text, so it is rewound before being tried as a public
        // key.
        BIO_reset(bio.get());
        raw = PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    }
    ERR_clear_error();
    if (!raw) return false;
    // Wrapped before the type test, so that a key of another kind is freed when it is refused.
    PKey key = Wrap(raw);
    if (EVP_PKEY_get_base_id(raw) != EVP_PKEY_RSA) return false;
    Stored() = std::move(key);
    return true;
}

// With no key set, Holder makes a random pair first, and the answer is then true.
bool RSAUtils::HasPrivateKey() { return IsPrivate(Holder().get()); }

std::string RSAUtils::ExportKeyToXml(bool includePrivate) {
    EVP_PKEY* key = Holder().get();
    if (!key) return {};
    // For a 2048-bit key size is 256 and half is 128, the fixed widths of the padded elements
    // below.
    const int size = EVP_PKEY_get_size(key); // modulus length in bytes
    const int half = (size + 1) / 2;
    std::string xml = "<RSAParameters>";
    // Appends nothing when the key has no such value, and its false stops the && chains below, so
    // the whole export comes back empty.
    auto add = [&](const char* element, const char* param, int padTo) {
        const std::string v = ParamBase64(key, param, padTo);
        if (v.empty()) return false;
        xml += std::string("<") + element + ">" + v + "</" + element + ">";
        return true;
    };
    bool ok = add("Modulus", OSSL_PKEY_PARAM_RSA_N, size) && add("Exponent", OSSL_PKEY_PARAM_RSA_E, 0);
    if (ok && includePrivate) {
        // A private export of a public key is refused rather than cut down to the public part.
        if (!IsPrivate(key)) return {};
        ok = add("P", OSSL_PKEY_PARAM_RSA_FACTOR1, half) && add("Q", OSSL_PKEY_PARAM_RSA_FACTOR2, half) &&
             add("DP", OSSL_PKEY_PARAM_RSA_EXPONENT1, half) && add("DQ", OSSL_PKEY_PARAM_RSA_EXPONENT2, half) &&
             add("InverseQ", OSSL_PKEY_PARAM_RSA_COEFFICIENT1, half) && add("D", OSSL_PKEY_PARAM_RSA_D, size);
    }
    ERR_clear_error();
    if (!ok) {
        // The text may already hold private values when a later one fails.
        OPENSSL_cleanse(xml.data(), xml.size());
        return {};
    }
    return xml + "</RSAParameters>";
}

std::string RSAUtils::ExportPublicKeyPem() {
    EVP_PKEY* key = Holder().get();
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!key || !bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1) return {};
    return BioText(bio.get());
}

std::string RSAUtils::ExportPrivateKeyPem() {
    EVP_PKEY* key = Holder().get();
    // IsPrivate is false for a null key too, so that case needs no test of its own.
    if (!IsPrivate(key)) return {};
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // No cipher or passphrase is given, so the returned text holds the private key unencrypted and
    // the caller must guard it.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) return {};
    return BioText(bio.get());
}

} // namespace Cryptography
