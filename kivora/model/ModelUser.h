#pragma once
// The server's user record, and the current-user session: the live record is the one the app
// delegate holds (CurrentUser); the stored session is its plain fields as JSON text under "user"
// in the key-value store and its password and tokens in the secure credential store.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "kivora/model/MappedModel.h"

class ModelTeam;

class ModelUser : public Mapped<ModelUser> {
public:
    std::int64_t usersId = 0;  // 0 when nobody is logged in
    std::string userName;
    std::string userPass;  // secret: as typed at login or registration
    std::string userToken;  // secret: the session token, sent as "login_token"
    std::string userRCToken;  // secret: the chat service's token
    std::string accessToken, accessToken0, accessToken1;  // secret: SMS verification steps
    std::int64_t userState = 0;
    std::optional<base::Date> userCreateTime;
    std::string userLoginIp, deviceNo, imei, macAddress;
    std::int64_t userGender = 0;
    std::string userNickName;
    std::int64_t userCategory = 0;
    std::int64_t userBelongToMainTeam = 0;  // 0 when none
    std::int64_t position = 0;
    std::string telphone;
    std::string userImage;  // a path on the image host, or a full address
    std::optional<base::Date> userBirthday;
    std::string userBirthdayYearAndMonth;
    std::string userSignature;
    std::int64_t userSkillScore = 0, userCharactorScore = 0;
    std::int64_t userAreaId = 0;
    std::int64_t jerseyNumber = 0;
    std::int64_t userHeight = 0, userWeight = 0;
    std::string wechatAuthCode;
    std::string wechatOrQQUnionId;
    std::string qqOrWeChatTempImgurl;
    // As a member in a match list.
    std::int64_t hasAttend = 0, matchState = 0, attendState = 0;
    std::string leaveReason;
    std::optional<base::Date> matchStateTime;
    // As a member in a fee list.
    float unPayedAmount = 0;

    // The main team's record; reading it when absent creates and keeps an empty one.
    std::shared_ptr<ModelTeam> teamUserBelongToMainTeamInstance();
    void setTeamUserBelongToMainTeamInstance(std::shared_ptr<ModelTeam> team);

    // The six secret fields, which the key-value store never holds.
    struct SecretField {
        const char* name;
        std::string ModelUser::*member;
    };
    static const std::vector<SecretField>& secretFields();

    // A new record read from the stored session (an empty one when nothing usable is stored).
    static std::shared_ptr<ModelUser> shareUser();
    // Writes this record as the stored session and flushes the key-value store.
    void save() const;
    // Removes the stored session (logout).
    static void clear();
    // Refreshes the live session from the server (defined with the server facade in kivora/net).
    static void modelUserUpdate();

    bool isLogined() const;
    std::string userId() const;  // usersId in decimal
    bool isCaptain() const;
    bool isCaptainOrAdmin() const;
    bool isCaptainOfTeam(std::int64_t teamId);
    bool isCaptainOrAdminOfTeam(std::int64_t teamId);

    // The stored form: the JSON text without the secret fields.
    std::string storedJSONString() const;

    static const ModelPropertyTable& properties();

private:
    std::shared_ptr<ModelTeam> mainTeam_;
};
