/// @file
/// QuorvanSDK: drives rotating infrared surveillance cameras. This header includes all the others; start reading
/// at base.h, which holds the rules that every function follows.
#ifndef QUORVAN_SDK_H
#define QUORVAN_SDK_H

#include "alarms.h"
#include "base.h"
#include "capture.h"
#include "commands.h"
#include "connection.h"
#include "events.h"
#include "firmware.h"
#include "geometry.h"
#include "instance.h"
#include "link_settings.h"
#include "motion.h"
#include "peripherals.h"
#include "processing.h"
#include "profiles.h"
#include "sector_scan.h"
#include "staring.h"
#include "surveillance.h"
#include "temperature.h"

#endif
