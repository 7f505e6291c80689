// The profiles and camera types that an application may offer its user.
#pragma once

#include <array>
#include <cstdint>

namespace ZRV::SDK
{

struct Offer
{
    bool IsAvailable(uint32_t hardwareMask) const { return mask == 0 || (mask & hardwareMask) != 0; }

    uint32_t stringId; ///< Of its display name, in resources/strings.rc.
    uint32_t mask;
};

struct ProfileOffer
{
    const char* keyword;
    Offer offer;
};

inline constexpr std::array<ProfileOffer, 12> ProfileTable{{
    {"*UNKNOWN", {101, 0}},
    {"*QUORVAN_II", {102, 0x1}},
    {"*QUORVAN_II", {104, 0x12}},
    {"*QUORVAN_II", {105, 0x16}},
    {"*QUORVAN_HD", {106, 0x18}},
    {"*WARDLINE", {107, 0x40}},
    {"*WARDLINE_2-IR", {108, 0x80}},
    {"*WARDLINE_2-VIS", {109, 0xA0}},
    {"*KORVEX-S", {111, 0x1C}},
    {"*KORVEX-X", {110, 0x114}},
    {"*KORVEX-M", {112, 0x200}},
    {"*KORVEX-U", {113, 0x400}},
}};

/// In the order of enumeration: an index here is no CameraType.
inline constexpr std::array<Offer, 11> CameraTypeTable{{
    {101, 0},
    {102, 0x1},
    {104, 0x2},
    {106, 0x8},
    {107, 0x40},
    {108, 0x80},
    {109, 0xA0},
    {111, 0x1C},
    {110, 0x114},
    {112, 0x200},
    {113, 0x400},
}};

} // namespace ZRV::SDK
