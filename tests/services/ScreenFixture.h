#pragma once

#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/LocalizedStrings.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "presentation/Palette.h"
#include "tests/platform/VirtualClockFixture.h"

#include <memory>

namespace quarvel::services::testing {

// A visible window with a plain root screen, light mode, the start palette, English texts and
// an empty in-memory store, on a fresh virtual clock.
class ScreenFixture : public testsupport::VirtualClockFixture {
protected:
    void SetUp() override {
        VirtualClockFixture::SetUp();
        ui::Screen::main().reset();
        palette::reset();
        platform::Strings::shared().setLanguage("en");
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        VirtualClockFixture::TearDown();
        ui::Screen::main().reset();
        palette::reset();
        platform::Strings::shared().setLanguage("en");
    }

    static void setDark(bool dark) {
        ui::Screen::main().setUserInterfaceStyle(dark ? ui::UserInterfaceStyle::Dark
                                                      : ui::UserInterfaceStyle::Light);
    }
    static bool flag(std::string_view key) {
        return platform::KeyValueStore::standard().boolean(key).valueOr(false);
    }

    // The alert on top of the window, if any.
    std::shared_ptr<ui::AlertController> shownAlert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(window->topViewController());
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
};

} // namespace quarvel::services::testing
