#pragma once

#include "../VirtualClockFixture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace quarvel::testsupport {

// A controller that writes each life-cycle call into a shared log as "<name>.<call>".
class RecordingController : public ui::ViewController {
public:
    RecordingController(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}

    void viewDidLoad() override { record("didLoad"); }
    void viewWillAppear(bool) override { record("willAppear"); }
    void viewDidAppear(bool) override { record("didAppear"); }
    void viewWillLayoutSubviews() override { record("willLayout"); }
    void viewWillDisappear(bool) override { record("willDisappear"); }
    void viewDidDisappear(bool) override { record("didDisappear"); }
    void traitCollectionDidChange(const ui::TraitCollection&) override { record("traits"); }

private:
    void record(const char* call) { log_->push_back(name_ + "." + call); }
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// A visible key window on a fresh virtual clock and default screen.
class WindowFixture : public VirtualClockFixture {
protected:
    void SetUp() override {
        VirtualClockFixture::SetUp();
        ui::Screen::main().reset();
        window = std::make_shared<ui::Window>();
    }
    void TearDown() override {
        VirtualClockFixture::TearDown();
        ui::Screen::main().reset();
    }

    std::shared_ptr<RecordingController> make(std::string name) {
        return std::make_shared<RecordingController>(std::move(name), log);
    }
    // A root controller shown in the visible key window.
    std::shared_ptr<RecordingController> showRoot() {
        auto root = make("root");
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        return root;
    }
    // The log since the last call.
    std::vector<std::string> takeLog() {
        auto taken = *log;
        log->clear();
        return taken;
    }

    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<ui::Window> window;
};

} // namespace quarvel::testsupport
