/*
 * Works out colours from the palette and the light or dark interface, and applies them to views.
 * restyleSubviews walks a view tree and sends views of certain exact types to a style method,
 * which picks a fill from the view's tag and, for keypad elements, a text colour that contrasts
 * with that fill. The colour arithmetic underneath works on components from 0 to 1 and touches no
 * view. No state is kept here between calls, so a new palette or interface style shows only once
 * the styling is run again.
 */
#include "presentation/ColorManager.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "presentation/Colors.h"
#include "presentation/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <typeinfo>

namespace quarvel {
namespace {

using ui::Color;

struct Hsb {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
};

// Hue is a share of the full circle, not degrees. For (1, 0.5, 0) the delta is 1 and the sector
// 0.5, so the hue is about 0.083, or 30 degrees. Greys keep hue 0 and black keeps saturation 0,
// which avoids dividing by zero.
Hsb hsbOf(const Color& color) {
    const double maximum = std::max({color.red, color.green, color.blue});
    const double minimum = std::min({color.red, color.green, color.blue});
    const double delta = maximum - minimum;
    Hsb result;
    result.brightness = maximum;
    result.saturation = maximum > 0 ? delta / maximum : 0;
    if (delta > 0) {
        double sector = 0;
        if (maximum == color.red) {
            sector = (color.green - color.blue) / delta;
        } else if (maximum == color.green) {
            sector = 2 + (color.blue - color.red) / delta;
        } else {
            sector = 4 + (color.red - color.green) / delta;
        }
        result.hue = sector / 6.0;
        // Reds that lean towards blue come out negative: (1, 0, 0.5) gives about -0.083, which
        // wraps to 0.917.
        if (result.hue < 0) {
            result.hue += 1;
        }
    }
    return result;
}

// The palette colour a key's tag stands for; nullopt for any other tag.
std::optional<Color> paletteColorForTag(int tag) {
    switch (tag) {
    case ColorManager::kTagDarkShade:
        return palette::c2();
    case ColorManager::kTagLightShade:
        return palette::c3();
    case ColorManager::kTagBase:
        return palette::c1();
    case ColorManager::kTagAccent:
        return palette::c4();
    case ColorManager::kTagSecondAccent:
        return palette::c5();
    default:
        return std::nullopt;
    }
}

void applyKeyShadow(ui::LayerStyle& style) {
    // The shadow falls outside the layer's bounds, so clipping to them is turned off.
    style.masksToBounds = false;
    style.shadowColor = shadowGrayColor();
    style.shadowOpacity = 0.7;
    style.shadowOffset = ui::Size{0, 1};
    style.shadowRadius = 1;
}

// Compares the dynamic type, so a subclass of T does not match, as it would with dynamic_cast.
template <typename T>
bool isExactly(const ui::View& view) {
    return typeid(view) == typeid(T);
}

} // namespace

Color ColorManager::adjustedColor(const Color& color, double factor) {
    if (!isDarkInterface()) {
        return color;
    }
    const Hsb hsb = hsbOf(color);
    double brightness = hsb.brightness * factor;
    // The negated test turns NaN into 0 along with negative results.
    if (!(brightness > 0)) {
        brightness = 0;
    }
    return Color::hsb(hsb.hue, hsb.saturation, brightness, color.alpha);
}

std::string ColorManager::hexString(const Color& color) {
    const auto byte = [](double component) {
        // Truncates instead of rounding: 0.5 gives 127, hex 7f. Components outside 0 to 1 are
        // pinned to the nearer end, and NaN becomes 0.
        return component > 0 ? static_cast<unsigned>(std::min(component, 1.0) * 255.0) : 0U;
    };
    const unsigned packed = byte(color.red) << 16 | byte(color.green) << 8 | byte(color.blue);
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "#%06x", packed);
    return buffer.data();
}

