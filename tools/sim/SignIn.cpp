/*
 * Asks the server for a session, copies it into the shared user, saves that and registers the id
 * as the push alias. A missing reply, one that is no envelope, a negative status or an unusable
 * session text each returns its reason before the shared user is touched.
 */
#include "SignIn.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "kit/Push.h"
#include "kit/Services.h"
#include "kivora/common/Encrypto.h"
#include "kivora/common/KRString.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"

std::string signInBeforeStart(const std::string& phone, const std::string& password) {
    KivoraRequestController controller;
    const auto reply = controller.receiveDataWithURL(KivoraRequestController::serverUrl("account/login"),
                                                     "phone=" + encodeString(phone) + "&password=" + sha1(password),
                                                     kRequestGet);
    if (!reply) return "no answer from the server: " + controller.requestFailMsg();
    const auto envelope = DataWrapper::objectFromJSON(*reply);
    if (!envelope) return "the login answer is not an envelope";
    if (envelope->status < 0) return "the server refused the login: " + envelope->msg;
    // "id,token,chat token"
    std::vector<std::string> parts;
    std::stringstream in(envelope->msg);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    char* end = nullptr;
    const long long id = parts.empty() ? 0 : std::strtoll(parts[0].c_str(), &end, 10);
    // The size test comes first because `end` is still null when nothing was split. "7,abc" passes
    // with id 7 and an empty chat token; "7x,abc" fails at the "x", and "0,abc" for its id.
    if (parts.size() < 2 || id <= 0 || *end != '\0') return "the login answer holds no session";

    auto user = ModelUser::shareUser();
    user->telphone = phone;
    user->userPass = password;
    user->usersId = id;
    user->userToken = parts[1];
    user->userRCToken = parts.size() > 2 ? parts[2] : std::string();
    user->save();
    kit::Services::push().setAlias(std::to_string(id), "Kivora");
    return {};
}
