#include "calculators/quadratics/BFCalculateViewController.h"

#include "calculators/quadratics/KivoBinomialFormula.h"
#include "core/LatexNumberText.h"
#include "platform/ui/Utf16Text.h"
#include "shell/CalcManager.h"
#include "shell/ShellState.h"

#include <algorithm>

namespace quarvel {

namespace binomialTyping {
namespace {

bool holdsLetter(std::string_view text) {
    return text.find_first_of("xy") != std::string_view::npos;
}

std::string withoutBrackets(std::string text) {
    std::erase_if(text, [](char c) { return c == '(' || c == ')'; });
    return text;
}

} // namespace

frame::TextEdit keyEdit(std::string_view title, char letter, const std::string& text,
                        std::int64_t cursor) {
    // A key typed into a term that already holds its letter starts the term anew.
    std::string term = holdsLetter(text) ? std::string() : text;
    std::int64_t at = holdsLetter(text) ? 0 : cursor;
    std::string inserted(title);
    if (title == kVariableKey) {
        inserted = std::string(1, letter);
        if (term.find('/') != std::string::npos) {
            // The letter multiplies the whole fraction, wherever the cursor stood.
            term = "(" + term + ")";
            at = ui::utf16::length(term);
        }
    }
    term.insert(ui::utf16::byteOffset(term, at), inserted);
    return {term, at + 1};
}

frame::TextEdit afterDelete(const std::string& removed, frame::TextEdit edit) {
    if (!holdsLetter(removed)) {
        return edit;
    }
    edit.text = withoutBrackets(std::move(edit.text));
    edit.cursor = ui::utf16::length(edit.text);
    return edit;
}

} // namespace binomialTyping

namespace {

using frame::calculateKey;
using frame::deleteKey;
using frame::key;

frame::CalculatorSettings binomialFormulaSettings() {
    frame::CalculatorSettings settings;
    settings.fields = {
        {{BFCalculateViewController::kA, "a"}, {BFCalculateViewController::kB, "b"}}};
    settings.keypad = {
        {key("7"), key("8"), key("9"), deleteKey()},
        {key("4"), key("5"), key("6"), key("/", 101)},
        {key("1"), key("2"), key("3"), key("-", 101)},
        {key("0"), key("."), key(binomialTyping::kVariableKey, 101), calculateKey()},
    };
    return settings;
}

// The formulas as the control's segments show them, in the model's order.
constexpr const char* kSegmentTitles[] = {"(a+b)²", "(a−b)²", "(a+b)(a−b)"};

ui::ImageName formulaImage(std::int64_t formula) {
    return ui::ImageName::resource("bf_form" + std::to_string(formula));
}

// "a = … \quad b = …" of the values the texts are read as, the way the calculation reads them
// (so '(1/2)x' is a half x, not 1 over 2x); the typed texts when they do not read.
std::string summaryLatex(const std::string& aText, const std::string& bText) {
    const bool withFraction =
        aText.find('/') != std::string::npos || bText.find('/') != std::string::npos;
    const auto a = KivoBinomialFormula::readTerm(aText, 'x', withFraction);
    const auto b = KivoBinomialFormula::readTerm(bText, 'y', withFraction);
    if (!a || !b) {
        return "a = " + aText + " \\quad b = " + bText;
    }
    const auto written = [](const Digit& digit) {
        return digitLatex(digit, {}, BracketMode::never, false, false, 10);
    };
    return "a = " + written(*a) + " \\quad b = " + written(*b);
}

} // namespace

BFCalculateViewController::BFCalculateViewController()
    : CalculatorScreen(binomialFormulaSettings()) {}

void BFCalculateViewController::registerScene(ui::SceneRegistry& registry) {
    registry.registerScene("BFMain", "CalculateViewController",
                           [] { return std::make_shared<BFCalculateViewController>(); });
}

void BFCalculateViewController::buildInputs(ui::StackView& container) {
    formulaControl_ = std::make_shared<ui::SegmentedControl>();
    formulaControl_->setAccessibilityIdentifier(kFormulaControlId);
    for (int index = 0; index < 3; ++index) {
        formulaControl_->insertSegment(kSegmentTitles[index], index);
    }
    formulaControl_->setSelectedSegmentIndex(0);
    container.addArrangedSubview(formulaControl_);

    formulaImageView_ = std::make_shared<ui::ImageView>(formulaImage(0));
    formulaImageView_->setAccessibilityIdentifier("formulaImageView");
    formulaImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    container.addArrangedSubview(formulaImageView_);

    CalculatorScreen::buildInputs(container);
}

void BFCalculateViewController::viewDidLoad() {
    // Kept inputs carry the formula too; the frame restores it only from a history pick.
    std::optional<std::int64_t> keptFormula;
    auto& history = shell::CalcManager::shared();
    if (!history.currentSelectedCalculation && history.currentCalculation) {
        const auto& setup = history.currentCalculation->setupParameter;
        const auto found = setup.find("inputCalculationSelection");
        const auto* mode = found == setup.end() ? nullptr : found->second.as<std::int64_t>();
        keptFormula = mode != nullptr ? *mode : 0;
    }
    CalculatorScreen::viewDidLoad();
    if (keptFormula) {
        setMode(*keptFormula);
    }

    formulaControl_->onValueChanged(*this, &BFCalculateViewController::segmentedControlTapped);
    // Typing here has rules of its own (the letter key, starting a term anew, deleting a letter).
    for (const auto& row : settings().keypad) {
        for (const auto& spec : row) {
            if (spec.effect != frame::KeyEffect::Insert) {
                continue;
            }
            if (const auto button = keyButton(spec.title)) {
                button->removeActions(ui::ControlEvent::TouchUpInside);
                button->onTap(*this, &BFCalculateViewController::tappedBinomialKey);
            }
        }
    }
    if (const auto button = deleteButton()) {
        button->removeActions(ui::ControlEvent::TouchUpInside);
        button->onTap(*this, &BFCalculateViewController::tappedBinomialDelete);
    }
}

void BFCalculateViewController::viewWillDisappear(bool animated) {
    CalculatorScreen::viewWillDisappear(animated);
    auto& history = shell::CalcManager::shared();
    if (history.currentCalculation) {
        history.currentCalculation->setupParameter["inputCalculationSelection"] = choosenFormula_;
    }
}

void BFCalculateViewController::setMode(std::int64_t mode) {
    choosenFormula_ = mode >= 0 && mode <= 2 ? mode : 0;
    if (formulaControl_) {
        formulaControl_->setSelectedSegmentIndex(static_cast<int>(choosenFormula_));
    }
    if (formulaImageView_) {
        formulaImageView_->setImage(formulaImage(choosenFormula_));
    }
}

void BFCalculateViewController::segmentedControlTapped(ui::SegmentedControl& control) {
    const int index = control.selectedSegmentIndex();
    if (index >= 0 && index <= 2) {
        setMode(index);
    }
}

void BFCalculateViewController::tappedBinomialKey(ui::FlatButton& keyButton) {
    const auto current = currentTextField();
    if (shell::isCalculating() || !current) {
        return;
    }
    const auto before = current->text();
    const auto cursor = current->selectedRange().location;
    current->replace(current->selectedRange(), "");
    if (!current->isFirstResponder()) {
        current->setCursor(cursor);
        didEditCurrentField(key(keyButton.title()), current->text() != before);
        return;
    }
    const bool isFieldA = current == field(kA);
    const auto edit =
        binomialTyping::keyEdit(keyButton.title(), isFieldA ? 'x' : 'y', current->text(), cursor);
    current->setText(edit.text);
    current->setCursor(edit.cursor);
    didEditCurrentField(key(keyButton.title()), current->text() != before);
    if (keyButton.title() != binomialTyping::kVariableKey) {
        return;
    }
    // After the letter the next term is due: a hands on to b, b to no field.
    current->resignFirstResponder();
    if (isFieldA) {
        if (const auto next = field(kB)) {
            next->becomeFirstResponder();
        }
    }
}

void BFCalculateViewController::tappedBinomialDelete() {
    const auto current = currentTextField();
    if (shell::isCalculating() || !current) {
        return;
    }
    auto edit = frame::applyDelete(*current);
    if (!edit) {
        return;
    }
    const auto& text = current->text();
    const auto from = ui::utf16::byteOffset(text, edit->cursor);
    const auto removed = text.substr(from, text.size() - edit->text.size());
    edit = binomialTyping::afterDelete(removed, std::move(*edit));
    current->setText(edit->text);
    current->setCursor(edit->cursor);
    didEditCurrentField(deleteKey(), true);
}

frame::CalculationJob
BFCalculateViewController::makeCalculation(const frame::CalculationInput& input) {
    const auto textOf = [&input](const char* id) -> std::optional<std::string> {
        const auto& text = input.text(id);
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    return [aText = textOf(kA), aTag = input.tag(kA), bText = textOf(kB), bTag = input.tag(kB),
            formula = choosenFormula_] {
        KivoBinomialFormula model;
        auto result = model.calculate(aText, aTag, bText, bTag, formula);
        frame::CalculationOutcome outcome;
        if (result.error) {
            outcome.error = std::string(rawValue(*result.error));
            if (result.errorTag) {
                outcome.errorTags.push_back(*result.errorTag);
            }
            return outcome;
        }
        outcome.steps = result.steps.value_or(SolutionSteps{});
        outcome.summary = summaryLatex(aText.value_or(""), bText.value_or(""));
        return outcome;
    };
}

} // namespace quarvel
