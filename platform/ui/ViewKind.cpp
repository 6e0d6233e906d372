/*
 * Turns the view kind, text alignment and content mode enums into fixed strings, and sorts the
 * button kinds from the rest. Each name function is a plain switch with a fallback after it, and
 * no function here keeps state or allocates. The serializer writes the kind names into its JSON,
 * and the window's tap dispatch relies on the button test before it casts a view.
 */
#include "platform/ui/ViewKind.h"

#include "platform/ui/Geometry.h"

namespace quarvel::ui {

// The result is a string literal, so it stays valid for the whole run and must not be freed.
// Changing a string here changes the "kind" value that serializeTree writes.
const char* viewKindName(ViewKind kind) {
    switch (kind) {
    case ViewKind::View:
        return "view";
    case ViewKind::Label:
        return "label";
    case ViewKind::LatexLabel:
        return "latexLabel";
    case ViewKind::ImageView:
        return "imageView";
    case ViewKind::Button:
        return "button";
    case ViewKind::FlatButton:
        return "flatButton";
    case ViewKind::IconButton:
        return "iconButton";
    case ViewKind::FloatingActionButton:
        return "floatingActionButton";
    case ViewKind::SegmentedControl:
        return "segmentedControl";
    case ViewKind::Slider:
        return "slider";
    case ViewKind::Switch:
        return "switch";
    case ViewKind::StackView:
        return "stackView";
    case ViewKind::ScrollView:
        return "scrollView";
    case ViewKind::ActivityIndicator:
        return "activityIndicator";
    case ViewKind::SearchBar:
        return "searchBar";
    case ViewKind::StarRating:
        return "starRating";
    case ViewKind::FloatingLabelTextField:
        return "floatingLabelTextField";
    case ViewKind::TableView:
        return "tableView";
    case ViewKind::TableCell:
        return "tableCell";
    case ViewKind::CollectionView:
        return "collectionView";
    case ViewKind::CollectionCell:
        return "collectionCell";
    case ViewKind::CollectionReusableView:
        return "collectionReusableView";
    case ViewKind::OnboardingPager:
        return "onboardingPager";
    case ViewKind::VideoPlayer:
        return "videoPlayer";
    case ViewKind::Chart:
        return "chart";
    case ViewKind::Drawing:
        return "drawing";
    case ViewKind::Toast:
        return "toast";
    case ViewKind::LoadingOverlay:
        return "loadingOverlay";
    case ViewKind::Window:
        return "window";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. The switch has
    // no default, which lets a compiler warn when a new kind has no case.
    return "view";
}

// Window::tap casts to Button on the strength of this test, so a kind may be listed here only if
// its views derive from Button.
bool isButtonKind(ViewKind kind) {
    return kind == ViewKind::Button || kind == ViewKind::FlatButton ||
           kind == ViewKind::IconButton || kind == ViewKind::FloatingActionButton;
}

const char* textAlignmentName(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Natural:
        return "natural";
    case TextAlignment::Left:
        return "left";
    case TextAlignment::Center:
        return "center";
    case TextAlignment::Right:
        return "right";
    case TextAlignment::Justified:
        return "justified";
    }
    return "natural";
}

const char* contentModeName(ContentMode mode) {
    switch (mode) {
    case ContentMode::ScaleToFill:
        return "scaleToFill";
    case ContentMode::ScaleAspectFit:
        return "scaleAspectFit";
    case ContentMode::ScaleAspectFill:
        return "scaleAspectFill";
    case ContentMode::Center:
        return "center";
    case ContentMode::Top:
        return "top";
    case ContentMode::Bottom:
        return "bottom";
    case ContentMode::Left:
        return "left";
    case ContentMode::Right:
        return "right";
    }
    // A value outside the enumerators gets the same name as ScaleToFill.
    return "scaleToFill";
}

} // namespace quarvel::ui
