#pragma once
// The cipher key component of the configuration host. Its presence tells the configuration
// loader and cache that the server's texts are enciphered; when created it installs its private
// key (the XML form of RSAUtils). The key text is a setting, read from a key file by whoever
// builds the host; it is never logged.
#include "Engine/Runtime/Behaviour.h"

#include <string>

class CryptoGraphy : public Engine::Behaviour {
public:
    std::string clientSecret;

    // The key text of a key file; false (out empty) when the file is missing or unreadable.
    static bool ReadKeyFile(const std::string& path, std::string& out);

protected:
    void Awake() override;
    void OnDestroy() override;
};
