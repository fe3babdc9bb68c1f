#include <gtest/gtest.h>

#include "kivora/model/ModelMessage.h"
#include "kivora/net/OperationTable.h"

class MessageOperationsTest : public NetTestFixture {};

TEST_F(MessageOperationsTest, EachOperationSendsItsRequestAndGivesItsResult) {
    runTable(server(), {
        {"all", [](auto& c) {
             auto list = c.getAllMessage();
             return std::to_string(list.size()) + (list.empty() ? "" : list[0]->messageTitle);
         },
         "GET", "apis/message/getAll", {}, R"({"status": 1, "datas": [{"messageId": 1, "messageTitle": "T"}]})", "1T"},
        {"all without datas", [](auto& c) { return std::to_string(c.getAllMessage().size()); }, "GET",
         "apis/message/getAll", {}, R"({"status": 1})", "0"},
        {"mark read", [](auto& c) { return c.markMessageRead("9"); }, "GET", "apis/message/readMessage",
         {{"messageId", "9"}, {"messageState", "1"}}, R"({"status": -5, "msg": "no"})", "0"},
        {"delete", [](auto& c) { return c.deleteMessage("12,15"); }, "POST", "apis/message/delete", {{"ids", "12,15"}},
         R"({"status": 1})", "1"},
        {"delete refused", [](auto& c) { return c.deleteMessage("12"); }, "POST", "apis/message/delete",
         {{"ids", "12"}}, R"({"status": 0, "msg": "失败"})", "失败"},
        {"batch read refused without msg", [](auto& c) { return c.readAllMessage("12,15,20"); }, "POST",
         "apis/message/batchRead", {{"ids", "12,15,20"}}, R"({"status": 0})", ""},
    });
}

TEST_F(MessageOperationsTest, WithoutNetwork) {
    setenv("KIVORA_API_BASE_URL", "http://127.0.0.1:1/vantor_api/", 1);
    KivoraRequestController c;
    EXPECT_TRUE(c.getAllMessage().empty());
    EXPECT_EQ(c.markMessageRead("1"), "0");
    EXPECT_EQ(c.deleteMessage("1"), "");
    EXPECT_NE(c.requestFailMsg(), "服务器忙，请稍后再试");
}
