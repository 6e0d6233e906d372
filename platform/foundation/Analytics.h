#pragma once

#include "platform/foundation/PropertyValue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quarvel::platform {

// The analytics client. Each event becomes one JSON line in analytics.jsonl in the data folder,
//     {"time":"2024-05-01T12:30:00.25Z","name":"kivo_calculate","parameters":{"steps":4}}
// with the parameters in the storage form of PropertyJson.h. Before configure() events go to the
// console only. Thread-safe; never throws into callers: a failed write is reported on the
// console, with the event.
class Analytics {
public:
    using Clock = std::function<PropertyDate()>;
    using Console = std::function<void(std::string_view line)>;

    static Analytics& shared();

    // A separate client (tests); the app uses shared().
    Analytics();
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Events from now on are appended to <dataDirectory>/analytics.jsonl.
    void configure(const std::filesystem::path& dataDirectory);
    void logEvent(std::string_view name, const PropertyDictionary& parameters = {});

    // Where the time stamps and console lines come from (the system clock and stderr by default).
    void setClock(Clock clock);
    void setConsole(Console console);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quarvel::platform
