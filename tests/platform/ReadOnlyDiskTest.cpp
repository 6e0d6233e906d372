// A store on a write-protected disk (a stick whose switch is set): what it holds is read into
// memory whether it is sound or damaged, the damage is told, and nothing on the disk changes.

#include "platform/foundation/KeyValueStore.h"
#include "tests/platform/DamagedStoreFiles.h"
#include "tests/platform/OwnDisk.h"
#include "tests/platform/PropertyTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace quarvel::platform {
namespace {

using Kind = PropertyValue::Kind;

const StoreSchema schema = {{"calculationHistory", {Kind::Array, Kind::Dictionary, {"input"}}},
                            {"ratingCounter", {Kind::Integer}}};

PropertyArray history() {
    PropertyArray records;
    for (int i = 0; i < 20; ++i) {
        records.emplace_back(PropertyDictionary{{"input", "record " + std::to_string(i)}});
    }
    return records;
}

TEST(ReadOnlyDisk, AStoreOnAWriteProtectedDiskIsReadWhetherSoundOrDamaged) {
    struct Row {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        bool readOnly; // opened to be only read, as for a file that cannot be kept private
    };
    // The text is a valid JSON string, but the schema wants an integer under this key, so only
    // this one value is damaged.
    const auto textCounter = [](const std::filesystem::path& file) {
        damage::storeRawText(file, "ratingCounter", R"("seven")");
    };
    const auto badHeader = [](const std::filesystem::path& file) {
        damage::overwriteFileHeader(file);
    };
    // Three states of the file, each opened in both ways. An empty function marks a sound file,
    // and the checks below use that to decide whether damage must be told.
    const Row rows[] = {
        {"sound", {}, false},
        {"sound, only read", {}, true},
        {"a value not of its key's shape", textCounter, false},
        {"a value not of its key's shape, only read", textCounter, true},
        {"a lost file header", badHeader, false},
        {"a lost file header, only read", badHeader, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets a disk of its own, so no row sees the damage or the write protection of
        // another. Where such a disk cannot be set up, the skip ends the whole test, not just the
        // row.
        const OwnDisk disk(4 * 1024 * 1024);
        if (!disk.problem().empty()) {
            GTEST_SKIP() << disk.problem();
        }
        const auto file = disk.path() / "store.sqlite";
        {
            // The inner scope closes this store before its file is damaged, copied into memory and
            // write-protected.
            auto store = KeyValueStore::open(file, schema);
            ASSERT_TRUE(store);
            ASSERT_TRUE(store->set("calculationHistory", history()));
            ASSERT_TRUE(store->set("ratingCounter", 3));
        }
        if (row.damage) {
            row.damage(file);
        }
        // Directory order is unspecified, so the names go into a set that can be compared.
        std::set<std::string> before;
        for (const auto& item : std::filesystem::directory_iterator(disk.path())) {
            before.insert(item.path().filename().string());
        }
        // Taken after the damage, so the damaged bytes are what has to remain.
        const auto bytes = damage::contents(file);
        ASSERT_TRUE(disk.writeProtect());

        StoreOpening opening;
        opening.readOnly = row.readOnly;
        auto store = KeyValueStore::open(file, schema, opening);
        ASSERT_TRUE(store) << store.error().message;
        // This holds for the damaged rows too: neither a bad counter nor a lost header may cost
        // the history.
        EXPECT_EQ(store->array("calculationHistory").valueOr({}), history());
        ASSERT_TRUE(store->unwritable());
        EXPECT_FALSE(store->isPersistent());
        EXPECT_EQ(store->damage().has_value(), static_cast<bool>(row.damage));
        if (store->damage()) {
            // Nothing can be set aside on this disk, so the path reported is the original file.
            EXPECT_EQ(store->damage()->damagedCopy, file) << "kept where it is";
        }
        EXPECT_TRUE(store->set("ratingCounter", 4)) << "kept in memory";
        std::set<std::string> after;
        for (const auto& item : std::filesystem::directory_iterator(disk.path())) {
            after.insert(item.path().filename().string());
        }
        EXPECT_EQ(after, before);
        // A plain truth check keeps a failure from printing both files in full.
        EXPECT_TRUE(damage::contents(file) == bytes);
    }
}

} // namespace
} // namespace quarvel::platform
