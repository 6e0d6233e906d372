// A disk that fills up while the store runs: what it refuses is kept in memory, read back from
// there, and saved once there is room again; the main queue hears of both.

#include "platform/foundation/KeyValueStore.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/platform/OwnDisk.h"
#include "tests/platform/PropertyTestSupport.h"
#include "tests/platform/VirtualClockFixture.h"

#include <gtest/gtest.h>

namespace quarvel::platform {
namespace {

class StoreSaveFailureTest : public testsupport::VirtualClockFixture {
protected:
    void SetUp() override {
        VirtualClockFixture::SetUp();
        NotificationCenter::shared().addObserver(
            this, KeyValueStore::saveFailedNotification, [this](const Notification& posted) {
                if (const auto* failure = std::any_cast<SaveFailure>(&posted.object)) {
                    told.push_back(failure->why == SaveFailure::Why::DiskFull ? "full" : "other");
                }
            });
        NotificationCenter::shared().addObserver(
            this, KeyValueStore::savedAgainNotification,
            [this](const Notification&) { told.emplace_back("saved"); });
    }
    void TearDown() override {
        NotificationCenter::shared().removeObserver(this);
        VirtualClockFixture::TearDown();
    }

    std::vector<std::string> heard() {
        loop().runUntilIdle();
        return std::exchange(told, {});
    }

    std::vector<std::string> told;
};

// A history that grows by a large record at each write, as each calculation's write does.
PropertyArray historyOf(int records) {
    PropertyArray history;
    for (int i = 0; i < records; ++i) {
        history.emplace_back(std::string(20000, static_cast<char>('a' + i)));
    }
    return history;
}

TEST_F(StoreSaveFailureTest, WhatAFullDiskRefusesWaitsInMemoryAndIsSavedOnceThereIsRoom) {
    const OwnDisk disk(2 * 1024 * 1024);
    if (!disk.problem().empty()) {
        GTEST_SKIP() << disk.problem();
    }
    const auto file = disk.path() / "store.sqlite";
    int records = 1;
    {
        auto store = KeyValueStore::open(file);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->set("history", historyOf(1)));
        ASSERT_TRUE(store->set("consentGiven", true));
        disk.fill();

        // Each write the disk refuses is said, and reads give back what was written.
        while (store->set("history", historyOf(++records)) && records < 40) {
        }
        ASSERT_LT(records, 40) << "the disk never filled up";
        EXPECT_EQ(heard(), std::vector<std::string>{"full"});
        ASSERT_TRUE(store->saveFailure());
        EXPECT_EQ(store->saveFailure()->why, SaveFailure::Why::DiskFull);
        EXPECT_FALSE(store->set("history", historyOf(++records)));
        EXPECT_FALSE(store->remove("consentGiven"));
        EXPECT_EQ(heard(), (std::vector<std::string>{"full", "full"}));
        EXPECT_EQ(store->array("history").valueOr({}).size(), static_cast<std::size_t>(records));
        EXPECT_FALSE(store->contains("consentGiven"));
        EXPECT_EQ(store->unsavedCount(), 2u);
        EXPECT_FALSE(store->saveUnsaved());

        // Room again: the next write saves everything that waited, and that is said once.
        disk.makeRoom();
        ASSERT_TRUE(store->set("ratingCounter", 4));
        EXPECT_EQ(heard(), std::vector<std::string>{"saved"});
        EXPECT_EQ(store->unsavedCount(), 0u);
        EXPECT_FALSE(store->saveFailure());

        // Filled again, the retry that finds room saves it without a write.
        disk.fill();
        EXPECT_FALSE(store->set("history", historyOf(++records)));
        EXPECT_EQ(heard(), std::vector<std::string>{"full"});
        disk.makeRoom();
        EXPECT_TRUE(store->saveUnsaved());
        EXPECT_FALSE(store->saveFailure());
    }
    auto reopened = KeyValueStore::open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->array("history").valueOr({}), historyOf(records));
    EXPECT_FALSE(reopened->contains("consentGiven"));
    EXPECT_EQ(reopened->integer("ratingCounter").valueOr(0), 4);
}

} // namespace
} // namespace quarvel::platform
