/*
 * Turns game events into JSON lines and carries them to a local file and, once a delivery is
 * attached, to an in-memory queue for a collector. The public event calls fill an AnalyticsEvent
 * and pass it to Send(), which cuts long strings and keeps a copy; Enqueue() stamps and serialises
 * it, then writes and queues the line. Session and drop-count events go straight to Enqueue(). The
 * sharing_ flag gates the file and the queue alike, and turning it off removes what is stored.
 * OpenFile() has to come before ConnectCollector() for leftover events to be sent, and
 * EndSession() closes the delivery for good.
 */
#include "platform/services/Analytics.hpp"

#include <cmath>
#include <system_error>
#include <utility>

#include "platform/services/FileIo.hpp"
#include "platform/services/KeepLatest.hpp"
#include "platform/services/StorageSync.hpp"

#include "platform/services/AnalyticsJson.hpp"

namespace engine {

// There is no default label, so compilers can warn when a new enumerator is not handled. The
// return after the switch answers for a value outside the enumeration.
std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

std::string_view ToString(ErrorSeverity severity) {
    switch (severity) {
        case ErrorSeverity::Debug:
            return "debug";
        case ErrorSeverity::Info:
            return "info";
        case ErrorSeverity::Warning:
            return "warning";
        case ErrorSeverity::Error:
            return "error";
        case ErrorSeverity::Critical:
            return "critical";
    }
    return "unknown";
}

std::string_view ToString(AnalyticsEventType type) {
    switch (type) {
        case AnalyticsEventType::Progression:
            return "progression";
        case AnalyticsEventType::Design:
            return "design";
        case AnalyticsEventType::Error:
            return "error";
        case AnalyticsEventType::SessionStart:
            return "session_start";
        case AnalyticsEventType::SessionEnd:
            return "session_end";
        case AnalyticsEventType::Dropped:
            return "dropped";
    }
    return "unknown";
}

namespace {

std::int64_t SystemMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The collector takes strings of at most these many bytes; a longer one would have the whole
// batch refused, so it is cut here, on a character's boundary.
constexpr std::size_t kLongestName = 256;
constexpr std::size_t kLongestMessage = 4096;
constexpr std::size_t kLongestReport = 65536;

// A byte of the form 10xxxxxx continues a character. If the first byte to be dropped is one, the
// cut would split a character, so it moves back to that character's lead byte, which goes too.
// With a limit of 256 and a three-byte character at bytes 255 to 257, text[256] is a continuation,
// text[255] is not, and 255 bytes stay.
void CutUtf8(std::string& text, std::size_t longest) {
    if (text.size() <= longest) {
        return;
    }
    std::size_t end = longest;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    text.resize(end);
}

}  // namespace

// The envelope is filled at once, so events queued before SetInstall() still carry an install and
// a session. The session's length counts from here, not from Initialize().
Analytics::Analytics(Log& log)
    : log_(log), wallClock_(SystemMilliseconds), sessionStart_(std::chrono::steady_clock::now()) {
    SetInstall(TransientInstall());
    envelope_.build = GAME_VERSION;
    envelope_.platform = BuildPlatform();
}

// Writes no session end; that is left to EndSession(), which also resets delivery_, so after it
// nothing remains to be done here.
Analytics::~Analytics() {
    if (delivery_) {
        delivery_->Finish();
    }
}

// Draws a new session id on each call. Lines already serialised keep the old one, so this belongs
// before Initialize() if the session start is to share the id of the later events.
void Analytics::SetInstall(AnalyticsInstall install) {
    envelope_.install = std::move(install.id);
    envelope_.sessionNumber = install.sessionNumber;
    envelope_.session = RandomId();
}

void Analytics::Initialize() {
    if (initialized_) {
        return;
    }
    initialized_ = true;
    AnalyticsEvent start;
    start.type = AnalyticsEventType::SessionStart;
    Enqueue(std::move(start));
}

// The path and limit are remembered even while sharing is off, so that SetSharing(true) can open
// the file later; until then nothing has failed and the answer is true.
bool Analytics::OpenFile(const std::filesystem::path& path, std::uintmax_t sizeLimit) {
    CloseFile();
    filePath_ = path;
    fileLimit_ = sizeLimit;
    if (!sharing_) {
        return true;
    }
    // Has to happen before the file is opened for appending, or the next event would be joined to
    // the fragment and both would be unreadable as one line.
    DropTornLastLine(path);
    if (const FileResult opened = file_.Open(path, sizeLimit); !opened) {
        log_.Error("cannot open analytics file " + QuotedPath(path) + ": " + opened.error);
        return false;
    }
    return true;
}

namespace {

// The queue file is never larger than the rotation's ceiling; one that is was not written here,
// and its last line is left alone.
constexpr ReadLimit kTornLineReadLimit{"an analytics file",
                                       RotatingFile::kDefaultLimit* RotatingFile::kCeilingFactor};

}  // namespace

void Analytics::DropTornLastLine(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    const FileBytes file = ReadFileBytes(path, kTornLineReadLimit);
    // A file that could not be read, is empty or ends in a newline is left as it is.
    if (!file.bytes || file.bytes->empty() || file.bytes->back() == '\n') {
        return;
    }
    // When no newline is found, rfind gives npos, the largest size_t, and adding 1 wraps to 0. For
    // "a\nbc" it gives 1, so 2 bytes are kept and the 2 of "bc" are dropped.
    const std::size_t kept = file.bytes->rfind('\n') + 1;  // 0 when there is no whole line
    std::filesystem::resize_file(path, kept, error);
    if (error) {
        log_.Error("analytics file " + QuotedPath(path) +
                   " ends in a torn line that cannot be "
                   "dropped: " +
                   error.message());
        return;
    }
    log_.Warning("analytics file " + QuotedPath(path) + ": dropped a torn last line of " +
                 std::to_string(file.bytes->size() - kept) +
                 " bytes, left by an interrupted write");
}

// filePath_ is kept, so the cursor's path still resolves and SetSharing(true) can open the same
// file again.
void Analytics::CloseFile() {
    file_.Close();
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view name, int score) {
    AnalyticsEvent event;
    event.type = AnalyticsEventType::Progression;
    event.status = status;
    event.name = name;
    event.score = score;
    Send(std::move(event));
}

void Analytics::DesignEvent(std::string_view name, std::optional<float> value) {
    AnalyticsEvent event;
    event.type = AnalyticsEventType::Design;
    event.name = name;
    // JSON has no way to write NaN or infinity, so only the value is given up and the event itself
    // still goes out.
    if (value && !std::isfinite(*value)) {
        log_.Warning("analytics design event \"" + std::string(name) +
                     "\" has a value that is not a finite number; sent without a value");
        value.reset();
    }
    event.value = value;
    Send(std::move(event));
}

void Analytics::ErrorEvent(ErrorSeverity severity, std::string_view message,
                           std::string_view report) {
    AnalyticsEvent event;
    event.type = AnalyticsEventType::Error;
    event.severity = severity;
    event.message = message;
    event.report = report;
    Send(std::move(event));
}

// Events are kept in events_ whether or not sharing is on; only Enqueue() looks at that flag.
void Analytics::Send(AnalyticsEvent event) {
    if (!initialized_ && !warnedUninitialized_) {
        warnedUninitialized_ = true;
        log_.Warning("analytics event sent before Initialize(); recorded anyway");
    }
    // Cut before the event is copied, so the serialised line and the kept event hold the same
    // text.
    CutUtf8(event.name, kLongestName);
    CutUtf8(event.message, kLongestMessage);
    CutUtf8(event.report, kLongestReport);
    event.time = clock_ ? clock_() : 0.0;
    Enqueue(event);
    KeepLatest(events_, kKeptEvents);
    events_.push_back(std::move(event));
}

void Analytics::Enqueue(AnalyticsEvent event) {
    if (!sharing_) {
        return;
    }
    // These types do not pass through Send(), which sets the time for the others.
    if (event.type == AnalyticsEventType::SessionStart ||
        event.type == AnalyticsEventType::SessionEnd || event.type == AnalyticsEventType::Dropped) {
        event.time = clock_ ? clock_() : 0.0;
    }
    // The sequence number is taken only after the sharing check, so events refused there leave no
    // gap in it.
    EventStamp stamp{RandomId(), nextSeq_++, wallClock_()};
    std::string line = AnalyticsEventToJson(envelope_, stamp, event);
    // The file comes first, but a failed write does not stop the event: WriteToFile() closes the
    // file and the line still goes to the queue below.
    if (file_.IsOpen()) {
        WriteToFile(line);
    }
    if (delivery_) {
        // ReportDrops() calls back into Enqueue(), and this flag stops that inner call from
        // reporting again. If a push drops 3 events, the count waits at 3 until an ordinary event
        // leaves room for another line of its size; then one Dropped event with count 3 is queued.
        const bool drops = event.type == AnalyticsEventType::Dropped;
        const std::size_t size = line.size();
        const std::size_t dropped = queue_.Push(std::move(stamp.id), std::move(line), drops);
        delivery_->Wake();
        TakeDeliveryNotes();
        NoteDrops(dropped);
        // The count goes once there is room again, so that it pushes out nothing itself.
        if (unreportedDrops_ > 0 && !drops && queue_.HasRoomFor(size)) {
            ReportDrops();
        }
    }
}

// Warns only when the count leaves zero. Drops of 2 and then 3 give one warning and a count of 5;
// after ReportDrops() has reset the count, the next drop warns again.
void Analytics::NoteDrops(std::size_t dropped) {
    if (dropped > 0 && unreportedDrops_ == 0) {
        log_.Warning(
            "analytics: the queue is full; its oldest events are dropped, and counted, "
            "until the collector takes some");
    }
    unreportedDrops_ += dropped;
}

void Analytics::ReportDrops() {
    AnalyticsEvent dropped;
    dropped.type = AnalyticsEventType::Dropped;
    // Zeroed before Enqueue() runs, so that events pushed out by this very report start a new
    // count instead of being wiped. Callers make sure sharing is on, since Enqueue() would
    // otherwise discard the count.
    dropped.count = static_cast<std::int64_t>(std::exchange(unreportedDrops_, 0));
    log_.Info("analytics: " + std::to_string(dropped.count) +
              " queued events were dropped undelivered");
    Enqueue(std::move(dropped));
}

// Only stored here and read by ConnectCollector(), so it has no effect on a delivery already
// attached. An empty string overrides nothing.
void Analytics::SetCollectorOverride(std::string url, std::string buildKey) {
    overrideUrl_ = std::move(url);
    overrideKey_ = std::move(buildKey);
}

// True also means there was nothing to do: already connected, session ended, or no address. The
// overrides are applied last, each on its own, so a non-empty one wins over the argument and over
// what CollectorOfPlatform() leaves.
bool Analytics::ConnectCollector(const std::string& url, const std::string& buildKey,
                                 DeliveryPolicy policy) {
    if (delivery_ || ended_) {
        return true;
    }
    DeliveryConfig config;
    config.policy = policy;
    config.url = url;
    config.buildKey = buildKey;
    CollectorOfPlatform(config.url, config.buildKey);
    if (!overrideUrl_.empty()) {
        config.url = overrideUrl_;
    }
    if (!overrideKey_.empty()) {
        config.buildKey = overrideKey_;
    }
    if (config.url.empty()) {
        return true;
    }
    if (file_.IsOpen()) {
        config.cursorFile = CursorPath();
    }
    std::string why;
    std::unique_ptr<AnalyticsDelivery> delivery =
        engine::StartDelivery(queue_, std::move(config), why);
    if (!delivery) {
        log_.Error("analytics: cannot send events to the collector: " + why +
                   "; they stay in the local queue");
        return false;
    }
    AttachDelivery(std::move(delivery));
    return true;
}

// Enqueue() fills the queue only while delivery_ is set, so events recorded before this point are
// just in the file and are read back from it here. The wake comes last, when that backlog is in
// the queue.
void Analytics::AttachDelivery(std::unique_ptr<AnalyticsDelivery> delivery) {
    delivery_ = std::move(delivery);
    QueueFromFiles();
    delivery_->Wake();
}

// The events a last run left undelivered go first, in the order they were written.
void Analytics::QueueFromFiles() {
    if (!file_.IsOpen()) {
        return;
    }
    std::vector<std::string> files;
    // The rotated file holds the older lines, so it is read first. One that is missing or
    // unreadable is passed over and the other is still used.
    for (const std::filesystem::path& path : {RotatingFile::PreviousPath(filePath_), filePath_}) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            continue;
        }
        const FileBytes file = ReadFileBytes(path, kTornLineReadLimit);
        if (!file.bytes) {
            log_.Warning("analytics: cannot read the queued events of " + QuotedPath(path) + ": " +
                         file.error);
            continue;
        }
        files.push_back(std::move(*file.bytes));
    }
    // The views point into the strings in files, so they are taken only after that vector has
    // stopped growing: a reallocation would move short strings and leave their views dangling.
    std::vector<std::string_view> lines;
    for (const std::string& bytes : files) {
        const std::vector<std::string_view> whole = WholeLines(bytes);
        lines.insert(lines.end(), whole.begin(), whole.end());
    }
    for (auto& [id, line] : EventsAfterCursor(lines, ReadCursorFile(CursorPath()))) {
        // The queue gets its own copy of the line, as files ends with this method. A backlog too
        // large for the queue is counted like other drops.
        NoteDrops(queue_.Push(std::move(id), std::string(line)));
    }
}

