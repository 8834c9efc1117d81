/*
 * Builds and opens the three-part envelope, joining AES for the text with RSA for the small key
 * and vector. Encrypt draws both through AesEncrypt, then passes their Base64 forms to RSAUtils;
 * Decrypt splits the envelope, recovers them the same way back and ends in AesOpen, which the
 * AesDecrypt overloads share. The RSA key is the one held by RSAUtils, so ImportPriKey has to
 * succeed before envelopes made for that key can open.
 */
#include "Game/RSA/CypherUtil.h"

#include "Engine/Base/Log.h"
#include "Game/RSA/Base64.h"
#include "Game/RSA/RSAUtils.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <optional>

namespace Cryptography {

namespace {

using Bytes = std::vector<unsigned char>;
constexpr std::size_t KeyBytes = 32;
// Also the AES block size, which is why the buffers below use it as room for padding.
constexpr std::size_t IvBytes = 16;

// Why an envelope did not open is never said: a padding failure and a wrong key read the same.
void LogOpenFailure() { Engine::Log::Info("AesDecrypt Fail: the text does not open"); }

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Returns nullopt for failure, so that a ciphertext which opens to an empty text stays distinct
// from one that does not open.
std::optional<std::string> AesOpen(const std::string& text, const Bytes& key, const Bytes& iv) {
    Bytes cipher;
    if (key.size() != KeyBytes || iv.size() != IvBytes || !FromBase64(text, cipher) || cipher.empty())
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Bytes plain(cipher.size() + IvBytes);
    int n1 = 0, n2 = 0;
    // Final must run after Update and write behind its n1 bytes; it checks the padding of the last
    // block, so a failure there voids what Update already wrote.
    const bool ok =
        ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) == 1 &&
        EVP_DecryptUpdate(ctx.get(), plain.data(), &n1, cipher.data(), static_cast<int>(cipher.size())) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), plain.data() + n1, &n2) == 1;
    ERR_clear_error();
    if (!ok) {
        // Update may have left deciphered bytes here even though the padding check failed.
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    std::size_t start = 0;
    const std::size_t len = static_cast<std::size_t>(n1 + n2);
    if (len >= 3 && plain[0] == 0xEF && plain[1] == 0xBB && plain[2] == 0xBF) start = 3;
    std::string out(plain.begin() + static_cast<long>(start), plain.begin() + static_cast<long>(len));
    OPENSSL_cleanse(plain.data(), plain.size());
    return out;
}

} // namespace

bool CypherUtil::ImportPriKey(const std::string& key) { return RSAUtils::ImportKeyFromString(key); }

// All or nothing: if either RSA step fails, no partial envelope is returned.
std::string CypherUtil::Encrypt(const std::string& text) {
    if (text.empty()) return {};
    Bytes key, iv;
    const std::string c = AesEncrypt(text, key, iv);
    if (c.empty()) return {};
    const std::string keyBase = ToBase64(key);
    const std::string ivBase = ToBase64(iv);
    OPENSSL_cleanse(key.data(), key.size());
    const std::string k = RSAUtils::Encrypt(keyBase);
    const std::string v = RSAUtils::Encrypt(ivBase);
    if (k.empty() || v.empty()) return {};
    return c + "-" + k + "-" + v;
}

std::string CypherUtil::Decrypt(const std::string& data) {
    if (data.empty() || data.find('-') == std::string::npos) return {};
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splitting at "-" is unambiguous because that character is not in the Base64 alphabet used.
    // "a-b-c-d" gives a, b and c.
    while (parts.size() < 3) {
        const std::size_t dash = data.find('-', start);
        parts.push_back(data.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    if (parts.size() < 3) return {};

    const std::string keyBase = RSAUtils::Decrypt(parts[1]);
    const std::string ivBase = RSAUtils::Decrypt(parts[2]);
    Bytes key, iv;
    std::optional<std::string> text;
    // The two decodings are skipped when RSA gave nothing, since FromBase64 accepts an empty text
    // as valid.
    if (!keyBase.empty() && !ivBase.empty() && FromBase64(keyBase, key) && FromBase64(ivBase, iv))
        text = AesOpen(parts[0], key, iv);
    OPENSSL_cleanse(key.data(), key.size());
    if (!text) {
        LogOpenFailure();
        return {};
    }
    return *text;
}

std::string CypherUtil::AesEncrypt(const std::string& text, Bytes& key, Bytes& iv) {
    key.clear();
    iv.clear();
    if (text.empty()) return {};
    Bytes k(KeyBytes), v(IvBytes);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes of text become 32, and so
    // do 16.
    Bytes cipher(text.size() + IvBytes);
    int n1 = 0, n2 = 0;
    const bool ok =
        RAND_bytes(k.data(), static_cast<int>(k.size())) == 1 &&
        RAND_bytes(v.data(), static_cast<int>(v.size())) == 1 && ctx &&
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k.data(), v.data()) == 1 &&
        EVP_EncryptUpdate(ctx.get(), cipher.data(), &n1, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), cipher.data() + n1, &n2) == 1;
    if (!ok) {
        const unsigned long err = ERR_get_error();
        char reason[256] = "the cipher could not be set up";
        if (err) ERR_error_string_n(err, reason, sizeof reason);
        ERR_clear_error();
        OPENSSL_cleanse(k.data(), k.size());
        Engine::Log::Info(std::string("AesEncrypt Text Fail:") + reason);
        return {};
    }
    cipher.resize(static_cast<std::size_t>(n1 + n2));
    // The outputs are set only now, after every step has worked; on failure the caller's vectors
    // stay empty as cleared above.
    key = std::move(k);
    iv = std::move(v);
    return ToBase64(cipher);
}

std::string CypherUtil::AesDecrypt(const std::string& text, const std::string& keyBase, const std::string& ivBase) {
    Bytes key, iv;
    if (!FromBase64(keyBase, key) || !FromBase64(ivBase, iv)) {
        // An empty text returns "" without a log line, the same as in the overload below.
        if (!text.empty()) LogOpenFailure();
        return {};
    }
    std::string out = AesDecrypt(text, key, iv);
    OPENSSL_cleanse(key.data(), key.size());
    return out;
}

std::string CypherUtil::AesDecrypt(const std::string& text, const Bytes& key, const Bytes& iv) {
    if (text.empty() || key.empty() || iv.empty()) return {};
    std::optional<std::string> out = AesOpen(text, key, iv);
    if (!out) {
        LogOpenFailure();
        return {};
    }
    return *out;
}

} // namespace Cryptography
