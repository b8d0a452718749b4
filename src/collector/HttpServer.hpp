#pragma once

#include <cstdint>
#include <memory>

#include "collector/Endpoints.hpp"

struct MHD_Daemon;

namespace collector {

// libmicrohttpd on 127.0.0.1, a thread per connection: a sender waits for its batch's commit
// without holding up anyone else's connection.
class HttpServer {
public:
    // Listens on `port` (0: one the kernel picks); throws when it cannot.
    HttpServer(Endpoints& endpoints, std::uint16_t port);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    std::uint16_t Port() const { return port_; }

private:
    struct DaemonStopper {
        void operator()(MHD_Daemon* daemon) const;
    };

    Endpoints& endpoints_;
    std::unique_ptr<MHD_Daemon, DaemonStopper> daemon_;
    std::uint16_t port_ = 0;
};

}  // namespace collector
