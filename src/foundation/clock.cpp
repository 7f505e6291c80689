#include "foundation/clock.h"

#include "platform/process.h"

#include <array>

namespace ZRV
{

TimeStamp TimeStamp::Now()
{
    const auto now = std::chrono::duration_cast<Duration>(std::chrono::system_clock::now().time_since_epoch());
    return {static_cast<uint64_t>(now / 1s), static_cast<uint16_t>((now % 1s).count())};
}

std::string FormatLocalTime(const char* format, TimeStamp time)
{
    std::array<char, 128> text{};
    const auto local = Platform::ToLocalTime(static_cast<std::time_t>(time.seconds));
    return {text.data(), local ? std::strftime(text.data(), text.size(), format, &*local) : 0};
}

} // namespace ZRV
