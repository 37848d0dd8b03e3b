#pragma once

/// The kinds of request to the maker's gateways. Each has an address in `TarvennNet` or in `GameToolNet`.
enum NET_ACT : int {
    NET_ACT_HOUSE_AD_LIST = 0,
    NET_ACT_HOUSE_AD_SHOW = 1,
    NET_ACT_HOUSE_AD_CLICK = 2,
    NET_ACT_HOUSE_AD_TRACK_CLICK = 3,
    NET_ACT_BEHAVIOR_DEVICE = 4,
    NET_ACT_BEHAVIOR_SESSION = 5,
    NET_ACT_BEHAVIOR_LEVEL = 6,
    NET_ACT_SERVER_CONFIG = 7,
    NET_ACT_AD_POSITION = 8,
    NET_ACT_AD_POSITION_DAY = 9,
    NET_ACT_LEVEL_INFO_GET = 10,
    NET_ACT_LEVEL_INFO = 11,
    NET_ACT_LEVEL_REPLAY = 12,
    NET_ACT_ANALYSIS = 13,
    NET_ACT_AD_VIP_USER = 14,
    NET_ACT_S2S_CALL = 15,
    NET_ACT_S2S_IGNORE = 16,
    NET_ACT_SOURCE_LOG = 17,
    NET_ACT_USER_RECORD = 18,
    NET_ACT_USER_PROPS = 19,
    NET_ACT_USER_PURCHASE = 20,
    NET_ACT_SERVER_TIME = 21,
    NET_ACT_RETENTION_DAILY = 22,
    NET_ACT_RETENTION_GET = 23,
    NET_ACT_RETENTION = 24,
    NET_ACT_UNUSED = 25,
    NET_ACT_NETWORK_PROBE = 26,
};

// What callbacks are told in place of an answer. Callers compare with these exact spellings.
inline constexpr const char* kNetworkFail = "NETWORK_FAIL";
/// Followed by a percentage.
inline constexpr const char* kDownloadProgress = "DOWNLOAD_PROGRESS";
inline constexpr const char* kDownloadSuccess = "DOWNLOAD_SCUESS";
inline constexpr const char* kDownloadFail = "DOWNLOAD_FAIL";
