#pragma once

#include <cstdint>
#include <string>

/// What the audio service's operations answer.
enum VWResult : int32_t {
    VW_Nothing = 0,
    VW_PostedByForce = 1,
    VW_StillPlaying = 2,
    VW_Posted = 3,
    VW_EventNotFound = 4,
    VW_EventFound = 5,
    VW_LinkRestarted = 8,
    VW_LinkFailed = 9,
    VW_EmptyBankName = 13,
    VW_VolumeSet = 14,
    VW_VolumeNotSet = 15,
};

/// The result of a post. Keep it to stop that instance later.
struct VWReturn {
    /// Whether a bank lists the event.
    bool isValid = false;
    VWResult resultCode = VW_Nothing;
    uint32_t eventId = 0;
    /// 0 when nothing was posted or the sound engine refused.
    uint32_t playingId = 0;
    /// The service's two logs, from the operations that hand them out.
    std::string errorText;
    std::string tipText;
};
