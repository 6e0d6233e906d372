#include "calculators/probability/ProbabilityScreen.h"

#include "calculators/combinatorics/StochasticsScreen.h"
#include "platform/foundation/Analytics.h"
#include "presentation/ColorManager.h"
#include "presentation/Palette.h"

#include <utility>

namespace quarvel {

frame::CalculatorSettings probabilityScreenSettings(frame::FieldLayout fields,
                                                    std::vector<std::string> modeTitles,
                                                    std::int64_t requiredAmountOfTextFields) {
    return stochastics::screenSettings(std::move(fields), std::move(modeTitles),
                                       requiredAmountOfTextFields,
                                       {frame::key(ProbabilityScreen::kDotKey)});
}

namespace {

// The Bernoulli and binomial screens start in their first mode.
frame::CalculatorSettings settingsInFirstMode(frame::CalculatorSettings settings) {
    if (!settings.modeTitles.empty()) {
        settings.initialMode = 0;
    }
    return settings;
}

} // namespace

ProbabilityScreen::ProbabilityScreen(Layout layout)
    : CalculatorScreen(settingsInFirstMode(
          probabilityScreenSettings(std::move(layout.fields), std::move(layout.modeTitles),
                                    layout.requiredAmountOfTextFields))),
      initialPicture_(std::move(layout.picture)), dotOnlyInP_(layout.dotOnlyInP) {}

void ProbabilityScreen::buildInputs(ui::StackView& container) {
    modeImageView_ = std::make_shared<ui::ImageView>();
    modeImageView_->setAccessibilityIdentifier("modeImageView");
    modeImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    container.addArrangedSubview(modeImageView_);
    showPicture(initialPicture_);
    addOwnViews(container);
    CalculatorScreen::buildInputs(container);
}

bool ProbabilityScreen::isKeyEnabled(const frame::KeySpec& key,
                                     const ui::FloatingLabelTextField& field) const {
    return !dotOnlyInP_ || key.title != kDotKey || field.accessibilityIdentifier() == kPId;
}

void ProbabilityScreen::showPicture(const std::string& name) {
    if (modeImageView_ && !name.empty()) {
        modeImageView_->setImage(ui::ImageName::resource(name));
    }
}

ProbabilityChartStyle ProbabilityScreen::chartStyle() {
    return {ColorManager::hexString(palette::c4()), ColorManager::hexString(palette::c3()),
            [](std::string_view eventName) { platform::Analytics::shared().logEvent(eventName); }};
}

} // namespace quarvel
