#include "collector/Endpoints.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "collector/BatchParser.hpp"
#include "collector/CurveFile.hpp"
#include "collector/Gzip.hpp"
#include "collector/Log.hpp"

namespace collector {
namespace {

constexpr const char* kEventsPath = "/v1/events";
constexpr const char* kSummaryPath = "/v1/summary";
constexpr const char* kDashboardDataPath = "/v1/dashboard";
constexpr const char* kCurvePath = "/v1/curve";
constexpr std::string_view kPagePrefix = "/dashboard/";

// A web page on another origin may post batches: the answers say so, and the browser's
// preflight learns which headers it may send.
const std::pair<std::string, std::string> kAnyOrigin{"Access-Control-Allow-Origin", "*"};

Answer Json(unsigned status, std::string body) {
    return Answer{status, std::move(body), {}};
}

// A fault may quote the body's own bytes, broken UTF-8 included; those are replaced.
Answer Error(unsigned status, const std::string& what) {
    return Json(status, nlohmann::json{{"error", what}}.dump(
                            -1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The media type without its parameters ("application/json; charset=utf-8"), in lower case.
std::string MediaType(const std::string& header) {
    std::string type = header.substr(0, header.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(),
                              [](unsigned char c) { return std::isspace(c) != 0; }),
               type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
}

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

bool IsPlain(const std::optional<std::string>& encoding) {
    return !encoding || encoding->empty() || MediaType(*encoding) == "identity";
}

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

std::optional<Answer> Endpoints::AnswerHead(const RequestHead& head) {
    if (head.path == kEventsPath) {
        if (head.method == "OPTIONS") {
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
        auto refused = CheckBatchHead(head);
        return refused ? std::optional(WithAnyOrigin(std::move(*refused))) : std::nullopt;
    }
    const bool isPage = head.path == "/dashboard" || head.path.starts_with(kPagePrefix);
    if (head.path == kSummaryPath || head.path == kDashboardDataPath || head.path == kCurvePath ||
        isPage) {
        if (head.method != "GET") {
            Answer answer = Error(405, "only GET is answered here");
            answer.headers.push_back({"Allow", "GET"});
            return answer;
        }
        if (head.path == "/dashboard") {
            // The page names its files relative to its folder.
            return Answer{301, "", {{"Location", std::string(kPagePrefix)}}};
        }
        if (isPage) {
            return AnswerPageFile(head.path.substr(kPagePrefix.size()));
        }
        if (auto refused = RefuseWithoutToken(head)) {
            return refused;
        }
        if (head.path == kDashboardDataPath) {
            return AnswerDashboard(head);
        }
        return head.path == kCurvePath ? AnswerCurve(head) : AnswerSummary(head);
    }
    return Error(404, "no such path; batches go to POST /v1/events");
}

std::optional<Answer> Endpoints::CheckBatchHead(const RequestHead& head) const {
    if (!IsPlain(head.contentEncoding) && !IsGzip(head.contentEncoding)) {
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
    if (head.contentLength && *head.contentLength > kMaxBodyBytes) {
        return Error(413, "body over " + std::to_string(kMaxBodyBytes) + " bytes");
    }
    return std::nullopt;
}

Answer Endpoints::AnswerBatch(const RequestHead& head, std::string body, bool tooLarge) {
    if (tooLarge) {
        return WithAnyOrigin(Error(413, "body over " + std::to_string(kMaxBodyBytes) + " bytes"));
    }
    if (IsGzip(head.contentEncoding)) {
        std::string inflated;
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
    auto parsed = ParseBatch(body, *FormatOf(head.contentType));
    if (auto* fault = std::get_if<BatchFault>(&parsed)) {
        LogInfo("refused a batch: " + fault->what);
        return WithAnyOrigin(Error(400, fault->what));
    }
    const EventBatch& batch = std::get<EventBatch>(parsed);
    if (auto retryAfter =
            limiter_.Admit(head.address, CountPerInstall(batch), RateLimiter::Clock::now())) {
        Answer answer =
            Error(429, "over the rate limit; retry after " + std::to_string(*retryAfter) + " s");
        answer.headers.push_back({"Retry-After", std::to_string(*retryAfter)});
        return WithAnyOrigin(std::move(answer));
    }
    std::optional<StoredCounts> stored = committer_.Submit(batch).get();
    if (!stored) {
        return WithAnyOrigin(Error(503, "the store could not take the batch; retry later"));
    }
    return WithAnyOrigin(Json(
        200,
        nlohmann::json{{"accepted", stored->accepted}, {"duplicates", stored->duplicates}}.dump()));
}

std::optional<Answer> Endpoints::RefuseWithoutToken(const RequestHead& head) const {
    constexpr std::string_view kBearer = "Bearer ";
    if (!head.authorization || !head.authorization->starts_with(kBearer) ||
        !secrets_.IsAdminToken(std::string_view(*head.authorization).substr(kBearer.size()))) {
        Answer answer = Error(401, "Authorization: expected Bearer and the admin token");
        answer.headers.push_back({"WWW-Authenticate", "Bearer"});
        return answer;
    }
    return std::nullopt;
}

Answer Endpoints::AnswerSummary(const RequestHead&) {
    try {
        return Json(200, SummaryJson(summary_.Read()));
    } catch (const StoreError& error) {
        LogError(std::string("summary: ") + error.what());
        return Error(503, "the store could not be read; retry later");
    }
}

Answer Endpoints::AnswerDashboard(const RequestHead& head) {
    auto filter = ReadFilter(head.from, head.to, head.build);
    if (auto* fault = std::get_if<FilterFault>(&filter)) {
        return Error(400, fault->what);
    }
    try {
        Answer answer = Json(200, dashboard_.queries.Read(std::get<DashboardFilter>(filter)));
        answer.headers.push_back({"Cache-Control", "no-store"});
        return answer;
    } catch (const StoreError& error) {
        LogError(std::string("dashboard: ") + error.what());
        return Error(503, "the store could not be read; retry later");
    }
}

Answer Endpoints::AnswerCurve(const RequestHead&) const {
    Answer answer = Json(200, CurveJson(dashboard_.curveFile));
    answer.headers.push_back({"Cache-Control", "no-store"});
    return answer;
}

Answer Endpoints::AnswerPageFile(const std::string& name) const {
    const PageFile* file = dashboard_.files.Find(name);
    if (file == nullptr) {
        return Error(404, "no such file of the dashboard");
    }
    // The page runs only its own scripts and talks only to this collector.
    return Answer{200,
                  file->body,
                  {{"Content-Security-Policy",
                    "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'"},
                   {"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"},
                   {"Cache-Control", "no-cache"}},
                  file->contentType};
}

}  // namespace collector
