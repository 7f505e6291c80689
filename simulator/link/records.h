// The records and lists that discovery hands out.
#pragma once

#include "link/camera.h"

namespace Simulator
{

DeviceConnection* NewRecord(SimulatedCamera& camera);
/// @return Null, after reporting a misuse, for anything but a live record.
SimulatedCamera* CameraOfRecord(std::string_view function, const DeviceConnection* record);
size_t LiveRecords();

DeviceList* NewList();
/// Replaces the entries. @return False, after reporting a misuse, for anything but a live list.
bool FillList(std::string_view function, DeviceList* list, const std::vector<SimulatedCamera*>& cameras);
void DeleteList(std::string_view function, DeviceList* list);
size_t LiveLists();

} // namespace Simulator
