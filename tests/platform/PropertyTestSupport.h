/*
 * Prints a PropertyValue as its storage text in failed checks, builds dates from seconds since
 * 1970, and ties a temporary folder to the lifetime of an object.
 */
#pragma once

// Shared by the property-list, store and analytics tests: readable failure output and a private
// scratch folder per test.

#include "platform/foundation/PropertyJson.h"
#include "platform/foundation/PropertyValue.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>

namespace quarvel::platform {

// GoogleTest finds this overload through the namespace of PropertyValue, so it has to stay there.
inline void PrintTo(const PropertyValue& value, std::ostream* out) {
    auto text = encodeStorageText(value);
    *out << (text ? *text : "<" + text.error().message + ">");
}

inline PropertyDate dateAt(std::int64_t seconds, std::int64_t nanoseconds = 0) {
    return PropertyDate{std::chrono::duration_cast<PropertyDate::duration>(
        std::chrono::seconds{seconds} + std::chrono::nanoseconds{nanoseconds})};
}

// A fresh folder for one test, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        // Null while no test runs, so create the folder inside a test, not as a global.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("quarvel-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(::getpid()));
        // An earlier process with the same id may have left files behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        // The overload with an error code keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace quarvel::platform
