#pragma once

#include "../platform/VirtualClockFixture.h"
#include "platform/foundation/Analytics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "presentation/Palette.h"

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarvel::testsupport {

// A light default screen, the start palette and a fresh virtual clock for each test.
class PresentationFixture : public VirtualClockFixture {
protected:
    void SetUp() override {
        VirtualClockFixture::SetUp();
        ui::Screen::main().reset();
        palette::reset();
    }
    void TearDown() override {
        VirtualClockFixture::TearDown();
        ui::Screen::main().reset();
        palette::reset();
    }
    static void setDark(bool dark) {
        ui::Screen::main().setUserInterfaceStyle(dark ? ui::UserInterfaceStyle::Dark
                                                      : ui::UserInterfaceStyle::Light);
    }
};

// Besides the above: a visible key window with a plain root screen, and the analytics lines.
class WindowPresentationFixture : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        platform::Analytics::shared().setConsole(
            [this](std::string_view line) { analyticsLines.emplace_back(line); });
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }
    void TearDown() override {
        platform::Analytics::shared().setConsole(
            [](std::string_view line) { std::clog << line << '\n'; });
        window.reset();
        PresentationFixture::TearDown();
    }

    // The alert the root screen presents, if any.
    template <typename Alert>
    std::shared_ptr<Alert> presentedAlert() const {
        return std::dynamic_pointer_cast<Alert>(root->presentedViewController());
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<ui::ViewController> root = std::make_shared<ui::ViewController>();
    std::vector<std::string> analyticsLines;
};

} // namespace quarvel::testsupport
