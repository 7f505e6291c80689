#define _POSIX_C_SOURCE 200809L

#include "finish.h"

#include <semaphore.h>
#include <time.h>

static sem_t finished;

bool PrepareFinish(void)
{
    return sem_init(&finished, 0, 0) == 0;
}

void Finish(void)
{
    sem_post(&finished);
}

bool WaitForFinish(int seconds)
{
    const struct timespec deadline = {.tv_sec = time(NULL) + seconds};
    return sem_timedwait(&finished, &deadline) == 0;
}
