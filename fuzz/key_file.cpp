// The cipher key file of the data folder (config-key.xml) as a player's disk can hold it, read by
// the data-folder reader and imported as the game does at start-up; an imported key then opens an
// envelope it made. Nothing may crash, hang or leak the key into the log.
#include "FuzzSupport.h"

#include "Game/RSA/CryptoGraphy.h"
#include "Game/RSA/CypherUtil.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    const std::string& folder = FuzzSupport::ScratchFolder();
    path = folder + "/config-key.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string key;
    if (!CryptoGraphy::ReadKeyFile(path, key)) return 0;
    if (key != FuzzSupport::Text(data, size)) __builtin_trap(); // read whole, as written
    if (!Cryptography::CypherUtil::ImportPriKey(key)) return 0;
    // A key that imports either opens what it sealed or refuses it; never anything else.
    const std::string sealed = Cryptography::CypherUtil::Encrypt("{\"AppVersion\": 1}");
    if (!sealed.empty()) {
        const std::string opened = Cryptography::CypherUtil::Decrypt(sealed);
        if (!opened.empty() && opened != "{\"AppVersion\": 1}") __builtin_trap();
    }
    return 0;
}
