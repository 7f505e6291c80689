#include "finish.h"

#include <windows.h>

static HANDLE finished;

bool PrepareFinish(void)
{
    finished = CreateEventW(NULL, TRUE, FALSE, NULL);
    return finished != NULL;
}

void Finish(void)
{
    SetEvent(finished);
}

bool WaitForFinish(int seconds)
{
    return WaitForSingleObject(finished, (DWORD)seconds * 1000) == WAIT_OBJECT_0;
}
