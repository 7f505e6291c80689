// The camera models that the library knows, each with its default parameters and its correction file.
#pragma once

#include "camera/camera_type.h"

#include <quorvan/geometry.h>

#include <array>

namespace ZRV::SDK
{

struct CameraModel
{
    ICP icp;
    const char* fileName; ///< Under the camera's folder or the SDK's. Empty for a model without a file.
};

/// Rows of ModelDefaultTable. A family starts at its row and goes on by lens.
enum ModelIndex : int32_t
{
    kNoModel = -1,
    kWardlineModel = 0,
    kQuorvanHDModel = 1,
    kKorvexUInfraredModel = 2,
    kKorvexUVisibleModel = 3,
    kKorvexSModel = 4,
    kKorvexXModel = 7,
    kKorvexSVisibleModel = 22,
    kModelCount = 35
};

extern const std::array<CameraModel, kModelCount> ModelDefaultTable;

/// @return Null for an index outside the table.
const CameraModel* FindModel(int32_t index);

/// @return A row; -1 for a null record or a channel without a model; -2 for an unknown hardware type.
int32_t SelectCameraModelIndex(const DeviceConnection* record, int32_t channel);

/// What the name of a camera's own folder may start with, in the order to try. Null for a type without folders.
using FolderPrefixes = std::array<const char16_t*, 3>;
const FolderPrefixes* HardwareTypeAliases(HardwareType type);

} // namespace ZRV::SDK
