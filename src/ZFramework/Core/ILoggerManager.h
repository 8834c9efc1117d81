#pragma once
// The framework's logger: one formatted line per call, written only when its switch is on.
#include "ZFramework/Core/CompositeFormat.h"

#include <string_view>
#include <vector>

class ILoggerManager {
public:
    virtual ~ILoggerManager() = default;

    virtual void SetEnableLogInfo(bool on) = 0;
    virtual void SetEnableLogWarning(bool on) = 0;
    virtual void SetEnableLogError(bool on) = 0;
    virtual void SetEnableLogAssert(bool on) = 0;

    virtual void I(std::string_view message, const std::vector<ZFramework::FormatArg>& args) = 0;
    virtual void W(std::string_view message, const std::vector<ZFramework::FormatArg>& args) = 0;

    // Message with its format arguments given one by one: I("Index Length: {0}", 12).
    template <class... A> void I(std::string_view message, const A&... args) {
        I(message, std::vector<ZFramework::FormatArg>{ZFramework::FormatArg(args)...});
    }
    template <class... A> void W(std::string_view message, const A&... args) {
        W(message, std::vector<ZFramework::FormatArg>{ZFramework::FormatArg(args)...});
    }
};
