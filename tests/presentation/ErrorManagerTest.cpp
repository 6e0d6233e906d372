/*
 * Tests locking of surplus input fields and reporting of input errors. The first group gives an
 * ErrorManager a list of fields and a required count, then calls updateFields after each change,
 * since the fields are re-evaluated only by that call. The second group follows a failure through
 * reportError: a console line, an analytics event, a border on the affected fields, and a toast or
 * an alert. The last test checks the message texts alone, without a window.
 */
#include "presentation/ErrorManager.h"

#include "PresentationTestSupport.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "presentation/Colors.h"
#include "presentation/ViewManager.h"

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using ui::Color;
using ui::FloatingLabelTextField;

// The parent view keeps the field alive. With a null parent the field stays loose, and only the
// returned pointer holds it.
std::shared_ptr<FloatingLabelTextField> makeField(const std::shared_ptr<ui::View>& parent,
                                                  std::string text = "") {
    auto field = std::make_shared<FloatingLabelTextField>();
    field->setText(std::move(text));
    if (parent) {
        parent->addSubview(field);
    }
    return field;
}

class UpdateFieldsTest : public testsupport::PresentationFixture {
protected:
    ErrorManager manager;
    std::shared_ptr<ui::View> form = std::make_shared<ui::View>();
};

// Two fields are required: with "1" and "2" filled, the empty third is disabled and takes the
// disabled background. Emptying one drops the count to 1, and all three are enabled again.
TEST_F(UpdateFieldsTest, LocksTheEmptyFieldsOnceEnoughAreFilled) {
    auto a = makeField(form, "1");
    auto b = makeField(form, "2");
    auto c = makeField(form);
    manager.setAllFields({a, b, c});
    manager.setRequiredAmountOfFields(2);
    manager.updateFields();
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(c->isEnabled());
    EXPECT_EQ(c->backgroundLayerColor(), disabledFieldBackgroundColor());
    EXPECT_EQ(a->backgroundLayerColor(), enabledFieldBackgroundColor());

    b->setText("");
    manager.updateFields();
    for (const auto& field : {a, b, c}) {
        EXPECT_TRUE(field->isEnabled());
        EXPECT_EQ(field->backgroundLayerColor(), enabledFieldBackgroundColor());
    }

    // Only an empty string counts as unfilled; text is not trimmed, so the count is back at 2 and
    // the third field locks.
    b->setText(" "); // a blank counts as filled
    manager.updateFields();
    EXPECT_FALSE(c->isEnabled());
}

// A required count of zero or less makes updateFields do nothing. The field disabled beforehand
// would be enabled again by a normal pass, and the other would receive a background colour;
// neither may happen.
TEST_F(UpdateFieldsTest, NothingRequiredLeavesEveryFieldAsItIs) {
    auto a = makeField(form, "1");
    auto b = makeField(form);
    b->setEnabled(false);
    manager.setAllFields({a, b});
    for (std::int64_t required : {0, -3}) {
        manager.setRequiredAmountOfFields(required);
        manager.updateFields();
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(a->backgroundLayerColor().has_value());
    }
}

// A field takes part only if it has a parent and that parent is not hidden. Of the three filled
// fields only one qualifies, so a requirement of 2 is not met and the empty field stays enabled,
// while a requirement of 1 locks it.
TEST_F(UpdateFieldsTest, FieldsWithoutAShownParentAreNotCountedOrTouched) {
    auto hiddenGroup = std::make_shared<ui::View>();
    hiddenGroup->setHidden(true);
    form->addSubview(hiddenGroup);
    auto shown = makeField(form, "1");
    auto inHidden = makeField(hiddenGroup, "2");
    // Disabled in advance because a pass that finds too few filled fields enables the ones it
    // handles; staying disabled shows that this one was skipped.
    inHidden->setEnabled(false);
    auto loose = makeField(nullptr, "3");
    auto empty = makeField(form);
    auto selfHidden = makeField(form); // its own hidden flag is not consulted
    selfHidden->setHidden(true);
    manager.setAllFields({shown, inHidden, loose, empty, selfHidden});
    manager.setRequiredAmountOfFields(2);
    manager.updateFields();
    EXPECT_TRUE(empty->isEnabled()); // only one filled field counts
    EXPECT_FALSE(inHidden->isEnabled());
    EXPECT_FALSE(inHidden->backgroundLayerColor().has_value());
    EXPECT_FALSE(loose->backgroundLayerColor().has_value());

    manager.setRequiredAmountOfFields(1);
    manager.updateFields();
    EXPECT_FALSE(empty->isEnabled());
    EXPECT_FALSE(selfHidden->isEnabled());
    EXPECT_FALSE(inHidden->backgroundLayerColor().has_value());
}

