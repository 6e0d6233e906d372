/*
 * Builds the input screen of a hypothesis test and turns its typed texts into a job for the model.
 * buildInputs makes every label, panel and field once; after that a mode change empties fields and
 * swaps a picture, but creates nothing. The panel ids in the settings are the same strings that
 * buildInputs gives its stacks, so the two have to change together. One prefix test on field ids
 * decides about the decimal point, both when a key is asked for and when the mode or the screen is
 * set up.
 */
#include "calculators/probability/HTTIECalculateViewController.h"

#include "calculators/probability/KivoHypothesisTestTypeIError.h"
#include "calculators/probability/ProbabilityScreen.h"
#include "core/CalculationContext.h"
#include "core/LocalizedString.h"
#include "platform/ui/SceneRegistry.h"

#include <array>
#include <string_view>

namespace quarvel {

namespace {

using Screen = HTTIECalculateViewController;
using Model = KivoHypothesisTestTypeIError;

// The picture of each mode's decision rule; modes A and B show their region in their panel.
constexpr std::array<const char*, Screen::kModeCount> kModeImages{
    "", "", "httie_ui_c", "httie_ui_d", "httie_ui_e", "httie_ui_f"};

// Modes C to F name the same panel id, so switching among them changes the picture and not the
// fields.
frame::CalculatorSettings hypothesisTestSettings() {
    // The fields are laid out by the screen in its panels; modes C to F share one.
    auto settings = probabilityScreenSettings({},
                                              {{"A", "", "", {}, "modeAStackView"},
                                               {"B", "", "", {}, "modeBStackView"},
                                               {"C", "", "", {}, "modeCDEFStackView"},
                                               {"D", "", "", {}, "modeCDEFStackView"},
                                               {"E", "", "", {}, "modeCDEFStackView"},
                                               {"F", "", "", {}, "modeCDEFStackView"}},
                                              0);
    settings.initialMode = Model::modeA;
    return settings;
}

// A prefix test, so an id that goes on after the constant, such as "h0TextField2", still takes the
// point.
bool takesDecimalPoint(std::string_view fieldId) {
    return fieldId.starts_with(Screen::kH0) || fieldId.starts_with(Screen::kAlpha);
}

// Side-by-side children share the width equally; without an id the stack keeps its identifier
// unset.
std::shared_ptr<ui::StackView> stack(ui::Axis axis, const char* id = nullptr) {
    auto view = std::make_shared<ui::StackView>();
    view->setAxis(axis);
    view->setSpacing(12);
    if (axis == ui::Axis::Horizontal) {
        view->setDistribution(ui::StackDistribution::FillEqually);
    }
    if (id != nullptr) {
        view->setAccessibilityIdentifier(id);
    }
    return view;
}

// Made without text: setUpLabels fills it in, so the texts can be set again without rebuilding the
// view.
std::shared_ptr<ui::Label> caption(const char* id) {
    auto label = std::make_shared<ui::Label>();
    label->setAccessibilityIdentifier(id);
    label->setNumberOfLines(0);
    label->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
    return label;
}

std::shared_ptr<ui::LatexLabel> region(std::string latex) {
    auto label = std::make_shared<ui::LatexLabel>();
    label->setLatex(std::move(latex));
    return label;
}

} // namespace

HTTIECalculateViewController::HTTIECalculateViewController(frame::CalculatorHost& host)
    : CalculatorScreen(hypothesisTestSettings(), host) {}

// Has to run before setUpLabels and setMode, which use the labels and the image view without a
// null check.
void HTTIECalculateViewController::buildInputs(ui::StackView& container) {
    // H0 and n in every mode, each under its caption.
    h0Label_ = caption("h0Label");
    nLabel_ = caption("nLabel");
    alphaLabel_ = caption("alphaLabel");
    auto always = stack(ui::Axis::Horizontal);
    for (const auto& [label, field] : {std::pair{h0Label_, frame::FieldSpec{kH0, "H₀"}},
                                       std::pair{nLabel_, frame::FieldSpec{kN, "n"}}}) {
        auto column = stack(ui::Axis::Vertical);
        column->addArrangedSubview(label);
        column->addArrangedSubview(makeInputField(field));
        always->addArrangedSubview(column);
    }
    container.addArrangedSubview(always);

    // Modes A and B: the acceptance region and its bounds.
    const auto boundsPanel = [this](const char* id, std::string latex) {
        auto panel = stack(ui::Axis::Vertical, id);
        panel->addArrangedSubview(region(std::move(latex)));
        auto bounds = stack(ui::Axis::Horizontal);
        // The lambda runs once per panel, so each bound id names two fields, and code that changes
        // a bound has to go through fields(id) to reach both.
        bounds->addArrangedSubview(makeInputField({kK1, "k₁"}));
        bounds->addArrangedSubview(makeInputField({kK2, "k₂"}));
        panel->addArrangedSubview(bounds);
        return panel;
    };
    // The two regions complement each other: with k₁ = 3 and k₂ = 7, mode A takes X up to 2 and
    // from 8 on, mode B takes 3 to 7 with both ends.
    modeAStackView_ = boundsPanel("modeAStackView", "A = \\{X < k_1\\} \\cup \\{X > k_2\\}");
    modeBStackView_ = boundsPanel("modeBStackView", "A = \\{k_1 \\leq X \\leq k_2\\}");
    container.addArrangedSubview(modeAStackView_);
    container.addArrangedSubview(modeBStackView_);

    // Modes C to F: the picture of the rule and α.
    modeCDEFStackView_ = stack(ui::Axis::Vertical, "modeCDEFStackView");
    modeImageView_ = std::make_shared<ui::ImageView>();
    modeImageView_->setAccessibilityIdentifier("modeImageView");
    modeImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    modeCDEFStackView_->addArrangedSubview(modeImageView_);
    modeCDEFStackView_->addArrangedSubview(alphaLabel_);
    modeCDEFStackView_->addArrangedSubview(makeInputField({kAlpha, "α"}));
    container.addArrangedSubview(modeCDEFStackView_);
}

void HTTIECalculateViewController::viewDidLoad() {
    // The base goes first, since setUpLabels writes to labels that exist only after buildInputs.
    CalculatorScreen::viewDidLoad();
    setUpLabels();
    applyDecimalPointRule();
}

void HTTIECalculateViewController::setUpLabels() {
    if (const auto& label = fillInLabel()) {
        label->setText(LocalizedString::fillInYourGivenNumbers());
    }
    alphaLabel_->setText(LocalizedString::probabilityOfError());
    h0Label_->setText(LocalizedString::nullHypothesis());
    nLabel_->setText(LocalizedString::sampleSize());
}

void HTTIECalculateViewController::setMode(std::int64_t mode) {
    applyDecimalPointRule();
    const auto emptyAll = [this](const char* id) {
        // A bound has one field in each of two panels, so every field of the id is emptied, the
        // hidden one too.
        for (const auto& field : fields(id)) {
            field->setText("");
        }
    };
    if (mode == Model::modeA || mode == Model::modeB) {
        emptyAll(kAlpha);
    } else if (mode >= 0 && mode < kModeCount) {
        // The range test above keeps this index inside the array; a mode outside it changes
        // neither field nor picture.
        modeImageView_->setImage(
            ui::ImageName::resource(kModeImages[static_cast<std::size_t>(mode)]));
        emptyAll(kK1);
        emptyAll(kK2);
    }
    setRequiredAmountOfTextFields(settings().requiredAmountOfTextFields);
}

bool HTTIECalculateViewController::isKeyEnabled(const frame::KeySpec& key,
                                                const ui::FloatingLabelTextField& field) const {
    return key.title != "." || takesDecimalPoint(field.accessibilityIdentifier());
}

// Applies the test of isKeyEnabled to the button itself. With no current field the point is
// disabled, and a keypad without that key is left alone.
void HTTIECalculateViewController::applyDecimalPointRule() {
    if (const auto point = keyButton(".")) {
        const auto current = currentTextField();
        setKeyEnabled(*point, current && takesDecimalPoint(current->accessibilityIdentifier()));
    }
}

frame::CalculationJob
HTTIECalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto mode = input.mode.value_or(Model::modeA);
    // The job captures the texts and the mode but not the screen. All five texts go along in each
    // mode, each with its field id so that the model can name the field at fault; a missing mode
    // counts as A.
    return [alpha = input.text(kAlpha), h0 = input.text(kH0), k1 = input.text(kK1),
            k2 = input.text(kK2), n = input.text(kN), mode](CalculationContext& context) {
        return KivoHypothesisTestTypeIError(context).calculate(alpha, kAlpha, h0, kH0, k1, kK1, k2,
                                                               kK2, n, kN, mode);
    };
}

} // namespace quarvel
