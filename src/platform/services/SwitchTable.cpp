/*
 * Keeps one list of rows, each a heading or a switch, and uses it both to parse arguments and to
 * print help. Heading, Valued and Flag append rows; Parse looks each argument up through Find and
 * runs its callback at once, while Help walks the same rows in order. A row counts as a switch
 * when its heading text is empty.
 */
#include "platform/services/SwitchTable.hpp"

#include <algorithm>
#include <sstream>

#include "platform/services/ShortText.hpp"

namespace engine {

namespace {

constexpr std::size_t kHelpColumn = 24;
constexpr std::size_t kLineWidth = 79;

std::string Spelling(const Switch& entry) {
    std::string text = entry.alias.empty() ? entry.name : entry.alias + ", " + entry.name;
    if (!entry.value.empty()) {
        text += " " + entry.value;
    }
    return text;
}

// Words of `text` laid out from `column` to the line width; later lines start at `column` too.
void WrapInto(std::ostringstream& out, const std::string& text, std::size_t column) {
    std::istringstream words(text);
    std::string word;
    std::size_t at = column;
    bool first = true;
    while (words >> word) {
        // The extra 1 is the space before the word: with `at` at 70, an 8-letter word ends at 79
        // and stays, a 9-letter one moves down. A word longer than a whole line is written
        // unsplit.
        if (!first && at + 1 + word.size() > kLineWidth) {
            out << "\n" << std::string(column, ' ');
            at = column;
            first = true;
        }
        if (!first) {
            out << ' ';
            ++at;
        }
        out << word;
        at += word.size();
        first = false;
    }
    out << "\n";
}

}  // namespace

// The title must not be empty, or Find and Help would take the row for a switch.
void SwitchTable::Heading(std::string title) {
    rows_.push_back({std::move(title), {}});
}

// `value` must not be empty: Parse would treat the switch as a flag and hand it no value.
void SwitchTable::Valued(std::string name, std::string value, std::string expected,
                         std::string help, std::function<bool(const std::string&)> take) {
    rows_.push_back({{},
                     {std::move(name),
                      {},
                      std::move(value),
                      std::move(expected),
                      std::move(help),
                      std::move(take)}});
}

void SwitchTable::Flag(std::string name, std::string help, std::function<void()> set,
                       std::string alias) {
    // Gives the setter the signature of a valued switch, so Parse can call both kinds alike.
    auto take = [set = std::move(set)](const std::string&) {
        set();
        return true;
    };
    rows_.push_back(
        {{}, {std::move(name), std::move(alias), {}, {}, std::move(help), std::move(take)}});
}

const Switch* SwitchTable::Find(const std::string& arg) const {
    for (const Row& row : rows_) {
        // Without the empty-alias test, an empty argument would match a switch that has no alias.
        if (row.heading.empty() &&
            (row.entry.name == arg || (!row.entry.alias.empty() && row.entry.alias == arg))) {
            return &row.entry;
        }
    }
    return nullptr;
}

// Callbacks run as arguments are read, so switches before a fault have already taken effect when
// the error is returned.
std::optional<std::string> SwitchTable::Parse(const std::vector<std::string>& args) const {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Switch* entry = Find(arg);
        if (entry == nullptr) {
            return (arg.starts_with("-") ? "unknown switch " : "unexpected argument ") +
                   ShortText(arg);
        }
        if (entry->value.empty()) {
            entry->take({});
            continue;
        }
        if (i + 1 >= args.size()) {
            return arg + " needs a value (" + entry->value + ")";
        }
        // The next argument is consumed as the value even if it begins with a dash.
        const std::string& value = args[++i];
        if (!entry->take(value)) {
            return "bad value for " + arg + ": \"" + ShortText(value) + "\", expected " +
                   entry->expected;
        }
    }
    return std::nullopt;
}

std::string SwitchTable::Help() const {
    std::ostringstream out;
    for (const Row& row : rows_) {
        if (!row.heading.empty()) {
            out << "\n" << row.heading << "\n";
            continue;
        }
        const std::string spelling = "  " + Spelling(row.entry);
        out << spelling;
        // Keeps at least two spaces before the help: a spelling of up to 22 characters, indent
        // included, shares its line.
        if (spelling.size() + 2 > kHelpColumn) {
            out << "\n" << std::string(kHelpColumn, ' ');
        } else {
            out << std::string(kHelpColumn - spelling.size(), ' ');
        }
        WrapInto(out, row.entry.help, kHelpColumn);
    }
    return out.str();
}

// The pointers aim into rows_, so adding a row later can invalidate them.
std::vector<const Switch*> SwitchTable::Switches() const {
    std::vector<const Switch*> switches;
    for (const Row& row : rows_) {
        if (row.heading.empty()) {
            switches.push_back(&row.entry);
        }
    }
    return switches;
}

std::string UsageErrorLine(const std::string& program, const std::string& fault) {
    return program + ": " + fault + "; try " + program + " --help";
}

}  // namespace engine
