/*
 * Builds the demo server's HTML pages as complete strings. webPage tries path prefixes in a fixed
 * order and hands the request to one page builder, which reads JSON records from the FixtureStore
 * or uses text fixed in this code. The builders read fields through text and number, which turn
 * missing or odd values into empty text or 0, and wrap their markup with document. That function
 * escapes title, heading and subtitle but not the body, so each builder escapes the fixture text
 * it puts there.
 */
#include "WebPages.h"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>
#include <vector>


namespace {

using json = nlohmann::json;

// One look for every page, as the product's own site would have it.
constexpr const char* kStyle = R"(<style>
body { margin: 0; font-family: sans-serif; font-size: 15px; color: #333; background: #f4f4f4; line-height: 1.5; }
header { background: #1f8f4e; color: white; padding: 12px 16px; }
header h1 { margin: 0; font-size: 20px; }
header p { margin: 2px 0 0 0; font-size: 12px; color: #d8f0e0; }
section { background: white; margin: 10px 0; padding: 12px 16px; border-top: 1px solid #e2e2e2; border-bottom: 1px solid #e2e2e2; }
h2 { font-size: 16px; margin: 0 0 8px 0; color: #1f8f4e; }
ul.items { list-style: none; padding: 0; margin: 0; }
ul.items li { border-bottom: 1px solid #eee; padding: 8px 0; }
a { color: #1f6fb5; text-decoration: none; }
.meta { color: #999; font-size: 12px; }
.photos span { display: inline-block; width: 104px; height: 104px; margin: 0 6px 6px 0; border-radius: 4px; background-size: cover; background-position: center; background-repeat: no-repeat; }
.counts span { display: inline-block; margin-right: 16px; color: #666; }
.score { font-size: 30px; font-weight: bold; text-align: center; color: #222; }
.teams { text-align: center; font-size: 17px; }
.bubble { background: #e9f6ee; border-radius: 10px; padding: 8px 12px; margin: 6px 40px 6px 0; }
.bubble.mine { background: #dcecfb; margin: 6px 0 6px 40px; }
.who { font-size: 12px; color: #888; }
table.rank { width: 100%; border-collapse: collapse; }
table.rank td { padding: 6px 4px; border-bottom: 1px solid #eee; }
table.rank td.n { text-align: right; color: #1f8f4e; font-weight: bold; }
</style>)";

// A quote would end the address inside url('…'); percent-encoded it is the same address.
std::string quoteFree(std::string address) {
    for (std::size_t at; (at = address.find('\'')) != std::string::npos;) address.replace(at, 1, "%27");
    return address;
}

// Works byte by byte, which leaves UTF-8 whole because the bytes of its longer characters never
// equal these ASCII marks. The apostrophe passes through, so attributes filled with this must
// stand in double quotes, and an address inside a single-quoted url() goes through quoteFree
// first.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The page's title is what the app's bar may show; the heading what the page says on top.
std::string document(const std::string& title, const std::string& heading, const std::string& subtitle,
                     const std::string& body) {
    // Title, heading and subtitle arrive as plain text and are escaped here; a caller that escaped
    // them too would show "&amp;" on the page. The body is ready markup and goes in as it is.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"
           "<title>" + escaped(title) + "</title>" + kStyle + "</head><body><header><h1>" + escaped(heading) + "</h1>" +
           (subtitle.empty() ? "" : "<p>" + escaped(subtitle) + "</p>") + "</header>" + body + "</body></html>";
}

// Gives strings as they are, numbers as their JSON digits (7 gives "7"), and empty text for other
// kinds and missing keys. The contains test must come first, since operator[] on a const json has
// no defined result for an absent key.
std::string text(const json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return {};
    const json& v = record[key];
    return v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string();
}

// Accepts whole numbers also when written as text: 12 and "12" both give 12. A missing key, a JSON
// fraction such as 1.5, or text that stoll refuses gives 0, so callers can't tell these from a
// real 0.
std::int64_t number(const json& record, const char* key) {
    if (!record.is_object() || !record.contains(key)) return 0;
    const json& v = record[key];
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_string()) try { return std::stoll(v.get<std::string>()); } catch (...) {}
    return 0;
}

// Finds the post by scanning the tweets reply for its tId. The pointer post leads into reply, so
// reply must stay alive and unchanged until the page is built.
std::string tweetPage(std::int64_t id, const FixtureStore& store, const std::string& origin) {
    const json reply = store.tweets(0, 0, 0, {});
    const json* post = nullptr;
    if (reply.contains("datas") && reply["datas"].is_array())
        for (const auto& t : reply["datas"])
            if (number(t, "tId") == id) post = &t;
    if (!post) return document("动态", "动态", "", "<section><p>这条动态已经不在了。</p></section>");
    std::string photos;
    // imgUrl can hold several paths parted by commas; empty pieces are passed over, so
    // "a.png,,b.png" gives two tiles.
    std::stringstream list(text(*post, "imgUrl"));
    for (std::string path; std::getline(list, path, ',');)
        // Square tiles that keep each photo's shape: filled and cut to the tile, never stretched.
        if (!path.empty())
            photos += "<span style=\"background-image: url('" + escaped(quoteFree(origin + "/" + path)) + "')\"></span>";
    const std::string who = text(*post, "userName").empty() ? text(*post, "teamName") : text(*post, "userName");
    return document("动态", "动态", who + " · " + text(*post, "createTime"),
                    "<section><p>" + escaped(text(*post, "content")) + "</p>" +
                        (photos.empty() ? "" : "<div class=\"photos\">" + photos + "</div>") +
                        "<p class=\"counts\"><span>赞 " + std::to_string(number(*post, "praiseCount")) +
                        "</span><span>评论 " + std::to_string(number(*post, "commentCount")) + "</span></p></section>");
}

// The list puts title and date into its markup as they stand, while the item page escapes them, so
// a new title must not hold characters such as & or <. The body is used as markup.
struct NewsItem {
    const char* title;
    const char* date;
    const char* body;
};
// Invented, like the rest of the demo data.
constexpr NewsItem kNews[] = {
    {"城市业余联赛冬季赛下周开打", "2026-12-12",
     "冬季赛共有十六支球队报名，分四个小组进行单循环，小组前两名进入淘汰赛。所有比赛安排在周末的晚上，"
     "请各队队长在周三之前确认球员名单。"},
    {"夜场灯光改造完成", "2026-12-09",
     "体育中心三号场的灯光改造已经完成，夜场比赛的照明更加均匀。场地预约方式不变，每晚最后一场在十点结束。"},
    {"五人制规则小提示", "2026-12-02",
     "五人制比赛没有越位，界外球改为踢球入场，守门员发球不能直接过半场。赛前请和对手确认比赛用球。"},
};

std::string newsPage(const std::string& path) {
    static const std::regex item("kivoranews/item/([0-9]+)(\\.html)?");
    std::smatch m;
    if (std::regex_match(path, m, item)) {
        // Addresses count items from 1 and the array from 0: item/2 shows kNews[1], while item/0
        // and item/4 lie outside the three entries and get the notice below. Paths that don't
        // match the pattern get the list.
        const std::size_t n = std::stoul(m[1].str());
        if (n >= 1 && n <= std::size(kNews)) {
            const NewsItem& news = kNews[n - 1];
            return document("资讯", news.title, news.date,
                            std::string("<section><p>") + news.body + "</p><p><a href=\"../\">返回资讯</a></p></section>");
        }
        return document("资讯", "资讯", "", "<section><p>没有这条资讯。</p><p><a href=\"../\">返回资讯</a></p></section>");
    }
    std::string items;
    for (std::size_t i = 0; i < std::size(kNews); ++i)
        items += "<li><a href=\"/kivoranews/item/" + std::to_string(i + 1) + "\">" + kNews[i].title +
                 "</a><div class=\"meta\">" + kNews[i].date + "</div></li>";
    return document("资讯", "资讯", "本地业余足球", "<section><h2>最新</h2><ul class=\"items\">" + items + "</ul></section>");
}

// Takes the score from the match record, then lists the recorded goals, then fills up with unnamed
// ones. Without match data, or while either score is negative, it returns early with a shorter
// page.
std::string matchReportPage(std::int64_t matchId, const FixtureStore& store) {
    const json reply = store.match(matchId, 0);
    if (!reply.contains("data") || !reply["data"].is_object())
        return document("球评", "球评", "", "<section><p>没有找到这场比赛。</p></section>");
    const json& match = reply["data"];
    const std::int64_t a = number(match, "teamAScore"), b = number(match, "teamBScore");
    const std::string teamA = text(match, "teamAname"), teamB = text(match, "teamBname");
    std::string body = "<section><div class=\"teams\">" + escaped(teamA) + " vs " + escaped(teamB) + "</div>";
    if (a < 0 || b < 0) {
        body += "<div class=\"score\">- : -</div><p class=\"meta\">比赛还没有比分。</p></section>";
        return document("球评", "球评", text(match, "matchTime"), body);
    }
    body += "<div class=\"score\">" + std::to_string(a) + " : " + std::to_string(b) + "</div></section>";
    // The goals the score sheet recorded, as the hub's score tab lists them; the opponent's and
    // any the sheet left unnamed by side alone.
    const json recorded = store.matchEvents(matchId);
    // The line is finished markup with its names already escaped, so the list below adds it as it
    // is; the minute is kept for sorting.
    struct Goal {
        std::int64_t minute;
        std::string line;
    };
    std::vector<Goal> goals;
    std::map<std::int64_t, std::string> assists;  // minute -> who
    std::int64_t named = 0, ownGoals = 0;
    const auto who = [](const json& e) {
        const json& u = e.contains("usersMatchEventUserInstance") ? e["usersMatchEventUserInstance"] : json();
        return text(u, "userName");
    };
    // Assists are gathered in a pass of their own, so a goal finds its assist even when that event
    // comes later in the list.
    for (const auto& e : recorded.value("datas", json::array()))
        if (number(e, "eventType") == 4) assists[number(e, "matchEventTime")] = who(e);
    for (const auto& e : recorded.value("datas", json::array())) {
        const std::int64_t type = number(e, "eventType"), minute = number(e, "matchEventTime");
        // Only types 3 (goal) and 6 (own goal) make a line. A type 3 and a type 4 both at minute
        // 23 become one line, the scorer with the other's assist; own goals never show one.
        if (type != 3 && type != 6) continue;
        std::string line = "第" + std::to_string(minute) + "分钟 · " + escaped(who(e)) + (type == 3 ? " 进球" : " 乌龙球");
        if (type == 3 && assists.count(minute)) line += "（" + escaped(assists[minute]) + " 助攻）";
        goals.push_back({minute, line});
        (type == 3 ? named : ownGoals) += 1;
    }
    // Stable, so goals in the same minute stay in the order they were recorded.
    std::stable_sort(goals.begin(), goals.end(), [](const Goal& x, const Goal& y) { return x.minute < y.minute; });
    std::string scorers;
    for (const Goal& g : goals) scorers += "<li>" + g.line + "</li>";
    // Type 3 goals count toward team A and own goals toward team B; what remains of each score
    // gets lines with the team's name alone. At 3 : 1 with two goals of type 3 and one own goal, A
    // gets one such line and B none. A negative remainder adds nothing, and 20 caps the lines a
    // very large score can add.
    for (const auto& [team, left] : {std::pair{teamA, a - named}, std::pair{teamB, b - ownGoals}})
        for (std::int64_t g = 0; g < std::min<std::int64_t>(left, 20); ++g) scorers += "<li>" + escaped(team) + " · 进球</li>";
    if (!scorers.empty()) body += "<section><h2>进球</h2><ul class=\"items\">" + scorers + "</ul></section>";
    body += "<section><h2>赛后</h2><p>双方在" + escaped(text(match, "pitchName")) +
            "踢了一场节奏很快的比赛，下半场体能成了关键。感谢裁判和到场加油的朋友。</p></section>";
    return document("球评", "球评", text(match, "matchTime") + " · " + text(match, "pitchName"), body);
}


// The championship's table from its own results: the matches played by now, three points a win.
std::string standingsPage(std::int64_t championshipId, const FixtureStore& store) {
    struct Row {
        std::string team;
        int played = 0, won = 0, drawn = 0, lost = 0, goalsFor = 0, against = 0;
        int points() const { return won * 3 + drawn; }
    };
    std::vector<Row> rows;
    // Finds a team's row by name or adds an empty one. The reference holds only until the next
    // call, because push_back may move the rows; the loop below takes a fresh one for each team.
    const auto rowOf = [&rows](const std::string& team) -> Row& {
        for (Row& r : rows)
            if (r.team == team) return r;
        rows.push_back({team});
        return rows.back();
    };
    // This is compared with matchTime as text, which follows time only while both are written in
    // the same fixed-width form, year first.
    const std::string now = FixtureStore::recordNow();
    const json reply = store.championshipMatches(championshipId);
    for (const auto& m : reply.value("datas", json::array())) {
        const std::string time = text(m, "matchTime");
        // A time still to be decided is written as the first day of 1970.
        if (time.empty() || time.rfind("1970-01-01", 0) == 0 || time > now) continue;
        const auto nameOf = [&](const char* key) {
            return m.contains(key) ? text(m[key], "teamName") : std::string();
        };
        const std::string a = nameOf("teamTeamAInstance"), b = nameOf("teamTeamBInstance");
        if (a.empty() || b.empty()) continue;
        const std::int64_t scoreA = number(m, "teamAScore"), scoreB = number(m, "teamBScore");
        // Negative scores are left out as no result, and so are those above 99; the range also
        // keeps the casts to int below exact.
        if (scoreA < 0 || scoreB < 0 || scoreA > 99 || scoreB > 99) continue;
        // Each match is entered once from each side: 2 : 1 gives the first team a win with 2 for
        // and 1 against, the second a loss with 1 for and 2 against.
        for (const auto& [team, own, other] : {std::tuple{a, scoreA, scoreB}, std::tuple{b, scoreB, scoreA}}) {
            Row& r = rowOf(team);
            ++r.played;
            r.goalsFor += static_cast<int>(own);
            r.against += static_cast<int>(other);
            (own > other ? r.won : own == other ? r.drawn : r.lost) += 1;
        }
    }
    // Orders by points, then goal difference, then goals scored. With equal points, 5/3 and 4/2
    // both have a difference of 2, so the 5 goals decide; teams equal in all three keep the order
    // in which they first appeared.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        if (x.points() != y.points()) return x.points() > y.points();
        if (x.goalsFor - x.against != y.goalsFor - y.against) return x.goalsFor - x.against > y.goalsFor - y.against;
        return x.goalsFor > y.goalsFor;
    });
    if (rows.empty())
        return document("积分榜", "积分榜", "", "<section><p>还没有赛完的比赛。</p></section>");
    std::string table = "<table class=\"rank\"><tr><td>名次</td><td>球队</td><td>赛</td><td>胜</td><td>平</td><td>负</td>"
                        "<td>进/失</td><td class=\"n\">积分</td></tr>";
    int place = 0;
    for (const Row& r : rows)
        table += "<tr><td>" + std::to_string(++place) + "</td><td>" + escaped(r.team) + "</td><td>" +
                 std::to_string(r.played) + "</td><td>" + std::to_string(r.won) + "</td><td>" + std::to_string(r.drawn) +
                 "</td><td>" + std::to_string(r.lost) + "</td><td>" + std::to_string(r.goalsFor) + "/" +
                 std::to_string(r.against) + "</td><td class=\"n\">" + std::to_string(r.points()) + "</td></tr>";
    return document("积分榜", "积分榜", "胜3分 平1分 负0分",
                    "<section>" + table + "</table><p class=\"meta\">按积分、净胜球、进球数排列。</p></section>");
}

std::string chatPage() {
    struct Line {
        const char* who;
        const char* text;
        bool mine;
    };
    // These literals go into the page unescaped, so a new line must not hold & or < as plain text.
    // The mine flag picks the bubble style that is set in from the left.
    constexpr Line lines[] = {
        {"队长", "你好，看到你申请入队了，平时踢什么位置？", false},
        {"我", "边路和中场都能踢，哪里缺人就去哪里。", true},
        {"队长", "好的，我们每周六晚上七点在体育中心训练，这周可以先来试试。", false},
        {"我", "没问题，我会准时到。", true},
    };
    std::string body = "<section>";
    for (const Line& l : lines)
        body += std::string("<div class=\"who\">") + l.who + "</div><div class=\"bubble" + (l.mine ? " mine" : "") + "\">" +
                l.text + "</div>";
    return document("凯沃", "和队长聊天", "消息只在演示中保存", body + "</section>");
}

std::string aboutPage() {
    return document("关于我们", "关于我们", "凯沃 3.2",
                    "<section><h2>凯沃是什么</h2><p>凯沃帮业余球队管好名单、比赛报名、比分和球队经费，"
                    "让踢球的人把时间留给球场。</p></section><section><h2>联系我们</h2><ul class=\"items\">"
                    "<li>客服热线：400-820-6688</li><li>微信公众号：凯沃足球</li><li>工作时间：周一至周五 9:00–18:00</li></ul></section>");
}

std::string contributionPage(std::int64_t teamId, const FixtureStore& store) {
    const json info = store.teamInfo(teamId, 0);
    // The fields may sit under teamInfo or directly in the reply; either way this refers into
    // info, which must outlive it.
    const json& team = info.contains("teamInfo") ? info["teamInfo"] : info;
    const std::string name = text(team, "teamName").empty() ? "球队" : text(team, "teamName");
    // The team's own members by their activity, as its roster's activity tab counts it.
    std::vector<std::pair<std::string, std::int64_t>> rows;
    const json liveness = store.rosterStats(teamId, "liveness");
    for (const auto& r : liveness.value("datas", json::array())) rows.emplace_back(text(r, "userName"), number(r, "activityCount"));
    // Highest activity first; members with equal counts keep the reply's order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string table = "<table class=\"rank\">";
    int place = 0;
    for (const auto& [who, points] : rows)
        table += "<tr><td>" + std::to_string(++place) + "</td><td>" + escaped(who) + "</td><td class=\"n\">" +
                 std::to_string(points) + "</td></tr>";
    if (rows.empty()) table += "<tr><td>还没有贡献记录。</td></tr>";
    return document("贡献榜", "贡献榜", name, "<section><h2>本月贡献</h2>" + table + "</table><p class=\"meta\">出勤、进球和缴费都算贡献。</p></section>");
}

std::string titleFor(const std::string& path) {
    if (path.rfind("guide/", 0) == 0) return "使用指南";
    if (path.rfind("pages/tweet", 0) == 0) return "动态";
    if (path.rfind("about/", 0) == 0) return "关于我们";
    if (path.rfind("kivoranews/", 0) == 0) return "资讯";
    return "凯沃";
}

}  // namespace

std::string webPage(const std::string& path, const FormParams& params, const FixtureStore& store,
                    const std::string& origin) {
    // A missing, unreadable or too large value gives 0, so a bad parameter never throws out of the
    // routing.
    auto param = [&](const char* key) {
        auto it = params.find(key);
        if (it == params.end()) return std::int64_t(0);
        try { return std::int64_t(std::stoll(it->second)); } catch (...) { return std::int64_t(0); }
    };
    // At most 12 digits match, so stoll can't overflow here.
    static const std::regex tweet("pages/tweet/([0-9]{1,12})");
    std::smatch m;
    if (std::regex_match(path, m, tweet)) return tweetPage(std::stoll(m[1].str()), store, origin);
    // With an id of 0 or none, a pages/tweet address goes on to the plain page at the end, which
    // takes its title from titleFor.
    if (path.rfind("pages/tweet", 0) == 0 && param("id")) return tweetPage(param("id"), store, origin);
    if (path.rfind("kivoranews/", 0) == 0) return newsPage(path);
    if (path.rfind("web/match/comments", 0) == 0) return matchReportPage(param("matchId"), store);
    if (path.rfind("pages/jifen", 0) == 0) return standingsPage(param("matchChampionshipId"), store);
    if (path.rfind("web/chat/", 0) == 0) return chatPage();
    if (path.rfind("about/", 0) == 0) return aboutPage();
    if (path.rfind("activity/contribution", 0) == 0) return contributionPage(param("teamId"), store);
    const std::string title = titleFor(path);
    return document(title, title, "", "<section><p>演示页面</p></section>");
}
