/*
 * Maps the presentation and transition enums to the names used for them as text.
 */
#include "platform/ui/Presentation.h"

namespace quarvel::ui {

const char* modalPresentationStyleName(ModalPresentationStyle style) {
    switch (style) {
    case ModalPresentationStyle::Automatic:
        return "automatic";
    case ModalPresentationStyle::FullScreen:
        return "fullScreen";
    case ModalPresentationStyle::PageSheet:
        return "pageSheet";
    case ModalPresentationStyle::FormSheet:
        return "formSheet";
    case ModalPresentationStyle::OverCurrentContext:
        return "overCurrentContext";
    case ModalPresentationStyle::OverFullScreen:
        return "overFullScreen";
    case ModalPresentationStyle::Popover:
        return "popover";
    }
    // Values outside the enumerators read as the default style.
    return "automatic";
}

const char* modalTransitionStyleName(ModalTransitionStyle style) {
    // Anything other than CrossDissolve, including a value outside the enumerators, reads as
    // "coverVertical".
    return style == ModalTransitionStyle::CrossDissolve ? "crossDissolve" : "coverVertical";
}

} // namespace quarvel::ui
