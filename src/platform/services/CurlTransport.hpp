#pragma once

#include <atomic>
#include <string>

#include "platform/services/AnalyticsTransport.hpp"

namespace engine {

// Posts gzip-compressed JSON lines with libcurl, the build key in X-Build-Key. Only http and
// https are followed, never a redirect, so an address from scene data or the command line cannot
// turn the game into a reader of local files. Setting `abort` ends a transfer within a moment.
class CurlTransport : public AnalyticsTransport {
public:
    CurlTransport(std::string url, std::string buildKey, const std::atomic<bool>& abort);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    PostResult Post(const std::string& body) override;

    // True for an http:// or https:// address.
    static bool Supports(const std::string& url);

private:
    std::string url_;
    std::string keyHeader_;
    const std::atomic<bool>& abort_;
    void* handle_;  // a CURL easy handle, kept so connections are reused
};

}  // namespace engine
