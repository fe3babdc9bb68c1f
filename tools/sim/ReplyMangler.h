#pragma once
// Changes the demo server's JSON answers in one way before they are sent, for trying the app on
// bad replies: the kind of change, and which requests it touches (a pattern searched in the path
// below the API base). Only requests that carry a session are touched, so the sign-in itself
// goes through. The random kinds draw from the seed, the path and how many answers that path had,
// so the same run on the same seed changes the same replies the same way.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <memory>
#include <regex>
#include <string>

#include "DemoServer.h"

class ReplyMangler {
public:
    enum class Kind {
        NullValues,    // about half of the values, at any depth, become null
        DropKeys,      // about half of the keys, at any depth, are removed
        WrongTypes,    // about half of the values get another type
        Truncate,      // the body ends at a random byte, sent whole
        NotJson,       // a plain text
        Html500,       // an HTML error page with status 500
        Empty,         // an empty body
        Deep,          // every value under the top nested far deeper than any parser allows
        HugeText,      // every text becomes kHugeTextLength characters long
        CloseMidBody,  // the connection closes halfway through the body
        Delay,         // sent after `delayMs`
        Never,         // never answered
    };

    // "KIND[:PATH-REGEX]", "delay:MS[:PATH-REGEX]"; none, with the reason in `error`, when it
    // names no kind or a pattern that does not compile.
    static std::unique_ptr<ReplyMangler> parse(const std::string& option, std::uint64_t seed, std::string& error);
    // The kinds' names, for the usage text.
    static std::string kindNames();

    ReplyMangler(Kind kind, std::string pattern, std::uint64_t seed, int delayMs = 0);
    ReplyMangler(const ReplyMangler&) = delete;
    ReplyMangler& operator=(const ReplyMangler&) = delete;

    bool touches(const RecordedRequest& request) const;
    // Changes `reply` when `request` is one to touch, naming what it did in `reply.note`.
    void apply(const RecordedRequest& request, OutgoingReply& reply);
    // How many replies were changed so far.
    unsigned long count() const { return count_.load(); }
    const std::string& option() const { return option_; }
    const std::string& pattern() const { return pattern_; }

    static constexpr std::size_t kHugeTextLength = 4000;
    static constexpr int kDeepLevels = 20000;

private:
    void change(const std::string& path, OutgoingReply& reply);

    Kind kind_;
    std::string pattern_;
    std::regex regex_;
    std::uint64_t seed_;
    int delayMs_;
    std::string option_;
    std::mutex mutex_;
    std::map<std::string, std::uint64_t> perPath_;  // answers changed per path
    std::atomic<unsigned long> count_{0};
};
