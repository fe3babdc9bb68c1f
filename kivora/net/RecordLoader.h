#pragma once
// The loading of a screen that shows one record (a team, a profile, a book of fees): the list
// loader's tickets and faces for a list of one. A reply of an older load is dropped unseen; a
// failure keeps the record shown and says so, and with nothing shown yet the screen shows the
// failure face, which a pull-down or a tap asks again. Until the first reply comes the screen
// shows the loading face, never a blank or zeroed record.
#include <memory>
#include <string>

#include "kivora/net/ListLoader.h"

class RecordLoader {
public:
    using Ticket = ListLoader::Ticket;

    // The text of the loading face.
    static constexpr const char* kLoadingText = "正在加载...";
    // The failure text of a screen that has none of its own.
    static constexpr const char* kFailureText = ListLoader::kFailureText;

    // The pull-down header, ended by the loader when its load is over (or superseded).
    void attach(const std::shared_ptr<kit::RefreshHeader>& header) { list_.attach(header, nullptr); }

    // A load of the record: supersedes every load on the way.
    Ticket reload() { return list_.reload(); }
    // Drops every load on the way without starting one.
    void supersede() { list_.supersede(); }
    bool isCurrent(const Ticket& ticket) const { return list_.isCurrent(ticket); }

    // The reply for `ticket` did not come or did not read; `message`: the server's own text of a
    // refusal, if it sent one. False when it was superseded.
    bool fail(const Ticket& ticket, const std::string& message = {}) { return list_.fail(ticket, message); }
    // The record of `ticket` was applied (`shown`: it shows something; false for an answer that
    // the record is not there, such as a user without a team). False when it was superseded.
    bool succeed(const Ticket& ticket, bool shown = true) { return list_.succeed(ticket, shown ? 1 : 0); }
    // Set by the screen when it dropped a reply itself.
    void countReply() { list_.countReply(); }

    bool loading() const { return list_.loading(); }
    bool failed() const { return list_.failed(); }
    // Replies handled since the start, applied, failed or dropped (for tests and the simulator).
    int replies() const { return list_.replies(); }
    // A record was applied since the start: a failure since keeps it on the screen.
    bool hasRecord() const { return list_.outcome() == ListLoader::Outcome::Loaded || failedOverRecord(); }

    // The faces: loading while the first load is out, failure when a failure left nothing shown.
    bool showsLoadingFace() const { return loading() && !hasRecord(); }
    bool showsFailureFace() const { return list_.showsFailureFace(); }
    // A failure over a shown record: the record stays and a toast says so.
    bool failedOverRecord() const { return failed() && !list_.showsFailureFace(); }
    // What the last failure says: the server's message, else `fallback` (the screen's own text).
    std::string failureText(const std::string& fallback = kFailureText) const { return list_.failureText(fallback); }
    // The text of the face the screen shows in place of its record, empty when the record shows.
    std::string faceText(const std::string& fallback = kFailureText) const;

private:
    ListLoader list_;
};
