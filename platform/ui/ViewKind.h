#pragma once

namespace quarvel::ui {

// The exact kind of a view. Code that must tell a flat button from a plain button (or a stack
// view from a plain view) compares kinds; a subclass made by a screen keeps its base's kind.
enum class ViewKind {
    View,
    Label,
    LatexLabel,
    ImageView,
    Button,
    FlatButton,
    IconButton,
    FloatingActionButton,
    SegmentedControl,
    Slider,
    Switch,
    StackView,
    ScrollView,
    ActivityIndicator,
    SearchBar,
    StarRating,
    FloatingLabelTextField,
    TableView,
    TableCell,
    CollectionView,
    CollectionCell,
    CollectionReusableView,
    OnboardingPager,
    VideoPlayer,
    Chart,
    Drawing,
    Toast,
    LoadingOverlay,
    Window,
};

// Lower-case name used in the serialised tree, e.g. "flatButton".
const char* viewKindName(ViewKind);

// Any of the four button kinds.
bool isButtonKind(ViewKind);

} // namespace quarvel::ui
