/*
 * Runs the collector as one process that serves until it is told to stop. The command line is
 * parsed first, and only valid options reach the serving step, which builds the store, the objects
 * around it and the HTTP server, then sleeps until a signal arrives. Failures thrown on the way
 * end up in main, which turns them into a log line and an exit status.
 */
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "collector/CollectorOptions.hpp"
#include "collector/EventStore.hpp"
#include "collector/GroupCommitter.hpp"
#include "collector/HttpServer.hpp"
#include "collector/Log.hpp"

namespace {

int Serve(const collector::CollectorOptions& options) {
    // Blocked before any thread starts (the store's writer, the server's), so that every thread
    // inherits the mask and SIGINT and SIGTERM reach only sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // A folder made here holds the store and the secrets: it is made its owner's alone.
    if (!std::filesystem::exists(options.folder)) {
        std::filesystem::create_directories(options.folder.parent_path());
        // EEXIST is accepted because another process may make the folder between the check above
        // and this call.
        if (::mkdir(options.folder.c_str(), 0700) != 0 && errno != EEXIST) {
            throw std::runtime_error(options.folder.string() +
                                     ": cannot make the folder: " + std::strerror(errno));
        }
    }

    collector::Secrets secrets = collector::Secrets::LoadOrCreate(options.folder, COLLECTOR_BUILD);
    std::string storePath = (options.folder / "events.sqlite").string();
    // Locals are destroyed in reverse order, so the server goes first and the store outlives the
    // committer and endpoints built on it; keep this order of declarations.
    collector::EventStore store(storePath);
    collector::SummaryQueries summary(storePath);
    collector::GroupCommitter committer(store);
    collector::RateLimiter limiter(options.limits);
    collector::Endpoints endpoints(std::move(secrets), committer, summary, limiter);

    collector::HttpServer server(endpoints, options.port);
    collector::LogInfo("store " + storePath);
    collector::LogInfo("listening on http://127.0.0.1:" + std::to_string(server.Port()) +
                       "/v1/events");
    int signal = 0;
    // The main thread parks here; either signal ends the wait, and returning then runs the
    // destructors.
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
        // Status 2 marks a bad command line, 1 a failure while starting or serving, 0 help or a
        // requested stop.
        return 2;
    }
    try {
        return Serve(std::get<collector::CollectorOptions>(parsed));
    } catch (const std::exception& error) {
        collector::LogError(error.what());
        return 1;
    }
}
