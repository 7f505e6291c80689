// The conversion of images to 8 bits, which ImageProcessing.dll does on instances that it knows by name.
#pragma once

#include "foundation/heap_string.h"
#include "imaging/image_processing_imports.h"

#include <span>

namespace ZRV::SDK
{

/// Any thread may use it: the library takes care of that.
class CConversion
{
public:
    /// The name must outlive the object.
    explicit CConversion(const char* name) : name(name) {}

    /// The output has as many pixels as the input.
    void Convert(ImageProperties properties, std::span<uint16_t> input, std::span<uint8_t> output,
                 ConversionMode mode) const;

    void SetMethod(uint8_t method) const;
    int32_t SetManualBounds(uint16_t lower, uint16_t upper) const;
    void GetBounds(uint16_t& lower, uint16_t& upper) const;

private:
    template <class... Parameters, class... Arguments>
    int32_t Call(int32_t (*function)(ConversionName*, Parameters...), Arguments... arguments) const;

    const char* name;
};

} // namespace ZRV::SDK
