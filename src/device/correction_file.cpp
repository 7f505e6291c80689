/*
 * Lays the sections of a correction file over an ICP record, and writes a few values back. What
 * the file leaves out mostly stays as the caller had it, so the record should be filled in
 * beforehand; only some image settings are worked out anew when their keys are missing. Angles are
 * degrees in the file and radians in the record, except under the key that names radians itself.
 */
#include "device/correction_file.h"

#include "camera/sizing.h"
#include "foundation/numeric.h"

namespace ZRV::SDK
{
namespace
{

void ReadAngle(const CSection& section, const char* key, double& radians)
{
    if (double degrees = 0; section.GetDouble(key, &degrees))
        radians = ToRadians(degrees);
}

void ReadDistortion(const CSection& section, ICPSide& side)
{
    section.GetDouble("r", &side.r);
    section.GetDouble("s", &side.s);
    section.GetDouble("t", &side.t);
}

void ReadOffset(const CSection& section, ICPSide& side)
{
    ReadAngle(section, "axis", side.axis);
    // Read after the key in degrees, so the value in radians wins when the file has both.
    section.GetDouble("axis(rad)", &side.axis);
    section.GetDouble("x", &side.x);
    section.GetDouble("y", &side.y);
}

/// The second side takes the first's values, except where it has its own.
void ReadSides(const CSection& file, ICP& icp)
{
    // These names refer to the record's own sides, so assigning to them changes the record.
    auto& [first, second] = icp.side;
    if (const CSection* const section = file.GetSection("distortion"))
    {
        ReadDistortion(*section, first);
        // Copies only the distortion and keeps the second side's own offset; the offset step below
        // does the reverse. The "distortion1" section is looked at only when "distortion" exists.
        second = {first.r, first.s, first.t, second.axis, second.x, second.y};
        if (const CSection* const own = file.GetSection("distortion1"))
            ReadDistortion(*own, second);
    }
    if (const CSection* const section = file.GetSection("offset"))
    {
        ReadOffset(*section, first);
        second = {second.r, second.s, second.t, first.axis, first.x, first.y};
        if (const CSection* const own = file.GetSection("offset1"))
            ReadOffset(*own, second);
    }
}

void ReadImage(const CSection& section, ICP& icp)
{
    section.GetInt("sector_width", &icp.sector_width);
    section.GetInt("sector_height", &icp.sector_height);
    section.GetInt("sector_count", &icp.sector_count);
    section.GetInt("width", &icp.width);
    section.GetInt("height", &icp.height);
    section.GetInt("compensationType", &icp.compensationType);
    section.GetDouble("sector_pixelRatio", &icp.sector_pixelRatio);
    section.GetInt("sector_type", &icp.sector_type);
    section.GetInt("first_sector", &icp.first_sector);
    section.GetInt("display_count", &icp.display_count);

    // Zero stands for all sectors. The test looks at the record, so a count that it already held
    // also stays.
    if (icp.display_count == 0)
        icp.display_count = icp.sector_count;
    // Unlike most keys, a missing one here replaces the record's earlier value. The same goes for
    // the two display sizes below.
    if (!section.GetInt("maximum_count", &icp.maximum_count))
        icp.maximum_count = kNoSectorLimit;
    // Needs the sector values read above: 8 sectors of 720 columns give a display width of 5760.
    if (!section.GetInt("display_width", &icp.display_width))
        icp.display_width = MultiplySizes(icp.sector_count, icp.sector_width);
    if (!section.GetInt("display_height", &icp.display_height))
        icp.display_height = icp.sector_height;
}

} // namespace

CorrectionExtras ReadCorrections(const CSection& file, ICP& icp)
{
    CorrectionExtras extras;
    if (const CSection* const section = file.GetSection("orientation"))
    {
        ReadAngle(*section, "tilt", icp.tilt);
        ReadAngle(*section, "field", icp.field);
        section->GetInt("acquisition_mode", &icp.acquisition_mode);
    }
    ReadSides(file, icp);
    if (const CSection* const section = file.GetSection("image"))
    {
        ReadImage(*section, icp);
        // The extras stay empty unless the key was read, so the caller can tell a missing setting
        // from a zero.
        if (double ratio = 0; section->GetDouble("pixelRatio", &ratio))
            extras.pixelRatio = ratio;
    }
    if (const CSection* const section = file.GetSection("correction"))
    {
        section->GetInt("method", &icp.method);
        section->GetInt("num_threads", &icp.num_threads);
        section->GetInt("enabled", &icp.enabled);
        if (double threshold = 0; section->GetDouble("dead_pixels_threshold", &threshold))
            extras.deadPixelsThreshold = threshold;
    }
    if (const CSection* const section = file.GetSection("processing"))
        if (int32_t priority = 0; section->GetInt("thread_priority", &priority))
            extras.threadPriority = priority;
    return extras;
}

void WriteCorrections(const CSection& file, const ICP& icp)
{
    // Looks for the key first, because setting a value must not add one to a file that lacks it.
    const auto update = [&](const char* sectionName, const char* key, double value) {
        if (CSection* const section = file.GetSection(sectionName); section != nullptr && section->HasKey(key))
            section->SetDouble(key, value);
    };
    update("orientation", "tilt", ToDegrees(icp.tilt));
    update("distortion", "t", icp.side[0].t);
    // Both forms of the axis are updated, each where present. Otherwise the next reading, which
    // prefers radians, could bring back an old angle.
    update("offset", "axis", ToDegrees(icp.side[0].axis));
    update("offset", "axis(rad)", icp.side[0].axis);
}

} // namespace ZRV::SDK
