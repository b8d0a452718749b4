#include "platform/services/CurlTransport.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

constexpr long kConnectTimeoutMs = 3000;
constexpr long kTransferTimeoutMs = 10000;
constexpr std::size_t kKeptAnswer = 200;

struct Answer {
    std::string body;
    std::optional<double> retryAfter;
};

std::size_t KeepBody(char* data, std::size_t size, std::size_t count, void* answer) {
    std::string& body = static_cast<Answer*>(answer)->body;
    const std::size_t bytes = size * count;
    body.append(data, std::min(bytes, kKeptAnswer - std::min(kKeptAnswer, body.size())));
    return bytes;
}

std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* answer) {
    const std::size_t bytes = size * count;
    std::string line(data, bytes);
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::string_view kRetryAfter = "retry-after:";
    if (line.starts_with(kRetryAfter)) {
        const std::size_t start = line.find_first_not_of(' ', kRetryAfter.size());
        int seconds = 0;
        if (start != std::string::npos) {
            const auto [end, error] =
                std::from_chars(line.data() + start, line.data() + line.size(), seconds);
            if (error == std::errc() && seconds >= 0) {
                static_cast<Answer*>(answer)->retryAfter = seconds;
            }
        }
    }
    return bytes;
}

int CheckAbort(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abort)->load() ? 1 : 0;
}

}  // namespace

CurlTransport::CurlTransport(std::string url, std::string buildKey, const std::atomic<bool>& abort)
    : url_(std::move(url)),
      keyHeader_("X-Build-Key: " + std::move(buildKey)),
      abort_(abort),
      handle_(curl_easy_init()) {}

CurlTransport::~CurlTransport() {
    curl_easy_cleanup(static_cast<CURL*>(handle_));
}

bool CurlTransport::Supports(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

PostResult CurlTransport::Post(const std::string& body) {
    CURL* curl = static_cast<CURL*>(handle_);
    if (curl == nullptr) {
        return {0, "libcurl could not start", std::nullopt};
    }
    curl_easy_reset(curl);
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-ndjson");
    headers = curl_slist_append(headers, "Content-Encoding: gzip");
    headers = curl_slist_append(headers, keyHeader_.c_str());
    headers = curl_slist_append(headers, "Expect:");
    Answer answer;
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTransferTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort_);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        return {0, curl_easy_strerror(code), std::nullopt};
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return {static_cast<int>(status), status == 200 ? std::string() : answer.body,
            answer.retryAfter};
}

}  // namespace engine
