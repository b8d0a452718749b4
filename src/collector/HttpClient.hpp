#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace collector {

struct HttpResponse {
    int status = 0;
    // Header names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;
};

// A plain HTTP/1.1 connection to 127.0.0.1 that stays open between requests, for the load
// generator and the tests: it sends bytes exactly as given, hostile ones included.
class HttpConnection {
public:
    explicit HttpConnection(std::uint16_t port) : port_(port) {}
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Sends one whole request and reads its answer; throws std::runtime_error when the
    // connection fails or the answer does not come within the timeout.
    HttpResponse Exchange(std::string_view request);

private:
    void Connect();
    void Close();
    HttpResponse SendAndRead(std::string_view request);
    HttpResponse ReadResponse();
    bool Fill();

    std::uint16_t port_;
    int socket_ = -1;
    std::string buffer_;
};

// A request's bytes: the request line, the headers as given plus Host and Content-Length.
std::string HttpRequest(std::string_view method, std::string_view path,
                        const std::vector<std::pair<std::string, std::string>>& headers,
                        std::string_view body);

}  // namespace collector
