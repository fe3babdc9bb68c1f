/*
 * Turns the replies for nearby teams and players, and for the rankings, into records. build fills
 * one record from its type's key table; listOf applies it to each acceptable row of two lists and
 * notes for each list whether it could be read. The initWith functions choose the record type and,
 * for lists, the key that must hold a row's id.
 */
#include "kivora/model/DiscoverRecords.h"

#include <string>

#include <nlohmann/json.hpp>

namespace {

// The record starts with its type's defaults, so R needs only a default constructor and a
// keyValueTable.
template <class R>
R build(const nlohmann::json& d) {
    R r;
    kv::fill(r, R::keyValueTable(), d);
    return r;
}

// Gives nothing when the reply is null, is no object, or has neither list readable. If
// listRecommend is absent and listNearBy is a string, the result still exists, with recommendRead
// true, nearByRead false and no rows.
template <class RowModel>
std::optional<FindTeamListModel> listOf(const nlohmann::json* d, const char* idKey) {
    if (!d || !d->is_object()) return std::nullopt;
    FindTeamListModel list;
    // A list the reply leaves out, or null, has no rows; one of another type, or none of whose
    // elements is a numbered row, does not read (it would pass for "nobody nearby").
    auto rows = [&](const char* key, std::vector<FindTeamListModel::Row>& into) {
        auto it = d->find(key);
        if (it == d->end() || it->is_null()) return true;
        if (!it->is_array()) return false;
        // A refused element is skipped without spoiling the rest: one good row among three gives a
        // readable list of one.
        for (const auto& element : *it)
            if (kv::numberedRow(element, idKey)) into.emplace_back(build<RowModel>(element));
        // An empty array is a valid answer, but three elements that were all refused are not.
        return it->empty() || !into.empty();
    };
    // The two lists are read in separate statements, so a failure of the first does not keep the
    // second from being tried.
    list.recommendRead = rows("listRecommend", list.RecommendMarr);
    list.nearByRead = rows("listNearBy", list.NearByMarr);
    if (!list.recommendRead && !list.nearByRead) return std::nullopt;
    const base::Dictionary all = kv::dictionaryOf(*d);
    auto number = [&](const char* key, std::int32_t& into) {
        // A total that is missing or null keeps the default it has in the list record, and the
        // rows are returned all the same.
        auto it = all.find(key);
        if (it != all.end() && !it->second.isNull()) kv::assign(into, it->second);
    };
    number("recommendTotal", list.recommendTotal);
    number("nearByTotal", list.nearByTotal);
    number("status", list.status);
    return list;
}

}  // namespace

const KeyValueTable<FindTeamModel>& FindTeamModel::keyValueTable() {
    using M = FindTeamModel;
    // Built on the first call and reused for each row, so a long list does not build the table
    // again.
    static const KeyValueTable<M> table{
        KV_PROPERTY(M, teamId),      KV_PROPERTY(M, teamName), KV_PROPERTY(M, teamImage), KV_PROPERTY(M, teamAreaId),
        KV_PROPERTY(M, memberCount), KV_PROPERTY(M, isFollow), KV_PROPERTY(M, fromWhere),
    };
    return table;
}
FindTeamModel FindTeamModel::initWithData(const nlohmann::json& d) { return build<FindTeamModel>(d); }

const KeyValueTable<FindPlayerModel>& FindPlayerModel::keyValueTable() {
    using M = FindPlayerModel;
    static const KeyValueTable<M> table{
        KV_PROPERTY(M, usersId),    KV_PROPERTY(M, userName),   KV_PROPERTY(M, userImage),
        KV_PROPERTY(M, userGender), KV_PROPERTY(M, userBirthday), KV_PROPERTY(M, position),
        KV_PROPERTY(M, userAreaId), KV_PROPERTY(M, isCaptain),  KV_PROPERTY(M, isFollow),
        KV_PROPERTY(M, fromWhere),
    };
    return table;
}
FindPlayerModel FindPlayerModel::initWithData(const nlohmann::json& d) { return build<FindPlayerModel>(d); }

// Both list functions return the same type, so the caller has to know whether it asked for teams
// or players.
std::optional<FindTeamListModel> FindTeamListModel::initWithData(const nlohmann::json* d) {
    return listOf<FindTeamModel>(d, "teamId");
}
// Player rows are numbered by "usersId"; with the team key their ids would not be looked at.
std::optional<FindTeamListModel> FindTeamListModel::initWithPlayerData(const nlohmann::json* d) {
    return listOf<FindPlayerModel>(d, "usersId");
}

const KeyValueTable<RankPlayerModel>& RankPlayerModel::keyValueTable() {
    using M = RankPlayerModel;
    static const KeyValueTable<M> table{
        KV_PROPERTY(M, usersId),    KV_PROPERTY(M, attendCount), KV_PROPERTY(M, userGoal), KV_PROPERTY(M, assistCount),
        KV_PROPERTY(M, userAreaId), KV_PROPERTY(M, userName),    KV_PROPERTY(M, userImage),
    };
    return table;
}
RankPlayerModel RankPlayerModel::initWithData(const nlohmann::json& d) { return build<RankPlayerModel>(d); }

const KeyValueTable<RankTeamModel>& RankTeamModel::keyValueTable() {
    using M = RankTeamModel;
    static const KeyValueTable<M> table{
        KV_PROPERTY(M, memberCount), KV_PROPERTY(M, teamId),     KV_PROPERTY(M, matchCount), KV_PROPERTY(M, teamAreaId),
        KV_PROPERTY(M, goalCount),   KV_PROPERTY(M, clockScore), KV_PROPERTY(M, teamImage),  KV_PROPERTY(M, teamName),
    };
    return table;
}
RankTeamModel RankTeamModel::initWithData(const nlohmann::json& d) { return build<RankTeamModel>(d); }

const KeyValueTable<RankUserModel>& RankUserModel::keyValueTable() {
    using M = RankUserModel;
    static const KeyValueTable<M> table{
        KV_PROPERTY(M, name),     KV_PROPERTY(M, imageUrl), KV_PROPERTY(M, ranking),
        KV_PROPERTY(M, property), KV_PROPERTY(M, usersId),  KV_PROPERTY(M, index),
    };
    return table;
}
// The placeholder goes in only where the key is absent. A reply with "ranking" but no "property"
// keeps its ranking and gets "暂无" as property; a key that is present, even with an empty text, is
// left as build read it.
RankUserModel RankUserModel::initWithData(const nlohmann::json& d) {
    RankUserModel r = build<RankUserModel>(d);
    const bool isDictionary = d.is_object();
    // Runs after build, so the placeholder replaces the field's default.
    if (!isDictionary || !d.contains("ranking")) r.ranking = "暂无";
    if (!isDictionary || !d.contains("property")) r.property = "暂无";
    return r;
}
