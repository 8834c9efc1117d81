#pragma once
// The cipher key component of the configuration host. Its presence tells the configuration
// loader and cache that the server's texts are enciphered; when created it installs its private
// key (the XML form of RSAUtils). The key text is a setting, read from a key file by whoever
// builds the host; it is never logged.
#include "Engine/Runtime/Behaviour.h"

#include <string>

namespace Engine {
struct FileReadError;
}

class CryptoGraphy : public Engine::Behaviour {
public:
    std::string clientSecret;
    // The key file could not be read, and whoever read it said so: no second line at waking.
    bool keyFileFailed = false;

    // The key text of a key file (a regular file of at most a mebibyte); false (out empty, the
    // reason in error) when the file is missing or cannot be read.
    static bool ReadKeyFile(const std::string& path, std::string& out, Engine::FileReadError* error = nullptr);

protected:
    void Awake() override;
    void OnDestroy() override;
};