std::filesystem::path Analytics::CursorPath() const {
    return filePath_.parent_path() / kCursorFileName;
}

void Analytics::Flush() {
    if (delivery_) {
        delivery_->Flush();
        TakeDeliveryNotes();
    }
}

void Analytics::EndSession() {
    if (ended_) {
        return;
    }
    // Set first, so a second call does nothing and ConnectCollector() starts no new delivery
    // afterwards.
    ended_ = true;
    AnalyticsEvent end;
    end.type = AnalyticsEventType::SessionEnd;
    // Seconds with their fraction, so 90500 ms give 90.5. The steady clock is used because the
    // wall clock may be changed during a session.
    end.length =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - sessionStart_).count();
    Enqueue(std::move(end));
    // Counted last, so that nothing pushes out events after the count.
    if (unreportedDrops_ > 0 && sharing_) {
        ReportDrops();
    }
    // Runs after the last events are queued, so that Finish() can still deal with them; the notes
    // are fetched before the object that holds them is destroyed.
    if (delivery_) {
        delivery_->Finish();
        TakeDeliveryNotes();
        delivery_.reset();
    }
}

void Analytics::ForgetDeliveryAfterFork() {
    // Its thread and locks belong to the parent; destroying it here could wait forever.
    static_cast<void>(delivery_.release());
    // Set directly, not through SetSharing(false), which would delete the files the parent process
    // is still using.
    sharing_ = false;
}

