#include "camera/models.h"

#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

struct Size
{
    int32_t width;
    int32_t height;
};

struct Optics
{
    double tilt;
    double field;
    double r, s, t;
    double axis;
};

struct Turn
{
    Size sector;
    Size panorama;
    int32_t sectorCount;
    int32_t compensationType;
    int32_t sectorType;
};

/// The models whose sectors count from 1 and are placed on the processor.
constexpr ICP Older(Optics optics, Turn turn)
{
    const ICPSide side{optics.r, optics.s, optics.t, optics.axis, 0, 0};
    ICP icp{};
    icp.tilt = optics.tilt;
    icp.field = optics.field;
    icp.side[0] = icp.side[1] = side;
    icp.sector_width = turn.sector.width;
    icp.sector_height = turn.sector.height;
    icp.width = turn.panorama.width;
    icp.height = turn.panorama.height;
    icp.sector_count = turn.sectorCount;
    icp.compensationType = turn.compensationType;
    icp.sector_type = turn.sectorType;
    icp.enabled = 1;
    icp.first_sector = 1;
    return icp;
}

/// The models whose sectors count from 0 and are placed on the graphics processor, with the camera's own lens data.
constexpr ICP Modern(Optics optics, Turn turn, double sectorPixelRatio = 1, Size display = {})
{
    ICP icp = Older(optics, turn);
    icp.first_sector = 0;
    icp.display_count = icp.maximum_count = turn.sectorCount;
    icp.display_width = display.width != 0 ? display.width : icp.width;
    icp.display_height = display.height != 0 ? display.height : icp.height;
    icp.sector_pixelRatio = sectorPixelRatio;
    icp.method = -9;
    return icp;
}

/// The model that delivers whole images, whose sizes come from the link.
constexpr ICP WholeImages()
{
    ICP icp{};
    icp.sector_count = icp.display_count = 1;
    icp.sector_type = 'V';
    return icp;
}

constexpr double Deg(double degrees)
{
    return ToRadians(degrees);
}

constexpr Optics kNarrowLens{-0.02618, Deg(4.95), 0.005018175, 1.320783524, 6642.52149, 0};
constexpr Optics kMediumLens{-0.02618, Deg(10), -0.007474, -0.8240503, 3439.1395, 0};
constexpr Optics kWideLens{-0.02618, Deg(20), 0.0236798, -0.4587624, 1797.259006, 0};

constexpr Optics KorvexMLens(double field, double r, double s, double t)
{
    return {0, Deg(field), r, s, t, Deg(-90)};
}

constexpr Optics InfraredLens(double tilt, double field, double t)
{
    return {Deg(tilt), Deg(field), 0.162359, -0.386057, t, Deg(90)};
}

constexpr Optics VisibleLens(double tilt, double field, double t)
{
    return {Deg(tilt), Deg(field), 0.070974, -0.096002, t, Deg(90)};
}

int32_t SelectByField(ModelIndex narrowest, float field)
{
    return narrowest + (field > 15 ? 2 : field > 8 ? 1 : 0);
}

int32_t SelectKorvexS(const DeviceConnection& record)
{
    return DescribeChannel(record, 0).IsVisible() ? kKorvexSVisibleModel
                                                  : SelectByField(kKorvexSModel, record.verticalField);
}

int32_t SelectKorvexM(const DeviceConnection& record)
{
    const int32_t wide = record.verticalField < 20 ? 0 : 1;
    const bool mode3 = record.mode == kDetectorMode3;
    if (record.imageMode == 5)
        return (mode3 ? 18 : 14) + wide;
    if (mode3)
        return record.imageMode == 4 ? 20 + wide : SelectKorvexS(record);
    return (record.imageMode == 2 ? 16 : record.imageMode == 6 ? 12 : 10) + wide;
}

int32_t SelectKorvexU(const DeviceConnection& record, int32_t channel)
{
    constexpr uint32_t kFirstImageMode = 5;
    constexpr std::array kNarrowModels{29, 30, 32, 33, 31, 34};
    constexpr std::array kWideModels{23, 24, 26, 27, 25, 28};
    const uint32_t index = DescribeChannel(record, channel).imageMode - kFirstImageMode;
    if (index >= kNarrowModels.size())
        return kNoModel;
    return record.verticalField < 10 ? kNarrowModels[index] : kWideModels[index];
}

} // namespace

