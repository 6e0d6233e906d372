#pragma once

#include "platform/ui/RoleView.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace quarvel::ui {

class TabsController;

enum class TabBarAlignment { Top, Bottom };

// The row of the pages' tab items (each page's TabItem button is a subview).
class TabBar : public RoleView {
public:
    static constexpr double kDefaultHeight = 49;

    TabBar() : RoleView("tabBar") {}

    const std::optional<Color>& lineColor() const { return lineColor_; }
    void setLineColor(std::optional<Color> color) { lineColor_ = std::move(color); }
    const std::optional<Color>& dividerColor() const { return dividerColor_; }
    void setDividerColor(std::optional<Color> color) { dividerColor_ = std::move(color); }
    std::size_t selectedIndex() const { return selectedIndex_; }
    double height() const { return height_; }
    // Ignored unless a non-negative finite number.
    void setHeight(double height);

    void serializeProperties(PropertyWriter& writer) const override;

private:
    friend class TabsController;
    std::optional<Color> lineColor_;
    std::optional<Color> dividerColor_;
    std::size_t selectedIndex_ = 0;
    double height_ = kDefaultHeight;
};

class TabsControllerDelegate {
public:
    virtual ~TabsControllerDelegate() = default;
    virtual void tabsControllerDidSelect(TabsController&, ViewController&) {}
};

// Pages with a tab bar; one page shows at a time. Selecting a page brings it to the front and
// gives it the appearance calls. A user's tap on a disabled tab item does nothing. A page's view
// is built and put into the tabs' content when the page is first shown, not before (a page
// never shown costs no views); it stays there, hidden, while another page shows.
class TabsController : public ViewController {
public:
    explicit TabsController(std::vector<std::shared_ptr<ViewController>> pages,
                            std::size_t selectedIndex = 0);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return pages_; }
    // Replaces the page at index (refused out of range, for none, or a controller shown
    // elsewhere); a shown page is swapped with the appearance calls.
    bool setViewController(std::size_t index, std::shared_ptr<ViewController> page);
    std::size_t selectedIndex() const { return selected_; }
    std::shared_ptr<ViewController> selectedViewController() const;
    // Refused (false) out of range; selecting the shown page changes nothing.
    bool select(std::size_t index);

    TabBar& tabBar() { return *tabBar_; }
    const std::shared_ptr<TabBar>& tabBarView() const { return tabBar_; }
    TabBarAlignment tabBarAlignment() const { return alignment_; }
    void setTabBarAlignment(TabBarAlignment alignment) { alignment_ = alignment; }
    void setDelegate(std::weak_ptr<TabsControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    void viewDidLoad() override;
    // Runs once when the view has loaded; subclasses call the base first.
    virtual void prepare() {}

protected:
    std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const override;
    void layoutChildViews() override;
    // Told once a page's view has been put into the tabs' content (after its didMove).
    virtual void didInstallPage(std::size_t /*index*/, ViewController& /*page*/) {}

private:
    bool isPageInstalled(std::size_t index) const;
    // Loads the page's view and adds it to the content; nothing when it is there already.
    void installPage(std::size_t index);
    void showSelectedPage();
    void rebuildTabBar();

    std::vector<std::shared_ptr<ViewController>> pages_;
    std::size_t selected_ = 0;
    std::shared_ptr<TabBar> tabBar_ = std::make_shared<TabBar>();
    std::shared_ptr<View> content_ = std::make_shared<View>();
    TabBarAlignment alignment_ = TabBarAlignment::Bottom;
    std::weak_ptr<TabsControllerDelegate> delegate_;
};

} // namespace quarvel::ui
