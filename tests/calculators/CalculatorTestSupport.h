#pragma once

#include "../shell/ShellFixture.h"
#include "TestCalculatorHost.h"
#include "calculators/frame/CalculatorScreen.h"
#include "platform/ui/TabsController.h"
#include "platform/ui/ToolbarController.h"
#include "presentation/Colors.h"
#include "presentation/SolutionViewController.h"

#include <memory>
#include <string>

namespace quarvel::testsupport {

// A calculator screen shown the way the app shows it: the middle page of three tabs under a
// toolbar, in a visible window, with the calculator chosen and a fresh history.
class CalculatorFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        setCurrentAppKey(AppKey::LE);
        host.chosen = AppKey::LE;
        shell::setCalculatorTabIndex(1);
        setSolutionTabIndex(2);
    }
    void TearDown() override {
        if (shownWindow) {
            shownWindow->setRootViewController(nullptr);
        }
        shownWindow.reset();
        ShellFixture::TearDown();
    }

    // Opened as the shell opens a screen: for the calculator chosen.
    // A screen made with the test's host, opened for `key` as the chosen calculator.
    template <class Screen>
    std::shared_ptr<Screen> open(AppKey key, std::shared_ptr<Screen> screen) {
        host.chosen = key;
        screen->setAppKey(key);
        return show(std::move(screen));
    }

    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        if (const auto key = currentAppKey(); key && !screen->appKey()) {
            screen->setAppKey(*key);
        }
        solution = std::make_shared<SolutionViewController>();
        tabs = std::make_shared<ui::TabsController>(
            std::vector<std::shared_ptr<ui::ViewController>>{std::make_shared<ui::ViewController>(),
                                                             screen, solution},
            1);
        shownWindow = std::make_shared<ui::Window>();
        shownWindow->setFrame(ui::Screen::main().bounds());
        shownWindow->setRootViewController(std::make_shared<ui::ToolbarController>(tabs));
        shownWindow->makeKeyAndVisible();
        loop().runUntilIdle();
        return screen;
    }

    // The user's actions, through the views as the display delivers them.
    static void tapField(frame::CalculatorScreen& screen, const std::string& id) {
        ASSERT_TRUE(screen.field(id)) << id;
        screen.field(id)->tap();
    }
    static void press(frame::CalculatorScreen& screen, const std::string& title) {
        auto key = screen.keyButton(title);
        ASSERT_TRUE(key) << "no key " << title;
        key->tap();
    }
    static void type(frame::CalculatorScreen& screen, const std::string& id,
                     const std::string& keys) {
        tapField(screen, id);
        for (const char c : keys) {
            press(screen, std::string(1, c));
        }
    }
    // Where one input has fields in several panels: the field of the id that the user sees, and
    // typing into it.
    static std::shared_ptr<ui::FloatingLabelTextField>
    visibleField(const frame::CalculatorScreen& screen, const std::string& id) {
        for (const auto& field : screen.fields(id)) {
            if (!field->isHiddenInHierarchy()) {
                return field;
            }
        }
        return nullptr;
    }
    static void typeVisible(frame::CalculatorScreen& screen, const std::string& id,
                            const std::string& keys) {
        const auto field = visibleField(screen, id);
        ASSERT_TRUE(field) << id;
        field->tap();
        for (const char c : keys) {
            press(screen, std::string(1, c));
        }
    }
    // The texts of every field of an id.
    static std::vector<std::string> texts(const frame::CalculatorScreen& screen,
                                          const std::string& id) {
        std::vector<std::string> all;
        for (const auto& field : screen.fields(id)) {
            all.push_back(field->text());
        }
        return all;
    }
    void calculate(frame::CalculatorScreen& screen) {
        screen.calculateButton()->tap();
        loop().runUntilIdle();
    }

    static bool isNeutral(const ui::FloatingLabelTextField& field) {
        return field.borderColor() == fieldBorderColor();
    }
    static bool isMarked(const ui::FloatingLabelTextField& field, ui::SystemColor color) {
        return field.borderColor() == ui::Color::systemColor(color);
    }

    // Declared first, so it outlives the screens that hold it.
    TestCalculatorHost host;
    std::shared_ptr<SolutionViewController> solution;
    std::shared_ptr<ui::TabsController> tabs;
    std::shared_ptr<ui::Window> shownWindow;
};

} // namespace quarvel::testsupport
