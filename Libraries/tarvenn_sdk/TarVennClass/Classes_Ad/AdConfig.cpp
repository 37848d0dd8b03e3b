#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"

namespace ad {

std::string AdConfig::_mediation = "inhouse";
std::string AdConfig::_nowAdStrategyStr;
bool AdConfig::_useSpecialBind = false;

}  // namespace ad
