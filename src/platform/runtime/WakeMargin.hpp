#pragma once

namespace engine {

// How long before a deadline the frame limiter stops sleeping and yields instead. A sleep ends
// late by however busy the machine is, so the margin rises at once to cover the latest late
// wake-up and eases back while sleeps end on time. It stays between a floor and a ceiling: the
// yielding keeps a core busy, and the ceiling keeps that cheap beside the frame's own work.
class WakeMargin {
public:
    // Each punctual wake-up takes this share of the way back down.
    static constexpr double kEase = 1.0 / 32.0;

    WakeMargin(double floorSeconds, double ceilingSeconds);

    double Seconds() const { return margin_; }
    // A sleep that was to end at some moment ended this long after it (less than 0: early).
    void AddWakeUp(double lateSeconds);

private:
    double floor_;
    double ceiling_;
    double margin_;
};

}  // namespace engine
