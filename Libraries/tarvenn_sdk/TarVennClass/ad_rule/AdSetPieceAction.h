#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdCommon.h"

namespace ad {

/// The ad ids that a set-piece rule prescribes. Not valid when no rule gave it, even if a rule's list is empty.
struct AdSetPieceResult {
    std::vector<std::string> adIdList;
    bool valid = false;
};

class AdSetPieceMethod {
public:
    virtual ~AdSetPieceMethod() = default;
    virtual AdSetPieceResult getAdSetPieceResult(AdShowType showType) const = 0;
};

/// The same list for every show type.
class AdSetPieceStandardMethod : public AdSetPieceMethod {
public:
    explicit AdSetPieceStandardMethod(const base::Json& config);
    /// A number stands for the decimal text of its integer part.
    void initValues(const std::vector<base::Json>& items);
    AdSetPieceResult getAdSetPieceResult(AdShowType) const override { return {_values, true}; }

private:
    std::vector<std::string> _values;
};

/// A "SetPiece" rule: a fixed list of ad ids for the grouping preload strategy.
class AdSetPieceAction {
public:
    explicit AdSetPieceAction(const base::Json& config);
    virtual ~AdSetPieceAction() = default;

    AdSetPieceResult getSetPieceResult(AdShowType showType) const;
    std::vector<std::string> getAdIdList(AdShowType showType) const;

private:
    std::shared_ptr<AdSetPieceMethod> _method;
};

}  // namespace ad
