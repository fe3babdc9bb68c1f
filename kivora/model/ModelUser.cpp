/*
 * Implements the user record's mapping, its main-team link, the login and role tests and the
 * stored JSON form. The property table and the list of secret fields work as a pair: the first
 * writes out the whole record, and the second names what is taken out before storage. Role tests
 * combine flags from the key-value store with the main team's id held in the record. Access to the
 * main-team pointer goes through one mutex, taken by the getter, the setter and the stored form.
 */
#include "kivora/model/ModelUser.h"

#include <mutex>

#include "base/Json.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "kivora/model/ModelProperties.h"
#include "kivora/model/ModelTeam.h"

namespace {

// The main-team getter creates on read, and the live record is read from several threads.
std::mutex& mainTeamMutex() {
    // One mutex serves all user records. It is not recursive, so code that holds it must not call
    // the main-team getter or setter.
    static std::mutex m;
    return m;
}

}  // namespace

// Gives the mapping for the whole record, secrets included; storedJSONString() is what removes
// them for the key-value store.
const ModelPropertyTable& ModelUser::properties() {
    // The main team is bound to the private pointer under the getter's name. Going through the
    // field means that mapping an absent team neither creates an empty one nor takes the mutex.
    static const ModelPropertyTable table(nullptr, {
        MODEL_PROPERTY(ModelUser, usersId),
        MODEL_PROPERTY(ModelUser, userName),
        MODEL_PROPERTY(ModelUser, userPass),
        MODEL_PROPERTY(ModelUser, userToken),
        MODEL_PROPERTY(ModelUser, userRCToken),
        MODEL_PROPERTY(ModelUser, accessToken),
        MODEL_PROPERTY(ModelUser, accessToken0),
        MODEL_PROPERTY(ModelUser, accessToken1),
        MODEL_PROPERTY(ModelUser, userState),
        MODEL_PROPERTY(ModelUser, userCreateTime),
        MODEL_PROPERTY(ModelUser, userLoginIp),
        MODEL_PROPERTY(ModelUser, deviceNo),
        MODEL_PROPERTY(ModelUser, imei),
        MODEL_PROPERTY(ModelUser, macAddress),
        MODEL_PROPERTY(ModelUser, userGender),
        MODEL_PROPERTY(ModelUser, userNickName),
        MODEL_PROPERTY(ModelUser, userCategory),
        MODEL_PROPERTY(ModelUser, userBelongToMainTeam),
        modelProperty<&ModelUser::mainTeam_>("teamUserBelongToMainTeamInstance"),
        MODEL_PROPERTY(ModelUser, position),
        MODEL_PROPERTY(ModelUser, telphone),
        MODEL_PROPERTY(ModelUser, userImage),
        MODEL_PROPERTY(ModelUser, userBirthday),
        MODEL_PROPERTY(ModelUser, userBirthdayYearAndMonth),
        MODEL_PROPERTY(ModelUser, userSignature),
        MODEL_PROPERTY(ModelUser, userSkillScore),
        MODEL_PROPERTY(ModelUser, userCharactorScore),
        MODEL_PROPERTY(ModelUser, userAreaId),
        MODEL_PROPERTY(ModelUser, jerseyNumber),
        MODEL_PROPERTY(ModelUser, userHeight),
        MODEL_PROPERTY(ModelUser, userWeight),
        MODEL_PROPERTY(ModelUser, wechatAuthCode),
        MODEL_PROPERTY(ModelUser, wechatOrQQUnionId),
        MODEL_PROPERTY(ModelUser, qqOrWeChatTempImgurl),
        MODEL_PROPERTY(ModelUser, hasAttend),
        MODEL_PROPERTY(ModelUser, matchState),
        MODEL_PROPERTY(ModelUser, attendState),
        MODEL_PROPERTY(ModelUser, leaveReason),
        MODEL_PROPERTY(ModelUser, matchStateTime),
        MODEL_PROPERTY(ModelUser, unPayedAmount),
    });
    return table;
}

