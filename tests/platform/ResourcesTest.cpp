/*
 * Checks how Resources turns a name, an extension and a folder into a file below its root, and how
 * it reads that file. The tests run against a small tree of test data and compare absolute paths.
 * A rejected request and an absent file look the same to the caller: both give nothing.
 */
#include "platform/foundation/Resources.h"

#include <gtest/gtest.h>
#include <string>

namespace quarvel::platform {
namespace {

const std::filesystem::path testRoot = QUARVEL_TEST_DATA "/resources";

// Keeps the tables short: they hold paths relative to the root, and an expected nothing stays
// nothing.
std::optional<std::filesystem::path> underRoot(const std::optional<std::string>& relative) {
    if (!relative) {
        return std::nullopt;
    }
    return testRoot / *relative;
}

struct PathCase {
    std::string name;
    std::string extension;
    std::string folder;
    std::optional<std::string> expected; // relative to the root; nothing when rejected or absent
};

class ResourcesTest : public ::testing::Test {
protected:
    // Built anew for each test, so the root changed in SetRootRedirectsLookups does not reach the
    // others.
    Resources resources{testRoot};
};

TEST_F(ResourcesTest, PathFindsPlainNamesAndRejectsEverythingElse) {
    using namespace std::string_literals;
    // The extension may come with or without its dot. A separator in the name is refused even if
    // the file exists, as with strings/en, and .. is refused even if it leads back inside, as with
    // strings/../strings. The last two rows need the s literals, because an ordinary C string
    // would end at the zero character.
    const PathCase cases[] = {
        {"catalogue", "txt", "", "catalogue.txt"},
        {"catalogue", ".txt", "", "catalogue.txt"},
        {"README", "", "", "README"},
        {"en", "json", "strings", "strings/en.json"},
        {"missing", "txt", "", std::nullopt},
        {"catalogue", "json", "", std::nullopt},
        {"strings", "", "", std::nullopt}, // a folder is not a file
        {"", "txt", "", std::nullopt},
        {"../outside", "txt", "", std::nullopt},
        {"..", "", "", std::nullopt},
        {"outside", "txt", "..", std::nullopt},
        {"en", "json", "strings/../strings", std::nullopt},
        {"strings/en", "json", "", std::nullopt},
        {"strings\\en", "json", "", std::nullopt},
        {"/etc/passwd", "", "", std::nullopt},
        {".hidden", "txt", "", std::nullopt},
        {"catalogue", "txt/../x", "", std::nullopt},
        {"catalogue"s + '\0' + "x", "txt", "", std::nullopt},
        {"catalogue", "t\0xt"s, "", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto actual = resources.path(c.name, c.extension, c.folder);
        const auto expected = underRoot(c.expected);
        EXPECT_EQ(actual, expected) << "name \"" << c.name << "\" extension \"" << c.extension
                                    << "\" folder \"" << c.folder << "\"";
    }
}

TEST_F(ResourcesTest, ContentsReadsTheWholeFile) {
    EXPECT_EQ(resources.contents("catalogue", "txt"), "formula catalogue\n");
    EXPECT_EQ(resources.contents("missing", "txt"), std::nullopt);
    EXPECT_EQ(resources.contents("../outside", "txt"), std::nullopt);
}

TEST_F(ResourcesTest, ImagesPreferSvgOverPng) {
    // A bare name also finds pictures in subfolders, as grouped does in icons, while the folder
    // icons itself is no picture.
    const struct {
        const char* name;
        std::optional<std::string> expected;
    } cases[] = {
        {"both", "images/both.svg"},     {"vector", "images/vector.svg"},
        {"bitmap", "images/bitmap.png"}, {"absent", std::nullopt},
        {"../catalogue", std::nullopt},  {"grouped", "images/icons/grouped.svg"},
        {"icons", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto expected = underRoot(c.expected);
        EXPECT_EQ(resources.image(c.name), expected) << "image \"" << c.name << "\"";
    }
}

TEST_F(ResourcesTest, SetRootRedirectsLookups) {
    resources.setRoot(testRoot / "strings");
    EXPECT_EQ(resources.root(), testRoot / "strings");
    EXPECT_EQ(resources.path("de", "json"), testRoot / "strings" / "de.json");
    // This file exists below the first root, so finding nothing shows that the old root is no
    // longer searched.
    EXPECT_EQ(resources.path("catalogue", "txt"), std::nullopt);
}

TEST(ResourcesDefaultRoot, IsAFolderNamedResources) {
    // Found from the executable's folder upwards or, failing that, in the source tree.
    EXPECT_EQ(Resources::defaultRoot().filename(), "resources");
}

} // namespace
} // namespace quarvel::platform
