#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Bounds an in-memory history that only grows at its end: once it holds twice `kept` entries
// the older half goes, so appending stays cheap and at least the last `kept` entries remain.
template <class T>
void KeepLatest(std::vector<T>& entries, std::size_t kept) {
    if (entries.size() >= 2 * kept) {
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kept));
    }
}

}  // namespace engine
