// The disk fills up while the pupil calculates: the screen in use says at once that it is not
// saved and why, the app keeps every calculation and tries again, and says when it is saved.

#include "shell/SaveFailureNotice.h"

#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "shell/CalcManager.h"
#include "shell/StoredValues.h"
#include "tests/platform/OwnDisk.h"
#include "tests/shell/ShellFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quarvel::shell {
namespace {

using ::testing::HasSubstr;

class SaveFailureNoticeTest : public testsupport::ShellFixture {
protected:
    // The test's disk is a local object and already destroyed at this point, so the standard store
    // is swapped for one in memory before the base's teardown goes on.
    void TearDown() override {
        platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
        ShellFixture::TearDown();
    }

    std::shared_ptr<ui::AlertController> shownAlert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(window()->topViewController());
    }

    // The texts of the toasts on the window's root screen, oldest first.
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        // Looks only at direct children of the root view; a toast nested deeper would not be
        // found.
        for (const auto& view : window()->rootViewController()->view()->subviews()) {
            if (const auto toast = std::dynamic_pointer_cast<ui::ToastView>(view)) {
                texts.push_back(toast->text());
            }
        }
        return texts;
    }

    static Calculation record(int number) {
        Calculation calculation;
        // Some 20 kB of text per record, so that it cannot slip into a last bit of free space. The
        // same number always gives the same text, which lets the end of the test compare the
        // reloaded records.
        calculation.latexString = "x_{" + std::to_string(number) + "}" + std::string(20000, 'x');
        calculation.setupParameter = {{"appKey", platform::PropertyValue("PQ")}};
        return calculation;
    }
};

TEST_F(SaveFailureNoticeTest, AFullDiskIsToldAtOnceAndNothingIsLostOnceThereIsRoom) {
    const platform::OwnDisk disk(2 * 1024 * 1024);
    // Not every machine can provide such a disk; the test is then skipped with the reason and does
    // not fail.
    if (!disk.problem().empty()) {
        GTEST_SKIP() << disk.problem();
    }
    ASSERT_TRUE(platform::KeyValueStore::configureStandard(disk.path(), storedValueShapes()));
    // SetUp loaded the history from the store in memory, so it has to be read again from the one
    // on the disk. The flags are set after the switch too, or the launch would not find them.
    CalcManager::reloadShared();
    setReturningUser();
    launch();
    // Counted after the launch, since the history may already hold entries; the final check
    // expects exactly two more.
    const auto examples = CalcManager::shared().calculations.size();

    disk.fill();
    CalcManager::shared().insertCalculation(record(1));
    loop().runUntilIdle();
    const auto alert = shownAlert();
    ASSERT_TRUE(alert) << "told at once, on the screen in use";
    EXPECT_EQ(alert->title(), "Not saved");
    EXPECT_THAT(*alert->message(), HasSubstr("the disk is full"));
    EXPECT_THAT(*alert->message(), HasSubstr("If you close Quarvel before that"));
    // The alert must be answered here, otherwise the check after the second record would find this
    // one still on top.
    ASSERT_TRUE(alert->performAction(0));
    loop().runUntilIdle();

    CalcManager::shared().insertCalculation(record(2));
    loop().runUntilIdle();
    EXPECT_FALSE(shownAlert()) << "an alert only for the first";
    EXPECT_EQ(toasts(),
              std::vector<std::string>{"Still not saved: the disk is full. Quarvel keeps trying."});
    // Three further attempts fail in this time. The earlier toast has gone by then, and an empty
    // list shows that none of them added another.
    loop().advance(saveRetrySeconds * 3);
    EXPECT_EQ(toasts().size(), 0u) << "no word while it still fails";

    disk.makeRoom();
    // Freeing the space does not save anything by itself; the next attempt, at most one interval
    // away, does.
    loop().advance(saveRetrySeconds);
    EXPECT_EQ(toasts(), std::vector<std::string>{"Saved again: everything you did is saved now."});
    EXPECT_EQ(platform::KeyValueStore::standard().unsavedCount(), 0u);

    // Lets go of the store in use first, so the records below are read from the disk and not from
    // what was still in memory.
    platform::KeyValueStore::setStandard(platform::KeyValueStore::inMemory());
    ASSERT_TRUE(platform::KeyValueStore::configureStandard(disk.path(), storedValueShapes()));
    CalcManager::reloadShared();
    const auto& saved = CalcManager::shared().calculations;
    ASSERT_EQ(saved.size(), examples + 2);
    // The newest calculation stands first, so the record inserted last has index 0.
    EXPECT_EQ(saved[0].latexString, record(2).latexString);
    EXPECT_EQ(saved[1].latexString, record(1).latexString);
}

} // namespace
} // namespace quarvel::shell