// Turning sharing off leaves delivery_ attached, so events are queued for it again as soon as
// sharing is back on.
void Analytics::SetSharing(bool on) {
    if (on == sharing_) {
        return;
    }
    sharing_ = on;
    if (on) {
        if (!filePath_.empty()) {
            OpenFile(filePath_, fileLimit_);
        }
        log_.Info("analytics: sharing is on");
        return;
    }
    queue_.Clear();
    unreportedDrops_ = 0;
    if (!filePath_.empty()) {
        // Closed before the removal, since some platforms refuse to delete an open file.
        file_.Close();
        for (const std::filesystem::path& path :
             {filePath_, RotatingFile::PreviousPath(filePath_), CursorPath()}) {
            std::error_code error;
            // A file that does not exist is no error for remove(), so only a real failure is
            // logged.
            std::filesystem::remove(path, error);
            if (error) {
                log_.Error("analytics: cannot remove " + QuotedPath(path) + ": " + error.message());
            }
        }
        PersistDataWrites();
    }
    log_.Info("analytics: sharing is off; the queued events are removed");
}

// Needs a delivery_; callers check for one first. Notes are logged here, on the caller's thread,
// instead of by the delivery itself.
void Analytics::TakeDeliveryNotes() {
    for (const std::string& note : delivery_->TakeNotes()) {
        log_.Info(note);
    }
}

