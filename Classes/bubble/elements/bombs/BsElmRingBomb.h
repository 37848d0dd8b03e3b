#pragma once

#include "bubble/elements/bombs/BsElmBomb.h"

/// A bomb that, a moment after it goes off, explodes every bubble on one ring of cells around it.
class BsElmRingBomb : public BsElmBomb {
public:
    explicit BsElmRingBomb(int ring) : _ring(ring) {}

protected:
    void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
    /// Appends the ring's explosions; a bubble over two cells of the ring is listed for each.
    void _generateSkillsEventList(float time, int grid, BSR_NewSkills_Data& blast) const;

private:
    int _ring;
};
