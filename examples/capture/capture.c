// Captures a few turns of a camera and saves the last as a picture.
//
//     capture [picture.bmp [camera]]
//
// The camera is given by its name or address. Without one it takes a Korvex M, or else the first that it finds.
// Of the simulator's cameras only the Korvex M shows a scene; the others send a test pattern. The picture is of the
// 8-bit images, or, for a camera that gives none (the visible sensor of a Korvex S), of the 16-bit ones.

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
    int narrowImages; ///< Of 8 bits.
    int wideImages;   ///< Of 16 bits, counted only while no 8-bit image has come.
    bool saved;
} Job;

static bool Succeeded(const char* call, int32_t result)
{
    if (result < 0)
        fprintf(stderr, "%s failed with %d\n", call, (int)result);
    return result >= 0;
}

#define TRY(function, ...) Succeeded(#function, function(__VA_ARGS__))

/// Counts a turn, and saves the last. The pixels are ours only until the callback returns.
static void TakeTurn(Job* job, const void* pixels, const ImageInfo* info, bool wide)
{
    printf("Turn %d of %d: image %d, %d x %d pixels of %d bits\n", ++job->turns, kTurns, (int)info->imageNumber,
           (int)info->width, (int)info->height, wide ? 16 : 8);
    fflush(stdout);
    if (job->turns == kTurns)
    {
        const uint32_t width = (uint32_t)info->width;
        const uint32_t height = (uint32_t)info->height;
        job->saved =
            wide ? SaveWideBitmap(job->path, pixels, width, height) : SaveBitmap(job->path, pixels, width, height);
        Finish();
    }
}

/// These two run on threads of the library, one each.
static void OnImage8(void* pixels, uint64_t size, const ImageInfo* info, uint32_t id, void* user)
{
    Job* const job = user;
    (void)size;
    (void)id;
    ++job->narrowImages;
    if (job->turns < kTurns)
        TakeTurn(job, pixels, info, false);
}

/// The callbacks of one image have all returned before those of the next are called, so a camera that gives 8-bit
/// images has given one before its second 16-bit image.
static void OnImage16(void* pixels, uint64_t size, const ImageInfo* info, uint32_t id, void* user)
{
    Job* const job = user;
    (void)size;
    (void)id;
    if (job->narrowImages == 0 && ++job->wideImages > 1 && job->turns < kTurns)
        TakeTurn(job, pixels, info, true);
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
    if (!TRY(QCX_registerImageCallback, device, EVT_IMAGE8_INFO, (QC_Callback)OnImage8, job, 0) ||
        !TRY(QCX_registerImageCallback, device, EVT_IMAGE16_INFO, (QC_Callback)OnImage16, job, 0) ||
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
