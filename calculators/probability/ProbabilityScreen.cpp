/*
 * Builds what the probability screens add to the calculator frame: the settings with the "." key,
 * an optional picture above the fields, the rule for where "." may be typed, and the chart style.
 * The settings go to the frame in the constructor. The views follow in buildInputs().
 */
#include "calculators/probability/ProbabilityScreen.h"

#include "calculators/combinatorics/StochasticsScreen.h"
#include "platform/foundation/Analytics.h"
#include "presentation/ColorManager.h"
#include "presentation/Palette.h"

#include <utility>

namespace quarvel {

frame::CalculatorSettings probabilityScreenSettings(frame::FieldLayout fields,
                                                    std::vector<frame::ModeSpec> modes,
                                                    std::int64_t requiredAmountOfTextFields) {
    auto settings = stochastics::screenSettings(std::move(fields), {}, requiredAmountOfTextFields,
                                                {frame::key(ProbabilityScreen::kDotKey)});
    // The modes do not pass through screenSettings(), so they are set on its result.
    settings.modes = std::move(modes);
    return settings;
}

namespace {

// The Bernoulli and binomial screens start in their first mode.
frame::CalculatorSettings settingsInFirstMode(frame::CalculatorSettings settings) {
    if (!settings.modes.empty()) {
        settings.initialMode = 0;
    }
    return settings;
}

} // namespace

// The base class is initialised first and moves the fields and modes out of the layout. The
// picture and dotOnlyInP are left alone by those moves and can still be read here.
ProbabilityScreen::ProbabilityScreen(Layout layout, frame::CalculatorHost& host)
    : CalculatorScreen(settingsInFirstMode(probabilityScreenSettings(
                           std::move(layout.fields), std::move(layout.modes),
                           layout.requiredAmountOfTextFields)),
                       host),
      picture_(std::move(layout.picture)), dotOnlyInP_(layout.dotOnlyInP) {}

void ProbabilityScreen::buildInputs(ui::StackView& container) {
    // With no picture ownPicture_ stays null, and modeImageView() falls back to the frame's view.
    if (!picture_.empty()) {
        ownPicture_ = std::make_shared<ui::ImageView>();
        ownPicture_->setAccessibilityIdentifier("modeImageView");
        ownPicture_->setContentMode(ui::ContentMode::ScaleAspectFit);
        ownPicture_->setImage(ui::ImageName::resource(picture_));
        container.addArrangedSubview(ownPicture_);
    }
    addOwnViews(container);
    // Runs last so that the fields stand below the picture and the screen's own views.
    CalculatorScreen::buildInputs(container);
}

bool ProbabilityScreen::isKeyEnabled(const frame::KeySpec& key,
                                     const ui::FloatingLabelTextField& field) const {
    return !dotOnlyInP_ || key.title != kDotKey || field.accessibilityIdentifier() == kPId;
}

ProbabilityChartStyle ProbabilityScreen::chartStyle() {
    // The colours are copied as text and the lambda captures nothing, so the style stays usable
    // without the screen.
    return {ColorManager::hexString(palette::c4()), ColorManager::hexString(palette::c3()),
            [](std::string_view eventName) { platform::Analytics::shared().logEvent(eventName); }};
}

} // namespace quarvel
