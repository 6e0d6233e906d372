/*
 * Adds a report to a log file when one of four signals arrives or std::terminate runs, then lets
 * the process die. Configuring opens the file and, the first time, installs the handlers. Each
 * handler builds its text in a fixed buffer on the stack and writes it through the descriptor kept
 * in logFd. Both share one flag, so a terminate that ends in an abort yields a single report.
 */
#include "platform/foundation/CrashReporter.h"

#include "platform/foundation/RegularFiles.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace quarvel::platform {

namespace {

// Everything the handlers touch is set up before they are installed and is lock-free.
std::atomic<int> logFd{-1};
// Whichever handler first exchanges this to true writes the report; configure() sets it back to
// false.
std::atomic<bool> reported{false};
std::terminate_handler previousTerminate = nullptr;

struct HandledSignal {
    int number;
    const char* report; // the "reason" line, prepared so the handler only copies bytes
};

constexpr std::array<HandledSignal, 4> handledSignals{{
    {SIGSEGV, "reason: signal SIGSEGV (invalid memory access)\n"},
    {SIGABRT, "reason: signal SIGABRT (abort)\n"},
    {SIGFPE, "reason: signal SIGFPE (arithmetic error)\n"},
    {SIGBUS, "reason: signal SIGBUS (bus error)\n"},
}};

// Same index as handledSignals: configure() saves each former action here, and onSignal puts it
// back.
std::array<struct sigaction, handledSignals.size()> previousActions{};
bool signalsInstalled = false;

// A fixed-size text builder that only copies bytes (usable inside a signal handler).
class ReportBuffer {
public:
    // Text that no longer fits is cut off, so a very long exception message shortens the report
    // instead of overrunning the buffer.
    void append(std::string_view text) {
        for (const char c : text) {
            if (size_ == bytes_.size()) {
                return;
            }
            bytes_[size_++] = c;
        }
    }
    // Collects the digits from the lowest up, pads with zeros, then emits them backwards: 7 with
    // two digits is stored as '7', '0' and comes out as "07". A negative value is written as 0.
    void appendNumber(std::int64_t value, int minDigits) {
        std::array<char, 24> digits{};
        std::size_t count = 0;
        std::uint64_t rest = value < 0 ? 0 : static_cast<std::uint64_t>(value);
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && count < digits.size());
        while (count < static_cast<std::size_t>(minDigits) && count < digits.size()) {
            digits[count++] = '0';
        }
        while (count > 0) {
            append(std::string_view(&digits[--count], 1));
        }
    }
    // UTC as 2024-05-01T12:30:00Z, computed by hand: gmtime is not async-signal-safe.
    void appendTime(std::time_t now) {
        const std::int64_t seconds = now;
        std::int64_t days = seconds / 86400;
        std::int64_t secondOfDay = seconds % 86400;
        // Division rounds toward zero, so a time before 1970 leaves a negative remainder: -1
        // becomes day -1, second 86399, which is 23:59:59 of the day before.
        if (secondOfDay < 0) {
            secondOfDay += 86400;
            --days;
        }
        // Days since 1970-01-01 to a civil date (proleptic Gregorian).
        days += 719468;
        // Gregorian dates repeat every 400 years, or 146097 days. Years are counted from 1 March
        // here, so a leap day falls at the end of its year and does not shift the months.
        const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
        const std::int64_t dayOfEra = days - era * 146097;
        // Takes out the leap days so that dividing by 365 gives the year. For 2024-05-01, day 8827
        // of era 5, this is (8827 - 6) / 365 = 24.
        const std::int64_t yearOfEra =
            (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const std::int64_t dayOfYear =
            dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        // Month 0 is March. Continuing that example, day 61 of the year gives month index (305 +
        // 2) / 153 = 2 and day 61 - 61 + 1 = 1, so 1 May.
        const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
        const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
        const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
        // January and February have index 10 and 11 of a year begun in March, so they belong to
        // the next calendar year.
        const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        appendNumber(year, 4);
        append("-");
        appendNumber(month, 2);
        append("-");
        appendNumber(day, 2);
        append("T");
        appendNumber(secondOfDay / 3600, 2);
        append(":");
        appendNumber(secondOfDay / 60 % 60, 2);
        append(":");
        appendNumber(secondOfDay % 60, 2);
        append("Z");
    }
    void writeTo(int fd) const {
        std::size_t written = 0;
        while (written < size_) {
            // A write may take only part of the bytes, so the loop goes on from where it stopped.
            // An interrupted call is repeated; any other failure ends the attempt, as there is
            // nowhere to report it.
            const ssize_t result = ::write(fd, bytes_.data() + written, size_ - written);
            if (result < 0 && errno == EINTR) {
                continue;
            }
            if (result <= 0) {
                return;
            }
            written += static_cast<std::size_t>(result);
        }
    }

private:
    std::array<char, 4096> bytes_{};
    std::size_t size_ = 0;
};

void writeHeader(ReportBuffer& report) {
    report.append("=== crash at ");
    report.appendTime(std::time(nullptr));
    report.append(" ===\n");
}

constexpr std::string_view consoleNote = "quarvel: crashed; a report was added to crash.log\n";

void writeReport(const ReportBuffer& report) {
    const int fd = logFd.load();
    if (fd >= 0) {
        report.writeTo(fd);
    }
    // The console note goes out whether or not the log could be written.
    ReportBuffer note;
    note.append(consoleNote);
    note.writeTo(STDERR_FILENO);
}

void onSignal(int number) {
    const int savedErrno = errno;
    std::size_t index = 0;
    // For a number not in the table the index ends at the table's size; the report then has no
    // reason line and the default action is restored below.
    while (index < handledSignals.size() && handledSignals[index].number != number) {
        ++index;
    }
    // An abort that follows a terminate report is the same crash; report it once.
    if (!reported.exchange(true)) {
        ReportBuffer report;
        writeHeader(report);
        if (index < handledSignals.size()) {
            report.append(handledSignals[index].report);
        }
        report.append("\n");
        writeReport(report);
    }
    // Die the way the process would have without us: the previous disposition, re-raised.
    if (index < handledSignals.size()) {
        ::sigaction(number, &previousActions[index], nullptr);
    } else {
        ::signal(number, SIG_DFL);
    }
    ::raise(number);
    // The signal is blocked while its own handler runs, so raise() returns and the signal stays
    // pending. It is delivered under the restored action once this handler returns.
    errno = savedErrno;
}

void onTerminate() {
    if (!reported.exchange(true)) {
        ReportBuffer report;
        writeHeader(report);
        report.append("reason: uncaught exception (std::terminate)\n");
        // std::terminate can also be called with no exception in flight, so the pointer may be
        // null. Rethrowing is the way to reach the message.
        if (const std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                report.append("exception: ");
                report.append(error.what());
                report.append("\n");
            } catch (...) {
                report.append("exception: (not derived from std::exception)\n");
            }
        } else {
            report.append("exception: none active\n");
        }
        report.append("\n");
        writeReport(report);
    }
    // The comparison with this function keeps it from calling itself without end.
    if (previousTerminate != nullptr && previousTerminate != &onTerminate) {
        previousTerminate();
    }
    // Reached when there is no earlier handler or it returned. The SIGABRT raised here enters
    // onSignal, which finds the report already made and only passes the signal on.
    std::abort();
}

