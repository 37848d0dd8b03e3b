#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"

#include <fmt/format.h>

#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"

namespace ad {

std::string AdConfig::_mediation = "inhouse";
std::string AdConfig::_adFileName = "ad.json";
bool AdConfig::_isDynamic = false;
int AdConfig::_dyPricingAlgorithm = 2;
int AdConfig::_dyPricingAlgoRunType = 2;
std::string AdConfig::_nowAdStrategyStr;
bool AdConfig::_useSpecialBind = false;
std::string AdConfig::_facebookAppId;

void AdConfig::checkAdConfigPackageName(const std::string& package, const std::string& file) {
    const std::string running = TarvennPlatform::getPackageName();
    if (package == running) return;
    TRASSERT(false, fmt::format("包名不匹配({}) 期待：{} 得到：{}", file, running, package), AssertLevel::Blocking);
}

}  // namespace ad
