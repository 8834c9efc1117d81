// The asset bundle reader on any file, and the text, JSON and byte assets of what it accepts.
#include "FuzzSupport.h"
#include "ZFramework/Implement/AssetBundle.h"

#include <vector>

using ZFramework::Implement::AssetBundle;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> file(data, data + size);
    std::string error;
    auto bundle = AssetBundle::Parse(file, &error);
    if (!bundle) {
        if (error.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    std::size_t held = 0;
    for (const std::string& name : bundle->AssetNames()) {
        if (auto text = bundle->LoadAsset<std::string>(name)) held += text->size();
        if (auto bytes = bundle->LoadAsset<std::vector<unsigned char>>(name)) held += bytes->size();
        if (auto doc = bundle->LoadAsset<nlohmann::json>(name)) (void)doc->is_object();
    }
    if (held > size) __builtin_trap(); // assets never hold more than the file
    bundle->Unload();
    return 0;
}
