/*
 * Works out the status, body and headers of each HTTP answer, leaving the transport to its caller.
 * A request passes through AnswerHead first, which answers outright whatever the head settles and
 * returns nothing when a batch body is still to be read. AnswerBatch then takes that same head
 * with the body and inflates, parses, rate-limits and commits it, stopping at the first step that
 * refuses. It relies on the head having passed, since it does not check the key or the content
 * type again.
 */
#include "collector/Endpoints.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "collector/BatchParser.hpp"
#include "collector/Gzip.hpp"
#include "collector/Log.hpp"

namespace collector {
namespace {

constexpr const char* kEventsPath = "/v1/events";
constexpr const char* kSummaryPath = "/v1/summary";

// A web page on another origin may post batches: the answers say so, and the browser's
// preflight learns which headers it may send.
const std::pair<std::string, std::string> kAnyOrigin{"Access-Control-Allow-Origin", "*"};

Answer Json(unsigned status, std::string body) {
    return Answer{status, std::move(body), {}};
}

// A fault may quote the body's own bytes, broken UTF-8 included; those are replaced.
Answer Error(unsigned status, const std::string& what) {
    // The default handler of dump throws on broken UTF-8, which would turn a refusal into an
    // exception; the -1 keeps the JSON on one line.
    return Json(status, nlohmann::json{{"error", what}}.dump(
                            -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The media type without its parameters ("application/json; charset=utf-8"), in lower case.
std::string MediaType(const std::string& header) {
    // Without a semicolon find gives npos and substr keeps the whole header.
    std::string type = header.substr(0, header.find(';'));
    // The lambdas take unsigned char because isspace and tolower are undefined for negative
    // values, which bytes over 127 can be in a plain char.
    type.erase(std::remove_if(type.begin(), type.end(),
                              [](unsigned char c) { return std::isspace(c) != 0; }),
               type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

// CheckBatchHead uses the empty result to refuse a request, and AnswerBatch uses the value to pick
// how the body is parsed, so a type added here is at once accepted by both.
std::optional<BatchFormat> FormatOf(const std::optional<std::string>& contentType) {
    if (!contentType) {
        return std::nullopt;
    }
    std::string type = MediaType(*contentType);
    if (type == "application/json") {
        return BatchFormat::JsonArray;
    }
    // A browser's beacon can only send text/plain without asking first; it carries lines.
    if (type == "application/x-ndjson" || type == "text/plain") {
        return BatchFormat::JsonLines;
    }
    return std::nullopt;
}

bool IsGzip(const std::optional<std::string>& encoding) {
    return encoding && MediaType(*encoding) == "gzip";
}

// An absent header, an empty one and "identity" all mean that the body is taken as it came.
bool IsPlain(const std::optional<std::string>& encoding) {
    return !encoding || encoding->empty() || MediaType(*encoding) == "identity";
}

// Gives the rate limiter one entry per install: events from a, b and a become (a, 2) and (b, 1).
std::vector<std::pair<std::string, int>> CountPerInstall(const EventBatch& batch) {
    std::map<std::string, int> counts;
    for (const Event& event : batch) {
        ++counts[event.install];
    }
    return {counts.begin(), counts.end()};
}

Answer WithAnyOrigin(Answer answer) {
    answer.headers.push_back(kAnyOrigin);
    return answer;
}

}  // namespace

// Paths are matched exactly, so "/v1/events/" gets the 404. An empty result means one thing: a
// POST to the events path whose head passed, with its body still to be read.
std::optional<Answer> Endpoints::AnswerHead(const RequestHead& head) {
    if (head.path == kEventsPath) {
        if (head.method == "OPTIONS") {
            // X-Build-Key is not a header that browsers send across origins unasked, so it must be
            // listed here or a page's batch is never sent. The browser may keep this answer for
            // 86400 seconds, one day.
            return Answer{
                204,
                "",
                {kAnyOrigin,
                 {"Access-Control-Allow-Methods", "POST"},
                 {"Access-Control-Allow-Headers", "Content-Type, Content-Encoding, X-Build-Key"},
                 {"Access-Control-Max-Age", "86400"}}};
        }
        if (head.method != "POST") {
            Answer answer = Error(405, "only POST is answered here");
            answer.headers.push_back({"Allow", "POST, OPTIONS"});
            return answer;
        }
        // A refusal carries the origin header too, or the page's script could not read why its
        // batch was turned down.
        auto refused = CheckBatchHead(head);
        return refused ? std::optional(WithAnyOrigin(std::move(*refused))) : std::nullopt;
    }
    if (head.path == kSummaryPath) {
        if (head.method != "GET") {
            Answer answer = Error(405, "only GET is answered here");
            answer.headers.push_back({"Allow", "GET"});
            return answer;
        }
        return AnswerSummary(head);
    }
    return Error(404, "no such path; batches go to POST /v1/events");
}

// The first failing check decides the answer: encoding, then type, then key, then announced
// length. A request with both a wrong type and a wrong key therefore gets 415, not 401.
std::optional<Answer> Endpoints::CheckBatchHead(const RequestHead& head) const {
    if (!IsPlain(head.contentEncoding) && !IsGzip(head.contentEncoding)) {
        // Dereferencing is sound here because IsPlain accepts an absent encoding.
        return Error(
            415, "Content-Encoding: expected gzip or none, got \"" + *head.contentEncoding + "\"");
    }
    if (!FormatOf(head.contentType)) {
        return Error(415, "Content-Type: expected application/json or application/x-ndjson" +
                              (head.contentType ? ", got \"" + *head.contentType + "\""
                                                : std::string(", got none")));
    }
    if (!head.buildKey) {
        return Error(401, "X-Build-Key: missing");
    }
    if (!secrets_.BuildOf(*head.buildKey)) {
        return Error(401, "X-Build-Key: not a key of this collector");
    }
    // This covers just the announced length of the body as sent. A request that announces none
    // passes, and the bound then reaches AnswerBatch as `tooLarge`.
    if (head.contentLength && *head.contentLength > kMaxBodyBytes) {
        return Error(413, "body over " + std::to_string(kMaxBodyBytes) + " bytes");
    }
    return std::nullopt;
}

// Call this only after AnswerHead returned nothing for the same head.
Answer Endpoints::AnswerBatch(const RequestHead& head, std::string body, bool tooLarge) {
    if (tooLarge) {
        return WithAnyOrigin(Error(413, "body over " + std::to_string(kMaxBodyBytes) + " bytes"));
    }
    if (IsGzip(head.contentEncoding)) {
        std::string inflated;
        // The bound applies again to the inflated text, as a small gzip body can grow far past it.
        switch (InflateGzip(body, kMaxBodyBytes, inflated)) {
            case InflateResult::Ok:
                body = std::move(inflated);
                break;
            case InflateResult::TooLarge:
                return WithAnyOrigin(Error(
                    413, "body inflates to over " + std::to_string(kMaxBodyBytes) + " bytes"));
            case InflateResult::Broken:
                return WithAnyOrigin(Error(400, "not a whole gzip stream"));
        }
    }
    // The format is dereferenced unchecked; CheckBatchHead has already refused a head for which
    // FormatOf gives none.
    auto parsed = ParseBatch(body, *FormatOf(head.contentType));
    if (auto* fault = std::get_if<BatchFault>(&parsed)) {
        LogInfo("refused a batch: " + fault->what);
        return WithAnyOrigin(Error(400, fault->what));
    }
    const EventBatch& batch = std::get<EventBatch>(parsed);
    // Admission comes after parsing because the counts per install are known only from the events.
    // The batch is admitted or refused as a whole, before anything is submitted to the store.
    if (auto retryAfter =
            limiter_.Admit(head.address, CountPerInstall(batch), RateLimiter::Clock::now())) {
        Answer answer =
            Error(429, "over the rate limit; retry after " + std::to_string(*retryAfter) + " s");
        answer.headers.push_back({"Retry-After", std::to_string(*retryAfter)});
        return WithAnyOrigin(std::move(answer));
    }
    // Waits here for the outcome of the commit, so a 200 is sent only once the committer has
    // reported its counts.
    std::optional<StoredCounts> stored = committer_.Submit(batch).get();
    if (!stored) {
        return WithAnyOrigin(Error(503, "the store could not take the batch; retry later"));
    }
    return WithAnyOrigin(Json(
        200,
        nlohmann::json{{"accepted", stored->accepted}, {"duplicates", stored->duplicates}}.dump()));
}

Answer Endpoints::AnswerSummary(const RequestHead& head) {
    constexpr std::string_view kBearer = "Bearer ";
    // The order matters: the header must be present and start with "Bearer " before its first
    // seven characters are cut off. The prefix is matched with its case, and "Bearer abc" hands
    // "abc" to the token check.
    if (!head.authorization || !head.authorization->starts_with(kBearer) ||
        !secrets_.IsAdminToken(std::string_view(*head.authorization).substr(kBearer.size()))) {
        Answer answer = Error(401, "Authorization: expected Bearer and the admin token");
        answer.headers.push_back({"WWW-Authenticate", "Bearer"});
        return answer;
    }
    // A store failure becomes a 503; its details go to the log and not to the client.
    try {
        return Json(200, SummaryJson(summary_.Read()));
    } catch (const StoreError& error) {
        LogError(std::string("summary: ") + error.what());
        return Error(503, "the store could not be read; retry later");
    }
}

}  // namespace collector
