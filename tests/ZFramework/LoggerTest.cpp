/*
 * Checks the text and severity of log lines, the four switches that turn the kinds of message on,
 * and the facade's log level, which combines those switches as flags. The line tests use the
 * fixture's own logger with a fixed clock, while the last test works on the facade's logger.
 * Engine::LogCapture collects what was written, so that a call can also be shown to write nothing.
 */
#include "FrameworkTestSupport.h"

#include "ZFramework/Implement/LoggerManager.h"

#include "Engine/Base/Log.h"

#include <stdexcept>

using ZFramework::Implement::LoggerManager;

namespace {

std::tm FixedTime() { // 5 March 2024, 09:07:08
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so 124 is 2024 and 2 is March.
    tm.tm_year = 124;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 9;
    tm.tm_min = 7;
    tm.tm_sec = 8;
    return tm;
}

class LoggerTest : public FrameworkTests::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // With a constant time the complete line can be compared, time stamp included.
        logger.SetClock(FixedTime);
    }
    // The switches start off, so a test that expects output or a format error has to call this
    // first.
    void AllOn() {
        logger.SetEnableLogInfo(true);
        logger.SetEnableLogWarning(true);
        logger.SetEnableLogError(true);
        logger.SetEnableLogAssert(true);
    }
    LoggerManager logger;
};

} // namespace

TEST_F(LoggerTest, LinesHaveTheirPrefixTimeTagTypeAndSeverity) {
    AllOn();
    struct Case {
        std::function<void()> call;
        Engine::LogType severity;
        std::string line;
    };
    // Month and day are padded to two digits but the hour is not: 9:07:08. The prefixes differ in
    // spacing as well: "***" touches the date in an error line, while an assert line has a space
    // after it. Asserts are written with the severity Error.
    const std::vector<Case> cases = {
        {[&] { logger.I("Index Length: {0}", 12); }, Engine::LogType::Info,
         "03/05/24 9:07:08 [ZFrameLogger] INFO : Index Length: 12"},
        {[&] { logger.W("-------- Setting Data Value --------"); }, Engine::LogType::Warning,
         "!!! 03/05/24 9:07:08 [ZFrameLogger] WARNING: -------- Setting Data Value --------"},
        {[&] { logger.E("{0} of {1}", "two", 3.5f); }, Engine::LogType::Error,
         "***03/05/24 9:07:08 [ZFrameLogger] ERROR: two of 3.5"},
        {[&] { logger.A(false); }, Engine::LogType::Error, "*** 03/05/24 9:07:08 [ZFrameLogger] ASSERT: FAIL"},
        {[&] { logger.A(false, "lost {0}", true); }, Engine::LogType::Error,
         "*** 03/05/24 9:07:08 [ZFrameLogger] ASSERT: lost True"},
        {[&] { logger.A(false, true, "paused"); }, Engine::LogType::Error,
         "*** 03/05/24 9:07:08 [ZFrameLogger] ASSERT: paused"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps earlier lines out, so the count has to be exactly one.
        Engine::LogCapture capture;
        c.call();
        ASSERT_EQ(capture.lines().size(), 1u) << c.line;
        EXPECT_EQ(capture.lines()[0].text, c.line);
        EXPECT_EQ(capture.lines()[0].type, c.severity) << c.line;
    }
}

TEST_F(LoggerTest, SwitchedOffCallsDoNothingEvenWithABadFormat) {
    // Counting the clock reads shows that a skipped call stops before it starts to build a line,
    // not merely before it writes one.
    int clockReads = 0;
    logger.SetClock([&] {
        ++clockReads;
        return FixedTime();
    });
    Engine::LogCapture capture;
    EXPECT_NO_THROW(logger.I("{0}"));
    EXPECT_NO_THROW(logger.W("{"));
    EXPECT_NO_THROW(logger.E("}"));
    EXPECT_NO_THROW(logger.A(false, "{3}"));
    AllOn();
    logger.A(true);
    // With the switches on, a condition that holds still skips formatting, so the index 9 without
    // an argument causes no error.
    logger.A(true, "{9}");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(clockReads, 0);
}

TEST_F(LoggerTest, ABadFormatFailsWhenOnAndWritesNothing) {
    AllOn();
    Engine::LogCapture capture;
    EXPECT_THROW(logger.I("value {0}"), std::runtime_error);
    EXPECT_THROW(logger.W("brace { alone"), std::runtime_error);
    EXPECT_THROW(logger.E("{1}", 1), std::runtime_error);
    // The message is formatted before anything is written, so a failed call leaves no partial line
    // behind.
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(LoggerTest, TheFacadeLogLevelSetsTheFourSwitches) {
    auto* lg = dynamic_cast<LoggerManager*>(ZF::LG().get());
    ASSERT_NE(lg, nullptr);
    EXPECT_FALSE(lg->EnableLogInfo() || lg->EnableLogWarning() || lg->EnableLogError() || lg->EnableLogAssert());
    struct Case {
        std::function<void()> set;
        bool info, warning, error, assert_;
        ZF::LogMode level;
    };
    // The cases share one logger and run in order, so switches also have to go off again: false
    // clears what true set, and 5 (Info and Error) is followed by its complement 10 (Warning and
    // Assert). Together they make 15, the level that SetIsDebug(true) gives.
    const std::vector<Case> cases = {
        {[] { ZF::SetIsDebug(true); }, true, true, true, true, static_cast<ZF::LogMode>(15)},
        {[] { ZF::SetIsDebug(false); }, false, false, false, false, ZF::LogMode::None},
        {[] { ZF::SetLogLevel(static_cast<ZF::LogMode>(5)); }, true, false, true, false,
         ZF::LogMode::Info | ZF::LogMode::Error},
        {[] { ZF::SetLogLevel(ZF::LogMode::Assert | ZF::LogMode::Warning); }, false, true, false, true,
         static_cast<ZF::LogMode>(10)},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(lg->EnableLogInfo(), c.info);
        EXPECT_EQ(lg->EnableLogWarning(), c.warning);
        EXPECT_EQ(lg->EnableLogError(), c.error);
        EXPECT_EQ(lg->EnableLogAssert(), c.assert_);
        EXPECT_EQ(ZF::LogLevel(), c.level);
    }
    ZF::SetIsDebug(true);
    EXPECT_TRUE(ZF::IsDebug());
}
