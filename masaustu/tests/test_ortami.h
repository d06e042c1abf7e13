// test_ortami.h — a fresh temporary folder per test and scoped environment variables.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// A fresh folder named after the running test, removed (with everything in it) at the end.
class GeciciKlasor {
public:
    explicit GeciciKlasor(const std::string& onek) {
        yol = std::filesystem::temp_directory_path() /
              ("tavrin_" + onek + "_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(yol);
        std::filesystem::create_directories(yol);
    }
    ~GeciciKlasor() {
        std::error_code h;
        std::filesystem::permissions(yol, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, h);
        std::filesystem::remove_all(yol, h);
    }
    GeciciKlasor(const GeciciKlasor&) = delete;
    GeciciKlasor& operator=(const GeciciKlasor&) = delete;

    std::filesystem::path yol;
};

// Sets (or, with nullptr, removes) an environment variable for the life of the object.
class Ortam {
public:
    Ortam(const char* ad, const char* deger) : ad_(ad) {
        if (const char* eski = std::getenv(ad)) eski_ = eski;
        if (deger)
            setenv(ad, deger, 1);
        else
            unsetenv(ad);
    }
    ~Ortam() {
        if (eski_)
            setenv(ad_, eski_->c_str(), 1);
        else
            unsetenv(ad_);
    }
    Ortam(const Ortam&) = delete;
    Ortam& operator=(const Ortam&) = delete;

private:
    const char* ad_;
    std::optional<std::string> eski_;
};
