/*
 * Turns lists of formation records into archive bytes and back, and builds a record from a member.
 * Both list functions first see to it that the decoder is registered, then leave the work to the
 * keyed archiver or unarchiver, which comes back to encode or decode for the records. An absent id
 * or picture is left out of the archive and reads back as absent, while an absent name is written
 * as an empty text.
 */
#include "kivora/formation/KRFormationPlayerModel.h"

#include <mutex>

#include "kivora/model/ModelUser.h"

namespace {

// Ties the class name in an archive to decode. Both list functions call it, and call_once keeps
// the registration to a single run even when threads arrive together.
void registerDecoder() {
    static std::once_flag once;
    std::call_once(once, [] {
        base::KeyedUnarchiver::registerClass(KRFormationPlayerModel::kClassName,
                                             [](base::KeyedUnarchiver& u) -> std::shared_ptr<base::Archivable> {
                                                 return KRFormationPlayerModel::decode(u);
                                             });
    });
}

// Skips the key for an absent text but writes "", so the two stay distinct after a round trip.
void encodeText(base::KeyedArchiver& archiver, const char* key, const std::optional<std::string>& text) {
    if (text) archiver.encodeValue(key, *text);
}

// A missing key reads as absent; any other type than text is foreign data.
bool decodeText(base::KeyedUnarchiver& unarchiver, const char* key, std::optional<std::string>& out) {
    const base::Value v = unarchiver.decodeValue(key);
    if (v.isNull()) return true;
    if (v.type() != base::Value::Type::Text) return false;
    out = v.asString();
    return true;
}

// A missing key leaves out at the record's default of 0. Floats are archived as doubles, so
// narrowing here gives back the same float.
bool decodeFloat(base::KeyedUnarchiver& unarchiver, const char* key, float& out) {
    const base::Value v = unarchiver.decodeValue(key);
    if (v.isNull()) return true;
    if (!v.isNumber()) return false;
    out = static_cast<float>(v.asDouble());
    return true;
}

}  // namespace

std::shared_ptr<KRFormationPlayerModel> KRFormationPlayerModel::fromUser(const ModelUser& user) {
    auto record = std::make_shared<KRFormationPlayerModel>();
    record->playerId = user.userId();
    record->playerImageUrl = user.userImage;
    record->playerName = user.userName;
    return record;
}

void KRFormationPlayerModel::encode(base::KeyedArchiver& archiver) const {
    if (!playerName) playerName = std::string();
    archiver.encodeValue("playerName", *playerName);
    archiver.encodeValue("relativeX", static_cast<double>(relativeX));
    archiver.encodeValue("relativeY", static_cast<double>(relativeY));
    encodeText(archiver, "playerId", playerId);
    encodeText(archiver, "playerImageUrl", playerImageUrl);
}

std::shared_ptr<KRFormationPlayerModel> KRFormationPlayerModel::decode(base::KeyedUnarchiver& unarchiver) {
    auto record = std::make_shared<KRFormationPlayerModel>();
    // The chain stops at the first field of a wrong type, and the half-filled record is dropped.
    if (!decodeText(unarchiver, "playerName", record->playerName) ||
        !decodeFloat(unarchiver, "relativeX", record->relativeX) ||
        !decodeFloat(unarchiver, "relativeY", record->relativeY) ||
        !decodeText(unarchiver, "playerId", record->playerId) ||
        !decodeText(unarchiver, "playerImageUrl", record->playerImageUrl)) {
        unarchiver.fail("a formation record with a field of another type");
        return nullptr;
    }
    return record;
}

std::optional<base::Bytes> KRFormationPlayerModel::archiveList(
    const std::vector<std::shared_ptr<KRFormationPlayerModel>>& list) {
    registerDecoder();
    return base::KeyedArchiver::archivedData(list);
}

std::optional<std::vector<std::shared_ptr<KRFormationPlayerModel>>> KRFormationPlayerModel::unarchiveList(
    const base::Bytes& data) {
    registerDecoder();
    return base::KeyedUnarchiver::unarchiveList<KRFormationPlayerModel>(data);
}
