/*
 * Opens one screen of the app from a line of words: a class name, then key=value entries. The
 * table in rows() says for each class how it is built and which keys it takes; parse() finds the
 * row and turns each word into a typed value, or returns the reason it cannot. check() stops
 * there, while make() goes on to run the row's factory and then the setters of the entries that
 * were given. A value thus reaches a screen either through a setter or, for entries made by
 * argument(), through the factory.
 */
#include "ScreenTable.h"

#include <charconv>
#include <chrono>
#include <limits>

#include "kivora/account/LoginViewController.h"
#include "kivora/account/MineViewController.h"
#include "kivora/account/RegisterBirthdayViewController.h"
#include "kivora/account/RegisterHeightAndWeightViewController.h"
#include "kivora/account/RegisterInfoViewController.h"
#include "kivora/account/RegisterLocationViewController.h"
#include "kivora/account/RegisterSecondStepViewController.h"
#include "kivora/account/RegisterThirdStepViewController.h"
#include "kivora/account/RegisterViewController.h"
#include "kivora/account/ZhaoMimaViewController.h"
#include "kivora/account/reloadPhoneNumViewController.h"
#include "kivora/web/AboutViewContrller.h"
#include "kivora/web/ContributionViewController.h"
#include "kivora/web/FindWebLinkViewController.h"
#include "kivora/web/IconWebViewController.h"
#include "kivora/app/KivoraLaunchImageWebVIewController.h"
#include "kivora/web/KivoraMatchReportWebViewController.h"
#include "kivora/app/PushMessageViewController.h"
#include "kivora/app/SecondaryPageViewController.h"
#include "kivora/app/UserSetViewController.h"
#include "kivora/app/dressesBookViewController.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/feed/DetailNewsViewController.h"
#include "kivora/feed/KivoraNewsViewController.h"
#include "kivora/feed/NewFindViewController.h"
#include "kivora/feed/TweetFindController.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/feed/ReleaseRootViewController.h"
#include "kivora/feed/TweetBase3.h"
#include "kivora/feed/TweetPhotoController.h"
#include "kivora/finance/KivoraMyFinanceViewController.h"
#include "kivora/finance/KivoraTeamFinanceViewController.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraAddGameConfirmViewController.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/match/KivoraDateChooseViewController.h"
#include "kivora/match/KivoraOpponentChooseViewController.h"
#include "kivora/match/HistoryMatchViewController.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/match/KivraMatchDetailsViewController.h"
#include "kivora/match/KivoraMatchInputScoreViewController.h"
#include "kivora/match/KivoraRecordScoreViewController.h"
#include "kivora/match/PlayerBoxScoreManager.h"
#include "kivora/net/KivoraRequestController.h"
#include "base/DateFormatter.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipViewController.h"
#include "kivora/player/MatchViewController.h"
#include "kivora/player/KivoraRankingViewController.h"
#include "kivora/player/MyAttentionViewController.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/AllTeamViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/FindTeamViewController.h"
#include "kivora/team/FootBallTeamViewController.h"
#include "kivora/team/KivoraMangerChooseViewController.h"
#include "kivora/team/KivoraPlayerListView.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "kivora/team/NewTeamController.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/pitch/FootBallFieldViewController.h"
#include "kivora/pitch/FootHookUpViewController.h"
#include "kivora/pitch/KivoraFeildChooseViewController.h"
#include "kivora/pitch/KivoraFeildSearchViewController.h"
#include "kivora/pitch/MainPlaceController.h"
#include "kivora/pitch/PersonCollectionsViewController.h"
#include "kivora/pitch/PlaceDeliceController.h"
#include "kivora/team/TeamViewController.h"
#include "kivora/team/devideGroupViewController.h"
#include "ui/Image.h"

