#pragma once

#include "../platform/VirtualClockFixture.h"
#include "platform/ui/Screen.h"
#include "presentation/Palette.h"

namespace quarvel::testsupport {

// A light default screen, the start palette and a fresh virtual clock for each test.
class PresentationFixture : public VirtualClockFixture {
protected:
    void SetUp() override {
        VirtualClockFixture::SetUp();
        ui::Screen::main().reset();
        palette::reset();
    }
    void TearDown() override {
        VirtualClockFixture::TearDown();
        ui::Screen::main().reset();
        palette::reset();
    }
    static void setDark(bool dark) {
        ui::Screen::main().setUserInterfaceStyle(dark ? ui::UserInterfaceStyle::Dark
                                                      : ui::UserInterfaceStyle::Light);
    }
};

} // namespace quarvel::testsupport
