// A callable object, and its form that calls a method.
#pragma once

namespace ZRV
{

template <class... Arguments>
class CCallback
{
public:
    virtual void Invoke(Arguments... arguments) = 0;
    void operator()(Arguments... arguments) { Invoke(arguments...); }
    virtual ~CCallback() = default;
};

/// Does not own the object.
template <class Owner, class... Arguments>
class CCallbackMethod final : public CCallback<Arguments...>
{
public:
    using Method = void (Owner::*)(Arguments...);

    CCallbackMethod(Owner* object, Method method) : object(object), method(method) {}

    void Invoke(Arguments... arguments) override { (object->*method)(arguments...); }

private:
    Owner* object;
    Method method;
};

} // namespace ZRV
