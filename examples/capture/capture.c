// Captures a few turns of a camera and saves the last as a picture.
//
//     capture [picture.bmp [camera]]
//
// The camera is given by its name or address. Without one it takes a Korvex M, or else the first that it finds.
// Of the simulator's cameras only the Korvex M shows a scene; the others send a test pattern.

#include "bitmap.h"
#include "finish.h"

#include <quorvan/quorvan_sdk.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum
{
    kTurns = 5,
    kPatienceSeconds = 120,
    kKorvexM = 8
};

typedef struct Job
{
    const char* path;
    int turns;
    bool saved;
} Job;

static bool Succeeded(const char* call, int32_t result)
{
    if (result < 0)
        fprintf(stderr, "%s failed with %d\n", call, (int)result);
    return result >= 0;
}

#define TRY(function, ...) Succeeded(#function, function(__VA_ARGS__))

/// Runs on a thread of the library. The pixels are ours only until it returns.
static void OnImage(void* pixels, uint64_t size, const ImageInfo* info, uint32_t id, void* user)
{
    Job* const job = user;
    (void)size;
    (void)id;
    if (job->turns == kTurns)
        return;

    printf("Turn %d of %d: image %d, %d x %d pixels\n", ++job->turns, kTurns, (int)info->imageNumber, (int)info->width,
           (int)info->height);
    fflush(stdout);
    if (job->turns == kTurns)
    {
        job->saved = SaveBitmap(job->path, pixels, (uint32_t)info->width, (uint32_t)info->height);
        Finish();
    }
}

static const char* OrEmpty(const char* text)
{
    return text != NULL ? text : "";
}

static const DeviceConnection* ChooseCamera(DeviceList* list, const char* wanted)
{
    const DeviceConnection* chosen = NULL;
    for (int32_t index = 0; index < list->methods->GetCount(list); ++index)
    {
        const DeviceConnection* const camera = list->methods->GetAt(list, (size_t)index);
        if (camera == NULL)
            continue;
        const char* const name = OrEmpty(camera->name);
        const char* const address = OrEmpty(camera->address);
        printf("Found %s at %s\n", name, address);
        if (wanted != NULL ? strcmp(wanted, name) == 0 || strcmp(wanted, address) == 0
                           : chosen == NULL || camera->hardwareType == kKorvexM)
            chosen = camera;
    }
    if (chosen != NULL)
        printf("Using %s\n", OrEmpty(chosen->name));
    else
        fprintf(stderr, "No such camera was found\n");
    return chosen;
}

static bool Connect(QC_Handle device, const char* wanted)
{
    DeviceList* list = NULL;
    if (!TRY(QCX_newDeviceList, device, &list))
        return false;
    const DeviceConnection* const camera =
        TRY(QCX_GetAvailableDeviceList, device, list, 0, 0) ? ChooseCamera(list, wanted) : NULL;
    const bool connected = camera != NULL && TRY(QCX_loadConfigDevice, device, camera);
    return TRY(QCX_deleteDeviceList, device, list) && connected;
}

static bool Capture(QC_Handle device, Job* job)
{
    if (!TRY(QCX_registerImageCallback, device, EVT_IMAGE8_INFO, (QC_Callback)OnImage, job, 0) ||
        !TRY(QCX_startCapture, device))
        return false;
    const bool finished = WaitForFinish(kPatienceSeconds);
    if (!finished)
        fprintf(stderr, "The camera did not deliver %d images in %d seconds\n", kTurns, kPatienceSeconds);
    return TRY(QCX_stopCapture, device) && finished;
}

int main(int argc, char** argv)
{
    Job job = {.path = argc > 1 ? argv[1] : "panorama.bmp"};
    const QC_Handle device = PrepareFinish() ? QCX_newInstance("capture") : NULL;
    if (device == NULL)
    {
        fprintf(stderr, "No instance could be made\n");
        return EXIT_FAILURE;
    }

    const bool captured = Connect(device, argc > 2 ? argv[2] : NULL) && Capture(device, &job);
    QCX_CleanUp(device);
    if (!TRY(QCX_freeInstance, device) || !captured)
        return EXIT_FAILURE;

    fprintf(job.saved ? stdout : stderr, "%s %s\n", job.saved ? "Saved" : "Could not write", job.path);
    return job.saved ? EXIT_SUCCESS : EXIT_FAILURE;
}
