/// @file
/// Conversion to 8 bits, denoising, sector attenuation and stabilisation.
///
/// None of these functions needs a camera. They wait at most for the sector or image in hand, and take effect with
/// the next one.
#ifndef QUORVAN_PROCESSING_H
#define QUORVAN_PROCESSING_H

#include "base.h"

typedef struct ImageStatusRecord
{
    uint32_t width;
    uint32_t height;
    float imageRate;   ///< Images per minute, always of channel 0.
    uint16_t lutLower; ///< The 16-bit value that becomes black.
    uint16_t lutUpper; ///< The 16-bit value that becomes white.
} ImageStatusRecord;

/// The settings of the denoiser. What the tuning fields mean is the image-processing library's business.
typedef struct DenoiseSettings
{
    uint64_t size;      ///< Of this record.
    int32_t wholeImage; ///< 1 denoises each assembled image as well as each sector.
    float strength;
    int32_t tuning[8];
    uint8_t switches[8];
    int32_t options[2];
} DenoiseSettings;

QC_ASSERT_SIZE(ImageStatusRecord, 16);
QC_ASSERT_SIZE(DenoiseSettings, 64);
QC_ASSERT_OFFSET(DenoiseSettings, tuning, 16);
QC_ASSERT_OFFSET(DenoiseSettings, switches, 48);

/// Records whose layout and length belong to SFA.dll and QsStab.dll. They are handed over unchanged.
typedef struct SfaSettings SfaSettings;
typedef struct StabSettings StabSettings;

/// Has the conversion to 8 bits choose its bounds itself, by a method of the image-processing library.
QC_API int32_t QCX_autoLUT(QC_Handle device, uint8_t method, int32_t channel);
QC_API int32_t QC_autoLUT(uint8_t method, int32_t channel);

/// Fixes the bounds of the conversion to 8 bits. A Korvex U's visible device has one conversion, whichever channel
/// is named, here and in QCX_autoLUT() and QCX_getImageStatus().
/// @return The image-processing library's own result.
QC_API int32_t QCX_manualLUT(QC_Handle device, uint16_t lower, uint16_t upper, int32_t channel);
QC_API int32_t QC_manualLUT(uint16_t lower, uint16_t upper, int32_t channel);

/// Reads the size of the channel's images, the image rate and the bounds of the conversion.
QC_API int32_t QCX_getImageStatus(QC_Handle device, ImageStatusRecord* record, int32_t channel);
QC_API int32_t QC_getImageStatus(ImageStatusRecord* record, int32_t channel);

/// Switches the denoiser.
QC_API int32_t QCX_Denoise_setActivation(QC_Handle device, uint8_t on, int32_t channel);
QC_API int32_t QC_Denoise_setActivation(uint8_t on, int32_t channel);

/// @return 1 when the denoiser is on and works on the channel's images, else 0. It works on infrared images only,
///         and on whole images (the scanning camera's) only when its settings' `wholeImage` is 1; so a visible sensor
///         (the Korvex S visible sensor, a Korvex U's visible device or its channel 1) answers 0, though the switch
///         stays on for a later set-up. Before any set-up it answers the switch.
QC_API int32_t QCX_Denoise_getActivation(QC_Handle device, int32_t channel);
QC_API int32_t QC_Denoise_getActivation(int32_t channel);

/// @return The denoiser's own status, 0 when it is ready; QC_ERR_FAILED when it cannot be made.
QC_API int32_t QCX_Denoise_getStatus(QC_Handle device, int32_t channel);
QC_API int32_t QC_Denoise_getStatus(int32_t channel);

/// Reads the denoiser's settings. The record goes to the image-processing library unchanged, so set its `size` to
/// sizeof(DenoiseSettings) first: the library may refuse a shorter one, as the simulator's does with QC_ERR_FAILED,
/// touching none of it.
/// @return Its own result; QC_ERR_FAILED when it cannot be made.
QC_API int32_t QCX_Denoise_getSettings(QC_Handle device, DenoiseSettings* settings, int32_t channel);
QC_API int32_t QC_Denoise_getSettings(DenoiseSettings* settings, int32_t channel);

