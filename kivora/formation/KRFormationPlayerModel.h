#pragma once
// One player of the formation board: a bench entry, or one position of a saved formation with its
// place as fractions of the pitch. Saved formations store lists of these as keyed archives.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/KeyedArchive.h"

class ModelUser;

class KRFormationPlayerModel : public base::Archivable {
public:
    static constexpr const char* kClassName = "KRFormationPlayerModel";

    float relativeX = 0;
    float relativeY = 0;
    std::optional<std::string> playerId;
    // Encoding turns an absent name into "" on the record itself, so it is mutable.
    mutable std::optional<std::string> playerName;
    std::optional<std::string> playerImageUrl;

    // A bench entry for a member: id, name and picture path.
    static std::shared_ptr<KRFormationPlayerModel> fromUser(const ModelUser& user);

    // An id that names a player: present and not "".
    bool hasPlayerId() const { return playerId && !playerId->empty(); }

    std::string archiveClassName() const override { return kClassName; }
    void encode(base::KeyedArchiver& archiver) const override;
    static std::shared_ptr<KRFormationPlayerModel> decode(base::KeyedUnarchiver& unarchiver);

    // A list as archive bytes; nothing when it cannot be archived.
    static std::optional<base::Bytes> archiveList(const std::vector<std::shared_ptr<KRFormationPlayerModel>>& list);
    // Nothing for bytes that are not an archived list of these records.
    static std::optional<std::vector<std::shared_ptr<KRFormationPlayerModel>>> unarchiveList(const base::Bytes& data);
};
