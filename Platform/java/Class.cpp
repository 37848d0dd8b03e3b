#include "java/Class.h"

namespace java {

Value Class::_invoke(const char* method, std::string signature, std::initializer_list<Value> args) const {
    const auto runtime = Runtime::current();
    if (!runtime) return {};
    return runtime->call({_name, method, std::move(signature)}, {args.begin(), args.size()}).value_or(Value{});
}

}  // namespace java
