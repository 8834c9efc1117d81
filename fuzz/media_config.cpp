// The media configuration loader (sounds, playlists).
#include "FuzzSupport.h"
#include "ZFramework/Implement/Media/MediaConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Quiet();
    return 0;
}

// The result isn't checked, so a run fails only if the loader crashes, hangs or lets an exception
// escape.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)ZFramework::Implement::MediaConfig::FromJson(FuzzSupport::Text(data, size), "ZFMediaConfig.json");
    return 0;
}
