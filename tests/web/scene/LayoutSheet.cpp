/*
 * Builds two presentable screens for the test scene: a form sheet that gathers layout cases, and a
 * full-screen onboarding pager. The form sheet creates its views once in loadView, and its table
 * and grid pull their cells from two small data sources backed by fixed content. Buttons at the
 * bottom then act on the table and field kept as members, or present a popover over the sheet. The
 * two factory functions set the presentation style before handing the controller over, so a caller
 * just has to present it.
 */
#include "LayoutSheet.h"

#include "SceneViews.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnboardingPager.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <array>
#include <string>
#include <vector>

namespace quarvel::testscene {

namespace {

// Steps of very different typeset heights: a plain line, fractions and a nested fraction.
constexpr std::array kSteps{
    "x = 1", "\\frac{1}{2} + \\frac{3}{4} = \\frac{5}{4}",
    "y = 2", "\\dfrac{\\dfrac{1}{2} + \\dfrac{1}{3}}{\\dfrac{3}{4}} = \\dfrac{10}{9}",
    "z = 3", "w = \\sqrt{2}",
};

// Feeds the table from kSteps and ignores the section number, so any section asked about reports
// the same six rows. Cells come from the table's "step" registration, which must be in place
// before rows are requested.
class StepSource : public ui::TableViewDataSource {
public:
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(kSteps.size()); }
    std::shared_ptr<ui::TableCell> cellForRow(ui::TableView& table, ui::IndexPath path) override {
        // The cast gives null both when the table hands back no cell and when the cell is of
        // another type, so one check covers the two cases.
        auto cell =
            std::dynamic_pointer_cast<ui::LatexTableCell>(table.dequeueReusableCell("step"));
        if (!cell) {
            return nullptr;
        }
        // A row outside 0 to 5 makes at() throw; a negative row turns into a huge index in the
        // cast and throws as well.
        cell->setLatex(kSteps.at(static_cast<std::size_t>(path.row)));
        // A dequeued cell may have served another row, so text and font size are both set on each
        // request.
        cell->latexLabel()->setFontSize(18);
        return cell;
    }
};

// Makes a new cell with its own label on each request, so unlike the table the grid needs no cell
// registration.
class TileSource : public ui::CollectionViewDataSource {
public:
    int numberOfItems(ui::CollectionView&, int) override { return 6; }
    std::shared_ptr<ui::CollectionCell> cellForItem(ui::CollectionView&,
                                                    ui::IndexPath path) override {
        auto cell = std::make_shared<ui::CollectionCell>();
        cell->setBackgroundColor(ui::Color::systemColor(ui::SystemColor::SystemGray4));
        auto title = std::make_shared<ui::Label>();
        // Rows count from zero and titles from one: row 0 reads "Tile 1" and row 5 reads "Tile 6".
        title->setText("Tile " + std::to_string(path.row + 1));
        cell->contentView()->addSubview(title);
        return cell;
    }
};

// A small popover with a button that closes it.
class Popover : public ui::ViewController {
protected:
    void loadView() override {
        auto stack = makeStack(ui::Axis::Vertical);
        stack->setAccessibilityIdentifier("popover");
        auto label = std::make_shared<ui::Label>();
        label->setText("Picked");
        stack->addArrangedSubview(label);
        stack->addArrangedSubview(makeButton("Done", [this] { dismiss(false); }));
        setView(stack);
    }
};

class LayoutSheet : public ui::ViewController {
protected:
    void loadView() override {
        auto stack = makeStack(ui::Axis::Vertical, 8);
        setView(stack);

        auto title = std::make_shared<ui::Label>();
        title->setText("Layout");
        title->setAccessibilityIdentifier("systemLabel");
        title->setTextColor(ui::Color::systemColor(ui::SystemColor::Label));
        stack->addArrangedSubview(title);

        // A table inside a stack view has no width of its own: its rows must flow.
        table_ = std::make_shared<ui::TableView>();
        table_->setAccessibilityIdentifier("steps");
        // The name must match the one StepSource dequeues, and the factory must produce
        // LatexTableCell, or the cast there fails and the row gets no cell.
        table_->registerCell("step", [] { return std::make_shared<ui::LatexTableCell>(); });
        table_->adoptDataSource(std::make_shared<StepSource>());
        table_->reloadData();
        stack->addArrangedSubview(table_);

        auto grid = std::make_shared<ui::CollectionView>();
        grid->setAccessibilityIdentifier("grid");
        // Six tiles 100 wide need 600 before any gaps, so a narrower grid has to break them over
        // several lines.
        grid->layout().itemSize = ui::Size{100, 60};
        grid->adoptDataSource(std::make_shared<TileSource>());
        grid->reloadData();
        stack->addArrangedSubview(grid);

        field_ = std::make_shared<ui::FloatingLabelTextField>();
        field_->setAccessibilityIdentifier("marked");
        field_->setPlaceholder("b");
        field_->setBorderShown(true);
        field_->setPlaceholderColor(ui::Color::rgba(0, 0, 1));
        field_->setActivePlaceholderColor(ui::Color::rgba(0, 0.5, 0));
        field_->setPlaceholderFont(ui::Font::systemFont(10));
        stack->addArrangedSubview(field_);

        auto buttons = makeStack(ui::Axis::Horizontal);
        // Marked half-transparent red, so the test sees that the alpha arrives too.
        buttons->addArrangedSubview(
            makeButton("Mark", [this] { field_->setBorderColor(ui::Color::rgba(1, 0, 0, 0.5)); }));
        // Passing nullopt withdraws the colour that Mark set; the border itself stays switched on
        // by setBorderShown above.
        buttons->addArrangedSubview(
            makeButton("Unmark", [this] { field_->setBorderColor(std::nullopt); }));
        // The tall row's bottom to the table's bottom: only the display knows where that is.
        buttons->addArrangedSubview(makeButton("Scroll", [this] {
            // Row 3 is the nested fraction in kSteps, the tallest of the steps, so its real height
            // matters most for where the scroll ends.
            table_->scrollToRow({0, 3}, ui::ScrollPosition::Bottom);
        }));
        auto pick = std::make_shared<ui::Button>();
        pick->setTitle("Pick");
        pick->on(ui::ControlEvent::TouchUpInside, [this](ui::Button& source) {
            auto popover = std::make_shared<Popover>();
            popover->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
            popover->setPreferredContentSize(ui::Size{200, 120});
            // The popover is anchored to the pressed button through a weak pointer, so it does not
            // keep that button alive. Style, size and anchor are all set before present is called.
            popover->popoverPresentation().sourceView = source.weak_from_this();
            present(popover, false);
        });
        buttons->addArrangedSubview(pick);
        buttons->addArrangedSubview(makeButton("Close", [this] { dismiss(true); }));
        stack->addArrangedSubview(buttons);
    }

private:
    // Kept as members because the Scroll, Mark and Unmark actions use them after loadView has
    // returned; the title and grid are not needed again and stay local.
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::FloatingLabelTextField> field_;
};

class Onboarding : public ui::ViewController {
protected:
    void loadView() override {
        // The pages are filled in completely before being moved into the pager. The second one
        // sets no image name and so keeps the default.
        std::vector<ui::OnboardingPage> pages(2);
        pages[0].title = "Welcome";
        pages[0].imageName = "plus";
        pages[0].text = "Type your numbers.";
        pages[0].advanceButtonTitle = "Next";
        pages[1].title = "Solutions";
        pages[1].text = "Every step explained.";
        pages[1].advanceButtonTitle = "Start";
        auto pager = ui::OnboardingPager::make(std::move(pages), {}, [this] { dismiss(false); });
        pager->setAccessibilityIdentifier("onboarding");
        setView(pager);
    }
};

} // namespace

std::shared_ptr<ui::ViewController> makeOnboarding() {
    auto onboarding = std::make_shared<Onboarding>();
    onboarding->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    return onboarding;
}

std::shared_ptr<ui::ViewController> makeLayoutSheet() {
    auto sheet = std::make_shared<LayoutSheet>();
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    return sheet;
}

} // namespace quarvel::testscene