/// Changes the denoiser's settings, from a record whose `size` is set as for QCX_Denoise_getSettings().
/// @return Its own result; QC_ERR_FAILED when it cannot be made.
QC_API int32_t QCX_Denoise_setSettings(QC_Handle device, DenoiseSettings* settings, int32_t channel);
QC_API int32_t QC_Denoise_setSettings(DenoiseSettings* settings, int32_t channel);

/// Frees the denoisers of both channels. They are made again when next needed, and stay switched as they were.
QC_API int32_t QCX_Denoise_CleanUp(QC_Handle device);
QC_API int32_t QC_Denoise_CleanUp(void);

/// Switches dead-pixel correction, and denoising and spatial filtering in graphics memory, together. Channel -1 is
/// both.
/// They correct infrared sectors only: the dead pixels of a Korvex S or X, and all three on a Korvex U, a Korvex U's
/// infrared device and a Korvex M, wherever their sectors are placed. Elsewhere the switch changes no image.
QC_API int32_t QCX_set_EnhPreprocessing(QC_Handle device, uint8_t on, double strength, int32_t channel);
QC_API int32_t QC_set_EnhPreprocessing(uint8_t on, double strength, int32_t channel);

/// @return 1 when QCX_set_EnhPreprocessing() switched the channel on and it corrects the channel's sectors, else 0,
///         though the switch stays on for a later set-up. Before any set-up it answers the switch.
QC_API int32_t QCX_get_EnhPreprocessing(QC_Handle device, int32_t channel);
QC_API int32_t QC_get_EnhPreprocessing(int32_t channel);

/// Sets the dead-pixel threshold; NaN returns to the correction file's. Channel -1 is both.
QC_API int32_t QCX_set_GPUDeadPixelsThreshold(QC_Handle device, double threshold, int32_t channel);
QC_API int32_t QC_set_GPUDeadPixelsThreshold(double threshold, int32_t channel);

/// @return The threshold; NaN when none was set; -7.0 for a null handle or a bad channel.
QC_API double QCX_get_GPUDeadPixelsThreshold(QC_Handle device, int32_t channel);
QC_API double QC_get_GPUDeadPixelsThreshold(int32_t channel);

/// @name Sector attenuation, on the default instance
/// Each answers the result of SFA.dll, or QC_ERR_ABSENT when that does not lie beside the executable. State 1 is on.
/// @{
QC_API int32_t SFAI_getVersion(void);
QC_API int32_t SFAI_getState(int32_t channel);
QC_API int32_t SFAI_setState(int32_t state, int32_t channel);
QC_API int32_t SFAI_getSettings(SfaSettings* settings, int32_t channel);
QC_API int32_t SFAI_setSettings(SfaSettings* settings, int32_t channel);
/// @}

/// @name Stabilisation, `QSI_` on the default instance and `QSIX_` on a given one
/// Each answers the result of QsStab.dll, or QC_ERR_ABSENT when that does not lie beside the executable. State 1 is on.
/// EVT_STABILISATION comes only once the settings' report flag is set, not with state 1 alone (see events.h).
/// @{
QC_API int32_t QSI_getVersion(void);
QC_API int32_t QSIX_getState(QC_Handle device, int32_t channel);
QC_API int32_t QSI_getState(int32_t channel);
QC_API int32_t QSIX_setState(QC_Handle device, int32_t state, int32_t channel);
QC_API int32_t QSI_setState(int32_t state, int32_t channel);
QC_API int32_t QSIX_getSettings(QC_Handle device, StabSettings* settings, int32_t channel);
QC_API int32_t QSI_getSettings(StabSettings* settings, int32_t channel);
QC_API int32_t QSIX_setSettings(QC_Handle device, StabSettings* settings, int32_t channel);
QC_API int32_t QSI_setSettings(StabSettings* settings, int32_t channel);
/// @}

#endif
