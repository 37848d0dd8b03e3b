/*
 * Ties the numbers of the seeker kinds to their logic classes; registerViews lists the same
 * numbers for their views, so the two lists must change together.
 */
#include "bubble/board/BsElementFactory.h"
#include "bubble/elements/seekers/BsElm00024.h"
#include "bubble/elements/seekers/BsElm00056.h"
#include "bubble/elements/seekers/BsElm00061.h"
#include "bubble/elements/seekers/BsElm00063.h"
#include "bubble/elements/seekers/BsElm10017.h"

namespace elements::seekers {

void registerLogic(BsElementFactory& factory) {
    factory.add<BsElm00024>(24);
    factory.add<BsElm00056>(56);
    factory.add<BsElm00061>(61);
    factory.add<BsElm00063>(63);
    factory.add<BsElm10017>(10017);
}

}  // namespace elements::seekers
