/*
 * Sends a collector one malformed, oversized or unauthorized request after another and checks the
 * status, the error text and that the store has not changed. Cases lists the requests as functions
 * of the build key and of a batch already stored. The parameterized test runs each of them against
 * one shared collector, then posts that batch again to show that it still answers. Two further
 * tests start collectors of their own with low rate limits, so that their buckets are not shared
 * with the other requests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CollectorProcess.hpp"
#include "TestEvents.hpp"
#include "collector/Gzip.hpp"

namespace collector::testing {
namespace {

using nlohmann::json;

// What a hostile request may use: the real key and the body of a batch already stored.
struct Known {
    std::string key;
    std::string storedBody;
};

struct HostileCase {
    const char* name;
    // A function and not a finished string, because the parameters are gathered before the suite's
    // set-up has started a collector and read its key.
    std::function<std::string(const Known&)> request;
    int status;
    // A part of the answer's body (the error that names the fault).
    std::string answerPart;
};

// The body goes out as given, so a caller that passes a Content-Encoding in `extra` must have
// encoded it already. A null `contentType` leaves that header out altogether.
std::string Batch(const std::string& key, const std::string& body, Headers extra = {},
                  const char* contentType = "application/json") {
    Headers headers = {{"X-Build-Key", key}};
    if (contentType != nullptr) {
        headers.push_back({"Content-Type", contentType});
    }
    headers.insert(headers.end(), extra.begin(), extra.end());
    return HttpRequest("POST", "/v1/events", headers, body);
}

// A batch whose second event has one field replaced (or removed, for a null): the first one
// is good, and the whole batch is refused all the same.
std::string SecondEventWith(const std::string& key, const std::string& type,
                            const std::string& field, const json& value) {
    json bad = ValidEvent(type);
    if (value.is_null()) {
        bad.erase(field);
    } else {
        bad[field] = value;
    }
    return Batch(key, ArrayBody({ValidEvent(), bad}));
}

// Builds the request by hand, since a chunked one has no Content-Length and its size shows only as
// it is read. Whole chunks of 65536 bytes are sent until `bytes` is reached: 1100 * 1024 = 1126400
// takes 18 of them, 1179648 bytes in all, which is over the limit of 1048576.
std::string Chunked(const std::string& key, std::size_t bytes) {
    std::string request =
        "POST /v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "X-Build-Key: " +
        key + "\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk(64 * 1024, ' ');
    char size[16];
    // The size line of a chunk is in hexadecimal: 65536 becomes 10000.
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    for (std::size_t sent = 0; sent < bytes; sent += chunk.size()) {
        request += size + chunk + "\r\n";
    }
    return request + "0\r\n\r\n";
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

// The list lives in a function-local static, so it is built on first use and the references handed
// out stay valid.
const std::vector<HostileCase>& Cases() {
    // The first body is one byte over the limit, 1048577 bytes, so a comparison that is off by one
    // would show.
    static const std::vector<HostileCase> cases = {
        {"BodyOverOneMegabyte",
         [](const Known& k) { return Batch(k.key, std::string(1024 * 1024 + 1, ' ')); }, 413,
         "body over 1048576 bytes"},
        {"ChunkedBodyOverOneMegabyte", [](const Known& k) { return Chunked(k.key, 1100 * 1024); },
         413, "body over 1048576 bytes"},
        {"GzipBomb",
         [](const Known& k) {
             // 64 MiB of one repeated character shrink to a small fraction of the 1 MiB limit, as
             // deflate reaches about 1000 to 1 on such input. The body therefore gets past the
             // check on its sent size and has to be refused for what it inflates to.
             return Batch(k.key, GzipCompress(std::string(64 * 1024 * 1024, '[')),
                          {{"Content-Encoding", "gzip"}});
         },
         413, "inflates to over 1048576 bytes"},
        {"CutGzip",
         [](const Known& k) {
             // A gzip stream ends in 8 bytes of checksum and length, so cutting 12 also takes the
             // last 4 bytes of the compressed data.
             std::string gzip = GzipCompress(ArrayBody(DesignEvents(5)));
             return Batch(k.key, gzip.substr(0, gzip.size() - 12), {{"Content-Encoding", "gzip"}});
         },
         400, "not a whole gzip stream"},
        {"GzipWithBytesAfterIt",
         [](const Known& k) {
             // The stream itself is complete here; the four bytes after its end are what makes the
             // body invalid.
             return Batch(k.key, GzipCompress(ArrayBody(DesignEvents(2))) + "junk",
                          {{"Content-Encoding", "gzip"}});
         },
         400, "not a whole gzip stream"},
        {"PlainBodyCalledGzip",
         [](const Known& k) {
             return Batch(k.key, ArrayBody(DesignEvents(2)), {{"Content-Encoding", "gzip"}});
         },
         400, "not a whole gzip stream"},
        {"UnknownEncoding",
         [](const Known& k) {
             // The answer is JSON, so quotes inside the error text arrive with a backslash before
             // them. The expected part spells out both characters, here and in the cases below.
             return Batch(k.key, ArrayBody(DesignEvents(2)), {{"Content-Encoding", "br"}});
         },
         415, "Content-Encoding: expected gzip or none, got \\\"br\\\""},
        {"UnknownContentType",
         [](const Known& k) { return Batch(k.key, ArrayBody(DesignEvents(2)), {}, "text/html"); },
         415, "Content-Type: expected application/json or application/x-ndjson"},
        {"NoContentType",
         [](const Known& k) { return Batch(k.key, ArrayBody(DesignEvents(2)), {}, nullptr); }, 415,
         "got none"},
        {"NotJson", [](const Known& k) { return Batch(k.key, "[{\"v\":1,"); }, 400, "not JSON: "},
        {"BrokenUtf8",
         [](const Known& k) {
             json event = ValidEvent();
             std::string body = ArrayBody({event});
             // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is no continuation byte. The bytes
             // are put into the finished text because the JSON library refuses to serialize
             // invalid UTF-8.
             body.replace(body.find("timeOn0001"), 3, "\xC3\x28x");
             return Batch(k.key, body);
         },
         400, "not JSON: "},
        {"ObjectInsteadOfArray", [](const Known& k) { return Batch(k.key, ValidEvent().dump()); },
         400, "expected a JSON array of events"},
        {"EmptyArray", [](const Known& k) { return Batch(k.key, "[]"); }, 400,
         "no events in the batch"},
        {"TopLevelNumber", [](const Known& k) { return Batch(k.key, "5"); }, 400,
         "expected a JSON array of events"},
        {"BytesAfterTheArray",
         [](const Known& k) { return Batch(k.key, ArrayBody(DesignEvents(2)) + " []"); }, 400,
         "not JSON: "},
        {"DeeplyNestedArrays",
         [](const Known& k) {
             // These 400000 bytes are under the size limit and are well-formed JSON, so the
             // refusal concerns the first element, which is an array and not an object. A reader
             // that recursed once per bracket could run out of stack.
             return Batch(k.key, std::string(200000, '[') + std::string(200000, ']'));
         },
         400, "events[0]: expected an object"},
        {"SeqAsArray",
         [](const Known& k) { return SecondEventWith(k.key, "design", "seq", json::array({1})); },
         400, "events[1]: seq: expected an integer >= 0"},
        {"BuildAsObject",
         [](const Known& k) {
             return SecondEventWith(k.key, "design", "build", json{{"nested", {1, 2}}});
         },
         400, "events[1]: build: expected a string"},
        {"ValueNull",
         [](const Known& k) {
             // Written out because SecondEventWith takes a null to mean that the field is removed,
             // while here it must be present and null.
             json bad = ValidEvent("design");
             bad["value"] = json();
             return Batch(k.key, ArrayBody({ValidEvent(), bad}));
         },
         400, "events[1]: value: expected a number"},
        {"LineHoldingAnArray",
         [](const Known& k) {
             // The same text would be a good batch as application/json; as x-ndjson its single
             // line has to be an event itself.
             return Batch(k.key, ArrayBody(DesignEvents(1)) + "\n", {}, "application/x-ndjson");
         },
         400, "line 1: expected an object"},
        {"EventNotAnObject", [](const Known& k) { return Batch(k.key, "[1]"); }, 400,
         "events[0]: expected an object"},
        {"UnknownType",
         [](const Known& k) { return SecondEventWith(k.key, "design", "type", "purchase"); }, 400,
         "events[1]: type: expected one of \\\"progression\\\""},
        {"MissingSeq",
         [](const Known& k) { return SecondEventWith(k.key, "design", "seq", nullptr); }, 400,
         "events[1]: seq: missing"},
        {"SeqAsString", [](const Known& k) { return SecondEventWith(k.key, "design", "seq", "3"); },
         400, "events[1]: seq: expected an integer >= 0"},
        {"SeqAsFraction",
         [](const Known& k) { return SecondEventWith(k.key, "design", "seq", 1.5); }, 400,
         "events[1]: seq: expected an integer >= 0"},
        {"NegativeSeq", [](const Known& k) { return SecondEventWith(k.key, "design", "seq", -1); },
         400, "events[1]: seq: expected an integer >= 0"},
        {"SeqPastSixtyFourBits",
         [](const Known& k) {
             // This is 2^64 - 1, which the JSON library holds as an unsigned number. Converted to
             // a signed 64-bit integer without a check it would turn into -1.
             return SecondEventWith(k.key, "design", "seq", json::parse("18446744073709551615"));
         },
         400, "events[1]: seq: expected an integer >= 0"},
        {"ClientTimePastDoubles",
         [](const Known& k) {
             std::string body = ArrayBody({ValidEvent()});
             std::size_t at = body.find("\"clientTime\":") + 13;
             // 13 is the length of "clientTime" with its quotes and colon, so the new text lands
             // right before the old value, which becomes the value of a key x. 1e400 is past the
             // largest double, about 1.8e308, so it can only be sent by editing the text.
             return Batch(k.key, body.insert(at, "1e400,\"x\":"));
         },
         400, "not JSON: "},
        {"ScorePastSixtyFourBits",
         [](const Known& k) {
             // This is 2^63, one more than the largest signed 64-bit integer.
             return SecondEventWith(k.key, "progression", "score",
                                    json::parse("9223372036854775808"));
         },
         400, "events[1]: score: expected a 64-bit integer"},
        {"SessionNumberZero",
         [](const Known& k) { return SecondEventWith(k.key, "design", "sessionNumber", 0); }, 400,
         "events[1]: sessionNumber: expected an integer >= 1"},
        {"NegativeGameTime",
         [](const Known& k) { return SecondEventWith(k.key, "design", "time", -0.5); }, 400,
         "events[1]: time: expected a number >= 0"},
        {"NegativeSessionLength",
         [](const Known& k) { return SecondEventWith(k.key, "session_end", "length", -3); }, 400,
         "events[1]: length: expected a number >= 0"},
        {"DroppedCountZero",
         [](const Known& k) { return SecondEventWith(k.key, "dropped", "count", 0); }, 400,
         "events[1]: count: expected an integer >= 1"},
        {"UppercaseId",
         [](const Known& k) {
             // Right in length and hexadecimal throughout, so the letter case alone is at fault.
             return SecondEventWith(k.key, "design", "id", "0123456789ABCDEF0123456789ABCDEF");
         },
         400, "events[1]: id: expected 32 lowercase hex digits"},
        {"ShortInstall",
         [](const Known& k) { return SecondEventWith(k.key, "design", "install", "abc"); }, 400,
         "events[1]: install: expected 32 hex digits"},
        {"VersionTwo", [](const Known& k) { return SecondEventWith(k.key, "design", "v", 2); }, 400,
         "events[1]: v: expected 1"},
        {"UnknownInputMode",
         [](const Known& k) { return SecondEventWith(k.key, "design", "inputMode", "tilt"); }, 400,
         "events[1]: inputMode: expected one of \\\"swipe\\\", \\\"hold\\\""},
        {"NameOver256Characters",
         [](const Known& k) {
             // One character over the limit of 256; the message case below does the same with 4097
             // against 4096.
             return SecondEventWith(k.key, "design", "name", std::string(257, 'x'));
         },
         400, "events[1]: name: longer than 256 characters"},
        {"MessageOver4096Characters",
         [](const Known& k) {
             return SecondEventWith(k.key, "error", "message", std::string(4097, 'x'));
         },
         400, "events[1]: message: longer than 4096 characters"},
        {"LevelNameNotDigits",
         [](const Known& k) { return SecondEventWith(k.key, "progression", "name", "12"); }, 400,
         "events[1]: name: expected the level as four or more digits"},
        {"LevelNamePastThirtyTwoBits",
         [](const Known& k) {
             // Twenty digits satisfy the rule of four or more, so this is refused for a value that
             // does not fit, with the same error text as a name that is too short.
             return SecondEventWith(k.key, "progression", "name", "99999999999999999999");
         },
         400, "events[1]: name: expected the level as four or more digits"},
        {"UnknownSeverity",
         [](const Known& k) { return SecondEventWith(k.key, "error", "severity", "fatal"); }, 400,
         "events[1]: severity: expected one of"},
        {"BadSecondLine",
         [](const Known& k) {
             // The first line is a good event and the second is cut off before its closing brace.
             // The error has to count lines from 1, whereas the events of an array are counted
             // from 0.
             return Batch(k.key, ValidEvent().dump() + "\n{\"v\":1\n", {}, "application/x-ndjson");
         },
         400, "line 2: not JSON: "},
        {"MissingKey",
         [](const Known&) {
             // Built without Batch, which adds an X-Build-Key header to whatever it sends.
             return HttpRequest("POST", "/v1/events", {{"Content-Type", "application/json"}},
                                ArrayBody(DesignEvents(2)));
         },
         401, "X-Build-Key: missing"},
        {"WrongKey",
         [](const Known& k) {
             std::string key = k.key;
             // Swapping the last character for 0, or for 1 if it was 0 already, gives a key of the
             // same length that is sure to differ. The key must not be empty.
             key.back() = key.back() == '0' ? '1' : '0';
             return Batch(key, ArrayBody(DesignEvents(2)));
         },
         401, "X-Build-Key: not a key of this collector"},
        {"KeyWithOneMoreCharacter",
         [](const Known& k) { return Batch(k.key + "0", ArrayBody(DesignEvents(2))); }, 401,
         "X-Build-Key: not a key of this collector"},
        {"ReplayedBatch", [](const Known& k) { return Batch(k.key, k.storedBody); }, 200,
         "{\"accepted\":0,\"duplicates\":3}"},
        {"EventsByGet", [](const Known&) { return HttpRequest("GET", "/v1/events", {}, ""); }, 405,
         "only POST is answered here"},
        {"UnknownPath",
         [](const Known& k) {
             // Offset 5 is just past "POST " and the path is 10 characters long; the new path has
             // the same length, so nothing else in the request changes.
             return Batch(k.key, ArrayBody(DesignEvents(2))).replace(5, 10, "/v1/eventz");
         },
         404, "no such path"},
    };
    return cases;
}

// The collector and its first batch of 3 events are shared by all the cases, so a case that stored
// anything would also fail those that run after it.
class HostileRequestTest : public ::testing::TestWithParam<HostileCase> {
protected:
    static void SetUpTestSuite() {
        collector_ = std::make_unique<CollectorProcess>();
        known_ = {collector_->BuildKey(), ArrayBody(DesignEvents(3))};
        HttpResponse stored = Post(
            collector_->Port(), {{"Content-Type", "application/json"}, {"X-Build-Key", known_.key}},
            known_.storedBody);
        ASSERT_EQ(stored.status, 200) << stored.body;
    }
    static void TearDownTestSuite() {
        // A status of 0 shows that the collector outlived the requests and stopped in an orderly
        // way; an end by signal would give 128 or more. Its log is printed if not.
        EXPECT_EQ(collector_->Stop(), 0) << collector_->Log();
        collector_.reset();
    }

    static std::unique_ptr<CollectorProcess> collector_;
    static Known known_;
};

std::unique_ptr<CollectorProcess> HostileRequestTest::collector_;
Known HostileRequestTest::known_;

// Each case uses a connection of its own, so one that the collector closes after a refusal does
// not affect the next request.
TEST_P(HostileRequestTest, IsAnsweredAndLeavesTheStoreAsItWas) {
    const HostileCase& hostile = GetParam();
    HttpConnection connection(collector_->Port());
    HttpResponse response = connection.Exchange(hostile.request(known_));
    EXPECT_EQ(response.status, hostile.status) << response.body;
    EXPECT_NE(response.body.find(hostile.answerPart), std::string::npos) << response.body;
    // The count stays at 3 for the whole suite: refused batches must store nothing, not even their
    // good first event, and the replayed batch as well as the one posted below consist of events
    // already stored.
    EXPECT_EQ(collector_->StoredRows(), 3);

    // The collector still takes a good batch afterwards.
    HttpResponse good = Post(collector_->Port(),
                             {{"Content-Type", "application/json"}, {"X-Build-Key", known_.key}},
                             known_.storedBody);
    EXPECT_EQ(good.status, 200) << good.body;
}

// The names become part of the test names, so they may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Requests, HostileRequestTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The first batch uses up the whole allowance of the install, so the next one must wait. The
// counts show that a refused batch is dropped as a whole and costs other installs nothing.
TEST(HostileRequest, Answer429CarriesRetryAfterAndStoresNothing) {
    CollectorProcess collector({"--install-rate", "0.1"});
    Headers headers = {{"Content-Type", "application/json"}, {"X-Build-Key", collector.BuildKey()}};
    // A minute's worth at 0.1 events/s is 6 events.
    ASSERT_EQ(Post(collector.Port(), headers, ArrayBody(DesignEvents(6))).status, 200);
    HttpResponse refused = Post(collector.Port(), headers, ArrayBody(DesignEvents(2)));
    EXPECT_EQ(refused.status, 429) << refused.body;
    ASSERT_TRUE(refused.headers.contains("retry-after"));
    // Two events at 0.1 per second need 20 seconds of refill.
    EXPECT_EQ(refused.headers["retry-after"], "20");
    // Another install has a bucket of its own.
    HttpResponse other = Post(collector.Port(), headers,
                              ArrayBody(DesignEvents(2, "11111111111111111111111111111111")));
    EXPECT_EQ(other.status, 200) << other.body;
    // 6 from the first batch and 2 from the other install; the refused 2 are not among them.
    EXPECT_EQ(collector.StoredRows(), 8);
}

// The first install spends the 6 events that 0.1 per second allows the address. A single event
// from a second install is then refused, because both come from the same loopback address and
// share its bucket.
TEST(HostileRequest, OneAddressIsLimitedAcrossInstalls) {
    CollectorProcess collector({"--address-rate", "0.1"});
    Headers headers = {{"Content-Type", "application/json"}, {"X-Build-Key", collector.BuildKey()}};
    ASSERT_EQ(Post(collector.Port(), headers, ArrayBody(DesignEvents(6))).status, 200);
    HttpResponse refused = Post(collector.Port(), headers,
                                ArrayBody(DesignEvents(1, "22222222222222222222222222222222")));
    EXPECT_EQ(refused.status, 429) << refused.body;
    EXPECT_TRUE(refused.headers.contains("retry-after"));
    EXPECT_EQ(collector.StoredRows(), 6);
}

}  // namespace
}  // namespace collector::testing
