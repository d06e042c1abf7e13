// ortam.h — an environment variable set for a scope, shared by the tests and benchmarks.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace test_ortak {

// Sets (or, with nullptr, removes) an environment variable for the life of the object and puts
// back what was there before. `ad` must outlive the object.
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

}  // namespace test_ortak
