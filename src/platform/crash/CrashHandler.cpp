#include "platform/crash/CrashHandler.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <typeinfo>

#include "platform/crash/CrashReportText.hpp"

namespace engine::crash {
namespace {

constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr std::size_t kPathBytes = 4096;
constexpr std::size_t kFrames = 64;
// Room for every frame, the modules they fall in and the log lines, with a margin.
constexpr std::size_t kReportBytes = 64 * 1024;
constexpr std::size_t kAltStackBytes = 64 * 1024;

// Everything the handler touches, set up before any crash: it allocates nothing.
struct HandlerState {
    std::array<char, kPathBytes> reportPath{};
    std::array<char, kPathBytes> temporaryPath{};
    std::array<char, 64> build{};
    std::size_t buildLength = 0;
    std::array<char, kPathBytes> home{};
    std::size_t homeLength = 0;
    // Two maps, so a refresh fills the one the handler is not reading.
    std::array<ModuleMap, 2> maps{};
    std::atomic<int> currentMap{0};
    std::atomic<const RecentLogLines*> log{nullptr};
    std::array<struct sigaction, kSignals.size()> previous{};
    std::terminate_handler previousTerminate = nullptr;
    stack_t previousAltStack{};
    bool installed = false;
    std::atomic<long> handlingThread{0};
    std::array<char, kReportBytes> report{};
    std::array<void*, kFrames> frames{};
    alignas(16) std::array<char, kAltStackBytes> altStack{};
};

HandlerState state;

bool CopyInto(std::array<char, kPathBytes>& buffer, const std::string& text) {
    if (text.size() >= buffer.size()) {
        return false;
    }
    text.copy(buffer.data(), text.size());
    buffer[text.size()] = 0;
    return true;
}

long CurrentThread() {
    return syscall(SYS_gettid);
}

void RestoreDefault(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Only one thread writes a report; a second crash in that same thread ends the process at once,
// one in another thread waits for the first to end it.
bool ClaimReport() {
    long expected = 0;
    const long self = CurrentThread();
    if (state.handlingThread.compare_exchange_strong(expected, self)) {
        return true;
    }
    if (expected != self) {
        for (;;) {
            pause();
        }
    }
    return false;
}

void SaveReport(CrashFacts& facts) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    facts.unixTime = now.tv_sec;
    facts.build = {state.build.data(), state.buildLength};
    const ModuleMap& modules = state.maps[state.currentMap.load(std::memory_order_acquire)];
    FixedText text(state.report);
    WriteCrashReport(text, facts, modules, state.log.load(std::memory_order_acquire));
    const int fd = open(state.temporaryPath.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    WriteAll(fd, text.View());
    fsync(fd);
    close(fd);
    rename(state.temporaryPath.data(), state.reportPath.data());
}

std::uintptr_t InterruptedAddress(const void* context) {
    const auto* user = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(user->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(user->uc_mcontext.pc);
#else
    (void)user;
    return 0;
#endif
}

// The stack from the interrupted instruction outwards: the handler's own frames and the
// signal trampoline are left out when the unwinder got through to the instruction.
std::span<void* const> FramesFrom(std::uintptr_t interrupted, std::size_t skipped) {
    const int captured = backtrace(state.frames.data(), static_cast<int>(state.frames.size()));
    const auto count = static_cast<std::size_t>(captured > 0 ? captured : 0);
    std::size_t first = std::min(skipped, count);
    for (std::size_t i = 0; i < count && interrupted != 0; ++i) {
        if (reinterpret_cast<std::uintptr_t>(state.frames[i]) == interrupted) {
            first = i;
            break;
        }
    }
    return {state.frames.data() + first, count - first};
}

void OnSignal(int signal, siginfo_t* info, void* context) {
    if (ClaimReport()) {
        CrashFacts facts;
        facts.signal = signal;
        facts.code = info->si_code;
        // A positive code is the kernel's own: a fault at an address, not a kill.
        if (signal != SIGABRT && info->si_code > 0) {
            facts.hasFaultAddress = true;
            facts.faultAddress = reinterpret_cast<std::uintptr_t>(info->si_addr);
        }
        facts.frames = FramesFrom(InterruptedAddress(context), 2);
        SaveReport(facts);
    }
    RestoreDefault(signal);
    // Blocked while this handler runs, so it is delivered, with the default handling, on return.
    raise(signal);
}

// The stack from the frame that called this handler (std::terminate's own) outwards.
std::span<void* const> FramesFromCaller(const void* caller) {
    const int captured = backtrace(state.frames.data(), static_cast<int>(state.frames.size()));
    const auto count = static_cast<std::size_t>(captured > 0 ? captured : 0);
    std::size_t first = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (state.frames[i] == caller) {
            first = i;
            break;
        }
    }
    return {state.frames.data() + first, count - first};
}

// Not a signal handler: the heap is as the throw left it. Its what() comes from rethrowing it
// into a catch, the standard way; the report is still written with the same fixed buffers.
[[noreturn]] void OnTerminate() {
    const void* caller = __builtin_return_address(0);
    if (ClaimReport()) {
        CrashFacts facts;
        facts.signal = SIGABRT;
        facts.uncaughtException = true;
        if (const std::type_info* type = abi::__cxa_current_exception_type()) {
            facts.exceptionType = type->name();
            try {
                std::rethrow_exception(std::current_exception());
            } catch (const std::exception& exception) {
                facts.exceptionWhat = exception.what();
            } catch (...) {
            }
        }
        facts.frames = FramesFromCaller(caller);
        SaveReport(facts);
    }
    RestoreDefault(SIGABRT);
    if (state.previousTerminate != nullptr) {
        state.previousTerminate();
    }
    std::abort();
}

}  // namespace

bool InstallCrashHandler(const CrashHandlerSettings& settings) {
    if (!CopyInto(state.reportPath, settings.reportPath.string()) ||
        !CopyInto(state.temporaryPath, settings.reportPath.string() + ".tmp")) {
        return false;
    }
    state.buildLength = settings.build.copy(state.build.data(), state.build.size());
    state.homeLength = CopyInto(state.home, settings.home) ? settings.home.size() : 0;
    state.log.store(settings.log, std::memory_order_release);
    RefreshCrashModules();
    if (state.installed) {
        return true;
    }
    // The first backtrace loads the unwinder; a crash must not be the first.
    backtrace(state.frames.data(), 1);
    stack_t altStack{};
    altStack.ss_sp = state.altStack.data();
    altStack.ss_size = state.altStack.size();
    sigaltstack(&altStack, &state.previousAltStack);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(kSignals[i], &action, &state.previous[i]);
    }
    state.previousTerminate = std::set_terminate(OnTerminate);
    state.installed = true;
    return true;
}

void RefreshCrashModules() {
    const int next = 1 - state.currentMap.load(std::memory_order_relaxed);
    state.maps[next].Capture({state.home.data(), state.homeLength});
    state.currentMap.store(next, std::memory_order_release);
}

void UninstallCrashHandler() {
    state.log.store(nullptr, std::memory_order_release);
    if (!state.installed) {
        return;
    }
    std::set_terminate(state.previousTerminate);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &state.previous[i], nullptr);
    }
    sigaltstack(&state.previousAltStack, nullptr);
    state.installed = false;
}

}  // namespace engine::crash
