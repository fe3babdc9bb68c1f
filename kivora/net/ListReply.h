#pragma once
// Reading a list reply: the envelope's status, the list under its key, each element mapped on its
// own. An element that does not map is skipped; the reply fails only as a whole: not JSON, a
// negative status or one its screen refuses, a "list" of another type, more elements than any
// page holds, or a list none of whose elements map.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/net/KivoraResponseUnpacker.h"

// What a screen asks of its list replies.
struct ListReplyRules {
    StatusTest status = StatusTest::AtLeastZero;
    std::size_t most = 1000;
    // A reply without the list is an empty list (else a failure). A null list is a failure either way.
    bool missingIsEmpty = false;
};

class ListReply {
public:
    using Element = std::function<bool(const nlohmann::json& element)>;
    using Rules = ListReplyRules;

    // `key`: the list's place in the envelope, dots between levels ("datas", "datas.teams"); empty
    // for a reply that is the list itself. `each` is called for every element and says whether it
    // took it. The number taken, or nothing for a failed reply.
    static std::optional<std::size_t> read(const std::string& text, std::string_view key, const Element& each,
                                           const Rules& rules);
    static std::optional<std::size_t> read(const std::string& text, std::string_view key, const Element& each) {
        return read(text, key, each, Rules{});
    }
    // The same over a reply already parsed (nullptr for none).
    static std::optional<std::size_t> read(const nlohmann::json* reply, std::string_view key, const Element& each,
                                           const Rules& rules);

    // Whether `element` is an object whose `idKey` holds an id, a whole number above zero however
    // written (7, "7", 7.0): a row without one does not map (it would act on record 0).
    static bool numbered(const nlohmann::json& element, const char* idKey);

    // The server's message of a refused reply ("msg"): empty when it sent none, and for a reply whose
    // status passes `test` (its msg is then no failure text).
    static std::string message(const std::string& text, StatusTest test = StatusTest::AtLeastZero);
    // The same of a reply already parsed (nullptr for none).
    static std::string message(const nlohmann::json* reply, StatusTest test = StatusTest::AtLeastZero);

    // One model per element that maps (and that `accept` takes, when given).
    template <class M>
    static std::optional<std::vector<std::shared_ptr<M>>> models(const std::string& text, std::string_view key,
                                                                 const Rules& rules = Rules{},
                                                                 const Element& accept = nullptr) {
        std::vector<std::shared_ptr<M>> out;
        auto taken = read(
            text, key,
            [&](const nlohmann::json& element) {
                if (accept && !accept(element)) return false;
                auto model = std::make_shared<M>();
                if (!model->initWithDictionary(element)) return false;
                out.push_back(std::move(model));
                return true;
            },
            rules);
        if (!taken) return std::nullopt;
        return out;
    }
};
