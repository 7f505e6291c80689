// Lets a callback tell the main thread that the work is done. C99 has no threads, so each system has its own file.
#ifndef FINISH_H
#define FINISH_H

#include <stdbool.h>

bool PrepareFinish(void);
void Finish(void);
/// @return False when the time ran out.
bool WaitForFinish(int seconds);

#endif
