/*
 * Speaks just enough HTTP/1.1 over a loopback socket to send prepared requests and read the
 * answers. Exchange opens the connection when needed, sends the bytes and parses the answer, and
 * retries once if a reused connection fails. Received bytes collect in one buffer from which head
 * and body are cut, so bytes beyond an answer stay for the next one. A socket of -1 means not
 * connected.
 */
#include "collector/HttpClient.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace collector {
namespace {

constexpr int kTimeoutSeconds = 20;

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reads errno, so it must be called before anything else can overwrite it.
std::runtime_error SocketError(const char* what) {
    return std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

// Content-Length is written even for an empty body, as 0. Headers are copied without checks, so a
// caller that passes its own Host or Content-Length sends it twice.
std::string HttpRequest(std::string_view method, std::string_view path,
                        const std::vector<std::pair<std::string, std::string>>& headers,
                        std::string_view body) {
    std::string request = std::string(method) + " " + std::string(path) + " HTTP/1.1\r\n";
    request += "Host: 127.0.0.1\r\n";
    for (const auto& [name, value] : headers) {
        request += name + ": " + value + "\r\n";
    }
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    request += body;
    return request;
}

HttpConnection::~HttpConnection() {
    Close();
}

// Can be called repeatedly. The buffer is emptied too, or leftovers of the old connection would be
// read as the start of the next answer.
void HttpConnection::Close() {
    if (socket_ >= 0) {
        ::close(socket_);
        socket_ = -1;
    }
    buffer_.clear();
}

void HttpConnection::Connect() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        throw SocketError("socket");
    }
    // These limits apply to each blocking socket call, not to the exchange as a whole.
    timeval timeout{kTimeoutSeconds, 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    int one = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The error is built before Close, which could change errno.
        auto error = SocketError("connect to 127.0.0.1");
        Close();
        throw error;
    }
}

// Returns false once the server has closed its side in an orderly way; a timeout or a broken
// connection throws instead.
bool HttpConnection::Fill() {
    char chunk[16384];
    ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
    if (got < 0) {
        throw SocketError("recv");
    }
    buffer_.append(chunk, static_cast<std::size_t>(got));
    return got > 0;
}

HttpResponse HttpConnection::SendAndRead(std::string_view request) {
    if (socket_ < 0) {
        Connect();
    }
    // send may take only part of the data, so the loop goes on from the first unsent byte.
    std::size_t sent = 0;
    while (sent < request.size()) {
        ssize_t wrote = ::send(socket_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) {
            // The server may have answered and closed before taking the whole body (a body
            // it refuses unread): the answer is still there to read.
            break;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    return ReadResponse();
}

HttpResponse HttpConnection::Exchange(std::string_view request) {
    // A kept-alive connection the server has since closed is opened again, once.
    bool reused = socket_ >= 0;
    try {
        return SendAndRead(request);
    } catch (const std::runtime_error&) {
        // The first copy may have reached the server before the failure, so a request can arrive
        // twice. For stored events this is harmless to the data, as the ids turn the second copy
        // into duplicates.
        Close();
        if (!reused) {
            throw;
        }
    }
    return SendAndRead(request);
}

HttpResponse HttpConnection::ReadResponse() {
    std::size_t headEnd;
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!Fill()) {
            throw std::runtime_error("connection closed before an answer");
        }
    }
    HttpResponse response;
    std::string head = buffer_.substr(0, headEnd);
    // The 4 bytes are the blank line's separator; what remains in the buffer is the start of the
    // body.
    buffer_.erase(0, headEnd + 4);
    std::size_t lineEnd = head.find("\r\n");
    std::string statusLine = head.substr(0, lineEnd);
    // The shortest usable line is "HTTP/1.1 200", 12 characters, with the status at positions 9 to
    // 11.
    if (statusLine.size() < 12 || !statusLine.starts_with("HTTP/1.")) {
        throw std::runtime_error("not an HTTP answer: " + statusLine);
    }
    response.status = std::stoi(statusLine.substr(9, 3));
    while (lineEnd != std::string::npos) {
        std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        // The last header line has no line end left in head, so lineEnd is npos there; substr then
        // takes the rest, and the loop stops.
        std::string line = head.substr(start, lineEnd - start);
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            response.headers[Lower(line.substr(0, colon))] = value;
        }
    }
    auto length = response.headers.find("content-length");
    if (length != response.headers.end()) {
        auto wanted = static_cast<std::size_t>(std::stoull(length->second));
        while (buffer_.size() < wanted) {
            if (!Fill()) {
                throw std::runtime_error("connection closed inside an answer");
            }
        }
        response.body = buffer_.substr(0, wanted);
        buffer_.erase(0, wanted);
    } else {
        // Without a length the body ends where the connection does, so the socket is used up and
        // the next request needs a new one.
        while (Fill()) {
        }
        response.body = std::move(buffer_);
        Close();
    }
    auto connection = response.headers.find("connection");
    if (connection != response.headers.end() && Lower(connection->second) == "close") {
        Close();
    }
    return response;
}

}  // namespace collector
