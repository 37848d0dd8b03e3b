#pragma once

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateState.pb.h"

/// What a request tells the hot-update server about this install.
namespace TRHotUpdate {

inline constexpr const char* kRolloutIDKey = "hot_update_rollout_id";

/// This install's place in a staged rollout: drawn once from 0 to 99, and kept.
int getRolloutID();

/// The app, the install and the player's progress. Main thread only, like the SDK counters that it reads.
base::Json::Object getInstallInfo();

/// That, with the patches and key-value updates that are installed.
base::Json::Object getHotUpdateDefaultClientInfo(base::Json::Object installInfo, const LocalState& state);

/// A member of `extras` replaces the one of its name whole.
base::Json mergeJson(base::Json::Object base, const base::Json::Object& extras);

}  // namespace TRHotUpdate
