#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace base {
class Json;
}

namespace TarvennSDK {

/// A test on the player's history that a rule group must pass to be active. Trees of them are built once from the
/// rule file and evaluated afresh whenever the active groups are chosen.
class Condition {
public:
    virtual ~Condition() = default;
    virtual bool evaluate() const = 0;
};

class TrueCondition : public Condition {
public:
    bool evaluate() const override { return true; }
};

class FalseCondition : public Condition {
public:
    bool evaluate() const override { return false; }
};

enum CompositeConditionType : int { AND = 0, OR = 1 };

/// "and" or "or" over children, which are evaluated in order up to the deciding one. Without children it holds.
class CompositeCondition : public Condition {
public:
    explicit CompositeCondition(CompositeConditionType type) : _type(type) {}

    void addCondition(std::shared_ptr<Condition> child) { _children.push_back(std::move(child)); }
    bool evaluate() const override;

private:
    CompositeConditionType _type;
    std::vector<std::shared_ptr<Condition>> _children;
};

/// The comparisons of a leaf condition. The last four are read from files but never hold.
enum OperatorType : int { EQ, NE, GT, GE, LT, LE, IN, NOTIN, CONTAINS, NOTCONTAINS };

/// The texts of "operator", matched exactly.
extern const std::map<std::string, OperatorType> operatorTypeByName;

/// Compares the live value that a leaf has just read with the one from the file: GT holds when `observed` is greater.
template <typename T>
bool compare(OperatorType op, const T& observed, const T& configured);

extern template bool compare<int>(OperatorType, const int&, const int&);
extern template bool compare<double>(OperatorType, const double&, const double&);

}  // namespace TarvennSDK

namespace ad {

/// Builds the condition tree of one condition object of the rule file; never null. An absent or empty condition
/// always holds, one whose type is unknown never does.
std::shared_ptr<TarvennSDK::Condition> parseConfig(const base::Json& config);

}  // namespace ad
