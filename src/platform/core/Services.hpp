#pragma once

namespace engine {

class AdsService;
class Analytics;
class Device;
class Log;
class Prefs;
class RawFiles;

// The device services a running game reaches through its Engine; the runtime owns them.
struct Services {
    Log& log;
    Prefs& prefs;
    Analytics& analytics;
    Device& device;
    RawFiles& rawFiles;
    AdsService& ads;
};

}  // namespace engine