// Each name serves twice: as the JSON key erased by storedJSONString() and as the item name in the
// credential store. It must match the key in the property table, or the secret would stay in the
// stored text.
const std::vector<ModelUser::SecretField>& ModelUser::secretFields() {
    // Pointers to members let save() and shareUser() loop over the fields of any record instead of
    // naming each one.
    static const std::vector<SecretField> fields = {
        {"userPass", &ModelUser::userPass},       {"userToken", &ModelUser::userToken},
        {"userRCToken", &ModelUser::userRCToken}, {"accessToken", &ModelUser::accessToken},
        {"accessToken0", &ModelUser::accessToken0}, {"accessToken1", &ModelUser::accessToken1},
    };
    return fields;
}

// Not const, because a first read may create the team. The caller shares the record's own team, so
// changes made through the result show up in this user.
std::shared_ptr<ModelTeam> ModelUser::teamUserBelongToMainTeamInstance() {
    std::lock_guard lock(mainTeamMutex());
    // Test and creation happen under one lock; otherwise two threads could each make a team, and
    // one would go on with a team the record does not hold.
    if (!mainTeam_) mainTeam_ = std::make_shared<ModelTeam>();
    return mainTeam_;
}

// Passing null drops the team, and the next call of the getter then makes a new empty one with
// teamId 0.
void ModelUser::setTeamUserBelongToMainTeamInstance(std::shared_ptr<ModelTeam> team) {
    std::lock_guard lock(mainTeamMutex());
    mainTeam_ = std::move(team);
}

// Both the id and the token are needed: usersId 7 with the token "x" is not logged in, and neither
// is a long token with usersId 0.
bool ModelUser::isLogined() const {
    // A token of one character is no session: the test is "more than one".
    return usersId != 0 && base::utf16Length(userToken) > 1;
}

// With nobody logged in this gives "0", not an empty text.
std::string ModelUser::userId() const { return std::to_string(usersId); }

// Works on a dictionary copy, so the secrets leave the text but stay in the record. save() writes
// them to the credential store separately.
std::string ModelUser::storedJSONString() const {
    nlohmann::json dictionary;
    {
        // toDictionary() reads the main-team pointer directly through the property table, so the
        // lock must be taken here to keep a concurrent getter or setter from changing it midway.
        // Erasing and dumping touch only the local copy and need no lock.
        std::lock_guard lock(mainTeamMutex());
        dictionary = toDictionary();
    }
    // Erasing a key that is absent does nothing, so the loop needs no test for it.
    for (const auto& field : secretFields()) dictionary.erase(field.name);
    return base::dumpJson(dictionary);
}

// Reads the key-value store, not this record: the answer is the same for every ModelUser object.
bool ModelUser::isCaptain() const {
    // The flag is compared as a text: only the text "1" counts.
    base::Value flag = base::UserDefaults::standard().objectForKey("isCaptain");
    // The type is checked first, so a stored number 1 or boolean true is not a captain.
    return flag.type() == base::Value::Type::Text && flag.asString() == "1";
}

// The admin flag is read as an integer, which is looser than the captain test: 1, true and the
// text "1" all count, while 2 does not.
bool ModelUser::isCaptainOrAdmin() const {
    return isCaptain() || base::UserDefaults::standard().integerForKey("isAdmin") == 1;
}

// The role flags describe the main team alone, so the id must match it. For a user who is no
// captain the && stops early, and no empty team is created. Without a main team the getter
// supplies one with teamId 0, so teamId 0 matches.
bool ModelUser::isCaptainOfTeam(std::int64_t teamId) {
    return isCaptain() && teamId == teamUserBelongToMainTeamInstance()->teamId;
}

// Same rule as isCaptainOfTeam(), with the admin flag also accepted.
bool ModelUser::isCaptainOrAdminOfTeam(std::int64_t teamId) {
    return isCaptainOrAdmin() && teamId == teamUserBelongToMainTeamInstance()->teamId;
}