// This is the WCAG contrast ratio: components are made linear, weighted into a luminance and
// raised by 0.05. It runs from 1 for equal luminance to 21 for black against white (1.05 / 0.05),
// whichever colour comes first, and ignores alpha.
double ColorManager::contrastRatio(const Color& first, const Color& second) {
    const auto luminance = [](const Color& color) {
        const auto linear = [](double component) {
            return component <= 0.04045 ? component / 12.92
                                        : std::pow((component + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) +
               0.0722 * linear(color.blue);
    };
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

Color ColorManager::readableColor(const Color& text, const Color& background, double minimumRatio) {
    // The text is moved towards black or white, whichever stands out more. On some mid greys the
    // better of the two reaches only about 4.58, so a minimum of 4.5 plus the 0.1 margin would be
    // out of reach; capping at the target's own ratio keeps the goal attainable.
    const Color target =
        contrastRatio(Color::black(), background) >= contrastRatio(Color::white(), background)
            ? Color::black()
            : Color::white();
    // A little beyond the minimum: the display rounds each component to a byte.
    const double wanted = std::min(minimumRatio + 0.1, contrastRatio(target, background));
    if (contrastRatio(text, background) >= wanted) {
        return text;
    }
    const auto blend = [&](double share) {
        const auto mix = [share](double from, double to) { return from + (to - from) * share; };
        return Color::rgba(mix(text.red, target.red), mix(text.green, target.green),
                           mix(text.blue, target.blue), text.alpha);
    };
    // The ratio grows with the share of the target, so a bisection finds the least share.
    double low = 0;
    // The high end stands for a share that meets the goal and the low end for one that does not,
    // which is why high is returned. Twenty halvings narrow the gap to about a millionth.
    double high = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        (contrastRatio(blend(middle), background) >= wanted ? high : low) = middle;
    }
    return blend(high);
}

void ColorManager::addLightModeShadow(ui::View& view) {
    if (isDarkInterface()) {
        return;
    }
    auto& style = view.layer().style;
    style.shadowOffset = ui::Size{0, 0};
    style.shadowColor = shadowLabelColor();
    style.shadowOpacity = 0.23;
    style.shadowRadius = 4;
}

void ColorManager::applyCardShadow(ui::Layer& layer) {
    const bool dark = isDarkInterface();
    auto& style = layer.style;
    style.masksToBounds = false;
    style.shadowColor = shadowLabelColor();
    style.shadowOpacity = 0.5;
    style.shadowOffset = dark ? ui::Size{0, 0} : ui::Size{0, 1.5};
    style.shadowRadius = dark ? 1 : 2;
}

void ColorManager::styleKeypadElement(ui::View& view) {
    const bool dark = isDarkInterface();
    // The fill has to be set first, because the text colour further down is chosen against it. A
    // tag that names neither a palette colour nor dimming leaves fill and alpha as they are.
    if (auto color = paletteColorForTag(view.tag())) {
        view.setBackgroundColor(std::move(color));
    } else if (view.tag() == kTagDimmed) {
        view.setAlpha(dark ? 0.3 : 0.5);
    }
    // A palette's text colour suits most of its keys; on a key of another shade, or on the
    // screen itself for a key without a colour of its own, it gives way to a readable one.
    const auto& own = view.backgroundColor();
    // A fill with alpha under 1 lets the screen show through, so it is treated like no fill and
    // the system background is used for the contrast.
    const Color background =
        own && own->alpha >= 1
            ? *own
            : Color::systemColor(ui::SystemColor::SystemBackground,
                                 dark ? ui::InterfaceStyle::Dark : ui::InterfaceStyle::Light);
    const Color text = readableColor(palette::textColor(), background);
    if (auto* button = dynamic_cast<ui::Button*>(&view)) {
        button->setTitleColor(text);
        button->setTintColor(text);
    }
    // A separate test, not an else, so a view that is both kinds of button gets its title and its
    // image coloured.
    if (auto* flatButton = dynamic_cast<ui::FlatButton*>(&view)) {
        flatButton->setImageTintColor(text);
    }
    if (!dark) {
        applyKeyShadow(view.layer().style);
    }
}

void ColorManager::styleStarRatingView(ui::StarRatingView& view) {
    if (auto color = paletteColorForTag(view.tag())) {
        view.settings().filledColor = std::move(color);
    }
    if (!isDarkInterface()) {
        // The shadow goes on each sublayer, not on the view's own layer.
        for (auto& sublayer : view.layer().sublayers) {
            applyKeyShadow(sublayer.style);
        }
    }
}

void ColorManager::restyleSubviews(ui::View& view) {
    // A copy: styling never changes the tree, but the list must not move under the loop.
    const auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        if (!subview) {
            continue;
        }
        auto& child = *subview;
        // A plain View with no children is styled as a key, and one with children is a container
        // to walk into. Types that match no branch, such as labels and custom subclasses, are left
        // alone along with everything inside them.
        if (isExactly<ui::View>(child)) {
            if (child.subviews().empty()) {
                styleKeypadElement(child);
            } else {
                restyleSubviews(child);
            }
        } else if (isExactly<ui::StackView>(child)) {
            restyleSubviews(child);
        } else if (isExactly<ui::Button>(child) || isExactly<ui::FlatButton>(child) ||
                   isExactly<ui::FloatingActionButton>(child) || isExactly<ui::ImageView>(child)) {
            styleKeypadElement(child);
        } else if (isExactly<ui::StarRatingView>(child)) {
            styleStarRatingView(static_cast<ui::StarRatingView&>(child));
        } else if (isExactly<ui::FloatingLabelTextField>(child)) {
            static_cast<ui::FloatingLabelTextField&>(child).setBackgroundLayerColor(
                primaryBackgroundColor());
        }
    }
}

} // namespace quarvel