// The manager does not keep fields alive: once the inner scope ends, the old form and its fields
// are destroyed and allFields() returns an empty list, not null entries. updateFields must cope
// with having no fields left even though one is still required.
TEST_F(UpdateFieldsTest, FieldsOfAScreenThatIsGoneAreForgotten) {
    {
        auto oldForm = std::make_shared<ui::View>();
        manager.setAllFields({makeField(oldForm, "1"), makeField(oldForm)});
    }
    manager.setRequiredAmountOfFields(1);
    EXPECT_TRUE(manager.allFields().empty());
    manager.updateFields();

    auto next = makeField(form);
    manager.setAllFields({next});
    EXPECT_EQ(manager.allFields(), TextFieldList{next});
}

class ReportErrorTest : public testsupport::WindowPresentationFixture {
protected:
    // Toasts are recognised as labels placed directly in the root view; labels nested deeper are
    // not found.
    std::vector<std::shared_ptr<ui::Label>> toasts() const {
        std::vector<std::shared_ptr<ui::Label>> found;
        for (const auto& view : root->view()->subviews()) {
            if (auto toast = std::dynamic_pointer_cast<ui::Label>(view)) {
                found.push_back(toast);
            }
        }
        // In the order of the subviews, so the last entry is the toast added most recently.
        return found;
    }
    // What reportError showed: the toast text, "alert:<message>" or "" for nothing.
    std::string shown() {
        // Lets queued work run first, since an alert or toast may not be in place as soon as
        // reportError returns.
        loop().runUntilIdle();
        if (auto alert = presentedAlert<ui::AlertController>()) {
            std::string text = "alert:" + alert->message().value_or("");
            EXPECT_EQ(alert->title(), "Error");
            EXPECT_EQ(alert->actions().size(), 1U);
            // Closes the alert and lets a second pass on the loop's clock, so that the next table
            // row does not find the previous alert still presented.
            alert->performAction(0);
            loop().advance(1);
            return text;
        }
        const auto all = toasts();
        std::string text = all.empty() ? "" : all.back()->text();
        for (const auto& toast : all) {
            // Toasts stay for seconds, so they are taken away here; otherwise a later row that
            // showed nothing would read the text of an earlier one.
            toast->removeFromSuperview();
        }
        return text;
    }
};

