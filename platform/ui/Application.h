#pragma once

#include <string>
#include <string_view>

namespace quarvel::ui {

// The application object's services that screens use: opening external links.
class Application {
public:
    // Posted on the default notification centre when the app becomes active.
    static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActive";

    static Application& shared();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Tells the app that it became active (the display's page became visible or took the
    // focus): posts kDidBecomeActiveNotification on the default notification centre.
    void didBecomeActive();

    // Whether the link could be opened (an http or https link).
    bool canOpenUrl(std::string_view url) const;
    // Hands the link to the URL opener on the main thread (at once when called there); a
    // refused link is only reported on the console.
    void open(std::string url);

private:
    Application() = default;
};

} // namespace quarvel::ui
