#pragma once
// What the stand-ins of the outside services were asked to do, in order: tests and the simulator
// read it. Thread-safe. Keys (map key, app keys, secrets) are kept as given in memory; text()
// masks them, so a journal written out never carries one.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "base/Value.h"

namespace kit {

struct Call {
    std::string service;    // "wechat", "analytics", ...
    std::string operation;  // "registerApp", "event", ...
    base::Dictionary args;

    // "service.operation {name: value, ...}" with secret fields masked.
    std::string text() const;
};

class CallLog {
public:
    void record(std::string service, std::string operation, base::Dictionary args = {});
    std::vector<Call> calls() const;
    // The calls of one service, optionally of one operation.
    std::vector<Call> calls(const std::string& service, const std::string& operation = "") const;
    std::size_t count(const std::string& service, const std::string& operation = "") const;
    // The last matching call, or an empty call (no service) when there is none.
    Call last(const std::string& service, const std::string& operation = "") const;
    void clear();

    // Field names whose values text() masks.
    static bool isSecretField(const std::string& name);

private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
};

}  // namespace kit
