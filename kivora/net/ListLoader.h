#pragma once
// The one way a list or a screen loads, pages and refreshes. Each load is a ticket: a first page
// (pull-down, a new tab, filter or search) starts a new generation, and every reply of an older
// one is dropped unseen; a next page is one more of the current generation, refused while another
// load of it is on the way, so no page is asked twice or skipped. The page counter moves only
// when a page arrived and was applied; a failure leaves counter and rows as they were. The outcome
// tells the screen which face to show: rows, the "nothing here" face (only after a successful
// reply with nothing in it) or its failure text.
//
// The pull-down header and pull-up footer given to `attach` are ended by the loader, each when
// its own load is over (or superseded), never by the reply of another load.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kivora/net/KivoraResponseUnpacker.h"

namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit

class ListLoader {
public:
    enum class Outcome {
        Waiting,  // nothing has come back yet
        Loaded,   // rows are shown
        Empty,    // a successful reply, nothing to show
        Failed,   // the last load failed; what was shown stays
    };

    struct Ticket {
        std::uint64_t ask = 0;  // each ticket's own number
        std::uint64_t generation = 0;
        std::int64_t page = 0;  // the page (or start offset) to ask for
        bool replaces = true;   // its rows replace the list rather than extend it
        bool fromFooter = false;
        std::string query;      // what the list is of (a tab, a filter, a keyword)
        bool search = false;    // a search over the rows shown
    };

    // The counter starts at `firstPage` and moves by `step` per applied page (1 for page numbers,
    // the page size for start offsets).
    explicit ListLoader(std::int64_t firstPage = 0, std::int64_t step = 1);
    ~ListLoader();

    void attach(const std::shared_ptr<kit::RefreshHeader>& header, const std::shared_ptr<kit::LoadMoreFooter>& footer);

    // A first page of the list of `query`: supersedes every load on the way. When it fails and the
    // rows shown are of the same query, they and their page counter stay in force, so a pull-up
    // goes on after them; rows of another query (a tab) are replaced by the next page that arrives.
    Ticket reload(const std::string& query = {});
    // The same for a search over the rows shown: when it fails, they, their query and their page
    // counter stay in force, whatever the search was for.
    Ticket search(const std::string& query);
    // The next page; nothing (the footer ended) while a load of this generation is on the way.
    // Before any page of this generation arrived it asks for the first page again.
    std::optional<Ticket> more();
    // Drops every load on the way without starting one (the screen changed what it shows).
    void supersede();
    // The same, and the screen emptied its rows: nothing is shown and nothing has come back yet.
    void forget();

    bool isCurrent(const Ticket& ticket) const;

    // The failure text of a screen that has none of its own.
    static constexpr const char* kFailureText = KivoraResponseUnpacker::kFallbackFailureText;

    // The reply for `ticket` did not come or did not read; `message`: the server's own text of a
    // refusal, if it sent one. False when it was superseded.
    bool fail(const Ticket& ticket, const std::string& message = {});
    // The reply for `ticket` read and was applied; `shown` is how many rows show now. False when
    // it was superseded (the caller must then have changed nothing).
    bool succeed(const Ticket& ticket, std::size_t shown);
    // The next page for `ticket` came back with nothing: the list ends there for now. Nothing
    // changes hands and the counter stays, so the next pull-up asks that page again. For a first
    // page it is the empty success, `succeed(ticket, 0)`. False when it was superseded.
    bool ended(const Ticket& ticket);

    // The whole of a list reply's handling in the order that loses nothing: a superseded reply is
    // dropped, a failed one (`arrived` empty) leaves `shown` as it was, a first page replaces
    // `shown` and a next page extends it. True when `shown` changed hands.
    template <class Rows>
    bool apply(const Ticket& ticket, Rows& shown, std::optional<Rows> arrived, const std::string& message = {}) {
        if (!isCurrent(ticket)) return countReply(), false;
        if (!arrived) return fail(ticket, message), false;
        if (ticket.replaces)
            shown = std::move(*arrived);
        else
            shown.insert(shown.end(), std::make_move_iterator(arrived->begin()), std::make_move_iterator(arrived->end()));
        return succeed(ticket, shown.size());
    }

    // The next page more() asks for: after the last applied page of this generation, else the
    // first page.
    std::int64_t page() const { return appliedThisGeneration_ ? page_ : firstPage_; }
    std::int64_t firstPage() const { return firstPage_; }
    std::uint64_t generation() const { return generation_; }
    Outcome outcome() const { return outcome_; }
    bool loading() const { return inFlight_.has_value(); }
    bool loadingFirstPage() const { return inFlight_ && inFlight_->replaces; }
    // Replies handled since the start, applied, failed or dropped (for tests and the simulator).
    int replies() const { return replies_; }
    // Set by the screen when it dropped a reply itself.
    void countReply() { ++replies_; }

    // The faces: the empty one only after an empty success, the failure one only when a failure
    // left nothing on screen; a failure over rows keeps them and says so in a toast.
    bool showsEmptyFace() const { return outcome_ == Outcome::Empty; }
    bool showsFailureFace() const { return outcome_ == Outcome::Failed && shown_ == 0; }
    bool failed() const { return outcome_ == Outcome::Failed; }
    // What the last failure says: the server's message, else `fallback` (the screen's own text).
    std::string failureText(const std::string& fallback = kFailureText) const;

private:
    void finish(const Ticket& ticket);

    std::int64_t firstPage_;
    std::int64_t step_;
    std::int64_t page_;
    std::uint64_t generation_ = 0;
    std::uint64_t asks_ = 0;
    bool appliedThisGeneration_ = false;
    bool shownAny_ = false;
    std::string shownQuery_;
    std::string query_;
    std::optional<Ticket> inFlight_;
    Outcome outcome_ = Outcome::Waiting;
    std::size_t shown_ = 0;
    std::string message_;
    int replies_ = 0;
    std::weak_ptr<kit::RefreshHeader> header_;
    std::weak_ptr<kit::LoadMoreFooter> footer_;
};