// clang-format off
constinit const std::array<CameraModel, kModelCount> ModelDefaultTable{{
    {Older({0.2094, 0.71, -0.140848187, 0.195416845, 760.976373155564, 0.005}, {{640, 480}, {4992, 565}, 12, 1, 'I'}),
     "\\Corrections\\Wardline.csv"},
    {Older(kNarrowLens, {{640, 512}, {41940, 576}, 90, 2, 'I'}),
     "\\Corrections\\QuorvanHD.csv"},
    {Older({Deg(-6), Deg(18), 0.162359162, -0.3860575, 1479.65708, Deg(-90)}, {{640, 512}, {10240, 512}, 16, 1, 'I'}),
     "\\Corrections\\Wardline2-IR.csv"},
    {Older({Deg(-6), Deg(18), 0.070973982, -0.096002498, 3775.18498, Deg(90)}, {{1620, 1220}, {23488, 1174}, 16, 1, 'V'}),
     "\\Corrections\\Wardline2-VIS.csv"},

    // 4: Korvex S and X
    {Modern(kNarrowLens, {{512, 640}, {46080, 640}, 90, 2, 'I'}),    "\\Corrections\\KorvexS-5.csv"},
    {Modern(kMediumLens, {{512, 640}, {23552, 640}, 46, 2, 'I'}),    "\\Corrections\\KorvexS-10.csv"},
    {Modern(kWideLens,   {{512, 640}, {12288, 640}, 24, 2, 'I'}),    "\\Corrections\\KorvexS-20.csv"},
    {Modern(kNarrowLens, {{720, 1280}, {92160, 1280}, 128, 2, 'I'}), "\\Corrections\\KorvexX-5.csv"},
    {Modern(kMediumLens, {{720, 1280}, {46080, 1280}, 64, 2, 'I'}),  "\\Corrections\\KorvexX-10.csv"},
    {Modern(kWideLens,   {{720, 1280}, {23040, 1280}, 32, 2, 'I'}),  "\\Corrections\\KorvexX-20.csv"},

    // 10: Korvex M
    {Modern(KorvexMLens(18, 0.04545045, 0.04690013, 772), {{336, 256}, {5376, 256}, 16, 2, 'I'}),
     "\\Corrections\\KorvexM-336x256-18.csv"},
    {Modern(KorvexMLens(36, 1.63, -0.659, 445.34), {{336, 256}, {3024, 256}, 9, 2, 'I'}),
     "\\Corrections\\KorvexM-336x256-36.csv"},
    {Modern(KorvexMLens(18, 0.162359162, -0.3860575, 1479.65708), {{640, 512}, {10240, 512}, 16, 2, 'I'}),
     "\\Corrections\\KorvexM-640x512-18.csv"},
    {Modern(KorvexMLens(36, 0.04545045, 0.04690013, 772), {{640, 512}, {5760, 512}, 9, 2, 'I'}),
     "\\Corrections\\KorvexM-640x512-36.csv"},
    {Modern(KorvexMLens(18, -0.19, -0.32, 1474), {{640, 480}, {10240, 480}, 16, 2, 'I'}),
     "\\Corrections\\KorvexM-640x480-18.csv"},
    {Modern(KorvexMLens(36, 0.29, -0.45, 751), {{640, 480}, {5760, 480}, 9, 2, 'I'}),
     "\\Corrections\\KorvexM-640x480-36.csv"},
    {Modern(KorvexMLens(18, 0.29, -0.45, 751), {{320, 240}, {5120, 240}, 16, 2, 'I'}),
     "\\Corrections\\KorvexM-320x240-18.csv"},
    {Modern(KorvexMLens(36, -0.19, -0.32, 1474), {{320, 240}, {2880, 240}, 9, 2, 'I'}),
     "\\Corrections\\KorvexM-320x240-36.csv"},
    {Modern(KorvexMLens(18, 0.29, -0.45, 751), {{640, 480}, {10240, 480}, 16, 2, 'I'}),
     "\\Corrections\\KorvexM3-640x480-18.csv"},
    {Modern(KorvexMLens(36, 0.28, -0.46, 442), {{640, 480}, {5760, 480}, 9, 2, 'I'}),
     "\\Corrections\\KorvexM3-640x480-36.csv"},
    {Modern(KorvexMLens(18, 0.29, -0.45, 751), {{384, 288}, {6144, 288}, 16, 2, 'I'}),
     "\\Corrections\\KorvexM3-384x288-18.csv"},
    {Modern(KorvexMLens(36, -0.19, -0.32, 1474), {{384, 288}, {3456, 288}, 9, 2, 'I'}),
     "\\Corrections\\KorvexM3-384x288-36.csv"},

    // 22: the visible-only Korvex S
    {WholeImages(), ""},

    // 23: Korvex U
    {Modern(InfraredLens(-6, 18, 1477), {{640, 480}, {10240, 480}, 16, 1, 'I'}),
     "\\Corrections\\KorvexU-IR480-18.csv"},
    {Modern(InfraredLens(-6, 18, 1477), {{640, 512}, {10240, 512}, 16, 1, 'I'}),
     "\\Corrections\\KorvexU-IR512-18.csv"},
    {Modern(VisibleLens(-6, 18, 4638), {{1024, 1536}, {32768, 1536}, 16, 1, 'V'}, 0.5),
     "\\Corrections\\KorvexU-VIS1536-18.csv"},
    {Modern(VisibleLens(-6, 18, 3775), {{1600, 1200}, {25600, 1200}, 16, 1, 'V'}),
     "\\Corrections\\KorvexU-VIS1200-18.csv"},
    {Modern(VisibleLens(-6, 18, 4638), {{2048, 1536}, {32768, 1536}, 16, 1, 'V'}),
     "\\Corrections\\KorvexU-VIS1536-18.csv"},
    {Modern(VisibleLens(-6, 18, 4638), {{1024, 1536}, {32768, 1536}, 16, 1, 'V'}, 0.5),
     "\\Corrections\\KorvexU-VIS1536-18.csv"},
    {Modern(InfraredLens(-2, 9, 2954), {{640, 480}, {20480, 480}, 32, 1, 'I'}),
     "\\Corrections\\KorvexU-IR480-9.csv"},
    {Modern(InfraredLens(-2, 9, 2954), {{640, 512}, {20480, 512}, 32, 1, 'I'}),
     "\\Corrections\\KorvexU-IR512-9.csv"},
    {Modern(VisibleLens(-2, 9, 10145), {{1024, 1536}, {65536, 1536}, 32, 1, 'V'}, 0.5),
     "\\Corrections\\KorvexU-VIS1536-9.csv"},
    {Modern(VisibleLens(-2, 9, 8258), {{1600, 1200}, {51200, 1200}, 32, 1, 'V'}),
     "\\Corrections\\KorvexU-VIS1200-9.csv"},
    {Modern(VisibleLens(-2, 9, 10145), {{2048, 1536}, {65536, 1536}, 32, 1, 'V'}),
     "\\Corrections\\KorvexU-VIS1536-9.csv"},
    {Modern(VisibleLens(-2, 9, 4638), {{1280, 1024}, {20480, 1024}, 16, 1, 'S'}, 1, {32768, 1536}),
     "\\Corrections\\KorvexU-SWIR1024-9.csv"},
}};
// clang-format on

