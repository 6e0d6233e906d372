#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace quarvel::ui {

// A container that shows one root controller in a content area and can replace it. The
// toolbar and navigation drawer controllers build on it. prepare() runs once, when the view
// has loaded; subclasses call the base first.
class TransitionController : public ViewController {
public:
    explicit TransitionController(std::shared_ptr<ViewController> root);

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // Replaces the root controller (with the appearance calls when on screen); the completion
    // runs on the main run loop afterwards. Refused (false) for none, the current root, or a
    // controller shown elsewhere.
    bool transition(std::shared_ptr<ViewController> to, Completion completion = {});

    // The view that holds the root controller's view.
    const std::shared_ptr<View>& container() const { return container_; }

    void viewDidLoad() override;
    virtual void prepare() {}

protected:
    std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const override;
    void layoutChildViews() override;
    // Where the content area lies in the controller's view.
    virtual Rect containerFrame() const;

private:
    void embedRoot();

    std::shared_ptr<ViewController> root_;
    std::shared_ptr<View> container_ = std::make_shared<View>();
};

} // namespace quarvel::ui
