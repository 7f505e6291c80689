/// @file
/// The version, and making and freeing instances.
#ifndef QUORVAN_INSTANCE_H
#define QUORVAN_INSTANCE_H

#include "base.h"

/// The version of these headers: major in the high half, minor in the low half.
#define QC_VERSION 0x00060006u

/// @return The library's version in the form of QC_VERSION; (uint32_t)QC_ERR_ARGUMENT for a null handle.
QC_API uint32_t QCX_getVersion(QC_Handle device);
QC_API uint32_t QC_getVersion(void);

/// Makes an instance for one camera device. Names need not be unique.
/// Once an instance exists, the default one included, the library stays loaded until the process ends.
/// @return The instance, to be freed with QCX_freeInstance(); null for a null name or when memory is short.
QC_API QC_Handle QCX_newInstance(const char* name);

/// Stops capture, ends every thread and registration of the instance and frees it. It first waits for the
/// instance's callbacks, which until they return may go on calling with the handle (a registration then answers
/// QC_ERR_FAILED), and no callback runs after it has returned. It does not release the camera: call QCX_CleanUp()
/// first. No other thread may be using the instance: freeing it under another thread's call is the caller's fault,
/// and may crash or hang that call. Afterwards the handle is invalid. Functions refuse it as they refuse a null handle,
/// until a new instance happens to be given the same handle.
/// @return QC_OK, also for a null handle; QC_ERR_ARGUMENT for a handle that is no instance now, a freed one
///         included; QC_ERR_BUSY from one of the instance's own callbacks.
QC_API int32_t QCX_freeInstance(QC_Handle device);

/// Tells whether the instance commands its camera, or follows a master over multicast.
/// docs/guide.md tells how to make an instance a slave, and what a slave may do.
/// @return 1 for a master (and for a null handle), 0 for a slave.
QC_API uint8_t QCX_isMaster(QC_Handle device);
QC_API uint8_t QC_isMaster(void);

#endif
