/*
 * Makes random calls into an SDK instance. One entry point draws a single action from a table of
 * small functions that share a signature; the other halts capture, reads an image meanwhile and
 * sets it going again. Nothing is kept here between calls: the choices come from the caller's
 * dice, and the SDK's results are dropped, so a refused call simply passes.
 */
#include "api/reliability/meddling.h"

#include <array>
#include <vector>

namespace Testing
{
namespace
{

void ReadImage(QC_Handle device, Dice& dice)
{
    ImageStatusRecord status{};
    QCX_getImageStatus(device, &status, dice.Below(2));
    // The status starts zeroed, so if no size is filled in, the one extra pixel still gives a
    // buffer that is not empty. Widening before the multiplication keeps the product from wrapping
    // at 32 bits.
    std::vector<uint16_t> pixels(size_t{status.width} * status.height + 1);
    QCX_getOneFrame(device, pixels.data(), pixels.size() * sizeof(uint16_t), dice.Below(2));
}

void ReadGeometry(QC_Handle device, Dice& dice)
{
    // Scratch outputs, overwritten by one call after another and never read.
    double real = 0;
    uint32_t number = 0;
    ICP icp{};
    QCX_getPixelRatio(device, &real, dice.Below(2));
    QCX_getFields(device, &real, &real);
    QCX_getNbSectors(device, &number);
    QCX_getSectorSize(device, &number, &number, dice.Below(2));
    QCX_GetICP(device, &icp, QC_ICP_CURRENT, dice.Below(2));
    QCX_GetPanoramicCorrectionMode(device, dice.Below(2));
    QCX_getHardwareType(device);
    if (dice.OneIn(8))
        QCX_GetCSVfile(device, &number, nullptr, dice.Below(2));
}

void ChangeLook(QC_Handle device, Dice& dice)
{
    QCX_setOrientation(device, dice.OneIn(2));
    if (dice.OneIn(2))
        QCX_autoLUT(device, 1, dice.Below(2));
    else
        QCX_manualLUT(device, 100, 9000, dice.Below(2));
}

void ChangeDenoiser(QC_Handle device, Dice& dice)
{
    const int32_t channel = dice.Below(2);
    DenoiseSettings settings{.size = sizeof settings};
    QCX_Denoise_setActivation(device, !dice.OneIn(3), channel);
    QCX_Denoise_getSettings(device, &settings, channel);
    // Only this field changes; the others go back as they were read.
    settings.wholeImage = dice.Below(2);
    QCX_Denoise_setSettings(device, &settings, channel);
    QCX_Denoise_getStatus(device, channel);
    if (dice.OneIn(4))
        QCX_Denoise_CleanUp(device);
}

void ChangeFilters(QC_Handle device, Dice& dice)
{
    // Below(3) - 1 yields -1, 0 or 1.
    QCX_set_EnhPreprocessing(device, dice.OneIn(2), 1, dice.Below(3) - 1);
    QCX_set_GPUDeadPixelsThreshold(device, dice.Below(100), dice.Below(3) - 1);
    QSIX_setState(device, dice.Below(2), dice.Below(2));
}

void CommandDetector(QC_Handle device, Dice& dice)
{
    QCX_setGain(device, dice.Below(4), 0);
    QCX_getTint(device, 0);
}

void CommandHead(QC_Handle device, Dice& dice)
{
    double bearing = 0;
    QCX_getBearingEx(device, &bearing);
    QCX_TiltUpdateCorrection(device);
    if (dice.OneIn(32))
        QCX_setTiltEx(device, dice.Below(2));
}

void WatchStatus(QC_Handle device, Dice& dice)
{
    HardwareStatusRecord status{};
    QCX_setSurveillanceActive(device, !dice.OneIn(3));
    if (dice.OneIn(8))
        QCX_getHardwareStatus(device, &status);
}

void ScanSectors(QC_Handle device, Dice& dice)
{
    // Ends at 45 to 315 degrees, so never a full turn.
    const SectorRange range{0, 45.0 * (1 + dice.Below(7))};
    const SectorScanSettings settings{dice.OneIn(2), &range, 1};
    QCX_SetSectorScanSettings(device, &settings);
    QCX_SetKorvexMode(device, dice.OneIn(4) ? 2 : 0);
}

} // namespace

void Meddle(QC_Handle device, Dice& dice)
{
    // An action takes part, with equal odds, once it is listed here; its signature must match the
    // others.
    constexpr std::array kActions{ReadImage,       ReadGeometry, ChangeLook,  ChangeDenoiser, ChangeFilters,
                                  CommandDetector, CommandHead,  WatchStatus, ScanSectors};
    dice.Pick(kActions)(device, dice);
}

void Interrupt(QC_Handle device, Dice& dice, const std::function<void(bool)>& pausing)
{
    // Drawn once, so that a pause is paired with a resume and a stop with a start.
    const bool pauses = dice.OneIn(2);
    if (pauses)
        pausing(true);
    (pauses ? QCX_pauseCapture : QCX_stopCapture)(device);
    ReadImage(device, dice);
    (pauses ? QCX_resumeCapture : QCX_startCapture)(device);
    if (pauses)
        pausing(false);
}

} // namespace Testing
