// surec_eylemleri.h — the file actions of a child started with posix_spawn, released with their
// owner.
#pragma once

#include <spawn.h>

class SurecEylemleri {
public:
    SurecEylemleri() { posix_spawn_file_actions_init(&e_); }
    ~SurecEylemleri() { posix_spawn_file_actions_destroy(&e_); }
    SurecEylemleri(const SurecEylemleri&) = delete;
    SurecEylemleri& operator=(const SurecEylemleri&) = delete;
    posix_spawn_file_actions_t* ptr() { return &e_; }
    const posix_spawn_file_actions_t* ptr() const { return &e_; }

private:
    posix_spawn_file_actions_t e_;
};
