// The entry point of the DLL, in front of the run-time's own.
#include <windows.h>

extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE module, DWORD reason, void* reserved);

extern "C" BOOL WINAPI QuorvanLibraryEntry(HANDLE module, DWORD reason, void* reserved)
{
    // At process exit the system has already killed the other threads, wherever they were. The clean-up of the OpenMP
    // run-time would wait for ever for a lock of the thread run-time that one of them held.
    const bool processExits = reason == DLL_PROCESS_DETACH && reserved != nullptr;
    return processExits ? TRUE : DllMainCRTStartup(module, reason, reserved);
}