namespace {

using Entry = ScreenTable::Entry;
using EntryKind = Entry::Kind;
using Row = ScreenTable::Row;
using Screen = ScreenTable::Screen;
using Value = ScreenTable::Value;
using Values = ScreenTable::Values;

// --- How an entry value is set --------------------------------------------------------------

template <class T, class Set>
Entry setBy(const char* key, EntryKind kind, Set set) {
    // The cast is not checked at run time. It holds because make() runs a row's setters only on
    // the screen that the same row's factory built, so an entry must name the row's own class or a
    // base of it.
    return {key, kind, [set](ui::ViewController& screen, const Value& v) { set(static_cast<T&>(screen), v); }};
}

// The type of the field picks the overload, and with it the words that are accepted: a 64-bit
// field is taken for an id and refuses 0 and negative numbers, while a 32-bit one takes any whole
// number in its range. Changing a field's type in a screen's header therefore changes what can be
// typed for it.
template <class T>
Entry value(const char* key, std::int64_t T::*m) {
    // std::get throws when the variant holds another type. The kind given beside each setter
    // prevents that, because read() stores an int64 for Id and Number, a bool for Flag and a
    // string for Text; the kind and the std::get type must be changed together.
    return setBy<T>(key, EntryKind::Id, [m](T& s, const Value& v) { s.*m = std::get<std::int64_t>(v); });
}
template <class T>
Entry value(const char* key, std::int32_t T::*m) {
    // The narrowing loses nothing, since read() has already refused a Number outside the 32-bit
    // range, such as 2147483648.
    return setBy<T>(key, EntryKind::Number,
                    [m](T& s, const Value& v) { s.*m = static_cast<std::int32_t>(std::get<std::int64_t>(v)); });
}
template <class T>
Entry value(const char* key, double T::*m) {
    // Only whole numbers get this far: "3" is stored as 3.0, but "1.5" is refused by read()
    // because the digits stop at the point.
    return setBy<T>(key, EntryKind::Number,
                    [m](T& s, const Value& v) { s.*m = static_cast<double>(std::get<std::int64_t>(v)); });
}
template <class T>
Entry value(const char* key, bool T::*m) {
    return setBy<T>(key, EntryKind::Flag, [m](T& s, const Value& v) { s.*m = std::get<bool>(v); });
}
template <class T>
Entry value(const char* key, std::string T::*m) {
    return setBy<T>(key, EntryKind::Text, [m](T& s, const Value& v) { s.*m = std::get<std::string>(v); });
}
// An id the screen keeps as decimal text.
template <class T>
Entry idText(const char* key, std::string T::*m) {
    // The text is written again from the parsed number and not copied from the word, so "007"
    // reaches the screen as "7".
    return setBy<T>(key, EntryKind::Id, [m](T& s, const Value& v) { s.*m = std::to_string(std::get<std::int64_t>(v)); });
}
// A match the screen reloads by its id, as the message routes hand it over.
template <class T>
Entry matchById(std::shared_ptr<ModelMatch> T::*m) {
    // The key is fixed as matchId, so a row can hold one entry of this sort, or one from
    // matchRecordById, but not both.
    return setBy<T>("matchId", EntryKind::Id, [m](T& s, const Value& v) {
        // A fresh record for each opening; apart from the id, its fields keep what ModelMatch
        // gives them by default.
        s.*m = std::make_shared<ModelMatch>();
        (s.*m)->matchId = std::get<std::int64_t>(v);
    });
}
// The whole match record, read from the server, as a card hands it to the score pages (they show
// its teams and scores and do not load it themselves); only the id when the server has none.
template <class T>
Entry matchRecordById(std::shared_ptr<ModelMatch> T::*m) {
    return setBy<T>("matchId", EntryKind::Id, [m](T& s, const Value& v) {
        const auto id = std::get<std::int64_t>(v);
        // The request is sent while make() runs the setters, after the screen has been
        // constructed. check() runs no setter, so checking the words alone does not ask the
        // server.
        auto match = KivoraRequestController().getMatchesDetailes(id);
        if (!match) match = std::make_shared<ModelMatch>();
        // Written in both cases, so the screen gets the id that was asked for whether the record
        // was loaded or has just been made empty.
        match->matchId = id;
        s.*m = std::move(match);
    });
}
// A user record in its envelope, holding only the user's id.
template <class T>
Entry userById(std::shared_ptr<WrapperAdvanceUser> T::*m) {
    return setBy<T>("usersId", EntryKind::Id, [m](T& s, const Value& v) {
        // Both the envelope and the record inside it are made before the id is written, so a page
        // opened with usersId finds neither of them null. Without that word the setter does not
        // run, and the field stays as the screen's constructor left it.
        s.*m = std::make_shared<WrapperAdvanceUser>();
        (s.*m)->data = std::make_shared<ModelUser>();
        (s.*m)->data->usersId = std::get<std::int64_t>(v);
    });
}
// A constructor's argument: the row's factory reads it.
Entry argument(const char* key, EntryKind kind) { return {key, kind, {}}; }

// Serves Number entries as well as Id ones, as both are held as int64. The fallback does not pass
// through read(), so it may be 0 where a typed id may not; a factory can thus tell "not given"
// from a real id. A key declared as Flag or Text would make std::get throw.
std::int64_t idOr(const Values& values, const char* key, std::int64_t fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : std::get<std::int64_t>(it->second);
}
// Falls back only when the word is missing. A word with nothing after the equals sign counts as
// given and returns the empty text.
std::string textOr(const Values& values, const char* key, const std::string& fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : std::get<std::string>(it->second);
}
bool flagOr(const Values& values, const char* key, bool fallback) {
    auto it = values.find(key);
    return it == values.end() ? fallback : std::get<bool>(it->second);
}

// Needs a class that can be constructed without arguments. The values can be ignored here because
// the entries of such a row carry setters, which make() runs afterwards.
template <class T>
Screen plain(const Values&) {
    return std::make_shared<T>();
}

// The class is named twice by the caller, as T and as the text that the words are matched against;
// nothing ties the two together, so both have to be right.
template <class T>
Row row(const char* name, std::vector<Entry> entries) {
    return {name, plain<T>, std::move(entries)};
}

// --- Reading the words ------------------------------------------------------------------------

bool wholeNumber(const std::string& text, std::int64_t& out) {
    // from_chars takes no leading space and no plus sign, and reports a number too large for 64
    // bits as an error. Comparing the end position turns down "12a", where reading stops at the
    // letter.
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && at == end && !text.empty();
}

// Why `text` is not a value of `entry`, or empty with the value in `out`.
std::string read(const Entry& entry, const std::string& text, Value& out) {
    // Made before the switch since the refusals below all quote the word as it was typed.
    const std::string quoted = "\"" + text + "\"";
    std::int64_t n = 0;
    switch (entry.kind) {
        case EntryKind::Id:
            // The order of the two tests matters: n has a meaning only once wholeNumber() has
            // succeeded. Leaving out 0 here is what lets the factories use 0 for an id that was
            // not given.
            if (!wholeNumber(text, n) || n <= 0) return entry.key + " wants an id (a whole number above 0), not " + quoted;
            out = n;
            return {};
        case EntryKind::Number:
            // Negative numbers are fine here, but the bounds are those of int32, because setters
            // and factories narrow a Number to that size without looking again.
            if (!wholeNumber(text, n) || n < std::numeric_limits<std::int32_t>::min() ||
                n > std::numeric_limits<std::int32_t>::max())
                return entry.key + " wants a whole number, not " + quoted;
            out = n;
            return {};
        case EntryKind::Flag:
            // The match is exact, so "True" and "yes" are refused.
            if (text == "true" || text == "1") out = true;
            else if (text == "false" || text == "0") out = false;
            else return entry.key + " wants true or false, not " + quoted;
            return {};
        case EntryKind::Text:
            // Any text will do, the empty one included: "teamBName=" replaces the fallback name
            // with nothing.
            out = text;
            return {};
    }
    // Reached only by a kind that has no case above; the text counts as a refusal, so such a value
    // does not reach a setter.
    return "unknown kind of value";
}

// The pointer leads into the static table of rows(), which is built once and not changed, so it
// stays good after the call. Names are compared exactly, upper and lower case included, with the
// spelling the table uses.
const Row* find(const std::string& name) {
    for (const Row& r : ScreenTable::rows())
        if (r.name == name) return &r;
    return nullptr;
}

// Used for the refusal of an unknown key, so that the message shows what could have been typed
// instead.
std::string keysOf(const Row& r) {
    if (r.entries.empty()) return "none";
    std::string keys;
    for (const Entry& e : r.entries) keys += (keys.empty() ? "" : ", ") + e.key;
    return keys;
}

// Why the words cannot be opened, or empty with the row and its values.
std::string parse(const std::vector<std::string>& words, const Row*& found, Values& values) {
    // Stops at the first word that is wrong. By then `found` may be set and `values` partly
    // filled, so a caller has to look at the returned text before using either.
    if (words.empty() || words[0].empty()) return "open wants a screen's class name";
    found = find(words[0]);
    if (!found) return "no screen \"" + words[0] + "\" in the simulator's table (tools/sim/ScreenTable.cpp)";
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The word is split at its first equals sign, so the value may hold more of them:
        // "title=a=b" gives the key title and the text "a=b". A word that starts with the sign has
        // no key and is refused.
        const auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0) return "an entry value is key=value, not \"" + word + "\"";
        const std::string key = word.substr(0, eq);
        const Entry* entry = nullptr;
        for (const Entry& e : found->entries)
            if (e.key == key) entry = &e;
        if (!entry) return found->name + " takes no value \"" + key + "\" (it takes " + keysOf(*found) + ")";
        // Has to be tested before the emplace below, which would keep the first value and drop the
        // second without a word.
        if (values.contains(key)) return key + " is given twice";
        Value v;
        // When the equals sign is the last character, substr gives an empty text: fine for a Text
        // entry, refused by read() for the other kinds.
        if (std::string why = read(*entry, word.substr(eq + 1), v); !why.empty()) return why;
        values.emplace(key, std::move(v));
    }
    return {};
}

}  // namespace

