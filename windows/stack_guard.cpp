// MinGW's stack protector seeds its guard at start-up through CryptGenRandom, unless the guard is
// already set. That loads the system's cryptographic providers, and more, into every run of the
// program, for eight bytes. The guard is seeded here first, in a constructor that runs before the
// protector's, from the system's preferred random number generator; where that fails, the
// protector seeds it as before.
#include <windows.h>

#include <bcrypt.h>

extern "C" void* __stack_chk_guard;  // NOLINT: the protector's own name for its guard

namespace {

// Not protected itself: the guard changes under its frame.
__attribute__((constructor(101), no_stack_protector)) void seed_stack_guard()
{
    void* seed = nullptr;
    if (BCRYPT_SUCCESS(BCryptGenRandom(nullptr, static_cast<PUCHAR>(static_cast<void*>(&seed)),
                                       sizeof seed, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        __stack_chk_guard = seed;
    }
}

}  // namespace
