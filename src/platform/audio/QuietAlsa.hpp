#pragma once

namespace engine {

// alsa-lib prints its own errors straight to the terminal while SDL tries a device, eight lines
// where there is no sound card, though SDL's error text says the same in one. While this lives,
// alsa-lib keeps quiet; where the library is not installed it does nothing.
class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

}  // namespace engine
