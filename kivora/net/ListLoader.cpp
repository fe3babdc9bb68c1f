#include "kivora/net/ListLoader.h"

#include "kit/RefreshControl.h"

ListLoader::ListLoader(std::int64_t firstPage, std::int64_t step)
    : firstPage_(firstPage), step_(step), page_(firstPage) {}

ListLoader::~ListLoader() = default;

void ListLoader::attach(const std::shared_ptr<kit::RefreshHeader>& header,
                        const std::shared_ptr<kit::LoadMoreFooter>& footer) {
    header_ = header;
    footer_ = footer;
}

ListLoader::Ticket ListLoader::reload(const std::string& query) {
    supersede();
    query_ = query;
    Ticket ticket{++asks_, generation_, firstPage_, true, false, query};
    inFlight_ = ticket;
    return ticket;
}

ListLoader::Ticket ListLoader::search(const std::string& query) {
    Ticket ticket = reload(query);
    ticket.search = inFlight_->search = true;
    return ticket;
}

std::optional<ListLoader::Ticket> ListLoader::more() {
    if (inFlight_) {
        // Asked while a first page is on the way: that page decides what comes next. While a
        // next page is on the way the footer is its.
        if (inFlight_->replaces)
            if (auto footer = footer_.lock()) footer->endRefreshing();
        return std::nullopt;
    }
    Ticket ticket{++asks_, generation_, page(), !appliedThisGeneration_, true, query_};
    inFlight_ = ticket;
    return ticket;
}

void ListLoader::supersede() {
    // A pull-up of the replaced list is over now; its reply will be dropped.
    if (inFlight_ && inFlight_->fromFooter)
        if (auto footer = footer_.lock()) footer->endRefreshing();
    ++generation_;
    appliedThisGeneration_ = false;
    inFlight_.reset();
}

void ListLoader::forget() {
    supersede();
    shownAny_ = false;
    shown_ = 0;
    outcome_ = Outcome::Waiting;
    message_.clear();
}

bool ListLoader::isCurrent(const Ticket& ticket) const {
    return inFlight_ && inFlight_->ask == ticket.ask;
}

void ListLoader::finish(const Ticket& ticket) {
    inFlight_.reset();
    if (ticket.fromFooter) {
        if (auto footer = footer_.lock()) footer->endRefreshing();
    }
    // A header pulled during any load of the list ends with the current one.
    if (auto header = header_.lock()) header->endRefreshing();
}

bool ListLoader::fail(const Ticket& ticket, const std::string& message) {
    ++replies_;
    if (!isCurrent(ticket)) return false;
    finish(ticket);
    outcome_ = Outcome::Failed;
    message_ = message;
    // A refresh of what is shown, or a search over it, failed: what is shown is still the list it
    // was, and a pull-up goes on after it.
    if (ticket.replaces && shownAny_ && (ticket.query == shownQuery_ || ticket.search)) {
        appliedThisGeneration_ = true;
        query_ = shownQuery_;
    }
    return true;
}

std::string ListLoader::failureText(const std::string& fallback) const { return message_.empty() ? fallback : message_; }

bool ListLoader::succeed(const Ticket& ticket, std::size_t shown) {
    ++replies_;
    if (!isCurrent(ticket)) return false;
    finish(ticket);
    appliedThisGeneration_ = true;
    shownAny_ = true;
    shownQuery_ = ticket.query;
    page_ = ticket.page + step_;
    shown_ = shown;
    outcome_ = shown ? Outcome::Loaded : Outcome::Empty;
    return true;
}

bool ListLoader::ended(const Ticket& ticket) {
    if (ticket.replaces) return succeed(ticket, 0);
    ++replies_;
    if (!isCurrent(ticket)) return false;
    finish(ticket);
    outcome_ = shown_ ? Outcome::Loaded : Outcome::Empty;
    message_.clear();
    return true;
}
