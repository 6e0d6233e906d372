#include "platform/foundation/Analytics.h"

#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/RegularFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <unistd.h>

namespace quarvel::platform {

struct Analytics::Impl {
    std::mutex mutex;
    std::optional<std::filesystem::path> file;
    Descriptor out;
    Clock clock = [] { return std::chrono::system_clock::now(); };
    Console console = [](std::string_view line) { std::clog << line << '\n'; };

    void say(std::string_view line) noexcept {
        try {
            console(line);
        } catch (...) {
            // A console that fails has nowhere left to report to.
        }
    }

    // False when the line could not be written to the file (or there is none).
    bool append(const std::string& line) {
        if (!file) {
            return false;
        }
        // Only into a regular file: a FIFO or a link in its place never holds the app.
        std::error_code error;
        if (!out.valid()) {
            error = openRegular(*file, O_WRONLY | O_APPEND | O_CREAT, out);
        }
        const std::string whole = line + '\n';
        for (std::size_t done = 0; !error && done < whole.size();) {
            const auto written = ::write(out.get(), whole.data() + done, whole.size() - done);
            if (written < 0 && errno != EINTR) {
                error = {errno, std::generic_category()};
            }
            done += written > 0 ? static_cast<std::size_t>(written) : 0;
        }
        if (error) {
            say("quarvel: analytics: cannot write " + file->string() + ": " + error.message());
            out = Descriptor(); // try again with the next event
            return false;
        }
        return true;
    }
};

Analytics& Analytics::shared() {
    static Analytics analytics;
    return analytics;
}

Analytics::Analytics() : impl_(std::make_unique<Impl>()) {}
Analytics::~Analytics() = default;

void Analytics::configure(const std::filesystem::path& dataDirectory) {
    std::scoped_lock lock(impl_->mutex);
    std::error_code error;
    std::filesystem::create_directories(dataDirectory, error);
    if (error) {
        impl_->say("quarvel: analytics: cannot create " + dataDirectory.string() + ": " +
                   error.message() + "; events go to the console only");
    }
    impl_->out = Descriptor();
    impl_->file = dataDirectory / "analytics.jsonl";
}

void Analytics::setClock(Clock clock) {
    std::scoped_lock lock(impl_->mutex);
    impl_->clock = std::move(clock);
}

void Analytics::setConsole(Console console) {
    std::scoped_lock lock(impl_->mutex);
    impl_->console = std::move(console);
}

void Analytics::logEvent(std::string_view name, const PropertyDictionary& parameters) {
    try {
        std::scoped_lock lock(impl_->mutex);
        // Built as a plain object, so a parameter named like a storage tag stays a parameter.
        nlohmann::json values = nlohmann::json::object();
        for (const auto& [key, value] : parameters) {
            values[key] = toStorageJson(value);
        }
        // Invalid UTF-8 becomes U+FFFD rather than losing the event.
        const auto dump = [](const nlohmann::json& json) {
            return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        };
        const std::string text = R"({"time":)" + dump(formatIsoDate(impl_->clock())) +
                                 R"(,"name":)" + dump(std::string(name)) + R"(,"parameters":)" +
                                 dump(values) + "}";
        // The console shows an event only where the file cannot keep it.
        if (!impl_->append(text)) {
            impl_->say("analytics: " + text);
        }
    } catch (const std::exception& error) {
        std::scoped_lock lock(impl_->mutex);
        impl_->say(std::string("quarvel: analytics: event \"") + std::string(name) +
                   "\" not logged: " + error.what());
    }
}

} // namespace quarvel::platform
