/*
 * Actions that do their work in one step, each built by a static create that returns it
 * autoreleased. Show and Hide reverse into each other. Removing a node and calling a function have
 * no opposite here, so their reverse is a copy that does the same thing again.
 */
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

/// Makes the target visible.
class Show final : public ActionInstant {
public:
    static Show* create() { return autoreleased(new Show()); }
    Show* clone() const override { return create(); }
    // Defined in the source file, because Hide is not declared yet at this point.
    ActionInstant* reverse() const override;
    void update(float t) override;
};

/// Makes the target invisible.
class Hide final : public ActionInstant {
public:
    static Hide* create() { return autoreleased(new Hide()); }
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }
    void update(float t) override;
};

/// Removes the target from its parent.
class RemoveSelf final : public ActionInstant {
public:
    explicit RemoveSelf(bool cleanup) : _cleanup(cleanup) {}
    static RemoveSelf* create(bool cleanup = true) { return autoreleased(new RemoveSelf(cleanup)); }
    // Passes the flag on, since create() without an argument would fall back to true.
    RemoveSelf* clone() const override { return create(_cleanup); }
    RemoveSelf* reverse() const override { return clone(); }
    void update(float t) override;

private:
    bool _cleanup;
};

/// Calls a function, which may be empty.
class CallFunc final : public ActionInstant {
public:
    // Taken by value and then moved, so that a temporary is not copied.
    explicit CallFunc(std::function<void()> function) : _function(std::move(function)) {}
    static CallFunc* create(std::function<void()> function) { return autoreleased(new CallFunc(std::move(function))); }
    // Copies the function object: values captured by copy are separate in each clone, while
    // captured pointers still lead to the same objects.
    CallFunc* clone() const override { return create(_function); }
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

private:
    std::function<void()> _function;
};

/// Calls a function, which may be empty, with the target.
class CallFuncN final : public ActionInstant {
public:
    using Function = std::function<void(Node*)>;
    explicit CallFuncN(Function function) : _function(std::move(function)) {}
    static CallFuncN* create(Function function) { return autoreleased(new CallFuncN(std::move(function))); }
    CallFuncN* clone() const override { return create(_function); }
    CallFuncN* reverse() const override { return clone(); }
    void update(float t) override;

private:
    Function _function;
};

}  // namespace engine
