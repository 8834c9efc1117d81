/*
 * Installs the configured private key when the component wakes and wipes its text when the
 * component is destroyed; a missing or unusable key only costs a warning.
 */
#include "Game/RSA/CryptoGraphy.h"

#include "Engine/Base/Log.h"
#include "Engine/Services/Resources.h"
#include "Game/RSA/CypherUtil.h"

#include <openssl/crypto.h>

void CryptoGraphy::Awake() {
    if (clientSecret.empty()) {
        if (!keyFileFailed) Engine::Log::Warning("Cipher key: no key text; enciphered configurations will not open");
        return;
    }
    if (!Cryptography::CypherUtil::ImportPriKey(clientSecret))
        Engine::Log::Warning(
            "Cipher key: the key text is not a usable RSA key; enciphered configurations will not open");
}

void CryptoGraphy::OnDestroy() {
    // Wiped before clear(), which resets the length but need not erase the characters.
    if (!clientSecret.empty()) OPENSSL_cleanse(clientSecret.data(), clientSecret.size());
    clientSecret.clear();
}

bool CryptoGraphy::ReadKeyFile(const std::string& path, std::string& out, Engine::FileReadError* error) {
    std::optional<std::string> text = Engine::ReadTextFile(path, error);
    out = text ? std::move(*text) : std::string();
    // Moving the string out leaves the optional engaged, so this still tells whether the read
    // worked.
    return text.has_value();
}
