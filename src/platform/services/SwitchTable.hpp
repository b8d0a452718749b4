#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One command-line switch. A flag has no value placeholder; `take` gets the value (empty for a
// flag) and answers whether it was good.
struct Switch {
    std::string name;
    std::string alias;     // a short spelling such as "-h", or empty
    std::string value;     // the placeholder shown in the help, e.g. "N" or "FILE"
    std::string expected;  // what a good value is, for the error line: "a whole number"
    std::string help;
    std::function<bool(const std::string&)> take;
};

// The switches a program takes, in the order its help lists them. The one table both parses the
// command line and writes the help, so the help can never miss a switch.
class SwitchTable {
public:
    void Heading(std::string title);
    void Valued(std::string name, std::string value, std::string expected, std::string help,
                std::function<bool(const std::string&)> take);
    void Flag(std::string name, std::string help, std::function<void()> set,
              std::string alias = {});

    // Applies every switch in order; the first fault as one line ("unknown switch --x"), or
    // nothing when all were good.
    std::optional<std::string> Parse(const std::vector<std::string>& args) const;

    // One line per switch under its heading, the help wrapped to 79 columns.
    std::string Help() const;

    std::vector<const Switch*> Switches() const;

private:
    struct Row {
        std::string heading;  // a heading row has no switch
        Switch entry;
    };
    const Switch* Find(const std::string& arg) const;

    std::vector<Row> rows_;
};

// "PROGRAM: FAULT; try PROGRAM --help": a usage error in the one line a terminal user reads.
std::string UsageErrorLine(const std::string& program, const std::string& fault);

}  // namespace engine
