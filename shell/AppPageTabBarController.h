#pragma once

#include "platform/ui/TabsController.h"
#include "presentation/Palette.h"

#include <memory>
#include <vector>

namespace quarvel::shell {

// The three tabs of the main content: selection grid, calculator screen, solution screen.
class AppPageTabBarController : public ui::TabsController, public ui::TabsControllerDelegate {
public:
    static constexpr std::size_t selectionTabIndex = 0;
    static constexpr std::size_t calculatorPageIndex = 1;

    AppPageTabBarController(std::vector<std::shared_ptr<ui::ViewController>> pages,
                            std::size_t selectedIndex);

    // Light blue-grey background (the system background when dark), the tab bar at the top
    // without divider, line c4 on c1.
    void prepare() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;
    // The frame around the tabs is painted again for the page now shown.
    void tabsControllerDidSelect(ui::TabsController& tabs, ui::ViewController& page) override;

    // The palette the frame around these tabs is painted in: the neutral one while the selection
    // grid shows (a calculator's colours belong to its own screens), else the current one.
    Palette framePalette() const;
    // The tab bar in the frame palette: line c4 on c1.
    void colorTabBar();
    // Each tab item's title, readable on the tab bar: the palette text colour when enabled, the
    // inactive grey when not.
    void colorTabItems();

protected:
    // The calculator page without a chosen calculator shows only its image.
    void didInstallPage(std::size_t index, ui::ViewController& page) override;

private:
    void applyPageBackground();
};

} // namespace quarvel::shell
