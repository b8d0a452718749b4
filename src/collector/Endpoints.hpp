#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "collector/GroupCommitter.hpp"
#include "collector/RateLimiter.hpp"
#include "collector/Secrets.hpp"
#include "collector/Summary.hpp"

namespace collector {

// A body over this is refused, as sent and as inflated.
constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

// What the server read of a request before its body.
struct RequestHead {
    std::string method;
    std::string path;
    std::optional<std::string> contentType;
    std::optional<std::string> contentEncoding;
    std::optional<std::string> buildKey;
    std::optional<std::string> authorization;
    std::optional<std::size_t> contentLength;
    // Only for the rate limit; never stored or logged.
    std::string address;
};

struct Answer {
    unsigned status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The collector's HTTP answers, apart from the server that carries them.
class Endpoints {
public:
    Endpoints(Secrets secrets, GroupCommitter& committer, SummaryQueries& summary,
              RateLimiter& limiter)
        : secrets_(std::move(secrets)),
          committer_(committer),
          summary_(summary),
          limiter_(limiter) {}

    // The answer a request gets from its head alone (a wrong key, a body announced too
    // large, the summary, an unknown path); none when its body is needed.
    std::optional<Answer> AnswerHead(const RequestHead& head);
    // The answer to a batch once its body is in; `tooLarge` when the body passed the bound.
    Answer AnswerBatch(const RequestHead& head, std::string body, bool tooLarge);

private:
    std::optional<Answer> CheckBatchHead(const RequestHead& head) const;
    Answer AnswerSummary(const RequestHead& head);

    Secrets secrets_;
    GroupCommitter& committer_;
    SummaryQueries& summary_;
    RateLimiter& limiter_;
};

}  // namespace collector
