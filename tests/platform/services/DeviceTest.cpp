/*
 * Checks the device's network switch and its vibration requests. A positive duration goes to the
 * plugged-in callback if there is one, otherwise to the log as an info line; zero or less reaches
 * neither and leaves a warning.
 */
#include "platform/services/Device.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetEchoToStderr(false); }

    Log log;
    Device device{log};
};

TEST_F(DeviceTest, NetworkIsReachableUntilSwitchedOff) {
    EXPECT_TRUE(device.IsNetworkReachable());
    device.SetNetworkReachable(false);
    EXPECT_FALSE(device.IsNetworkReachable());
    device.SetNetworkReachable(true);
    EXPECT_TRUE(device.IsNetworkReachable());
}

TEST_F(DeviceTest, VibrationWithoutHapticsIsALogLine) {
    device.Vibrate(75);
    EXPECT_EQ(log.Lines(), (std::vector<LogLine>{{LogLevel::Info, "vibrate 75 ms"}}));
}

TEST_F(DeviceTest, APluggedOutputReplacesTheLogLineUntilRemoved) {
    std::vector<int> vibrations;
    device.SetVibrationOutput([&](int milliseconds) { vibrations.push_back(milliseconds); });

    device.Vibrate(75);
    EXPECT_EQ(vibrations, std::vector<int>{75});
    EXPECT_TRUE(log.Lines().empty());

    // An empty function unplugs the output, so the next request is a log line again.
    device.SetVibrationOutput({});
    device.Vibrate(20);
    EXPECT_EQ(log.Lines(), (std::vector<LogLine>{{LogLevel::Info, "vibrate 20 ms"}}));
}

TEST_F(DeviceTest, ADurationThatIsNotPositiveIsIgnoredWithAWarning) {
    std::vector<int> vibrations;
    // Plugged in so that a bad duration passed on by mistake would show up in the vector.
    device.SetVibrationOutput([&](int milliseconds) { vibrations.push_back(milliseconds); });

    device.Vibrate(0);
    device.Vibrate(-5);

    EXPECT_TRUE(vibrations.empty());
    const std::vector<LogLine> expected = {
        {LogLevel::Warning, "vibrate: 0 ms is not a positive duration; ignored"},
        {LogLevel::Warning, "vibrate: -5 ms is not a positive duration; ignored"},
    };
    EXPECT_EQ(log.Lines(), expected);
}

}  // namespace
}  // namespace engine
