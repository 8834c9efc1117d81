#pragma once
// The settings of the remote configuration, as data: the initial configuration (first server
// addresses, fetch interval, ad network), the server certificate pin, the cipher key file and
// the time limits. Read from remote.json in the data folder when there is one (a configuration
// server's operator can point a game at it without touching the install), else from the assets.
#include "Game/AdsConfigs/AppRemotedConfigs.h"

#include <string>

struct RemoteSettings {
    static constexpr const char* FileName = "remote.json";

    ZAdService::AppRemotedConfigs initialConfiguration;
    std::string pinnedCertificate;     // "" = standard certificate checks; see CertificatesSigned
    std::string cipherKeyFile;         // "" = texts are plain JSON; relative names are in the data folder
    double requestTimeoutSeconds = 10; // one request
    double fetchDeadlineSeconds = 20;  // the whole fetch, every address

    // false (out untouched, why set) when the text is not a usable settings file.
    static bool Parse(const std::string& text, RemoteSettings& out, std::string& why);
    // The data folder's file, else the asset; a file that does not read is logged and the
    // defaults (no server, so no fetch) are used.
    static RemoteSettings Load();

    // Where the key file is: cipherKeyFile as given when absolute, else in the data folder.
    std::string CipherKeyPath() const;
};
