#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace collector {

struct PageFile {
    std::string contentType;
    std::string body;
};

// The dashboard's page, script, style and chart library, read once from the folder the build
// puts them in. Only these names are served, so no address can reach another file.
class DashboardFiles {
public:
    explicit DashboardFiles(const std::filesystem::path& folder);

    // The file for a name under /dashboard/ ("" is the page), or none.
    const PageFile* Find(const std::string& name) const;

private:
    std::map<std::string, PageFile> files_;
};

// Where the build puts the dashboard's files: `dashboard` beside the collector's executable.
std::filesystem::path DefaultDashboardFolder();

}  // namespace collector
