/*
 * Reads the collector's command line into options, a wish for help, or a fault text that names the
 * switch. ParseOptions goes through the arguments in order and stops at the first fault or help
 * switch. Apart from help, every switch takes the argument after it as its value, and a repeated
 * switch overrides the earlier one. The folder is the one setting without a default, so it is
 * checked after the loop.
 */
#include "collector/CollectorOptions.hpp"

#include <charconv>
#include <cmath>

namespace collector {

const char* const kCollectorUsage =
    "usage: collector --dir DIR [--port N] [--install-rate EVENTS_PER_S] "
    "[--address-rate EVENTS_PER_S]\n"
    "Takes the game's analytics batches on http://127.0.0.1:PORT/v1/events (default port 8787)\n"
    "into DIR/events.sqlite and answers GET /v1/summary with the admin token.\n"
    "  --dir DIR            the collector's folder: events.sqlite, build-keys, admin-token\n"
    "  --port N             the port on 127.0.0.1; 0 lets the system pick one\n"
    "  --install-rate N     events per second one install may send (default 20)\n"
    "  --address-rate N     events per second one client address may send (default 2000)\n"
    "Each may send a minute's worth at once; past that the answer is 429 with Retry-After.\n";

namespace {

// The whole text must be a finite number above 0: "20x", "0", "-5" and "inf" are all refused. The
// finite check is needed because from_chars reads "inf" and "nan" as numbers.
bool ReadNumber(const std::string& text, double& number) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    return error == std::errc() && stop == end && std::isfinite(number) && number > 0.0;
}

}  // namespace

std::variant<CollectorOptions, HelpWanted, OptionsFault> ParseOptions(
    const std::vector<std::string>& arguments) {
    CollectorOptions options;
    bool hasFolder = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& name = arguments[index];
        if (name == "--help" || name == "-h") {
            return HelpWanted{};
        }
        // The last argument has no value after it, so it is either a known switch cut short or an
        // unknown one.
        if (index + 1 >= arguments.size()) {
            return OptionsFault{name == "--dir" || name == "--port" || name == "--install-rate" ||
                                        name == "--address-rate"
                                    ? name + ": missing its value"
                                    : name + ": unknown switch"};
        }
        // The value is taken whatever it looks like: in "--dir --help" the folder is named
        // "--help".
        const std::string& value = arguments[++index];
        if (name == "--dir") {
            options.folder = value;
            hasFolder = !value.empty();
        } else if (name == "--port") {
            unsigned port = 0;
            auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            // The range is checked on the wider unsigned before the cast, which would turn 65536
            // into 0. A minus sign does not parse as unsigned.
            if (error != std::errc() || stop != value.data() + value.size() || port > 65535) {
                return OptionsFault{"--port: expected a port from 0 to 65535, got \"" + value +
                                    "\""};
            }
            options.port = static_cast<std::uint16_t>(port);
        } else if (name == "--install-rate" || name == "--address-rate") {
            // The reference lets both rates share one check and one fault text.
            double& rate =
                name == "--install-rate" ? options.limits.perInstall : options.limits.perAddress;
            if (!ReadNumber(value, rate)) {
                return OptionsFault{name + ": expected events per second above 0, got \"" + value +
                                    "\""};
            }
        } else {
            return OptionsFault{name + ": unknown switch"};
        }
    }
    if (!hasFolder) {
        return OptionsFault{"--dir: missing: the collector needs a folder for its store"};
    }
    return options;
}

}  // namespace collector