// The file is the queue of events not sent yet: it is never cut to make room. When it cannot be
// rotated it grows to its ceiling, and then later events stay in memory.
void Analytics::WriteToFile(const std::string& line) {
    // Taken before the switch because two of its cases close the file and then still name it in
    // the log.
    const std::string path = QuotedPath(file_.Path());
    switch (file_.AppendLine(line)) {
        case RotatingFile::Appended::Yes:
            break;
        case RotatingFile::Appended::PastLimit:
            log_.Warning("analytics file " + path +
                         " goes past its limit: " + file_.RotationFailure() +
                         "; no event is dropped, up to " + SizeText(file_.Ceiling()));
            break;
        // Closing the file makes Enqueue() skip it from now on, so the error is logged once and
        // not for each event. The text is put together first, while the file's state can still be
        // asked for.
        case RotatingFile::Appended::AtCeiling: {
            const std::string why = "analytics file " + path + " is at its ceiling of " +
                                    SizeText(file_.Ceiling()) + " and cannot be rotated (" +
                                    file_.RotationFailure() +
                                    "); further events are only kept in memory";
            CloseFile();
            log_.Error(why);
            return;
        }
        case RotatingFile::Appended::Failed:
            CloseFile();
            log_.Error("cannot write analytics file " + path +
                       "; further events are only kept in memory");
            return;
    }
    // Reached only when the line was appended, within the limit or past it; the cases that close
    // the file return earlier.
    PersistDataWrites();
}

}  // namespace engine
