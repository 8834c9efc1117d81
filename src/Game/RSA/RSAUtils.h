#pragma once
// The process-wide RSA key of the configuration envelope and its RSA steps (PKCS#1 v1.5
// encryption padding). The key starts as a fresh random pair on first use and is replaced by the
// app's private key when the cipher component installs it. Main thread only.
//
// Key text: the XML form
//   <RSAParameters><Modulus>..</Modulus><Exponent>..</Exponent><P>..</P><Q>..</Q><DP>..</DP>
//   <DQ>..</DQ><InverseQ>..</InverseQ><D>..</D></RSAParameters>
// each element the parameter's big-endian bytes in Base64. Modulus and Exponent alone make a
// public key.
#include <string>

namespace Cryptography {

class RSAUtils {
public:
    static constexpr int KEY_SIZE = 2048;

    // Installs the key read from its XML form; false (and the previous key kept) when the text is
    // not a usable key. Never logs the text.
    static bool ImportKeyFromString(const std::string& keyString);
    // Base64 of data (as UTF-8 bytes) enciphered with the key's public part; "" on any failure.
    static std::string Encrypt(const std::string& data);
    // The text inside the Base64 ciphertext data, deciphered with the private part; "" on any
    // failure (no log).
    static std::string Decrypt(const std::string& data);

    // ---- for the configuration server's tool and the tests ----
    // A new random KEY_SIZE-bit pair replaces the key.
    static bool GenerateKey();
    // Installs a public key (or a private one) given as PEM; false when the text is not one.
    static bool ImportKeyFromPem(const std::string& pem);
    static bool HasPrivateKey();
    // The key's XML form; with includePrivate and a private key, all eight parameters, padded to
    // the usual lengths (modulus and D the key's size, the others half of it). "" on failure.
    static std::string ExportKeyToXml(bool includePrivate);
    static std::string ExportPublicKeyPem();
    static std::string ExportPrivateKeyPem(); // PKCS#8, unencrypted; "" without a private part
};

} // namespace Cryptography
