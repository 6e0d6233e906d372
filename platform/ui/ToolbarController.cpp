/*
 * Stacks a status-bar strip, a toolbar and a content area from top to bottom. loadView() supplies
 * the strip and the toolbar, and the base class inserts the content container beneath them when
 * the view has loaded. Each layout pass sets the frames downwards, because containerFrame()
 * derives the content area from the toolbar's frame.
 */
#include "platform/ui/ToolbarController.h"

#include "platform/ui/PropertyWriter.h"

namespace quarvel::ui {

namespace {

// Taking the list by value keeps a view that is in both the old and the new contents alive while
// the holder is emptied. Null entries are dropped, as addSubview() refuses them.
void replaceContents(View& holder, std::vector<std::shared_ptr<View>> views) {
    while (!holder.subviews().empty()) {
        holder.subviews().back()->removeFromSuperview();
    }
    for (const auto& view : views) {
        holder.addSubview(view);
    }
}

int depthLevel(DepthPreset preset) {
    return static_cast<int>(preset);
}

} // namespace

Toolbar::Toolbar() : RoleView("toolbar") {
    leftViews_->setAccessibilityIdentifier("toolbarLeftViews");
    rightViews_->setAccessibilityIdentifier("toolbarRightViews");
    titleLabel_->setTextAlignment(TextAlignment::Center);
    detailLabel_->setTextAlignment(TextAlignment::Center);
    // weak_from_this() is still empty during construction, so these four get their superview link
    // only when the toolbar itself is inserted into a view.
    addSubview(leftViews_);
    addSubview(titleLabel_);
    addSubview(detailLabel_);
    addSubview(rightViews_);
}

void Toolbar::setLeftViews(std::vector<std::shared_ptr<View>> views) {
    replaceContents(*leftViews_, std::move(views));
}

void Toolbar::setRightViews(std::vector<std::shared_ptr<View>> views) {
    replaceContents(*rightViews_, std::move(views));
}

void Toolbar::serializeProperties(PropertyWriter& writer) const {
    RoleView::serializeProperties(writer);
    writer.integer("depth", depthLevel(depthPreset_));
    writer.insets("contentEdgeInsets", contentEdgeInsets_);
}

ToolbarController::ToolbarController(std::shared_ptr<ViewController> root)
    : TransitionController(std::move(root)) {}

void ToolbarController::loadView() {
    auto own = std::make_shared<View>();
    own->addSubview(statusBar_);
    own->addSubview(toolbar_);
    setView(own);
}

void ToolbarController::layoutChildViews() {
    const Rect bounds = view()->bounds();
    const double strip = statusBar_->isHidden() ? 0 : Screen::main().safeAreaInsets().top;
    statusBar_->setFrame(makeRect(0, 0, bounds.width(), strip));
    // The toolbar keeps the height it was given.
    toolbar_->setFrame(makeRect(0, strip, bounds.width(), toolbar_->height()));
    // Must come last: the base calls containerFrame(), which reads the toolbar frame set above.
    TransitionController::layoutChildViews();
}

Rect ToolbarController::containerFrame() const {
    auto own = viewIfLoaded();
    if (!own) {
        return Rect{};
    }
    const Rect bounds = own->bounds();
    // In a 390 by 844 view with a strip of 47 and a toolbar of 56, top is 103 and the content gets
    // a height of 741.
    const double top = toolbar_->frame() ? toolbar_->frame()->maxY() : toolbar_->height();
    return makeRect(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
}

} // namespace quarvel::ui
