#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>

namespace quarvel::ui {

class View;

enum class ModalPresentationStyle {
    Automatic, // a page sheet
    FullScreen,
    PageSheet,
    FormSheet,
    OverCurrentContext,
    OverFullScreen,
    Popover,
};

enum class ModalTransitionStyle { CoverVertical, CrossDissolve };

// Bits of the arrow directions a popover may use.
enum PopoverArrowDirection : unsigned {
    kPopoverArrowNone = 0,
    kPopoverArrowUp = 1,
    kPopoverArrowDown = 2,
    kPopoverArrowLeft = 4,
    kPopoverArrowRight = 8,
    kPopoverArrowAny = 15,
};

// Where a popover points: a rectangle in the source view's coordinates (its bounds when none).
struct PopoverPresentation {
    std::weak_ptr<View> sourceView;
    std::optional<Rect> sourceRect;
    unsigned permittedArrowDirections = kPopoverArrowAny;
};

const char* modalPresentationStyleName(ModalPresentationStyle);
const char* modalTransitionStyleName(ModalTransitionStyle);

// Only a full-screen presentation takes the presenter off the screen; sheets, popovers and
// presentations over the context leave it visible beneath.
inline bool hidesPresenter(ModalPresentationStyle style) {
    return style == ModalPresentationStyle::FullScreen;
}

} // namespace quarvel::ui
