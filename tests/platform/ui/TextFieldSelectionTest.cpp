/*
 * Drives a FloatingLabelTextField through its editing calls and checks the stored text and the
 * selected range after them. Ranges count UTF-16 units while the strings hold UTF-8, so the cases
 * mix characters of one, two and four bytes. The first two tests walk through tables, with a new
 * field for each case. The later ones check whole-text changes, range replacement and a delegate
 * that can refuse an edit or the start of editing.
 */
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quarvel::ui {
// Stands in the namespace of TextRange so that argument-dependent lookup finds it, both for the
// messages streamed below and for the values GoogleTest prints when a comparison fails.
std::ostream& operator<<(std::ostream& out, const TextRange& range) {
    return out << "{" << range.location << "," << range.length << "}";
}
} // namespace quarvel::ui

using quarvel::ui::FloatingLabelTextField;
using quarvel::ui::TextFieldDelegate;
using quarvel::ui::TextRange;

namespace {

// "😀" is one character of two UTF-16 units; "é" is one unit in two UTF-8 bytes.
const std::string kSmile = "\xF0\x9F\x98\x80";
const std::string kEAcute = "\xC3\xA9";

// One edit on a new field. Because an empty insert selects deleteBackward, this table cannot
// express inserting an empty string.
struct Edit {
    const char* name;
    std::string text;
    TextRange selection;
    std::string insert; // empty: deleteBackward
    std::string expectedText;
    TextRange expectedSelection;
};

TEST(TextFieldSelection, KeyboardEditsAtTheCursor) {
    // Positions are in units: in "a" plus the emoji, the emoji takes units 1 and 2, so the end is
    // 3. Replacing {1, 3} in "12345" removes "234", puts "+" at 1 and leaves the cursor at 2. The
    // last case splits its literal because a "1" straight after \x80 would be read as part of the
    // hex escape.
    const std::vector<Edit> cases{
        {"insert at end", "12", {2, 0}, "3", "123", {3, 0}},
        {"insert at start", "12", {0, 0}, "x", "x12", {1, 0}},
        {"insert replaces selection", "12345", {1, 3}, "+", "1+5", {2, 0}},
        {"insert after emoji", "a" + kSmile, {3, 0}, "b", "a" + kSmile + "b", {4, 0}},
        {"insert emoji counts two units", "ab", {1, 0}, kSmile, "a" + kSmile + "b", {3, 0}},
        {"insert after accented", kEAcute + "x", {1, 0}, "y", kEAcute + "yx", {2, 0}},
        {"delete before cursor", "123", {2, 0}, "", "13", {1, 0}},
        {"delete at start does nothing", "123", {0, 0}, "", "123", {0, 0}},
        {"delete selection only", "12345", {1, 3}, "", "15", {1, 0}},
        {"delete whole emoji", "a" + kSmile + "b", {3, 0}, "", "ab", {1, 0}},
        {"delete accented", "x" + kEAcute, {2, 0}, "", "x", {1, 0}},
        {"delete non-BMP letter",
         "\xF0\x9D\x90\x80"
         "1",
         {2, 0},
         "",
         "1",
         {0, 0}},
    };
    for (const auto& edit : cases) {
        auto field = std::make_shared<FloatingLabelTextField>();
        field->setText(edit.text);
        // The selection must come after the text: setText moves the cursor to the end, and a range
        // is clamped to the text present when it is set.
        field->setSelectedRange(edit.selection);
        if (edit.insert.empty()) {
            field->deleteBackward();
        } else {
            field->insertText(edit.insert);
        }
        EXPECT_EQ(field->text(), edit.expectedText) << edit.name;
        EXPECT_EQ(field->selectedRange(), edit.expectedSelection)
            << edit.name << ": got " << field->selectedRange();
    }
}

struct Clamp {
    const char* name;
    std::string text;
    TextRange requested;
    TextRange expected;
};

TEST(TextFieldSelection, SelectionsAreClampedToTheText) {
    // A negative location moves to 0 but keeps its length, so {-5, 2} gives {0, 2}. With INT64_MAX
    // as length, location plus length would overflow, yet the result must be the two units left.
    // Inside a surrogate pair an empty range moves forward, while a range with a length widens at
    // both ends to take in the whole character: {2, 1} becomes {1, 2}.
    const std::vector<Clamp> cases{
        {"inside", "abc", {1, 1}, {1, 1}},
        {"negative location", "abc", {-5, 2}, {0, 2}},
        {"negative length", "abc", {1, -1}, {1, 0}},
        {"past the end", "abc", {10, 3}, {3, 0}},
        {"length past the end", "abc", {2, 100}, {2, 1}},
        {"huge length", "abc", {1, INT64_MAX}, {1, 2}},
        {"cursor inside pair moves forward", kSmile + "x", {1, 0}, {2, 0}},
        {"start inside pair moves back", "x" + kSmile, {2, 1}, {1, 2}},
        {"end inside pair moves forward", kSmile + kSmile, {0, 3}, {0, 4}},
        {"empty text", "", {3, 3}, {0, 0}},
    };
    for (const auto& c : cases) {
        auto field = std::make_shared<FloatingLabelTextField>();
        field->setText(c.text);
        field->setSelectedRange(c.requested);
        EXPECT_EQ(field->selectedRange(), c.expected)
            << c.name << ": requested " << c.requested << " got " << field->selectedRange();
    }
}

TEST(TextFieldSelection, SetTextPutsCursorAtEndAndCountsUtf16) {
    auto field = std::make_shared<FloatingLabelTextField>();
    field->setText("1" + kSmile + kEAcute);
    // One unit for "1", two for the emoji and one for the accented letter make 4, although the
    // text is seven bytes long.
    EXPECT_EQ(field->utf16Length(), 4);
    EXPECT_EQ(field->selectedRange(), (TextRange{4, 0}));
    EXPECT_EQ(field->textInRange({1, 2}), kSmile);
    // Ill-formed UTF-8 never reaches the stored text.
    field->setText("a\xFF"
                   "b");
    // The byte FF cannot occur in UTF-8 and is replaced by U+FFFD, which is EF BF BD. The literals
    // are split before "b" because it is a hex digit too.
    EXPECT_EQ(field->text(), "a\xEF\xBF\xBD"
                             "b");
}

TEST(TextFieldSelection, ReplaceRangeLeavesCursorAfterNewText) {
    auto field = std::make_shared<FloatingLabelTextField>();
    field->setText("1/2");
    field->replace({1, 1}, "");
    EXPECT_EQ(field->text(), "12");
    // A range of length 0 removes nothing, so this is a plain insertion between "1" and "2".
    field->replace({1, 0}, "\xCF\x80\xCF\x80"); // two one-unit characters
    EXPECT_EQ(field->text(), "1\xCF\x80\xCF\x80"
                             "2");
    // The cursor is 1 plus the two inserted units, not plus their four bytes.
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
}

// Answers with its two flags and notes each proposed change before answering, so refused edits are
// recorded as well.
struct RecordingDelegate : TextFieldDelegate {
    bool allowBegin = true;
    bool allowChange = true;
    int selectionChanges = 0;
    std::vector<std::pair<TextRange, std::string>> asked;

