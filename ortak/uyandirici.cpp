#include "uyandirici.h"

#include <utility>

Uyandirici::Uyandirici(std::function<void()> uyar) : uyar_(std::move(uyar)) {}

void Uyandirici::uyandir() {
    std::lock_guard<std::mutex> kilit(kilit_);
    if (canli_ && uyar_) uyar_();
}

void Uyandirici::durdur() {
    std::lock_guard<std::mutex> kilit(kilit_);
    canli_ = false;
}
