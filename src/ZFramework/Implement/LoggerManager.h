#pragma once
// Lines of the form "<prefix>MM/dd/yy H:mm:ss [ZFrameLogger] <TYPE>: <message>", the whole line
// taken as a composite format with the call's arguments, written to the engine's log.
#include "ZFramework/Core/ILoggerManager.h"

#include <ctime>
#include <functional>

namespace ZFramework::Implement {

class LoggerManager : public ILoggerManager {
public:
    using ILoggerManager::I;
    using ILoggerManager::W;
    // Local broken-down time of "now"; replaceable so that tests can pin the clock.
    using Clock = std::function<std::tm()>;

    void SetEnableLogInfo(bool on) override { _enableLogInfo = on; }
    void SetEnableLogWarning(bool on) override { _enableLogWarning = on; }
    void SetEnableLogError(bool on) override { _enableLogError = on; }
    void SetEnableLogAssert(bool on) override { _enableLogAssert = on; }
    bool EnableLogInfo() const { return _enableLogInfo; }
    bool EnableLogWarning() const { return _enableLogWarning; }
    bool EnableLogError() const { return _enableLogError; }
    bool EnableLogAssert() const { return _enableLogAssert; }

    void I(std::string_view message, const std::vector<FormatArg>& args) override;
    void W(std::string_view message, const std::vector<FormatArg>& args) override;
    void E(std::string_view message, const std::vector<FormatArg>& args);
    void A(bool condition);
    void A(bool condition, std::string_view failString, const std::vector<FormatArg>& args);
    void A(bool condition, bool pauseOnFail, std::string_view failString, const std::vector<FormatArg>& args);

    template <class... T> void E(std::string_view message, const T&... args) {
        E(message, std::vector<FormatArg>{FormatArg(args)...});
    }
    template <class... T> void A(bool condition, std::string_view failString, const T&... args) {
        A(condition, false, failString, std::vector<FormatArg>{FormatArg(args)...});
    }
    template <class... T> void A(bool condition, bool pauseOnFail, std::string_view failString, const T&... args) {
        A(condition, pauseOnFail, failString, std::vector<FormatArg>{FormatArg(args)...});
    }

    void SetClock(Clock clock) { _clock = std::move(clock); }

    // The line as written (without writing it): prefix, time, tag, type, ": ", message, formatted.
    std::string FormatLine(std::string_view prefix, std::string_view type, std::string_view message,
                           const std::vector<FormatArg>& args) const;

private:
    bool _enableLogInfo = false;
    bool _enableLogWarning = false;
    bool _enableLogError = false;
    bool _enableLogAssert = false;
    Clock _clock;
};

} // namespace ZFramework::Implement
