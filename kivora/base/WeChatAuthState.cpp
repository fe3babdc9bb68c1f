/*
 * Issues a random state for each sign-in attempt and accepts it back once. The mutex guards the
 * single pending value, which begin overwrites and a successful accept clears.
 */
#include "kivora/base/WeChatAuthState.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <cstdint>
#include <random>

namespace {

std::string randomHex() {
    std::array<std::uint8_t, WeChatAuthState::kRandomBytes> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        std::random_device device;  // the kernel's source, should OpenSSL's ever fail
        for (auto& b : bytes) b = static_cast<std::uint8_t>(device());
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first, so byte 0xa7 becomes "a7" and 16 bytes give 32 characters.
        out += digits[b >> 4];
        out += digits[b & 0x0f];
    }
    return out;
}

}  // namespace

WeChatAuthState& WeChatAuthState::shared() {
    static WeChatAuthState* instance = new WeChatAuthState();  // never destroyed: used until exit
    return *instance;
}

std::string WeChatAuthState::begin() {
    std::string state = randomHex();
    std::lock_guard lock(mutex_);
    pending_ = state;
    return state;
}

bool WeChatAuthState::accept(const std::string& state) {
    std::lock_guard lock(mutex_);
    // Equal sizes must be established first, because the comparison below reads that many bytes
    // from both strings. A mismatch returns early and leaves the attempt pending.
    if (!pending_ || state.size() != pending_->size()) return false;
    if (CRYPTO_memcmp(state.data(), pending_->data(), state.size()) != 0) return false;
    pending_.reset();
    return true;
}

bool WeChatAuthState::hasPending() const {
    std::lock_guard lock(mutex_);
    return pending_.has_value();
}
