#pragma once
// The state of the WeChat sign-in attempt in flight. Each attempt gets a fresh random state that
// the request carries; the shell accepts one answer carrying exactly that state, once, so a
// forged or replayed callback link is dropped. A newer attempt replaces an older one.
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

class WeChatAuthState {
public:
    static constexpr std::size_t kRandomBytes = 16;  // 128 bits

    // The one the sign-in screens and the shell share.
    static WeChatAuthState& shared();

    // A new attempt: its state, to send with the authorisation request.
    std::string begin();
    // True when `state` is the pending attempt's; the attempt ends either way it matched.
    bool accept(const std::string& state);
    bool hasPending() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> pending_;
};
