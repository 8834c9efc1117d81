// The remote configuration as it arrives: the record's JSON form, the start-up settings file,
// the loader's check of a downloaded text, and the configuration envelope.
#include "FuzzSupport.h"
#include "Game/AdsConfigs/AppRemotedConfigs.h"
#include "Game/Configs/RemoteSettings.h"
#include "Game/Configs/RemotedConfigsLoader.h"
#include "Game/RSA/CypherUtil.h"
#include "Game/RSA/RSAUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    // A key of our own, so that envelopes made from the input can be opened.
    if (!Cryptography::RSAUtils::GenerateKey()) __builtin_trap();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text = FuzzSupport::Text(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        ZAdService::AppRemotedConfigs record;
        std::string why;
        if (ZAdService::AppRemotedConfigs::TryFromJson(text, record, &why)) {
            ZAdService::AppRemotedConfigs again;
            // What was read writes back to a text that reads to the same record.
            if (!ZAdService::AppRemotedConfigs::TryFromJson(record.ToJson(), again, &why) || !(again == record))
                __builtin_trap();
        } else if (why.empty()) {
            __builtin_trap();
        }
        break;
    }
    case 1: {
        RemoteSettings settings;
        std::string why;
        (void)RemoteSettings::Parse(text, settings, why);
        break;
    }
    case 2:
        (void)ZAdService::RemotedConfigsLoader::IsValid(text, false);
        (void)ZAdService::RemotedConfigsLoader::IsValid(text, true);
        break;
    default:
        // Any text as an envelope, and a real envelope of the text with its parts cut and mixed.
        (void)Cryptography::CypherUtil::Decrypt(text);
        if (size < 512) {
            const std::string sealed = Cryptography::CypherUtil::Encrypt(text);
            if (!text.empty() && Cryptography::CypherUtil::Decrypt(sealed) != text) __builtin_trap();
            std::string cut = sealed.substr(0, sealed.size() * data[0] / 256);
            (void)Cryptography::CypherUtil::Decrypt(cut);
        }
        break;
    }
    return 0;
}
