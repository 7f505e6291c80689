/*
 * Checks how a device record leads to a camera type and a row of the model table, and how the lens
 * parameters in such a row project a panorama pixel into a sector. The table tests feed records in
 * and compare row numbers, then group the rows by correction file. The projection test takes
 * parameters from a few rows and compares PanoramaToSector with an independent vector calculation
 * in ProjectByVectors.
 */
#include "camera/models.h"

#include "camera/icp.h"
#include "foundation/numeric.h"

#include <gtest/gtest.h>

namespace ZRV::SDK
{
namespace
{

TEST(Models, ARecordSelectsItsCameraTypeAndItsRow)
{
    struct Case
    {
        uint32_t hardwareType;
        float field;
        uint32_t variant, mode, imageMode;
        int32_t cameraType, row;
    };
    // Comparisons of order with NaN are false, so the case that uses it fixes where a record
    // without a usable field ends up.
    const float noNumber = std::nanf("");
    // Neighbouring cases probe the limits: for hardware type 5 a field of 8 gives row 7 and 8.1
    // gives row 8. Type -2 means that the hardware is unknown, whereas a known type 9 with image
    // mode 4 or 11 merely finds no row and gives -1.
    const Case cases[] = {
        {0, 5, 1, 1, 0, -2, -2}, {10, 5, 1, 1, 0, -2, -2},      {1, 5, 4, 1, 0, 0, 0},     {2, 5, 1, 1, 0, 0, 0},
        {6, 5, 1, 1, 0, 1, 0},   {3, 5, 4, 1, 0, 2, 1},         {7, 5, 6, 1, 0, 3, 2},     {7, 5, 4, 1, 0, 4, 3},
        {4, 8, 3, 1, 0, 5, 4},   {4, 15, 1, 1, 0, 5, 5},        {4, 15.1F, 1, 1, 0, 5, 6}, {4, 20, 5, 1, 0, 8, 22},
        {5, 8, 4, 1, 0, 6, 7},   {5, 8.1F, 1, 1, 0, 6, 8},      {5, 20, 1, 1, 0, 6, 9},    {8, 19.9F, 1, 1, 4, 7, 10},
        {8, 20, 1, 1, 0, 7, 11}, {8, noNumber, 1, 1, 6, 7, 13}, {8, 18, 1, 2, 5, 7, 14},   {8, 36, 1, 1, 2, 7, 17},
        {8, 18, 1, 3, 5, 7, 18}, {8, 36, 1, 3, 4, 7, 21},       {8, 18, 1, 3, 6, 7, 6},    {8, 18, 4, 3, 2, 7, 22},
        {9, 18, 1, 1, 4, 9, -1}, {9, 18, 1, 1, 11, 9, -1},
    };
    // The loop variable has to stay a reference, because its address within the array gives the
    // number of the failing case.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(&test - cases);
        const DeviceConnection record{.hardwareType = test.hardwareType,
                                      .verticalField = test.field,
                                      .variant = test.variant,
                                      .mode = test.mode,
                                      .imageMode = test.imageMode};
        EXPECT_EQ(CameraTypeFromHardware(&record), test.cameraType);
        EXPECT_EQ(SelectCameraModelIndex(&record, 0), test.row);
    }
}

TEST(Models, EachChannelOfAKorvexUGoesByItsOwnImageMode)
{
    // Entry k of an array is the row for image mode 5 + k. At index 0 the first channel has mode
    // 10 and expects the last entry, the second has mode 5 and expects the first. The two modes
    // are never equal, so reading the wrong channel's mode shows.
    for (const auto& [field, rows] :
         {std::pair{9.5F, std::array{29, 30, 32, 33, 31, 34}}, {10.0F, {23, 24, 26, 27, 25, 28}}})
        for (uint8_t index = 0; index < 6; ++index)
        {
            DeviceConnection record{.hardwareType = 9, .verticalField = field, .imageMode = 10U - index};
            record.channel1.imageMode = 5 + index;
            EXPECT_EQ(SelectCameraModelIndex(&record, 0), rows[5 - index]);
            EXPECT_EQ(SelectCameraModelIndex(&record, 1), rows[index]);
            EXPECT_EQ(SelectCameraModelIndex(&record, 2), -1);
        }
}

TEST(Models, OnlyTheSameSensorBehindTheSameLensSharesAFile)
{
    std::map<std::string, std::vector<int32_t>> rowsByFile;
    for (int32_t row = 0; row < kModelCount; ++row)
        rowsByFile[FindModel(row)->fileName].push_back(row);
    // The size is checked before the lookups below, since operator[] on a map inserts a key that
    // is missing.
    EXPECT_EQ(rowsByFile.size(), 32U);
    EXPECT_EQ(rowsByFile[FindModel(25)->fileName], (std::vector{25, 27, 28}));
    EXPECT_EQ(rowsByFile[FindModel(31)->fileName], (std::vector{31, 33}));
    EXPECT_EQ(rowsByFile[""], std::vector{22});
    EXPECT_EQ(FindModel(kModelCount), nullptr);
}

/// The same projection from vectors, with no spherical triangle.
PixelPoint ProjectByVectors(const ICP& icp, PixelPoint pixel, const ICPSide& lens)
{
    // The factor 1.0 forces a floating-point division.
    const double sectorWidth = 1.0 * icp.width / icp.sector_count;
    // The angle is measured from the middle of the pixel's own sector and is positive to the left
    // of it. The first column of a sector is thus half a sector to the left.
    const double azimuth = (sectorWidth / 2 - std::fmod(pixel.column, sectorWidth)) * 2 * kPi / icp.width;
    const double elevation = (pixel.row / (icp.height - 1) - 0.5) * icp.field + icp.tilt;
    const double level = std::cos(elevation) * std::cos(azimuth);
    // The viewing direction is turned by the tilt into the frame of the lens. Dividing by the part
    // that points ahead then gives the position on a plane at distance 1, which requires a
    // direction in front of the lens.
    const double ahead = level * std::cos(icp.tilt) + std::sin(elevation) * std::sin(icp.tilt);
    const double up = (std::sin(elevation) * std::cos(icp.tilt) - level * std::sin(icp.tilt)) / ahead;
    const double left = std::cos(elevation) * std::sin(azimuth) / ahead;

    const double squared = up * up + left * left;
    const double scale = lens.t * (1 + lens.s * squared + lens.r * squared * squared);
    const double x = scale * (up * std::cos(lens.axis) + left * std::sin(lens.axis));
    const double y = scale * (left * std::cos(lens.axis) - up * std::sin(lens.axis));
    const double lastColumn = icp.sector_width - 1;
    const double lastRow = icp.sector_height - 1;
    // The x offset is added before the sector scale, the y offset after the flip, so compensation
    // type 1 mirrors the point but not its offset. The clamp keeps the result on a pixel of the
    // sector.
    return {std::clamp((x + lens.x) * GetSectorScale(icp) + lastColumn / 2, 0.0, lastColumn),
            std::clamp((icp.compensationType == 1 ? -y : y) + lens.y + lastRow / 2, 0.0, lastRow)};
}

TEST(LensModel, AgreesWithAProjectionByVectors)
{
    for (const int32_t model : {0, 4, 12, 25})
    {
        ICP icp = FindModel(model)->icp;
        // The second side gets different values, so a projection that used the wrong side would
        // not agree.
        icp.side[1] = {0.1, -0.2, icp.side[0].t * 0.9, 0.3, 4, -7};
        // A step of 997 does not land on the same place in every sector: with sectors of 512
        // columns it moves 27 columns back each time.
        for (const int32_t side : {0, 1})
            for (double row = 0; row < icp.height; row += 61)
                for (double column = 1; column < icp.width; column += 997)
                {
                    const PixelPoint actual = CICPSlot::PanoramaToSector(icp, {column, row}, side);
                    const PixelPoint expected = ProjectByVectors(icp, {column, row}, icp.side[side]);
                    ASSERT_LT(std::hypot(actual.column - expected.column, actual.row - expected.row), 1e-3)
                        << "model " << model << " at " << column << ", " << row;
                }
    }
}

} // namespace
} // namespace ZRV::SDK
