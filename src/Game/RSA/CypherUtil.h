#pragma once
// The configuration envelope: a text enciphered with a fresh AES-256-CBC key and vector (PKCS7
// padding), the key and vector enciphered with the RSA key of RSAUtils:
//   Base64(AES(text)) "-" Base64(RSA(Base64(key))) "-" Base64(RSA(Base64(iv)))
// With a 2048-bit key the second and third parts are 344 characters each. The format has no MAC
// because the configuration server builds it; every way an envelope fails to open gives the same
// empty result and the same log line, so nothing tells a padding failure from another.
#include <string>
#include <vector>

namespace Cryptography {

class CypherUtil {
public:
    // Installs the private key (XML form) through RSAUtils::ImportKeyFromString.
    static bool ImportPriKey(const std::string& key);

    // The envelope of text; "" for empty text or when anything fails.
    static std::string Encrypt(const std::string& text);
    // The text inside the envelope; "" when it does not open. Parts after the third are ignored.
    static std::string Decrypt(const std::string& data);

    // Base64 of the ciphertext of text under a fresh random key and vector, handed out in key
    // and iv (32 and 16 bytes); "" (key and iv empty) for empty text or on failure.
    static std::string AesEncrypt(const std::string& text, std::vector<unsigned char>& key,
                                  std::vector<unsigned char>& iv);
    // With the key and vector as Base64 texts.
    static std::string AesDecrypt(const std::string& text, const std::string& keyBase, const std::string& ivBase);
    // The plaintext of the Base64 ciphertext text (a leading UTF-8 byte-order mark is dropped);
    // "" when text is empty, key or iv is absent, or it does not open.
    static std::string AesDecrypt(const std::string& text, const std::vector<unsigned char>& key,
                                  const std::vector<unsigned char>& iv);
};

} // namespace Cryptography
