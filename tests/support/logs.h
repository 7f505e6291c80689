// The library's logs, as texts without their time stamps. A stamp of the wrong form fails the test.
#pragma once

#include "support/sandbox.h"

namespace Testing
{

using Lines = std::vector<std::string>;

/// The variables that switch the logger on. The library reads them when it is loaded: see RerunInChild().
Environment LoggingAt(int verbosity);

/// What the logger wrote, over all its files.
Lines ReadLoggerLines(const Profile& profile = Profile::Current());

/// The entries of "RS232.log" or "SDK.log", in UTF-8. Line ends inside an entry's text are kept.
Lines ReadPlainLog(const std::string& name, const Profile& profile = Profile::Current());

} // namespace Testing