    bool textFieldShouldBeginEditing(FloatingLabelTextField&) override { return allowBegin; }
    bool textFieldShouldChangeCharacters(FloatingLabelTextField&, TextRange range,
                                         const std::string& replacement) override {
        asked.emplace_back(range, replacement);
        return allowChange;
    }
    void textFieldDidChangeSelection(FloatingLabelTextField&) override { ++selectionChanges; }
};

TEST(TextFieldSelection, DelegateDecidesEditsAndFirstResponder) {
    auto delegate = std::make_shared<RecordingDelegate>();
    auto field = std::make_shared<FloatingLabelTextField>();
    field->setDelegate(delegate);
    field->setText("ab");

    delegate->allowChange = false;
    EXPECT_FALSE(field->insertText("c"));
    EXPECT_EQ(field->text(), "ab");
    // Only insertText asked the delegate; the setText above went through without a question.
    ASSERT_EQ(delegate->asked.size(), 1U);
    // The range is the part about to be replaced, here the empty one at the end of "ab".
    EXPECT_EQ(delegate->asked[0].first, (TextRange{2, 0}));

    delegate->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    delegate->allowBegin = true;
    // The delegate agrees again by now, so this refusal comes from the disabled state alone.
    field->setEnabled(false);
    EXPECT_FALSE(field->becomeFirstResponder());
    field->setEnabled(true);
    EXPECT_TRUE(field->becomeFirstResponder());

    // Only one field edits at a time.
    auto other = std::make_shared<FloatingLabelTextField>();
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->showsSystemKeyboard());

    // Earlier steps may have reported selection changes already, so only the difference counts.
    // The move from 2 to 0 must report exactly one.
    const int before = delegate->selectionChanges;
    field->setCursor(0);
    EXPECT_EQ(delegate->selectionChanges, before + 1);
}

} // namespace
