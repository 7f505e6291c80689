/*
 * Answers the boot loader's serial commands and keeps the flash memory that they act on. Answer()
 * parts a block's data from its command, looks the command up and lets a scheduled failure
 * pre-empt the step before anything changes. Blocks are written at an address that moves on byte
 * by byte, so they must arrive in order, after an erasure and a reset of the address.
 */
#include "link/boot_loader.h"

namespace Simulator
{
namespace
{

using namespace std::string_view_literals;

constexpr size_t kFlashSize = 0x20000;
constexpr size_t kBlockSize = 512;
constexpr uint8_t kErased = 0xFF;
constexpr uint8_t kFactoryFirmware = 0x5A;

/// By BootStep. A block's bytes follow its command.
constexpr std::array kCommands{"V"sv, "e"sv, "A\0\0"sv, "B\2\0F"sv, "hA\0\0"sv, "i"sv};

std::string_view CommandOf(BootStep step)
{
    return kCommands.at(static_cast<size_t>(step));
}

} // namespace

std::optional<std::string> BootLoader::Answer(std::string_view command, bool& running)
{
    // Only a command of exactly 4 + 512 = 516 bytes is split. A bare block command is still found
    // below, but gets "?".
    const bool hasBlock = command.size() == CommandOf(BootStep::Block).size() + kBlockSize;
    const std::string_view head = command.substr(0, command.size() - (hasBlock ? kBlockSize : 0));
    const auto* const known = std::ranges::find(kCommands, head);
    if (known == kCommands.end())
        return "?";
    // An unknown command has returned by now, so it uses up no scheduled failure.
    if (failures.Take([&](std::string_view subject) { return subject == head; }))
        return std::nullopt;

    switch (static_cast<BootStep>(known - kCommands.begin()))
    {
    case BootStep::Wake:
        return "10";
    case BootStep::Erase:
        flash.assign(kFlashSize, kErased);
        break;
    case BootStep::ResetAddress:
        address = 0;
        break;
    case BootStep::Block:
        return hasBlock && Program(command.substr(head.size())) ? "\r" : "?";
    case BootStep::Checksum: {
        const uint16_t checksum = Checksum();
        return std::string{static_cast<char>(checksum >> 8), static_cast<char>(checksum), '?'};
    }
    case BootStep::Leave:
        running = std::ranges::all_of(Flash(), [](uint8_t cell) { return cell == kErased; });
        break;
    }
    return "\r";
}

std::vector<uint8_t>& BootLoader::Flash()
{
    flash.resize(kFlashSize, kFactoryFirmware);
    return flash;
}

void BootLoader::Fail(BootStep step, int64_t times, int64_t skip)
{
    failures.Add(CommandOf(step), step, times, skip);
}

void BootLoader::ClearFaults()
{
    failures.Clear();
    brokenCells.clear();
}

bool BootLoader::Program(std::string_view bytes)
{
    // Tested before the first write, so a block that does not fit leaves both cells and address
    // alone.
    if (address + bytes.size() > Flash().size())
        return false;
    // As in any flash, writing can only clear bits.
    for (const char byte : bytes)
    {
        // A broken cell takes the inverse: 0x0F written over an erased 0xFF leaves 0xF0.
        flash[address] &= static_cast<uint8_t>(brokenCells.contains(address) ? ~byte : byte);
        ++address;
    }
    return true;
}

/// CRC-16/ARC, as a shift register that is fed one bit at a time.
uint16_t BootLoader::Checksum()
{
    constexpr uint32_t kTaps = 0xA001;
    uint32_t state = 0;
    for (const uint32_t cell : Flash())
    {
        // Bits enter lowest first. From 0, a 1 bit gives 0xA001, and a 0 bit after it gives 0x5000
        // ^ 0xA001 = 0xF001.
        for (int bit = 0; bit < 8; ++bit)
            state = state >> 1 ^ ((state ^ cell >> bit) & 1) * kTaps;
    }
    return static_cast<uint16_t>(state);
}

} // namespace Simulator
