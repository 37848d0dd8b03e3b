#pragma once

#include <optional>

#include "bubble/board/BsElmBase.h"

/// The mirror. It takes the colour of the loaded shot whenever the level announces one, and matches in that colour.
class BsElm00031 : public BsElmBase {
public:
    /// The colour that the payload of a custom event announces, if it is such an announcement.
    static std::optional<int> announcedColor(const BsValue& data);

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    int _color = 0;
};
