/*
 * Steps through a fixed list of pages with two buttons and calls a completion when the last page
 * is passed. make builds the pager and wires the buttons; taps on the advance button go to
 * advance(), which moves currentPage_ and lets showPage refresh the buttons. The picture, title
 * and text are not subviews here: serializeProperties writes them for all pages together with the
 * current index.
 */
#include "platform/ui/OnboardingPager.h"

#include "platform/ui/PropertyWriter.h"

namespace quarvel::ui {

std::shared_ptr<OnboardingPager> OnboardingPager::make(std::vector<OnboardingPage> pages,
                                                       OnboardingAppearance appearance,
                                                       std::function<void()> completion) {
    auto pager = std::make_shared<OnboardingPager>(Token{}, std::move(pages), std::move(appearance),
                                                   std::move(completion));
    pager->addSubview(pager->advanceButton_);
    pager->addSubview(pager->actionButton_);
    // The pager owns the buttons and they hold these actions, so capturing a shared_ptr would form
    // a cycle that keeps the pager alive. The weak pointer can be taken only once make_shared has
    // returned, which is why the wiring is not in the constructor.
    std::weak_ptr<OnboardingPager> weak = pager;
    pager->advanceButton_->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto strong = weak.lock()) {
            strong->advance();
        }
    });
    pager->actionButton_->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
        auto strong = weak.lock();
        if (!strong || strong->pages_.empty()) {
            return;
        }
        // Runs the action of the page showing at the moment of the tap, not at wiring time. A page
        // without one does nothing, and the pager stays on the same page.
        auto action = strong->pages_[strong->currentPage_].action;
        if (action) {
            action();
        }
    });
    return pager;
}

OnboardingPager::OnboardingPager(Token, std::vector<OnboardingPage> pages,
                                 OnboardingAppearance appearance, std::function<void()> completion)
    : View(ViewKind::OnboardingPager), pages_(std::move(pages)), appearance_(std::move(appearance)),
      completion_(std::move(completion)), advanceButton_(std::make_shared<Button>()),
      actionButton_(std::make_shared<Button>()) {
    setBackgroundColor(appearance_.backgroundColor);
    setTintColor(appearance_.tintColor);
    // Styling comes before showPage, so the page's titles and the action button's visibility
    // override whatever the style callbacks set for them.
    if (appearance_.styleAdvanceButton) {
        appearance_.styleAdvanceButton(*advanceButton_);
    }
    if (appearance_.styleActionButton) {
        appearance_.styleActionButton(*actionButton_);
    }
    showPage();
}

void OnboardingPager::showPage() {
    if (pages_.empty()) {
        advanceButton_->setHidden(true);
        actionButton_->setHidden(true);
        return;
    }
    const auto& page = pages_[currentPage_];
    advanceButton_->setTitle(page.advanceButtonTitle);
    // Set on each page change, so the button returns when a page with an action title follows one
    // without.
    actionButton_->setHidden(!page.actionButtonTitle.has_value());
    actionButton_->setTitle(page.actionButtonTitle.value_or(""));
}

void OnboardingPager::advance() {
    if (finished_) {
        return;
    }
    // Adding to the index instead of subtracting from size() avoids unsigned wraparound for an
    // empty list, which finishes at once. With three pages the index goes 0, 1, 2 and the third
    // call completes.
    if (currentPage_ + 1 < pages_.size()) {
        ++currentPage_;
        showPage();
        return;
    }
    // Set before the completion runs, so a call to advance() from inside it returns at once.
    finished_ = true;
    auto keepAlive = weak_from_this().lock();
    if (completion_) {
        // Moved into a local, so what the callback captured is released when this call ends
        // instead of living as long as the pager.
        auto completion = std::move(completion_);
        completion();
    }
}

void OnboardingPager::serializeProperties(PropertyWriter& writer) const {
    View::serializeProperties(writer);
    writer.integer("currentPage", static_cast<std::int64_t>(currentPage_));
    writer.flag("finished", finished_);
    writer.color("titleColor", appearance_.titleColor);
    writer.color("textColor", appearance_.textColor);
    writer.text("imageContentMode", contentModeName(appearance_.imageContentMode));
    writer.font("titleFont", appearance_.titleFont);
    writer.font("textFont", appearance_.textFont);
    // The buttons are written by id only, as links to the subviews added in make.
    writer.integer("advanceButton", static_cast<std::int64_t>(advanceButton_->id()));
    writer.integer("actionButton", static_cast<std::int64_t>(actionButton_->id()));
    writer.beginArray("pages");
    for (const auto& page : pages_) {
        writer.beginObject({});
        writer.text("title", page.title);
        writer.optionalText("imageName", page.imageName);
        writer.optionalText("videoName", page.videoName);
        writer.text("text", page.text);
        writer.text("advanceButtonTitle", page.advanceButtonTitle);
        writer.optionalText("actionButtonTitle", page.actionButtonTitle);
        writer.endObject();
    }
    writer.endArray();
}

} // namespace quarvel::ui
