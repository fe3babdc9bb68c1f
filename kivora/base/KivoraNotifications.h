#pragma once
// The names of the notifications screens post to each other on the default centre. Poster and
// observer are built apart, so both take the name from here.
namespace kivora::notification {

// Re-tap of the tab tapped last; object: the tab index as decimal text. Nothing observes it yet.
inline constexpr const char* kTabClick = "Notification_TabClick";

// Follow state changed from the follow list (it reloads); no object.
inline constexpr const char* kAttentionTeamChange = "AttentionTeamChange";
inline constexpr const char* kAttentionPlayerChange = "AttentionPlayerChange";
// Follow / unfollow outside the follow list (recommendation and search lists mark the row); no object.
inline constexpr const char* kChangeAttentionUI = "changeAttentionUI";
inline constexpr const char* kCancleAttentionUI = "cancleAttentionUI";

// Phone number changed; user information {"newPhoto": number}.
inline constexpr const char* kChangePhotoNum = "changePhotoNum";
inline constexpr const char* kChangePhotoNumNewPhoto = "newPhoto";

// Game saved; object: dictionary of the updated fields.
inline constexpr const char* kUpdateMtachSuccess = "updateMtachSuccess";
// Score recorded; object: the match.
inline constexpr const char* kScoreUpdated = "scoreUpdated";
// Pickers: the picked team (a KRTeam, by value), pitch, or time ({"date": "y-m-d h:m"}).
inline constexpr const char* kChoosedTeamNameChanged = "choosedTeamNameChanged";
inline constexpr const char* kChoosedFeildNameChanged = "choosedFeildNameChanged";
inline constexpr const char* kChoosedTimeChanged = "choosedTimeChanged";
inline constexpr const char* kSignUpEndTimeChanged = "signUpEndTimeChanged";
inline constexpr const char* kFinanceUnitDataChoosed = "financeUnitDataChoosed";
inline constexpr const char* kChoosedDateKey = "date";
// Post composer's photo grid changed; no object.
inline constexpr const char* kReloadData = "reloadData";
// Score input committed; object: the total as decimal text.
inline constexpr const char* kChangeScore = "changeScore";

// The application's shared horizontal scroll position changed (KivoraApplication::setOffSet);
// object: the application, as a const KivoraApplication*.
inline constexpr const char* kOffSetKey = "offSet";

}  // namespace kivora::notification
