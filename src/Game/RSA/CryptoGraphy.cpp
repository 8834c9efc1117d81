#include "Game/RSA/CryptoGraphy.h"

#include "Engine/Base/Log.h"
#include "Game/RSA/CypherUtil.h"

#include <openssl/crypto.h>

#include <fstream>
#include <iterator>

void CryptoGraphy::Awake() {
    if (clientSecret.empty()) {
        Engine::Log::Warning("Cipher key: no key text; enciphered configurations will not open");
        return;
    }
    if (!Cryptography::CypherUtil::ImportPriKey(clientSecret))
        Engine::Log::Warning("Cipher key: the key text is not a usable RSA key; enciphered configurations will not open");
}

void CryptoGraphy::OnDestroy() {
    if (!clientSecret.empty()) OPENSSL_cleanse(clientSecret.data(), clientSecret.size());
    clientSecret.clear();
}

bool CryptoGraphy::ReadKeyFile(const std::string& path, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}
