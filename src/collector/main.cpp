#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include "collector/CollectorOptions.hpp"
#include "collector/EventStore.hpp"
#include "collector/GroupCommitter.hpp"
#include "collector/HttpServer.hpp"
#include "collector/Log.hpp"

namespace {

int Serve(const collector::CollectorOptions& options) {
    // The folder holds the store and the secrets: its owner's alone, from the moment it exists.
    std::filesystem::create_directories(options.folder);
    ::chmod(options.folder.c_str(), 0700);

    collector::Secrets secrets = collector::Secrets::LoadOrCreate(options.folder, COLLECTOR_BUILD);
    std::string storePath = (options.folder / "events.sqlite").string();
    collector::EventStore store(storePath);
    collector::SummaryQueries summary(storePath);
    collector::GroupCommitter committer(store);
    collector::RateLimiter limiter(options.limits);
    collector::Endpoints endpoints(std::move(secrets), committer, summary, limiter);

    // The server's threads inherit this mask, so SIGINT and SIGTERM reach only sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    collector::HttpServer server(endpoints, options.port);
    collector::LogInfo("store " + storePath);
    collector::LogInfo("listening on http://127.0.0.1:" + std::to_string(server.Port()) +
                       "/v1/events");
    int signal = 0;
    sigwait(&stopSignals, &signal);
    collector::LogInfo("stopping: requests under way are answered first");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = collector::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (std::holds_alternative<collector::HelpWanted>(parsed)) {
        std::cout << collector::kCollectorUsage;
        return 0;
    }
    if (auto* fault = std::get_if<collector::OptionsFault>(&parsed)) {
        std::cerr << "collector: " << fault->what << "\n" << collector::kCollectorUsage;
        return 2;
    }
    try {
        return Serve(std::get<collector::CollectorOptions>(parsed));
    } catch (const std::exception& error) {
        collector::LogError(error.what());
        return 1;
    }
}