const CameraModel* FindModel(int32_t index)
{
    return index >= 0 && index < kModelCount ? &ModelDefaultTable[index] : nullptr;
}

int32_t SelectCameraModelIndex(const DeviceConnection* record, int32_t channel)
{
    if (record == nullptr)
        return kNoModel;
    switch (GetHardwareType(*record))
    {
    case HardwareType::QuorvanI:
    case HardwareType::QuorvanII:
    case HardwareType::Wardline:
        return kWardlineModel;
    case HardwareType::QuorvanHD:
        return kQuorvanHDModel;
    case HardwareType::KorvexUSplit:
        return DescribeChannel(*record, 0).IsVisible() ? kKorvexUVisibleModel : kKorvexUInfraredModel;
    case HardwareType::KorvexS:
        return SelectKorvexS(*record);
    case HardwareType::KorvexX:
        return SelectByField(kKorvexXModel, record->verticalField);
    case HardwareType::KorvexM:
        return SelectKorvexM(*record);
    case HardwareType::KorvexU:
        return SelectKorvexU(*record, channel);
    default:
        return QC_ERR_UNSUPPORTED;
    }
}

const FolderPrefixes* HardwareTypeAliases(HardwareType type)
{
    static constexpr std::array<std::pair<HardwareType, FolderPrefixes>, 8> kAliases{{
        {HardwareType::QuorvanI, {u"QSV1", u"", u""}},
        {HardwareType::QuorvanII, {u"KX-C", u"KORVEX_C", u"QSV2"}},
        {HardwareType::QuorvanHD, {u"KX-S", u"KORVEX_S", u""}},
        {HardwareType::KorvexS, {u"KX-S", u"KORVEX_S", u""}},
        {HardwareType::KorvexX, {u"KX-X", u"KORVEX_X", u""}},
        {HardwareType::KorvexUSplit, {u"KX-U", u"KORVEX_U", u""}},
        {HardwareType::KorvexM, {u"KX-M", u"KORVEX_M", u""}},
        {HardwareType::KorvexU, {u"KX-U", u"KORVEX_U", u""}},
    }};
    for (const auto& [known, prefixes] : kAliases)
        if (known == type)
            return &prefixes;
    return nullptr;
}

} // namespace ZRV::SDK
