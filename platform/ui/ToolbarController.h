/*
 * Declares a toolbar made of two holder views and two labels, and a controller that shows it above
 * exchangeable content. The parts are created together with their owner, so titles, side views and
 * style can be set before the controller's view is loaded. Frames come later, from
 * layoutChildViews(), while the toolbar's depth and insets are stored and written out by
 * serializeProperties().
 */
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/RoleView.h"
#include "platform/ui/TransitionController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarvel::ui {

// The order is part of the output: serializeProperties() writes the enumerator's number, so None
// is 0 and Depth3 is 3.
enum class DepthPreset { None, Depth1, Depth2, Depth3, Depth4, Depth5 };
enum class StatusBarStyle { Default, LightContent, DarkContent };

// The bar above a toolbar controller's content: left views, title and detail, right views.
class Toolbar : public RoleView {
public:
    // Applies until the toolbar has a frame; the first layout then turns it into the frame's
    // height, which later passes keep.
    static constexpr double kDefaultHeight = 56;

    Toolbar();

    std::string title() const { return titleLabel_->text(); }
    void setTitle(std::string title) { titleLabel_->setText(std::move(title)); }
    std::string detail() const { return detailLabel_->text(); }
    void setDetail(std::string detail) { detailLabel_->setText(std::move(detail)); }
    Label& titleLabel() { return *titleLabel_; }
    Label& detailLabel() { return *detailLabel_; }

    // Returns a copy of the list, so changing the result leaves the toolbar as it is;
    // setLeftViews() changes the toolbar.
    std::vector<std::shared_ptr<View>> leftViews() const { return leftViews_->subviews(); }
    void setLeftViews(std::vector<std::shared_ptr<View>> views);
    std::vector<std::shared_ptr<View>> rightViews() const { return rightViews_->subviews(); }
    void setRightViews(std::vector<std::shared_ptr<View>> views);

    DepthPreset depthPreset() const { return depthPreset_; }
    void setDepthPreset(DepthPreset preset) { depthPreset_ = preset; }
    const EdgeInsets& contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(EdgeInsets insets) { contentEdgeInsets_ = insets; }
    // The frame's height, or the default without a frame.
    double height() const { return frame() ? frame()->height() : kDefaultHeight; }

    void serializeProperties(PropertyWriter& writer) const override;

private:
    // The holders stay the same for the toolbar's lifetime; the setters exchange only their
    // subviews.
    std::shared_ptr<View> leftViews_ = std::make_shared<View>();
    std::shared_ptr<Label> titleLabel_ = std::make_shared<Label>();
    std::shared_ptr<Label> detailLabel_ = std::make_shared<Label>();
    std::shared_ptr<View> rightViews_ = std::make_shared<View>();
    DepthPreset depthPreset_ = DepthPreset::Depth1;
    EdgeInsets contentEdgeInsets_;
};

// A toolbar above a replaceable content controller, with the status-bar strip above both.
class ToolbarController : public TransitionController {
public:
    explicit ToolbarController(std::shared_ptr<ViewController> root);

    Toolbar& toolbar() { return *toolbar_; }
    const std::shared_ptr<Toolbar>& toolbarView() const { return toolbar_; }
    // The strip behind the status bar, as high as the top safe-area inset.
    View& statusBar() { return *statusBar_; }
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    // Only stores the style; whether the strip takes up room depends on the hidden flag of
    // statusBar_.
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }

    void loadView() override;

protected:
    void layoutChildViews() override;
    Rect containerFrame() const override;

private:
    std::shared_ptr<RoleView> statusBar_ = std::make_shared<RoleView>("statusBar");
    std::shared_ptr<Toolbar> toolbar_ = std::make_shared<Toolbar>();
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
};

} // namespace quarvel::ui
