// Message operations of the request controller.
#include <nlohmann/json.hpp>

#include "kivora/model/ModelMessage.h"
#include "kivora/model/WrappersMessage.h"
#include "kivora/net/KivoraRequestController.h"

using nlohmann::json;

std::string KivoraResponseUnpacker::deleteMessage(const std::string& reply) {
    const json* envelope = parseDataToDictionary(reply);
    requestSuccess_ = statusText(envelope);
    if (passes(StatusTest::EqualsOne, envelope)) return "1";
    const bool hasMsg = envelope && envelope->is_object() && envelope->contains("msg");
    json msg = checkNullAndNil(hasMsg ? &(*envelope)["msg"] : nullptr);
    if (!hasMsg || !msg.is_string()) return std::string();
    return refusalAnswer(msg.get<std::string>(), "1");
}

std::vector<std::shared_ptr<ModelMessage>> KivoraRequestController::getAllMessage() {
    auto frame = frame_;
    auto reply = frame->receiveDataWithURL(serverUrl("apis/message/getAll"), "", kRequestGet);
    if (!reply) return {};
    auto wrapper = WrappersMessage::objectFromJSON(*reply);
    return wrapper ? wrapper->datas : std::vector<std::shared_ptr<ModelMessage>>{};
}

std::string KivoraRequestController::markMessageRead(const std::string& messageId) {
    auto frame = frame_;
    frame->receiveDataWithURL(serverUrl("apis/message/readMessage"), "messageId=" + messageId + "&messageState=1",
                              kRequestGet);
    return "0";
}

std::string KivoraRequestController::deleteMessage(const std::string& ids) {
    auto frame = frame_;
    auto reply = frame->receiveDataWithURL(serverUrl("apis/message/delete"), "ids=" + ids, kRequestPost);
    // Without a reply there is no text of the server's either.
    return reply ? frame->reponseUnpacker.deleteMessage(*reply) : std::string();
}

std::string KivoraRequestController::readAllMessage(const std::string& ids) {
    auto frame = frame_;
    auto reply = frame->receiveDataWithURL(serverUrl("apis/message/batchRead"), "ids=" + ids, kRequestPost);
    return reply ? frame->reponseUnpacker.deleteMessage(*reply) : std::string();
}
