#include "kivora/model/DiscoverRecords.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The names of the rows of a discover reply, recommended then nearby ("x" for a list that did not
// read), or <none>.
std::string rowsOf(const char* reply) {
    const json d = json::parse(reply);
    const auto list = FindTeamListModel::initWithData(&d);
    if (!list) return "<none>";
    std::string out;
    for (const auto& [rows, read] : {std::pair{&list->RecommendMarr, list->recommendRead},
                                     std::pair{&list->NearByMarr, list->nearByRead}}) {
        if (!read) out += "x";
        for (const auto& row : *rows) out += std::get<FindTeamModel>(row).teamName + ",";
        out += "|";
    }
    return out;
}

TEST(DiscoverRecordsTest, AListLeftOutIsEmptyOneThatDoesNotReadFailsAlone) {
    const struct {
        const char* reply;
        const char* rows;
    } cases[] = {
        {R"({"status":1,"listRecommend":[{"teamId":1,"teamName":"甲"},{"teamId":"2","teamName":"乙"}]})", "甲,乙,||"},
        {R"({"status":1,"listRecommend":[],"listNearBy":[]})", "||"},
        // A row without its id is left out; a list of which none is numbered does not read.
        {R"({"listNearBy":[{"teamName":"无"},{"teamId":null,"teamName":"空"},{"teamId":3,"teamName":"丙"}]})", "|丙,|"},
        {R"({"listNearBy":[{"teamName":"无"}]})", "|x|"},
        {R"({"listRecommend":null,"listNearBy":[]})", "||"},
        {R"({"listRecommend":[{"teamId":1,"teamName":"甲"}],"listNearBy":null})", "甲,||"},
        {R"({"listRecommend":"甲","listNearBy":[]})", "x||"},
        {R"({"listRecommend":[{"teamId":1,"teamName":"甲"}],"listNearBy":{"teamId":1}})", "甲,|x|"},
        {R"({"listRecommend":"甲","listNearBy":{"teamId":1}})", "<none>"},
        {R"([])", "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(rowsOf(c.reply), c.rows) << c.reply;
    EXPECT_FALSE(FindTeamListModel::initWithPlayerData(nullptr));
}

}  // namespace
