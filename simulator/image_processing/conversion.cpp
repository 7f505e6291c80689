#include "image_processing/library.h"
#include "platform/heap.h"

#include <span>

using namespace Simulator;

namespace
{

constexpr uint16_t kAllBits = 0xFFFF;

struct Conversion
{
    uint16_t mask = kAllBits;
    bool automatic = true;
    uint16_t lower = 0;
    uint16_t upper = kAllBits;
    size_t pixelCount = 0; ///< As the properties announced it.
};

/// The conversions by name. Several threads may use one at the same time.
class Conversions
{
public:
    /// @return The conversion as `change` left it.
    template <class Change>
    Conversion Update(const std::string& name, Change change)
    {
        const std::scoped_lock lock(mutex);
        Conversion& conversion = byName[name];
        change(conversion);
        return conversion;
    }

    Conversion Get(const std::string& name)
    {
        return Update(name, [](const Conversion&) {});
    }

private:
    std::mutex mutex;
    std::map<std::string, Conversion> byName;
};

std::string TakeName(ConversionName* name)
{
    std::string text = name->text != nullptr ? name->text : "";
    ZRV::Platform::Deallocate(name->text);
    return text;
}

/// The body of an entry point that only reads or changes a conversion's settings.
template <class Change, class... Arguments>
int32_t Configure(std::string_view function, ConversionName* name, Change change, Arguments... logged)
{
    const std::string key = TakeName(name);
    if (const auto answer = Library().Enter(function, key, logged...))
        return *answer;
    Immortal<Conversions>().Update(key, change);
    return 0;
}

std::pair<uint16_t, uint16_t> FindBounds(std::span<const uint16_t> pixels, uint16_t mask)
{
    constexpr size_t kSamples = 65536;
    // An odd stride does not keep hitting the same columns.
    const size_t stride = pixels.size() / kSamples | 1;
    uint16_t lower = kAllBits;
    uint16_t upper = 0;
    for (size_t index = 0; index < pixels.size(); index += stride)
    {
        lower = std::min<uint16_t>(lower, pixels[index] & mask);
        upper = std::max<uint16_t>(upper, pixels[index] & mask);
    }
    return {lower, upper};
}

/// Out of line, so that the table's values are not known in the loop: where they are, GCC makes it take about twice as
/// long.
[[gnu::noinline]] void ConvertBlock(std::span<const uint16_t> pixels, uint8_t* __restrict output, uint16_t mask,
                                    ConversionTable table)
{
    for (size_t index = 0; index < pixels.size(); ++index)
        output[index] = table(pixels[index] & mask);
}

void Convert(std::span<const uint16_t> pixels, uint8_t* output, const Conversion& conversion)
{
    constexpr size_t kBlock = size_t{1} << 20;
    // Smaller images are done sooner than a team of threads wakes up. They stay out of the parallel region altogether:
    // even a team of one makes and frees the run-time's semaphores, each a call to the server under Wine.
    constexpr size_t kLargestForOneThread = 8 * kBlock;
    const ConversionTable table(conversion.lower, conversion.upper);
    if (pixels.size() <= kLargestForOneThread)
        return ConvertBlock(pixels, output, conversion.mask, table);
#pragma omp parallel for schedule(dynamic)
    for (size_t start = 0; start < pixels.size(); start += kBlock)
        ConvertBlock(pixels.subspan(start, std::min(kBlock, pixels.size() - start)), output + start, conversion.mask,
                     table);
}

} // namespace

int32_t IPRX_SetImageProperties(ConversionName* name, ImageProperties* properties)
{
    const auto change = [&, bits = properties->bitsPerPixel](Conversion& conversion) {
        conversion.pixelCount = size_t{properties->width} * properties->height;
        conversion.mask = bits > 0 && bits < 16 ? static_cast<uint16_t>((1 << bits) - 1) : kAllBits;
    };
    return Configure(__func__, name, change, properties->size, properties->bitsPerPixel, properties->sectorCount,
                     properties->width, properties->height);
}

int32_t IPRX_SetConversionMethod(ConversionName* name, uint8_t method)
{
    const auto change = [](Conversion& conversion) { conversion.automatic = true; };
    return Configure(__func__, name, change, method);
}

int32_t IPRX_SetManualLUT(ConversionName* name, uint16_t lower, uint16_t upper)
{
    const auto change = [&](Conversion& conversion) {
        conversion = {conversion.mask, false, lower, upper, conversion.pixelCount};
    };
    return Configure(__func__, name, change, lower, upper);
}

int32_t IPRX_GetLUT(ConversionName* name, uint16_t* lower, uint16_t* upper)
{
    return Configure(__func__, name, [&](const Conversion& conversion) {
        *lower = conversion.lower;
        *upper = conversion.upper;
    });
}

int32_t IPRX_ProcessImage(ConversionName* name, ConversionBuffer* input, ConversionBuffer* output, ConversionMode mode)
{
    const std::string key = TakeName(name);
    if (const auto answer = Library().Enter(__func__, key, input->size, output->size, mode))
        return *answer;

    const auto start = std::chrono::steady_clock::now();
    const std::span pixels(static_cast<const uint16_t*>(input->data),
                           std::min(input->size / sizeof(uint16_t), output->size));
    Conversion conversion = Immortal<Conversions>().Get(key);
    if (conversion.pixelCount > pixels.size())
        Library().ReportMisuse(__func__, "the properties are those of a larger image");
    if (conversion.automatic)
    {
        std::tie(conversion.lower, conversion.upper) = FindBounds(pixels, conversion.mask);
        Immortal<Conversions>().Update(key, [&](Conversion& current) {
            if (current.automatic)
                current = {current.mask, true, conversion.lower, conversion.upper, current.pixelCount};
        });
    }
    Convert(pixels, static_cast<uint8_t*>(output->data), conversion);
    Library().conversionNanoseconds += std::chrono::nanoseconds(std::chrono::steady_clock::now() - start).count();
    return 0;
}
