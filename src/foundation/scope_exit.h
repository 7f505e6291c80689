// Undoing something on every way out of a scope.
#pragma once

#include <utility>

namespace ZRV
{

template <class Function>
class [[nodiscard]] ScopeExit
{
public:
    explicit ScopeExit(Function action) : action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action(); }

private:
    Function action;
};

} // namespace ZRV
