#pragma once
// The keys of the key-value store that screens share. Values marked text are kept as text even
// when they hold numbers ("0", "1"). The application's short version text is a key as well: it
// records that the first-run guide was shown for that version.
namespace kivora::defaults {

// The session record (JSON, without password and tokens).
inline constexpr const char* kUser = "user";

// Launch image: bytes, the show-next-start flag, the server's name and the link.
inline constexpr const char* kLaunchImageData = "launchImageData";
inline constexpr const char* kLaunchImageDisplay = "launchImageDisplay";
inline constexpr const char* kLaunchImageName = "launchImageName";
inline constexpr const char* kLaunchImageRedirectUrl = "lauchImageRedirectUrl";

// Time of the last area download (a date).
inline constexpr const char* kLaunchTime = "USER_DEFAULTS_KEY_LAUNCHTIME";

// Text "1": the home page must reload the user's teams.
inline constexpr const char* kTeamChanged = "teamChanged";
// Roles in the main team: text "1" captain; number 1 administrator.
inline constexpr const char* kIsCaptain = "isCaptain";
inline constexpr const char* kIsAdmin = "isAdmin";

// Team roster: the viewer's role ("0".."3") and the statistics year filter.
inline constexpr const char* kMyIdentity = "MYIDENTITY";
inline constexpr const char* kPlayerStatsYearSelected = "PLAYERST_YEARSELECTED";
inline constexpr const char* kPlayerStatsYearSelectedNumber = "PLAYERST_YEARSELECTEDNUMBER";
// Written by the roster, read by nothing; not the same keys as kIsCaptain / kIsAdmin.
inline constexpr const char* kRosterIsCaptain = "ISCAPITAN";
inline constexpr const char* kRosterIsAdmin = "ISADMIN";
// Written by the pick-up game page, read by nothing.
inline constexpr const char* kYeqiuTime = "YEQIUTIME";

// Paging cursors: albums; feed following, all and nearby lists.
inline constexpr const char* kTeamLastUpdateTime = "TEAMLASTUPDATETIME";
inline constexpr const char* kLastUpdateTimeFollowing = "LASTUPDATETIME1";
inline constexpr const char* kLastUpdateTimeAll = "LASTUPDATETIME2";
inline constexpr const char* kLastUpdateTimeNearby = "LASTUPDATETIME3";

// Saved formation and line-up of a match: the prefix followed by the match id in decimal.
inline constexpr const char* kCurrentFormationPrefix = "currentFormation";
inline constexpr const char* kGoalKeeperArrayPrefix = "goalKeeperArray";
inline constexpr const char* kDefenceArrayPrefix = "defenceArray";
inline constexpr const char* kMidFeildArrayUpPrefix = "midFeildArrayUp";
inline constexpr const char* kMidFeildArrayUnderPrefix = "midFeildArrayUnder";
inline constexpr const char* kForwardArrayPrefix = "forwardArray";

}  // namespace kivora::defaults
