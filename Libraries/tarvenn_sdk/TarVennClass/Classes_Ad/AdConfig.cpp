#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"

namespace ad {

std::string AdConfig::_mediation = "inhouse";
std::string AdConfig::_adFileName = "ad.json";
bool AdConfig::_isDynamic = false;
int AdConfig::_dyPricingAlgorithm = 2;
std::string AdConfig::_nowAdStrategyStr;
bool AdConfig::_useSpecialBind = false;
std::string AdConfig::_facebookAppId;

}  // namespace ad
