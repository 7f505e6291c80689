#include "imaging/conversion.h"

#include "foundation/exception.h"
#include "foundation/locks.h"
#include "foundation/process_wide.h"

#include <map>

namespace ZRV::SDK
{
namespace
{

Platform::CriticalSection& GetLockOf(const char* name)
{
    static ProcessWide<Guarded<std::map<std::string, Platform::CriticalSection>>> locks;
    return *locks->Update([&](auto& byName) { return &byName[name]; });
}

} // namespace

template <class... Parameters, class... Arguments>
int32_t CConversion::Call(int32_t (*function)(ConversionName*, Parameters...), Arguments... arguments) const
{
    // The library frees the name, so every call needs a copy of its own.
    ConversionName copy{CHeapStringA(name).Detach()};
    if (copy.text == nullptr)
        throw exception_bad_alloc();
    return function(&copy, arguments...);
}

void CConversion::Convert(ImageProperties properties, std::span<uint16_t> input, std::span<uint8_t> output,
                          ConversionMode mode) const
{
    ConversionBuffer inputView{input.data(), input.size_bytes(), input.size_bytes()};
    ConversionBuffer outputView{output.data(), output.size(), output.size()};
    // Every instance uses the same names, and another's properties must not come between the two calls.
    const std::scoped_lock guard(GetLockOf(name));
    Call(IPRX_SetImageProperties, &properties);
    Call(IPRX_ProcessImage, &inputView, &outputView, mode);
}

void CConversion::SetMethod(uint8_t method) const
{
    Call(IPRX_SetConversionMethod, method);
}

int32_t CConversion::SetManualBounds(uint16_t lower, uint16_t upper) const
{
    return Call(IPRX_SetManualLUT, lower, upper);
}

void CConversion::GetBounds(uint16_t& lower, uint16_t& upper) const
{
    Call(IPRX_GetLUT, &lower, &upper);
}

} // namespace ZRV::SDK
