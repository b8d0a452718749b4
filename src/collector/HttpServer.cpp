/*
 * Runs an HTTP daemon on the loopback address and passes each request to the endpoints. The
 * library calls OnRequest several times per request: first with the head alone, then with each
 * piece of the body, then once with no data. Receive tells these calls apart by the per-request
 * state, which it creates after the head is accepted and OnCompleted frees. Connections have their
 * own threads, so the endpoints are called concurrently.
 */
#include "collector/HttpServer.hpp"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "collector/Log.hpp"

namespace collector {
namespace {

// Both limits are passed through a variadic call that reads them as unsigned int, so their type
// must not change.
constexpr unsigned kConnectionLimit = 1000;
constexpr unsigned kIdleSeconds = 30;

// What a request holds between the calls that bring its body in.
struct PendingBatch {
    RequestHead head;
    std::string body;
    // Stays true once set, even though the body is emptied at that moment.
    bool tooLarge = false;
};

std::optional<std::string> Header(MHD_Connection* connection, const char* name) {
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::size_t> ContentLength(MHD_Connection* connection) {
    auto text = Header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
    // Only plain digits count, so signs and spaces give no length. At most 18 digits are allowed
    // because 999999999999999999 still fits in 64 bits and stoull cannot overflow.
    if (!text || text->empty() || text->size() > 18 ||
        text->find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::stoull(*text));
}

// Gives the numeric form of an IPv4 or IPv6 address, and an empty string for another family or
// when the library knows no address.
std::string ClientAddress(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) {
        return "";
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (info->client_addr->sa_family == AF_INET) {
        const auto* address = reinterpret_cast<const sockaddr_in*>(info->client_addr);
        inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    } else if (info->client_addr->sa_family == AF_INET6) {
        const auto* address = reinterpret_cast<const sockaddr_in6*>(info->client_addr);
        inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text);
    }
    return text;
}

RequestHead ReadHead(MHD_Connection* connection, const char* url, const char* method) {
    RequestHead head;
    head.method = method;
    head.path = url;
    head.contentType = Header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
    head.contentEncoding = Header(connection, MHD_HTTP_HEADER_CONTENT_ENCODING);
    head.buildKey = Header(connection, "X-Build-Key");
    if (!head.buildKey) {
        // A browser's beacon cannot set headers: it names its key in the address.
        const char* key = MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "key");
        if (key != nullptr) {
            head.buildKey = key;
        }
    }
    head.authorization = Header(connection, MHD_HTTP_HEADER_AUTHORIZATION);
    head.contentLength = ContentLength(connection);
    head.address = ClientAddress(connection);
    return head;
}

// The library sends the response after this function has returned and the answer may be gone,
// hence the copied body.
MHD_Result Send(MHD_Connection* connection, const Answer& answer) {
    MHD_Response* response = MHD_create_response_from_buffer(
        answer.body.size(), const_cast<char*>(answer.body.data()), MHD_RESPMEM_MUST_COPY);
    if (response == nullptr) {
        return MHD_NO;
    }
    if (!answer.body.empty()) {
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
    }
    for (const auto& [name, value] : answer.headers) {
        MHD_add_response_header(response, name.c_str(), value.c_str());
    }
    MHD_Result result = MHD_queue_response(connection, answer.status, response);
    // Gives up only this function's reference; a queued response is kept by the connection until
    // it is sent.
    MHD_destroy_response(response);
    return result;
}

MHD_Result Receive(Endpoints& endpoints, MHD_Connection* connection, const char* url,
                   const char* method, const char* upload, size_t* uploadSize, void** state) {
    auto* pending = static_cast<PendingBatch*>(*state);
    if (pending == nullptr) {
        RequestHead head = ReadHead(connection, url, method);
        // An answer at this point, such as a refusal, goes out before the body is read. The state
        // stays null, so there is nothing to free later.
        if (auto answer = endpoints.AnswerHead(head)) {
            return Send(connection, *answer);
        }
        auto* batch = new PendingBatch{std::move(head), {}, false};
        batch->body.reserve(batch->head.contentLength.value_or(0));
        *state = batch;
        return MHD_YES;
    }
    if (*uploadSize != 0) {
        // An oversized body is dropped at once to release its memory, but its remaining pieces are
        // still taken and discarded so that the final call can answer. Those pieces may be small
        // enough to pass this test against the emptied body, which is why the branch below checks
        // the flag.
        if (pending->body.size() + *uploadSize > kMaxBodyBytes) {
            pending->tooLarge = true;
            pending->body.clear();
            pending->body.shrink_to_fit();
        } else if (!pending->tooLarge) {
            pending->body.append(upload, *uploadSize);
        }
        *uploadSize = 0;
        return MHD_YES;
    }
    // No data on a call with existing state marks the end of the body, so the batch is complete
    // and can be moved out.
    return Send(connection,
                endpoints.AnswerBatch(pending->head, std::move(pending->body), pending->tooLarge));
}

// A request that fails in a way no answer foresaw gets a 500 and a log line; the server and
// every other connection carry on.
MHD_Result OnRequest(void* context, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char* upload, size_t* uploadSize, void** state) {
    // The caller is a C library, which an exception must not pass through.
    try {
        return Receive(*static_cast<Endpoints*>(context), connection, url, method, upload,
                       uploadSize, state);
    } catch (const std::exception& error) {
        LogError(std::string("answering ") + method + " " + url + ": " + error.what());
        return Send(connection, Answer{500, "{\"error\":\"the collector failed\"}", {}});
    }
}

// Runs when a request ends for whatever reason, a broken connection included, so the state is
// freed here and not in Receive. It is null for requests answered from the head, and deleting null
// does nothing.
void OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
    delete static_cast<PendingBatch*>(*state);
    *state = nullptr;
}

// Lines longer than 511 characters are cut. Trailing newlines are removed before the text goes to
// the log.
void OnServerLog(void*, const char* format, va_list arguments) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    std::string text = line;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    LogWarning("http: " + text);
}

}  // namespace

void HttpServer::DaemonStopper::operator()(MHD_Daemon* daemon) const {
    MHD_stop_daemon(daemon);
}

// The daemon keeps a pointer to the endpoints and calls them from its own threads, so they must
// outlive the server.
HttpServer::HttpServer(Endpoints& endpoints, std::uint16_t port) : endpoints_(endpoints) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    daemon_.reset(MHD_start_daemon(
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL |
            MHD_USE_ERROR_LOG,
        0, nullptr, nullptr, &OnRequest, &endpoints_, MHD_OPTION_EXTERNAL_LOGGER, &OnServerLog,
        nullptr, MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit,
        MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds, MHD_OPTION_NOTIFY_COMPLETED, &OnCompleted,
        nullptr, MHD_OPTION_END));
    if (!daemon_) {
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the kernel has chosen the number, so the daemon is asked for the one it really
    // bound.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_.get(), MHD_DAEMON_INFO_BIND_PORT);
    port_ = info != nullptr ? info->port : port;
}

// Destroying daemon_ stops the daemon through DaemonStopper.
HttpServer::~HttpServer() = default;

}  // namespace collector
