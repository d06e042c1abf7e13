// netice.h — the project's result type: a value or an error carrying a Turkish sentence.
//
//   Netice<int> f() { if (...) return Hata{"Geçersiz değer"}; return 42; }
//   auto n = f(); if (!n) show(n.hata()); else use(*n);
//
// Netice<void> carries only success or an error. The error type defaults to
// std::string; any copyable type can stand in its place (for example a typed error).
//
// Passing an error on unchanged, inside a function that returns a Netice itself:
//   NETICE_DENE(adim());          returns adim()'s error, else goes on
//   NETICE_AL(deger, hesapla());  binds hesapla()'s value to `deger`, or returns its error
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

template <class E = std::string>
struct Hata {
    E deger;
};
template <class E> Hata(E) -> Hata<E>;
Hata(const char*) -> Hata<std::string>;

template <class T, class E = std::string>
class [[nodiscard]] Netice {
public:
    using deger_tipi = T;
    using hata_tipi = E;

    Netice(const T& v) : d_(std::in_place_index<0>, v) {}
    Netice(T&& v) : d_(std::in_place_index<0>, std::move(v)) {}
    template <class U, std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                            !std::is_same_v<std::decay_t<U>, Netice> &&
                                            !std::is_same_v<std::decay_t<U>, Hata<E>>, int> = 0>
    Netice(U&& v) : d_(std::in_place_index<0>, T(std::forward<U>(v))) {}
    template <class G, std::enable_if_t<std::is_constructible_v<E, G>, int> = 0>
    Netice(Hata<G> h) : d_(std::in_place_index<1>, E(std::move(h.deger))) {}

    bool basarili() const { return d_.index() == 0; }
    explicit operator bool() const { return basarili(); }

    T& deger() & { return std::get<0>(d_); }
    const T& deger() const& { return std::get<0>(d_); }
    T&& deger() && { return std::get<0>(std::move(d_)); }
    T& operator*() & { return deger(); }
    const T& operator*() const& { return deger(); }
    T&& operator*() && { return std::move(*this).deger(); }
    T* operator->() { return &deger(); }
    const T* operator->() const { return &deger(); }

    E& hata() & { return std::get<1>(d_); }
    const E& hata() const& { return std::get<1>(d_); }
    E&& hata() && { return std::get<1>(std::move(d_)); }

private:
    std::variant<T, E> d_;
};

template <class E>
class [[nodiscard]] Netice<void, E> {
public:
    using deger_tipi = void;
    using hata_tipi = E;

    Netice() = default;
    template <class G, std::enable_if_t<std::is_constructible_v<E, G>, int> = 0>
    Netice(Hata<G> h) : hata_(E(std::move(h.deger))), basarili_(false) {}

    bool basarili() const { return basarili_; }
    explicit operator bool() const { return basarili_; }
    E& hata() & { return hata_; }
    const E& hata() const& { return hata_; }
    E&& hata() && { return std::move(hata_); }

private:
    E hata_{};
    bool basarili_ = true;
};

// Returns the error of a failed step from the enclosing function.
#define NETICE_DENE(ifade)                                                            \
    do {                                                                              \
        if (auto deneme_ = (ifade); !deneme_) return Hata{std::move(deneme_).hata()}; \
    } while (0)

// Binds the value of a successful step to `ad`, or returns the step's error.
#define NETICE_AL(ad, ifade)                                      \
    auto ad##_netice = (ifade);                                   \
    if (!ad##_netice) return Hata{std::move(ad##_netice).hata()}; \
    auto ad = std::move(ad##_netice).deger()
