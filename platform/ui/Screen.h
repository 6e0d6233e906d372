#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace quarvel::ui {

// The toolkit's appearance (light or dark), under the name screens use for it.
using UserInterfaceStyle = InterfaceStyle;
enum class UserInterfaceIdiom { Phone, Pad };

// The traits a screen adapts to.
struct TraitCollection {
    UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::Light;
    UserInterfaceIdiom userInterfaceIdiom = UserInterfaceIdiom::Phone;
    Size screenSize;
    double displayScale = 2;
    EdgeInsets safeAreaInsets;

    bool isDark() const { return userInterfaceStyle == UserInterfaceStyle::Dark; }
    bool isPad() const { return userInterfaceIdiom == UserInterfaceIdiom::Pad; }
    // The traits of the main screen now.
    static TraitCollection current();
    friend bool operator==(const TraitCollection&, const TraitCollection&) = default;
};

const char* userInterfaceStyleName(UserInterfaceStyle);
const char* userInterfaceIdiomName(UserInterfaceIdiom);

// The device's one screen, as the display reports it: appearance, size, scale and safe area.
// Every change that alters the traits tells the visible windows' controllers
// (traitCollectionDidChange) and lays their windows out again.
class Screen {
public:
    // Pad idiom from this width on.
    static constexpr double kPadMinimumWidth = 768;
    static constexpr Size kDefaultSize{390, 844};

    static Screen& main();

    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Size size() const { return traits_.screenSize; }
    Rect bounds() const { return Rect{Point{}, traits_.screenSize}; }
    double scale() const { return traits_.displayScale; }
    UserInterfaceStyle userInterfaceStyle() const { return traits_.userInterfaceStyle; }
    UserInterfaceIdiom userInterfaceIdiom() const { return traits_.userInterfaceIdiom; }
    EdgeInsets safeAreaInsets() const { return traits_.safeAreaInsets; }
    const TraitCollection& traitCollection() const { return traits_; }

    void setUserInterfaceStyle(UserInterfaceStyle style);
    // Refused (false) unless both sides are positive finite numbers.
    bool setSize(Size size);
    // Refused (false) unless a positive finite number.
    bool setScale(double scale);
    // Refused (false) for a negative or non-finite inset.
    bool setSafeAreaInsets(EdgeInsets insets);

    // Back to a light phone screen of the default size (tests).
    void reset();

private:
    Screen();
    void update(TraitCollection next);

    TraitCollection traits_;
};

} // namespace quarvel::ui
