/*
 * Picks the treasure's scene by its area and adds a burst effect before the shared flight to the
 * task icon.
 */
#include "bubble/elements/collectables/BsElm10025_Anim.h"

#include "bubble/elements/Area.h"

std::string BsElm10025_Anim::sceneName(BsElementObj* element) const {
    return elements::isLargeArea(element->getInitParams().initialParams) ? "elm_10025_a" : "elm_10025_b";
}

void BsElm10025_Anim::collect(const BsEventReturn& answer) {
    playGameEffect("ef_elm_10025", "爆炸");
    BsElmCollectable_Anim::collect(answer);
}