// The aliases only shorten the longer rows. A class that needs no constructor arguments goes
// through row<T>(); the others are written out as name, factory and entries. A key that a factory
// reads must also be listed as an entry, or parse() refuses the word and the factory only ever
// sees its fallback.
const std::vector<Row>& ScreenTable::rows() {
    using A = AboutViewContrller;
    using D = DetailNewsViewController;
    using G = KivoraMyGameView;
    using P = PlayerViewController;
    // Built at the first call and shared by later ones, which is what allows find() to hand out
    // pointers to its rows. Being local, it does not depend on the order in which the globals of
    // other source files are set up.
    static const std::vector<Row> table = {
        // account
        row<LoginViewController>("LoginViewController", {}),
        row<MineViewController>("MineViewController", {userById(&MineViewController::mUser)}),
        row<RegisterViewController>("RegisterViewController", {value("navTitle", &RegisterViewController::navTitle),
            value("isWechatRegister", &RegisterViewController::isWechatRegister), value("isQQRegister", &RegisterViewController::isQQRegister)}),
        row<ZhaoMimaViewController>("ZhaoMimaViewController", {}),
        row<RegisterSecondStepViewController>("RegisterSecondStepViewController",
            {value("isWechatRegister", &RegisterSecondStepViewController::isWechatRegister),
             value("isQQRegister", &RegisterSecondStepViewController::isQQRegister),
             value("wechatOrQQRegisterState", &RegisterSecondStepViewController::wechatOrQQRegisterState)}),
        row<RegisterThirdStepViewController>("RegisterThirdStepViewController",
            {value("isWechatRegister", &RegisterThirdStepViewController::isWechatRegister),
             value("isQQRegister", &RegisterThirdStepViewController::isQQRegister)}),
        row<RegisterInfoViewController>("RegisterInfoViewController",
            {value("isWechatRegister", &RegisterInfoViewController::isWechatRegister),
             value("isQQRegister", &RegisterInfoViewController::isQQRegister)}),
        row<RegisterBirthdayViewController>("RegisterBirthdayViewController",
            {value("isWechatRegister", &RegisterBirthdayViewController::isWechatRegister),
             value("isQQRegister", &RegisterBirthdayViewController::isQQRegister)}),
        row<RegisterHeightAndWeightViewController>("RegisterHeightAndWeightViewController",
            {value("isWechatRegister", &RegisterHeightAndWeightViewController::isWechatRegister),
             value("isQQRegister", &RegisterHeightAndWeightViewController::isQQRegister)}),
        row<RegisterLocationViewController>("RegisterLocationViewController",
            {value("isWechatRegister", &RegisterLocationViewController::isWechatRegister),
             value("isQQRegister", &RegisterLocationViewController::isQQRegister),
             value("isUseForMine", &RegisterLocationViewController::isUseForMine)}),
        row<reloadPhoneNumViewController>("reloadPhoneNumViewController",
            {userById(&reloadPhoneNumViewController::mUser)}),
        // team
        row<TeamViewController>("TeamViewController", {idText("teamID", &TeamViewController::teamID),
            value("isfromeMessage", &TeamViewController::isfromeMessage), value("sourceVC", &TeamViewController::sourceVC)}),
        row<FindTeamViewController>("FindTeamViewController", {idText("teamID", &FindTeamViewController::teamID),
            value("sourceVC", &FindTeamViewController::sourceVC)}),
        row<AllTeamViewController>("AllTeamViewController", {idText("userID", &AllTeamViewController::userID)}),
        row<CreatTeamController>("CreatTeamController", {}),
        // The find page of teams (VCtype=0) or players (VCtype=1).
        row<FootBallTeamViewController>("FootBallTeamViewController",
            {value("VCtype", &FootBallTeamViewController::VCtype)}),
        // The team form; an edit takes the team's whole record, read from the server by its id, as
        // the team page hands it over.
        row<NewTeamController>("NewTeamController", {value("isfromcreat", &NewTeamController::isfromcreat),
            value("isfromallteam", &NewTeamController::isfromallteam),
            value("isfrombianjiqiudui", &NewTeamController::isfrombianjiqiudui),
            setBy<NewTeamController>("teamId", EntryKind::Id, [](NewTeamController& s, const Value& v) {
                // This setter does more than store a value: it loads the team, then fills whatever
                // is missing, so that the form gets a record with a teamInfo in it even when the
                // server has nothing for the id.
                const auto id = std::get<std::int64_t>(v);
                const auto reply = KivoraRequestController().loadPlayerList(id, 1, 0, 0, 0);
                s.teamAllInfo = reply ? WrapperTeamAllInfo::objectFromJSON(*reply) : nullptr;
                // One test covers two cases, no reply at all and a reply that gives no object. The
                // next line does the same one level down, and has to come second since it reads
                // through teamAllInfo.
                if (!s.teamAllInfo) s.teamAllInfo = std::make_shared<WrapperTeamAllInfo>();
                if (!s.teamAllInfo->teamInfo) s.teamAllInfo->teamInfo = std::make_shared<ModelTeam>();
                // Set last, over whatever was loaded, so the form keeps the id that was typed.
                s.teamAllInfo->teamInfo->teamId = id;
            })}),
        {"KivoraNewPlayerListViewController",
         [](const Values& v) { return std::make_shared<KivoraNewPlayerListViewController>(static_cast<std::int32_t>(idOr(v, "tableType", 0))); },
         {argument("tableType", EntryKind::Number), value("teamID", &KivoraNewPlayerListViewController::teamID),
          value("natitle", &KivoraNewPlayerListViewController::natitle),
          value("place", &KivoraNewPlayerListViewController::place)}},
        // team page: the member list and the manager chooser
        {"KivoraPlayerListView",
         [](const Values& v) { return std::make_shared<KivoraPlayerListView>(idOr(v, "playerListTableType", 0)); },
         {argument("playerListTableType", EntryKind::Number), value("teamID", &KivoraPlayerListView::teamID),
          value("natitle", &KivoraPlayerListView::natitle)}},
        row<KivoraMangerChooseViewController>("KivoraMangerChooseViewController",
            {value("teamID", &KivoraMangerChooseViewController::teamID)}),
        row<ContactCapitainViewController>("ContactCapitainViewController", {value("capitainID", &ContactCapitainViewController::capitainID),
            value("capitainName", &ContactCapitainViewController::capitainName),
            value("isShowRightButton", &ContactCapitainViewController::isShowRightButton)}),
        // pitch: the home-pitch choosers of the team form
        row<MainPlaceController>("MainPlaceController", {value("isfromallteam", &MainPlaceController::isfromallteam),
            value("isfrombianjiqiudui", &MainPlaceController::isfrombianjiqiudui)}),
        row<PlaceDeliceController>("PlaceDeliceController", {value("isfoomallteam", &PlaceDeliceController::isfoomallteam),
            value("isfromgerenbianjiqiudui", &PlaceDeliceController::isfromgerenbianjiqiudui),
            value("isfromyeqiu", &PlaceDeliceController::isfromyeqiu), value("ishiden", &PlaceDeliceController::ishiden)}),
        // pitch: the pitch list of the discover page
        row<FootBallFieldViewController>("FootBallFieldViewController", {}),
        // pitch: the pick-up games page, until a screen opens it
        row<FootHookUpViewController>("FootHookUpViewController", {idText("userID", &FootHookUpViewController::userID)}),
        row<PersonCollectionsViewController>("PersonCollectionsViewController",
            {value("showtype", &PersonCollectionsViewController::showtype)}),
        // pitch: the game form's pitch chooser, until the game form pushes it
        row<KivoraFeildChooseViewController>("KivoraFeildChooseViewController", {}),
        // pitch: the nearby pitch search, which nothing opens yet
        row<KivoraFeildSearchViewController>("KivoraFeildSearchViewController", {}),
        // Opened by the group-SMS sheets of the match-day hub and the new-match page until then.
        row<devideGroupViewController>("devideGroupViewController", {value("teamID", &devideGroupViewController::teamID),
            value("matchID", &devideGroupViewController::matchID)}),
        // player
        {"PlayerViewController",
         // Every owner that pushes a player's page marks it as not the tab's root.
         [](const Values&) { auto s = std::make_shared<P>(); s->isSub = true; return s; },
         {idText("userID", &P::userID), value("isSub", &P::isSub), value("sourceVC", &P::sourceVC),
          value("isfromeMessage", &P::isfromeMessage), idText("messsageTeamId", &P::messsageTeamId),
          value("additionStr", &P::additionStr), value("isReadReason", &P::isReadReason), value("chartName", &P::chartName),
          value("isFromList", &P::isFromList), value("isFromAttention", &P::isFromAttention)}},
        // A championship card hands over its record and the id as text; the page reads only these.
        row<ChampionshipDetailViewController>("ChampionshipDetailViewController", {
            setBy<ChampionshipDetailViewController>("championshipId", EntryKind::Id, [](ChampionshipDetailViewController& s, const Value& v) {
                // The page holds the id twice, as a number in the record and as text. The text is
                // made from the record's number, so championshipId=12 gives 12 and "12" and the
                // two cannot differ.
                s.model = std::make_shared<ModelChampionship>();
                s.model->championshipId = std::get<std::int64_t>(v);
                s.championshipId = std::to_string(s.model->championshipId);
            }),
            value("navigationTitle", &ChampionshipDetailViewController::navigationTitle)}),
        // The championship lists take no entry values; the discover hub will push them.
        row<MatchViewController>("MatchViewController", {}),
        row<ChampionshipViewController>("ChampionshipViewController", {}),
        // The rankings page, as the discover page opens it with the viewer's id.
        {"KivoraRankingViewController",
         [](const Values& v) {
             // The screen comes from a static function and not from a constructor, so row<T>()
             // does not fit. With no teamId given, 0 is passed on.
             return KivoraRankingViewController::initKivoraRankViewControllerWithTeamId(idOr(v, "teamId", 0));
         },
         {argument("teamId", EntryKind::Id)}},
        row<MyAttentionViewController>("MyAttentionViewController", {}),
        row<PlayerAlbumViewController>("PlayerAlbumViewController", {value("teamId", &PlayerAlbumViewController::teamId),
            value("PlayerOrTeam", &PlayerAlbumViewController::PlayerOrTeam),
            value("createUserId", &PlayerAlbumViewController::createUserId)}),
        // finance
        {"KivoraTeamFinanceViewController",
         [](const Values& v) { return std::make_shared<KivoraTeamFinanceViewController>(flagOr(v, "isCaptainOrAdmin", false), idOr(v, "teamId", 0)); },
         {argument("isCaptainOrAdmin", EntryKind::Flag), argument("teamId", EntryKind::Id)}},
        {"KivoraMyFinanceViewController",
         [](const Values& v) {
             // A missing word and "totalAmountString=" come to the same thing here, an empty text.
             const auto it = v.find("totalAmountString");
             return std::make_shared<KivoraMyFinanceViewController>(it == v.end() ? "" : std::get<std::string>(it->second));
         },
         {argument("totalAmountString", EntryKind::Text)}},
        // match
        row<KivraMatchDetailsViewController>("KivraMatchDetailsViewController", {matchRecordById(&KivraMatchDetailsViewController::matchModel),
            value("type", &KivraMatchDetailsViewController::type)}),
        row<KivoraAddGameViewController>("KivoraAddGameViewController", {value("currentViewType", &KivoraAddGameViewController::currentViewType),
            value("isCaptian", &KivoraAddGameViewController::isCaptian),
            value("choosedMatchID", &KivoraAddGameViewController::choosedMatchID),
            value("choosedFeildID", &KivoraAddGameViewController::choosedFeildID),
            value("choosedFeildName", &KivoraAddGameViewController::choosedFeildName),
            value("choosedOpponentID", &KivoraAddGameViewController::choosedOpponentID),
            value("choosedOpponnentNname", &KivoraAddGameViewController::choosedOpponnentNname),
            value("matchDescription", &KivoraAddGameViewController::matchDescription),
            value("choosedClothDescription", &KivoraAddGameViewController::choosedClothDescription),
            value("matchTitle", &KivoraAddGameViewController::matchTitle),
            value("upperMemberLimit", &KivoraAddGameViewController::upperMemberLimit)}),
        // The created-match page, until the game form's save opens it: the match as the form fills
        // it, the time as one word ("2016-03-05T19:00", a wall-clock time as the form keeps it).
        {"KivoraAddGameConfirmViewController",
         [](const Values& v) {
             // Every word of this row is declared with argument(), so the whole match has to be
             // filled here: make() finds no setter to run for them later.
             auto m = std::make_shared<ModelMatch>();
             m->matchId = idOr(v, "matchId", 0);
             // Declared as an Id, so a typed matchType starts at 1; the 7 stands only when the
             // word is left out.
             m->matchType = idOr(v, "matchType", 7);
             m->title = textOr(v, "title", "");
             // The two teams and the pitch are made whether or not their words were given, so the
             // page finds none of the three null and at worst shows a fallback name.
             m->teamTeamAInstance = std::make_shared<ModelTeam>();
             m->teamTeamAInstance->teamName = textOr(v, "teamAName", "");
             // Team A's id, for the group notice's rights and groups.
             m->teamA = idOr(v, "teamA", 0);
             // The same id goes into the match and into the team record; both are 0 when teamA is
             // not given.
             m->teamTeamAInstance->teamId = m->teamA;
             m->teamTeamBInstance = std::make_shared<ModelTeam>();
             // The fallback means "to be decided". It also covers the pitch name below, while team
             // A's name falls back to an empty text.
             m->teamTeamBInstance->teamName = textOr(v, "teamBName", "待定");
             m->pitchMatchPitchInstance = std::make_shared<ModelPitch>();
             m->pitchMatchPitchInstance->pitchName = textOr(v, "pitchName", "待定");
             m->teamAColor = textOr(v, "teamAColor", "");
             m->matchDescription = textOr(v, "matchDescription", "");
             // Cannot be typed as 0, since the entry is an Id; leaving the word out is the way to
             // get 0.
             m->upperLimitOfMember = idOr(v, "upperLimitOfMember", 0);
             // Reading the time in GMT+0:00 keeps the clock digits as typed, whatever zone the
             // device is in: 19:00 stays 19:00 when it is read back in that same zone. The quoted
             // T in the pattern stands for the letter itself.
             m->matchTime = base::DateFormatter("yyyy-MM-dd'T'HH:mm", "GMT+0:00").parse(textOr(v, "matchTime", ""));
             // The match is handed over for good, so nothing may be set on it after this line.
             return KivoraAddGameConfirmViewController::initWithMatch(std::move(m));
         },
         {argument("matchId", EntryKind::Id), argument("matchType", EntryKind::Id), argument("title", EntryKind::Text),
          argument("teamAName", EntryKind::Text), argument("teamBName", EntryKind::Text), argument("pitchName", EntryKind::Text),
          argument("teamAColor", EntryKind::Text), argument("matchDescription", EntryKind::Text),
          argument("upperLimitOfMember", EntryKind::Id), argument("matchTime", EntryKind::Text),
          argument("teamA", EntryKind::Id)}},
        // Opened by the game form until then: the time as one word, "2016-03-05T19:00" in the
        // device zone; none, or one that does not read, opens on now.
        {"KivoraDateChooseViewController",
         [](const Values& v) {
             const std::string time = textOr(v, "selectedTime", "");
             // An empty text does not go to the parser; it becomes "no date" directly. Unlike the
             // created-match row above, no zone is named, so the same word means a different
             // moment on devices in different zones.
             const auto date = time.empty() ? std::nullopt : base::DateFormatter("yyyy-MM-dd'T'HH:mm").parse(time);
             // With no notificationName, the page is given the app's own name for a changed time.
             // A typed name replaces it, even an empty one.
             return KivoraDateChooseViewController::initWithSelectedTime(
                 date, textOr(v, "notificationName", kivora::notification::kChoosedTimeChanged));
         },
         {argument("notificationName", EntryKind::Text), argument("selectedTime", EntryKind::Text)}},
        // Also reached through the game form's opponent row.
        row<KivoraOpponentChooseViewController>("KivoraOpponentChooseViewController", {}),
        // Nothing in the app opens the final-score page: the simulator does, by its match id.
        row<KivoraRecordScoreViewController>("KivoraRecordScoreViewController", {matchRecordById(&KivoraRecordScoreViewController::model)}),
        // The input page on its own: the store is filled from the match as the score sheet fills it.
        {"KivoraMatchInputScoreViewController",
         [](const Values& v) {
             // The page reads its players from a store shared by the whole program, so this
             // factory prepares both: the page's own fields first, then the store for the same
             // match.
             auto page = std::make_shared<KivoraMatchInputScoreViewController>();
             page->index = static_cast<std::int32_t>(idOr(v, "index", 0));
             page->mainTeamScore = textOr(v, "mainTeamScore", "");
             page->secondTeamScore = textOr(v, "secondTeamScore", "");
             // The reference matters: a copy would be filled and thrown away, and the page would
             // not see the players.
             auto& store = PlayerBoxScoreManager::ShareTaskManager();
             // The store outlives the page, so players left from a match opened earlier must go
             // before the new ones are appended.
             store.clear();
             // No empty record stands in here, unlike in matchRecordById: when no match comes
             // back, matchModel stays null and the store stays empty. Without a matchId word the
             // request is made for 0.
             page->matchModel = KivoraRequestController().getMatchesDetailes(idOr(v, "matchId", 0));
             if (page->matchModel) store.appendPlayersOf(*page->matchModel);
             return page;
         },
         {argument("matchId", EntryKind::Id), argument("index", EntryKind::Number), argument("mainTeamScore", EntryKind::Text),
          argument("secondTeamScore", EntryKind::Text)}},
        row<G>("KivoraMyGameView", {value("mtitle", &G::mtitle), idText("requetID", &G::requetID), value("requestType", &G::requestType),
            value("isPersonalSchedulePage", &G::isPersonalSchedulePage), value("isHistoryGameStyle", &G::isHistoryGameStyle)}),
        // Opened by the post form until then.
        row<HistoryMatchViewController>("HistoryMatchViewController", {}),
        // dressroom
        row<DressesViewController>("DressesViewController", {matchById(&DressesViewController::match),
            value("dressRoomType", &DressesViewController::dressRoomType),
            value("KivoraDressRoomJumpFromType", &DressesViewController::KivoraDressRoomJumpFromType)}),
        // feed
        row<KivoraNewsViewController>("KivoraNewsViewController", {}),
        row<NewFindViewController>("NewFindViewController", {}),
        row<TweetFindController>("TweetFindController", {value("switchone", &TweetFindController::switchone)}),
        row<D>("DetailNewsViewController", {value("tweetsId", &D::tweetsId), value("imageUrl", &D::imageUrl),
            value("contentUrl", &D::contentUrl), value("content", &D::content), value("userName", &D::userName),
            value("authorId", &D::authorId)}),
        row<ReleaseDynamicViewController>("ReleaseDynamicViewController", {value("userBelongToMainTeam", &ReleaseDynamicViewController::userBelongToMainTeam),
            value("source", &ReleaseDynamicViewController::source), matchById(&ReleaseDynamicViewController::matchModel),
            setBy<ReleaseDynamicViewController>("image", EntryKind::Text, [](ReleaseDynamicViewController& s, const Value& v) {
                // The word is the name of a bundled picture and not a path; the picture is looked
                // up when the setter runs, so check() accepts any name.
                s.image = ui::Image::named(std::get<std::string>(v));
            })}),
        row<ReleaseRootViewController>("ReleaseRootViewController", {}),
        // The photo circle: no screen opens it. The form takes a bundled picture by its name, as
        // though it had been picked from the album.
        row<TweetBase3>("TweetBase3", {}),
        row<TweetPhotoController>("TweetPhotoController", {setBy<TweetPhotoController>("image", EntryKind::Text,
            [](TweetPhotoController& s, const Value& v) { s.image = ui::Image::named(std::get<std::string>(v)); })}),
        // the application's own pages
        row<A>("AboutViewContrller", {value("openUrl", &A::openUrl), setBy<A>("titleStr", EntryKind::Text,
            [](A& s, const Value& v) { s.setTitleStr(std::get<std::string>(v)); }), value("socrce", &A::socrce)}),
        row<ContributionViewController>("ContributionViewController", {value("teamID", &ContributionViewController::teamID)}),
        row<FindWebLinkViewController>("FindWebLinkViewController", {value("webLinkUrl", &FindWebLinkViewController::webLinkUrl),
            value("titleStr", &FindWebLinkViewController::titleStr)}),
        row<IconWebViewController>("IconWebViewController", {value("openUrl", &IconWebViewController::openUrl)}),
        row<KivoraLaunchImageWebVIewController>("KivoraLaunchImageWebVIewController", {value("openUrl", &KivoraLaunchImageWebVIewController::openUrl)}),
        {"KivoraMatchReportWebViewController",
         [](const Values& v) { return std::make_shared<KivoraMatchReportWebViewController>(idOr(v, "matchId", 0)); },
         {argument("matchId", EntryKind::Id)}},
        row<PushMessageViewController>("PushMessageViewController", {idText("userId", &PushMessageViewController::userId)}),
        row<SecondaryPageViewController>("SecondaryPageViewController", {value("secondaryIndex", &SecondaryPageViewController::secondaryIndex)}),
        row<dressesBookViewController>("dressesBookViewController", {}),
        row<UserSetViewController>("UserSetViewController", {userById(&UserSetViewController::userModel)}),
    };
    // The table goes out by const reference, so callers see the same rows that parse() searches
    // and cannot alter them.
    return table;
}

// Answers with an empty text when the words can be opened, otherwise with the reason. It builds no
// screen and sends no request, so it says nothing about whether an id exists on the server.
std::string ScreenTable::check(const std::vector<std::string>& words) {
    const Row* found = nullptr;
    Values values;
    return parse(words, found, values);
}

// `error` is overwritten on each call, and is empty after a success. With "TeamViewController" and
// "teamID=12", parse() finds the row and stores 12, the factory builds the page, and the setter
// from idText() writes "12" into its teamID.
ScreenTable::Screen ScreenTable::make(const std::vector<std::string>& words, std::string& error) {
    const Row* found = nullptr;
    Values values;
    error = parse(words, found, values);
    if (!error.empty()) return nullptr;
    // From here on `found` is set, because parse() returns an empty text only after it has found a
    // row.
    Screen screen = found->make(values);
    // Setters run after the factory and in the order of the table, not of the words, so a typed
    // value wins over a preset: isSub=false undoes the true that the PlayerViewController row
    // starts with. Entries made by argument() have no setter and must be skipped, as calling an
    // empty std::function throws.
    for (const Entry& e : found->entries)
        if (auto it = values.find(e.key); it != values.end() && e.set) e.set(*screen, it->second);
    return screen;
}