// Missing input is marked orange and has its own console wording; the other failures in the table
// are marked red. Bounds follow the identifier after a "§", as in mustBeLessThanX§200. The
// opposition error is the one row shown as an alert and not as a toast.
TEST_F(ReportErrorTest, MarksTheFieldsLogsAndShowsTheMessage) {
    const Color orange = Color::systemColor(ui::SystemColor::SystemOrange);
    const Color red = Color::systemColor(ui::SystemColor::SystemRed);
    const struct {
        InputFailure failure;
        const char* console;
        Color marking;
        const char* shown;
    } cases[] = {
        {{InputError::notEnoughInputValues, {}},
         "INPUT: NOT ENOUGH INPUT VALUES",
         orange,
         "@notEnoughInputValues"},
        {InputFailure::lessThan(200, {}), "INPUT ERROR: mustBeLessThanX§200", red,
         "The value must be less than 200."},
        {InputFailure::greaterThan(0, {}), "INPUT ERROR: mustBeGreatherThanX§0", red,
         "The value must be greater than 0."},
        {InputFailure::atMost(1000, {}), "INPUT ERROR: mustBeAtMostX§1000", red,
         "The value must be at most 1000."},
        {InputFailure::between(0, 1, {}), "INPUT ERROR: mustBeBiggerThanXAndLessThanY§0§1", red,
         "The value must be greater than 0 and less than 1."},
        {InputFailure::betweenInclusive(0, 1, {}), "INPUT ERROR: mustBeBetweenXAndYInclusive§0§1",
         red, "The value must be between 0 and 1, inclusive."},
        {{InputError::inputParameterError, {}},
         "INPUT ERROR: inputParameterError",
         red,
         "@inputParameterError"},
        {{InputError::oppositionError, {}},
         "INPUT ERROR: oppositionError",
         red,
         "alert:@oppositionError"},
    };
    auto form = root->view();
    for (const auto& row : cases) {
        const auto id = row.failure.rawIdentifier();
        SCOPED_TRACE(id);
        auto field = makeField(form, "1");
        // Not passed to reportError, so it must stay without a border: only the listed fields are
        // marked.
        auto other = makeField(form, "2");
        // Emptied for each row so that the size check below proves exactly one event per report.
        analyticsLines.clear();
        testing::internal::CaptureStdout();
        ErrorManager::reportError(row.failure, {field});
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(row.console) + "\n");
        EXPECT_EQ(field->borderColor(), row.marking);
        EXPECT_FALSE(other->borderColor().has_value());
        ASSERT_EQ(analyticsLines.size(), 1U);
        EXPECT_NE(analyticsLines[0].find(R"("name":"kivo_got_error","parameters":{"error_case":")" +
                                         id + "\"}"),
                  std::string::npos)
            << analyticsLines[0];

        std::string expected = row.shown;
        // "@key": the key's own text from the string table.
        if (auto at = expected.find('@'); at != std::string::npos) {
            const auto key = inputErrorFromRawValue(expected.substr(at + 1));
            ASSERT_TRUE(key);
            // Keeps what stands before the "@" and replaces the rest. For "alert:@oppositionError"
            // the prefix "alert:" stays and the key's message follows; for a plain "@key" the
            // prefix is empty.
            expected = expected.substr(0, at) + errorMessageText(InputFailure{*key, {}});
        }
        EXPECT_EQ(shown(), expected);
        field->removeFromSuperview();
        other->removeFromSuperview();
    }
}

// With no fields to mark, the message must still appear. The console line is captured only to keep
// it out of the test output.
TEST_F(ReportErrorTest, AnEmptyFieldListStillShowsTheMessage) {
    testing::internal::CaptureStdout();
    const InputFailure failure{InputError::valuesToBig, {}};
    ErrorManager::reportError(failure, {});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(shown(), errorMessageText(failure));
}

// The steps add up to 2.99, 3.99, 4.98 and 5.00 seconds. The toast is fully opaque just before
// three seconds, still present just before five and gone at five.
TEST_F(ReportErrorTest, TheToastFadesAfterThreeSecondsAndGoesAfterFive) {
    ErrorManager::showErrorMessage(InputFailure{InputError::valuesToBig, {}});
    ASSERT_EQ(toasts().size(), 1U);
    const auto toast = toasts().front();
    loop().advance(2.99);
    EXPECT_EQ(toast->alpha(), 1.0);
    loop().advance(1.0);
    EXPECT_GT(toast->alpha(), 0.0);
    // A linear fade from three to five seconds would stand at 1 - 0.99 / 2 = 0.505 here, so the
    // limit of 0.5 tells the two curves apart.
    EXPECT_LT(toast->alpha(), 0.5); // ease-out: most of the fade happens early
    loop().advance(0.99);
    EXPECT_EQ(toasts().size(), 1U);
    loop().advance(0.02);
    EXPECT_TRUE(toasts().empty());
}

// Whole-number bounds appear without decimals, as in 200. The wording also separates strict limits
// ("less than") from inclusive ones ("at most"), and a failure without bounds uses its fixed text.
TEST(ErrorMessageText, AFailureFillsInItsBounds) {
    const struct {
        InputFailure failure;
        const char* text;
    } cases[] = {
        {InputFailure::lessThan(200, {}), "The value must be less than 200."},
        {InputFailure::atMost(50, {}), "The value must be at most 50."},
        {InputFailure::greaterThan(0, {}), "The value must be greater than 0."},
        {InputFailure::between(0, 1, {}), "The value must be greater than 0 and less than 1."},
        {InputFailure{InputError::valuesToBig, {}}, "The values are too big."},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(errorMessageText(row.failure), row.text) << row.failure.rawIdentifier();
    }
}

} // namespace
} // namespace quarvel
