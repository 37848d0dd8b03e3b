#pragma once

#include "bubble/board/BsElmBase.h"

/// The bat catches its bubble when that loses its hold, and once the board is at rest carries it to a free cell near
/// the bottom.
class BsElm00048 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    enum class State { Attached, Hanging, Flying };

    void _hang(BsEventReturn& answer);
    void _endSuspension(float time, BsEventReturn& answer);
    void _flyTo(int perch, float time, BsEventReturn& answer) const;
    /// The free cells of these rows that touch a bubble, column by column.
    std::vector<int> _findPerches(int firstRow, int lastRow) const;

    State _state = State::Attached;
};
