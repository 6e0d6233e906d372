/*
 * Gives shell tests a clean process and a way to start the app in it. SetUp resets the shared
 * state and starts collecting events; a test then sets its stored flags, calls launch() and
 * inspects the window, the frame and the events. TearDown removes the handlers that point into the
 * test object.
 */
#pragma once

#include "../presentation/PresentationTestSupport.h"
#include "platform/foundation/Analytics.h"
#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/UserNotificationCenter.h"
#include "platform/ui/OnboardingPager.h"
#include "platform/ui/SceneRegistry.h"
#include "presentation/ShellServices.h"
#include "shell/AppDelegate.h"
#include "shell/CalcManager.h"
#include "shell/MainFrame.h"
#include "shell/ShellScenes.h"
#include "shell/ShellState.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// A fresh store, history, shell state and scene registry for each test, the analytics events
// collected, and the notification permission asked of nobody but the test.
class ShellFixture : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        // Must follow the store swap, because the shared history is read from the standard store.
        shell::CalcManager::reloadShared();
        setCurrentAppKey(std::nullopt);
        setSolutionTabIndex(1);
        shell::setCalculatorTabIndex(0);
        shell::setShouldOpenCalculatorTab(false);
        shell::setCalculating(false);
        ui::SceneRegistry::shared().removeAll();
        shell::registerScenes(ui::SceneRegistry::shared());
        platform::Analytics::shared().setConsole([this](std::string_view line) {
            const auto start = line.find("\"name\":\"");
            if (start != std::string_view::npos) {
                // The searched text is eight characters long, so the name begins eight places on
                // and runs to the next quote. In {"name":"tapped_discord"} the match is at 1, the
                // name starts at 9 and its closing quote is at 23. Lines without a name field are
                // ignored.
                const auto from = start + 8;
                events.emplace_back(line.substr(from, line.find('"', from) - from));
            }
        });
        auto& notifications = platform::UserNotificationCenter::current();
        // Forget what an earlier test left: questions unanswered, requests of its store.
        notifications.setPermissionHandler({});
        // No permission handler is set at this moment, so clearing up old questions cannot raise
        // this test's count; the counting handler comes only afterwards.
        notifications.authorizationAnswered(false);
        notifications.resumeDelivery();
        notifications.setPermissionHandler([this] { ++permissionRequests; });
        notifications.setDeliveryHandler({});
    }
    void TearDown() override {
        // The application pointer is cleared before the delegate is released, so it never refers
        // to a destroyed one. Tests that did not launch pass through here with a null delegate.
        shell::AppDelegate::setApplication(nullptr);
        delegate.reset();
        platform::UserNotificationCenter::current().setPermissionHandler({});
        // The collecting callback captures this object, so an empty one takes its place before the
        // object goes.
        platform::Analytics::shared().setConsole([](std::string_view) {});
        ui::SceneRegistry::shared().removeAll();
        setCurrentAppKey(std::nullopt);
        PresentationFixture::TearDown();
    }

    static void setFlag(const char* key, bool value) {
        ASSERT_TRUE(platform::KeyValueStore::standard().set(key, platform::PropertyValue(value)));
    }
    // A later start: onboarding done and consent given.
    static void setReturningUser() {
        setFlag("isOnboardingFinished", true);
        setFlag("isDsgvoAccepted", true);
    }

    void launch() {
        delegate = shell::AppDelegate::launch();
        loop().runUntilIdle();
    }
    // Valid only after launch(): the delegate is null before that, and it is dereferenced here
    // without a check, as in window().
    shell::MainFrame frame() const { return shell::MainFrame::of(delegate->window()); }
    std::shared_ptr<ui::Window> window() const { return delegate->window(); }

    bool logged(const std::string& name) const {
        // Searches everything logged since SetUp, so it tells that an event happened but not when
        // or how often.
        return std::find(events.begin(), events.end(), name) != events.end();
    }

    // The first view of that class in the tree.
    template <class T>
    static std::shared_ptr<T> find(const std::shared_ptr<ui::View>& view) {
        // Checks the view itself before its children, depth first, and accepts classes derived
        // from T. The view passed in must not be null, since its subviews are read next.
        if (auto found = std::dynamic_pointer_cast<T>(view)) {
            return found;
        }
        for (const auto& child : view->subviews()) {
            if (auto found = find<T>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    std::shared_ptr<shell::AppDelegate> delegate;
    std::vector<std::string> events;
    int permissionRequests = 0;
};

} // namespace quarvel::testsupport