// A handler for a stack overflow needs its own stack; keep one unless someone set one already.
void ensureAlternateStack() {
    stack_t current{};
    // Leaves things as they are when the query fails or a stack is already in use, which shows as
    // SS_DISABLE not being set.
    if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) {
        return;
    }
    // Static because the system keeps using this memory after the function has returned.
    static std::array<char, 64 * 1024> alternateStack{};
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    stack.ss_flags = 0;
    ::sigaltstack(&stack, nullptr);
}

} // namespace

std::optional<std::string> CrashReporter::configure(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / logFileName;
    Descriptor opened;
    // On failure nothing has been changed yet, so an earlier log file and its handlers stay in
    // force.
    if (const auto error = openRegular(file, O_WRONLY | O_APPEND | O_CREAT, opened)) {
        return "cannot open " + file.string() + " for crash reports: " + error.message();
    }
    // Gives up ownership, since the descriptor has to stay open for the handlers after this
    // function returns.
    const int fd = opened.release();
    const int existing = logFd.load();
    if (existing >= 0) {
        // Swap the file under the same descriptor so a handler never sees a closed one.
        ::dup2(fd, existing);
        ::close(fd);
    } else {
        logFd.store(fd);
    }
    reported.store(false);

    // Done once only: a second round would save onSignal as its own previous action, and the
    // re-raised signal would come straight back to it.
    if (!signalsInstalled) {
        ensureAlternateStack();
        for (std::size_t i = 0; i < handledSignals.size(); ++i) {
            struct sigaction action {};
            action.sa_handler = &onSignal;
            sigemptyset(&action.sa_mask);
            // Makes the handler run on the alternate stack, as a thread that has overflowed its
            // own has no room left for it.
            action.sa_flags = SA_ONSTACK;
            ::sigaction(handledSignals[i].number, &action, &previousActions[i]);
        }
        previousTerminate = std::set_terminate(&onTerminate);
        signalsInstalled = true;
    }
    return std::nullopt;
}

} // namespace quarvel::platform
