/*
 * Loads a fixed set of dashboard files into memory and looks them up by name. The constructor
 * reads them all, and requests are then answered from the map, so a change on disk is not seen
 * until a new object is built. It is all or nothing: one missing file leaves the map empty and
 * Find answers none for every name.
 */
#include "collector/DashboardFiles.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "collector/Log.hpp"

namespace collector {
namespace {

struct Served {
    const char* name;
    const char* contentType;
};

constexpr Served kServed[] = {
    {"index.html", "text/html; charset=utf-8"},
    {"dashboard.js", "text/javascript; charset=utf-8"},
    {"dashboard.css", "text/css; charset=utf-8"},
    {"chart.umd.js", "text/javascript; charset=utf-8"},
};

}  // namespace

DashboardFiles::DashboardFiles(const std::filesystem::path& folder) {
    for (const Served& served : kServed) {
        std::ifstream in(folder / served.name, std::ios::binary);
        if (!in) {
            LogError((folder / served.name).string() +
                     ": missing; the dashboard is not served until the collector is built again");
            // Drops the files already read, so no page is served without its script or style.
            files_.clear();
            return;
        }
        std::ostringstream body;
        body << in.rdbuf();
        files_[served.name] = PageFile{served.contentType, body.str()};
    }
}

// The pointer leads into the map and is valid only as long as this object lives.
const PageFile* DashboardFiles::Find(const std::string& name) const {
    auto found = files_.find(name.empty() ? "index.html" : name);
    return found != files_.end() ? &found->second : nullptr;
}

// /proc/self/exe is Linux's link to the running program; if it cannot be read, the folder is
// looked for in the working directory.
std::filesystem::path DefaultDashboardFolder() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("dashboard") : executable.parent_path() / "dashboard";
}

}  // namespace collector
