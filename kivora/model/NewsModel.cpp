/*
 * Supplies the table of keys and members that NewsModel's key-value assignment runs on.
 * setValuesForKeysWithDictionary() passes it to kv::fill() together with the record and the post's
 * dictionary. The table is built once and shared by all records, since it describes the class and
 * holds no values.
 */
#include "kivora/model/NewsModel.h"

// A plain struct with no mapped base: this table belongs to the KeyValueRecord helpers and is
// separate from the ModelPropertyTable mapping of the other models.
const KeyValueTable<NewsModel>& NewsModel::keyValueTable() {
    using M = NewsModel;
    // The entries cover all the data members of the struct. A member added there also needs an
    // entry here, or it keeps its default when a post is filled.
    static const KeyValueTable<M> table{
        KV_PROPERTY(M, tId),          KV_PROPERTY(M, content),          KV_PROPERTY(M, contentUrl),
        KV_PROPERTY(M, createTime),   KV_PROPERTY(M, imgUrl),           KV_PROPERTY(M, userId),
        KV_PROPERTY(M, userName),     KV_PROPERTY(M, userImage),        KV_PROPERTY(M, userMainTeamName),
        KV_PROPERTY(M, userAreaName), KV_PROPERTY(M, userAreaId),       KV_PROPERTY(M, teamId),
        KV_PROPERTY(M, teamName),     KV_PROPERTY(M, matchId),          KV_PROPERTY(M, teamAId),
        KV_PROPERTY(M, teamAName),    KV_PROPERTY(M, teamAImage),       KV_PROPERTY(M, teamAScore),
        KV_PROPERTY(M, teamBId),      KV_PROPERTY(M, teamBName),        KV_PROPERTY(M, teamBImage),
        KV_PROPERTY(M, teamBScore),   KV_PROPERTY(M, isScoreEntered),   KV_PROPERTY(M, isTeamAState),
        KV_PROPERTY(M, isTeamBState), KV_PROPERTY(M, praised),          KV_PROPERTY(M, praiseCount),
        KV_PROPERTY(M, commentCount), KV_PROPERTY(M, index),            KV_PROPERTY(M, status),
    };
    return table;
}
