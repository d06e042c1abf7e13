// gecici_klasor.h — a fresh temporary folder per test, shared by the tests of every target.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace test_ortak {

// A folder named after the running test (with an optional prefix and the process id), created
// empty and removed with everything in it at the end, also when the test took away its own
// write permission.
class GeciciKlasor {
public:
    explicit GeciciKlasor(std::string_view onek = "test") {
        const auto* bilgi = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string ad = "tavrin_" + std::string(onek) + "_" + bilgi->test_suite_name() + "_" +
                         bilgi->name() + "_" + std::to_string(::getpid());
        for (char& c : ad)
            if (c == '/') c = '_';  // parameterised tests: one folder, not a chain
        yol_ = std::filesystem::temp_directory_path() / ad;
        std::filesystem::remove_all(yol_);
        std::filesystem::create_directories(yol_);
    }
    ~GeciciKlasor() {
        std::error_code h;
        std::filesystem::permissions(yol_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, h);
        std::filesystem::remove_all(yol_, h);
    }
    GeciciKlasor(const GeciciKlasor&) = delete;
    GeciciKlasor& operator=(const GeciciKlasor&) = delete;

    const std::filesystem::path& yol() const { return yol_; }
    // A path inside the folder, as a path and as a string (for the C interfaces).
    std::filesystem::path operator/(std::string_view ad) const { return yol_ / ad; }
    std::string dosya(std::string_view ad) const { return (yol_ / ad).string(); }

private:
    std::filesystem::path yol_;
};

}  // namespace test_ortak
