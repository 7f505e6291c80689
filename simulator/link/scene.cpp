// A drawing: it is painted from the back to the front, and its numbers are places and sizes in degrees, or warmth.
#include "link/scene.h"

#include "simulator/camera_settings.h"

#include <algorithm>
#include <cmath>

namespace Simulator
{
namespace
{

/// Edges are blurred over about a pixel of the demonstration camera.
constexpr double kBlur = 0.045;
// At the horizon the bay reaches from about 198 to 282 degrees.
constexpr double kBayCentre = 240, kBayHalfWidth = 42;

// The cast cuts towards zero, so negative fractions need one step more: -1.5 becomes -1, which is
// greater, and so -2.
int32_t Floor(double value)
{
    const auto whole = static_cast<int32_t>(value);
    return whole > value ? whole - 1 : whole;
}

/// 0 to 1, with no visible order.
double Hash(int32_t x, int32_t y)
{
    // Unsigned arithmetic wraps without undefined behaviour, for negative cells too.
    uint32_t bits = static_cast<uint32_t>(x) * 0x9E3779B1U ^ static_cast<uint32_t>(y) * 0x85EBCA77U;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6DU;
    bits = (bits ^ bits >> 12) * 0x297A2D39U;
    // The upper 24 bits divided by 2 to the 24th stay below 1.
    return (bits >> 8) / double{1 << 24};
}

double Mix(double from, double to, double share)
{
    return from + (to - from) * share;
}

// Flat at both ends and 0.5 halfway. `from` may exceed `to`, which makes it fall with a rising
// value, but the two must differ.
double Ease(double from, double to, double value)
{
    const double share = std::clamp((value - from) / (to - from), 0.0, 1.0);
    return share * share * (3 - 2 * share);
}

/// The signed distance from the nearest multiple of `period`.
double FromNearest(double value, double period)
{
    // The result runs from minus half a period to just under plus half. For 7 and a period of 9
    // the nearest multiple is 9, which gives -2.
    return value - period * Floor(value / period + 0.5);
}

/// Smooth noise from about 0 to 1 that closes after a turn: `cells` of them around, and finer ones in each octave.
double Noise(double azimuth, double y, int32_t cells, int32_t octaves)
{
    // Each octave adds a deviation around this middle, at half the weight of the one before. The
    // azimuth must not be negative, or the remainder below would be negative too.
    double sum = 0.5;
    for (double weight = 0.6; octaves-- > 0; weight /= 2, cells *= 2, y = 2 * y + 17)
    {
        const double x = azimuth / kFullTurn * cells;
        const int32_t left = Floor(x), top = Floor(y);
        const auto along = [&, share = Ease(0, 1, x - left)](int32_t row) {
            // The remainder joins the last cell to the first: of 30 cells, number 29 has cell 0 on
            // its right.
            return Mix(Hash(left % cells, row), Hash((left + 1) % cells, row), share);
        };
        sum += weight * (Mix(along(top), along(top + 1), Ease(0, 1, y - top)) - 0.5);
    }
    return sum;
}

/// One direction, and the warmth painted there so far.
class Painter
{
public:
    Painter(double azimuth, double elevation) : x(azimuth), y(elevation) {}

    // The order is the depth: whatever comes later covers what is there. Sky must come first
    // because it assigns the warmth instead of mixing it in. The clamp is needed since a heated
    // window can exceed 1.
    double PaintAll()
    {
        Sky();
        Hills();
        Ground();
        Town();
        Bridge();
        Ship(221, -2.5);
        Ship(262, -1.7);
        for (const double place : {14.0, 112.5, 292.5})
            Mast(x - place);
        Turbines();
        PowerLine();
        Road();
        return std::clamp(warmth, 0.0, 1.0);
    }

private:
    /// `outside` is the distance from a shape, negative within it.
    void Paint(double outside, double value)
    {
        // The share of the new value is 0.5 on the edge itself, 0 from half a blur outside and 1
        // from half a blur inside.
        if (outside < kBlur / 2)
            warmth = Mix(warmth, value, std::min(0.5 - outside / kBlur, 1.0));
    }

    /// Here and below, `dx` is the azimuth from the middle of the thing drawn.
    void Box(double dx, double halfWidth, double bottom, double top, double value)
    {
        // The largest of the three distances decides, so a point must be within all the sides. A
        // box whose top lies well below its bottom paints nothing.
        Paint(std::max({std::abs(dx) - halfWidth, bottom - y, y - top}), value);
    }

    void Line(double dx, double fromX, double fromY, double toX, double toY, double halfWidth, double value)
    {
        const double runX = toX - fromX, runY = toY - fromY, offX = dx - fromX, offY = y - fromY;
        // The nearest point on the stretch, held between its ends, which rounds them off. The ends
        // must differ, or this divides by zero.
        const double along = std::clamp((offX * runX + offY * runY) / (runX * runX + runY * runY), 0.0, 1.0);
        const double awayX = offX - along * runX, awayY = offY - along * runY;
        Paint(std::sqrt(awayX * awayX + awayY * awayY) - halfWidth, value);
    }

    /// A tapering tower of two legs with crossed braces.
    void Lattice(double dx, double bottom, double top, double footHalfWidth, double value)
    {
        constexpr double kPanel = 0.6;
        const double halfWidth = Mix(footHalfWidth, 0.07, (y - bottom) / (top - bottom));
        // The strokes below have no limit in height of their own, so this is also what ends them
        // at the top and bottom.
        if (y < bottom || y > top || std::abs(dx) > halfWidth + 2 * kBlur)
            return;
        Paint(std::abs(std::abs(dx) - halfWidth) - 0.03, value);
        // The brace leaves the axis at each multiple of 0.6, is halfway out 0.15 further on and
        // meets the legs at 0.3. Taking `dx` without its sign mirrors it into a cross.
        Paint(std::abs(std::abs(dx) - halfWidth * 2 * std::abs(FromNearest(y, kPanel)) / kPanel) * 0.7 - 0.014, value);
    }

    /// 1 on land, 0 out in the bay.
    double Land() const { return Ease(kBayHalfWidth - 14, kBayHalfWidth + 10, std::abs(x - kBayCentre)); }

    void Sky()
    {
        if (y < -kBlur)
            return;
        // The sky cools with height: 0.23 at the horizon, about 0.02 at 10 degrees, before clouds.
        const double haze = 1 / (1 + 0.22 * std::max(y, 0.0));
        const double cloud = Ease(0.52, 0.85, Noise(x, y * 0.55, 30, 5)) * Ease(1.5, 4.5, y);
        warmth = 0.30 * haze - 0.07 + 0.27 * cloud;
    }

    void Hills()
    {
        if (y < -0.5 || y > 6)
            return;
        // A fixed second coordinate gives one height for each azimuth, a skyline. Out in the bay
        // Land is 0 and the height -0.2, which Ground then covers.
        const double peaks = (5.6 * Noise(x, 3, 20, 6) + 0.2) * Land() - 0.2;
        if (y < peaks + kBlur)
            Paint(y - peaks, 0.25 + 0.13 * Noise(x, y * 0.7 + peaks, 240, 3) + 0.02 * y);
        const double slopes = (3.4 * Noise(x, 11, 30, 3) - 0.2 + 0.16 * Noise(x, 5, 1800, 1)) * Land() - 0.3;
        if (y < slopes + kBlur)
            Paint(y - slopes, 0.33 + 0.16 * Noise(x, y * 2.5, 300, 4) + 0.03 * (y - slopes));
    }

    void Ground()
    {
        if (y > kBlur)
            return;
        // Where the ray meets a plain, in heights of the camera.
        const double distance = 57.3 / std::max(-y, 0.15);
        const double east = distance * std::sin((x + 20) * kDegree), north = distance * std::cos((x + 20) * kDegree);
        // Fades the fields in from 0.3 to 3.5 degrees below the horizon, as they shrink with
        // distance.
        const double nearness = Ease(0.3, 3.5, -y);
        const double crop = Hash(Floor(east / 2.6), Floor(north / 2.6)) - 0.5;
        const double hedge = std::min(std::abs(FromNearest(east, 2.6)), std::abs(FromNearest(north, 2.6)));
        const double grain = Noise(x, y * 5, 720, 3) - 0.5;
        Paint(y, 0.44 + 0.08 * grain + nearness * (0.06 + 0.2 * crop - 0.14 * (1 - Ease(0.02, 0.08, hedge))));

        // The bay narrows towards the viewer: 5 degrees down, its half width is 42 - 18 = 24, give
        // or take the noise.
        const double shore = kBayHalfWidth + 3.6 * y + 7 * (Noise(x, y * 1.3, 60, 3) - 0.5);
        const double inland = (std::abs(x - kBayCentre) - shore) / 4;
        if (inland > 0.3)
            return;
        // The shore strip is painted wider than the water, which then covers all but its rim. The
        // division by 4 above makes that rim 0.48 degrees of azimuth.
        Paint(std::max(inland - 0.12, y), 0.62 + 0.1 * grain);
        Paint(std::max(inland, y), 0.12 - 0.008 * y + (0.05 + 0.13 * nearness) * (Noise(x, y * 9, 360, 3) - 0.5));
    }

    void Town()
    {
        if (y < -1.2)
            return;
        // From the farthest row to the nearest: each stands lower, is less tall and is warmer.
        Blocks(2.1, -0.3, 7.4, 0.46);
        Blocks(2.9, -0.7, 4.6, 0.55);
        Blocks(1.7, -1.1, 1.5, 0.64);
    }

    /// A row of buildings, one to a plot, tallest in the middle of the town.
    void Blocks(double plot, double bottom, double tallest, double value)
    {
        constexpr double kCentre = 66, kHalfWidth = 40, kBay = 0.27, kStorey = 0.34;
        const int32_t number = Floor(x / plot + 0.5);
        const double centrality = 1 - std::abs(number * plot - kCentre) / kHalfWidth;
        // Every property of a building draws its own number. The plot size enters the seed so that
        // equal plot numbers in different rows do not give equal buildings.
        const auto chance = [&](int32_t of) { return Hash(number, of + Floor(plot * 100)); };
        if (centrality <= 0 || chance(0) < 0.2)
            return;
        const double dx = x - number * plot;
        // An odd number of whole bays, so that the edges fall between windows: 3.5 bays to each
        // side hold 7 columns. The height is likewise a whole number of storeys.
        const double halfWidth = kBay * (Floor(plot * (0.27 + 0.18 * chance(1)) / kBay) + 0.5);
        const double top = bottom + kStorey * Floor((0.9 + tallest * centrality * (0.25 + 0.75 * chance(2))) / kStorey);
        const double wall = value + 0.12 * (chance(3) - 0.5) - (dx > halfWidth - kBay ? 0.08 : 0);
        // About a quarter of the buildings get this antenna; for the others the top lies below the
        // bottom and nothing is drawn.
        Box(dx, 0.02, top, top + (chance(4) > 0.75 ? 0.8 : -1), wall);
        Box(dx + halfWidth / 3, halfWidth / 3, top - kBlur, top + 0.18, wall - 0.05);
        Box(dx, halfWidth + 0.04, bottom, top, wall);

        const double storey = y - bottom - kStorey / 2;
        // Numbers the window by column and storey, so all directions within one window get the
        // same heating.
        const double heating = Hash(Floor(dx / kBay + 0.5) + 31 * number, Floor(storey / kStorey + 0.5));
        Paint(std::max({std::abs(FromNearest(dx, kBay)) - 0.075, std::abs(FromNearest(storey, kStorey)) - 0.085,
                        std::abs(dx) - halfWidth, bottom - y, y - top}),
              heating > 0.62 ? wall + 0.36 * heating : wall - 0.17);
    }

    /// Its deck and its stays are straight lines across several sectors.
    void Bridge()
    {
        // The pylons stand at 213, 240 and 267, and the deck runs from 199.5 to 280.5.
        constexpr double kDeck = 0.9, kSpan = 27, kFirstPylon = kBayCentre - kSpan;
        if (std::abs(x - kBayCentre) > 1.5 * kSpan + 1)
            return;
        const double dx = FromNearest(x - kFirstPylon, kSpan);
        // Both sides of a pylon share the stays through the absolute `dx`. The sixth lands 12.9
        // out, just inside the half span of 13.5.
        for (int32_t stay = 1; stay <= 6 && y > kDeck && std::abs(x - kBayCentre) < 1.5 * kSpan; ++stay)
            Line(std::abs(dx), 0, 4.4 + 0.42 * stay, 2.15 * stay, kDeck, 0.016, 0.58);
        Box(dx, 0.26 - 0.018 * y, -0.8, 7.3, dx > 0.06 ? 0.56 : 0.7);
        Box(dx, 0.6, -0.95, -0.65, 0.6);
        // Shifted by half a span, these piers stand midway between the pylons and at the ends of
        // the deck.
        Box(FromNearest(x - kFirstPylon + kSpan / 2, kSpan), 0.13, -0.7, kDeck, 0.58);
        Box(x - kBayCentre, 1.5 * kSpan + 0.5, kDeck - 0.26, kDeck, y > kDeck - 0.1 ? 0.8 : 0.56);
    }

    void Ship(double place, double waterline)
    {
        // A lower waterline means a nearer and larger ship: -2.5 gives a scale of 1, -1.7 gives
        // 0.68.
        const double scale = -waterline / 2.5;
        const double dx = (x - place) / scale;
        if (std::abs(dx) > 5)
            return;
        const auto up = [&](double height) { return waterline + height * scale; };
        Box(dx + 2.75, 0.2, up(1), up(2.1), 1);
        Box(dx + 2.0, 0.5, up(0.5), up(1.75), 0.8);
        Box(dx + 1.9, 0.5, up(1.45), up(1.58), 0.45);
        Box(dx - 3.6, 0.03, up(0.5), up(1.6), 0.7);
        const int32_t stack = Floor(dx / 0.75 + 0.5);
        if (stack >= -1 && stack <= 4)
            Box(FromNearest(dx, 0.75), 0.34, up(0.5), up(0.9 + 0.5 * Hash(stack, 3)), 0.45 + 0.25 * Hash(stack, 4));
        const double rake = (y - waterline) / scale;
        // Painted last to cover the feet of the parts above. At its top, 0.6 up, the hull reaches
        // from -3.52 to 4.0 instead of -3.4 to 3.4, so the bow leans out further than the stern.
        Box(dx - 0.4 * rake, 3.4 + 0.6 * rake, waterline, up(0.6), 0.6 + 0.3 * Ease(-1.5, -3.2, dx));
    }

    void Mast(double dx)
    {
        constexpr double kFoot = -1.6;
        if (std::abs(dx) > 8)
            return;
        // The absolute `dx` draws each stay on both sides. They reach 7.5 out, within the cut at 8
        // above.
        for (const double height : {2.2, 4.8, 7.2})
            Line(std::abs(dx), 0, height, 7.5, kFoot, 0.012, 0.62);
        Lattice(dx, kFoot, 7.4, 0.24, 0.8);
        Box(dx, 0.025, 7.4, 8.4, 0.8);
        Box(std::abs(dx) - 0.26, 0.07, 5.9, 6.7, 0.97);
        Box(dx - 0.9, 0.55, kFoot, kFoot + 0.55, 0.86);
    }

    void Turbines()
    {
        constexpr double kSpacing = 9;
        // Leaves room for the numbers 35 to 39, five turbines from 315 to 351 degrees.
        if (x < 34.5 * kSpacing || x > 39.5 * kSpacing || y < -1)
            return;
        const double dx = FromNearest(x, kSpacing);
        const int32_t number = Floor(x / kSpacing + 0.5);
        const double size = 0.65 + 0.35 * Hash(number, 1);
        const double hub = 5.2 * size;
        Box(dx, size * (0.15 - 0.012 * y), -0.7 * size, hub, 0.68);
        for (int32_t blade = 0; blade < 3; ++blade)
        {
            // The hash turns the whole rotor: 0.25 puts the blades at 30, 150 and 270 degrees.
            const double angle = (Hash(number, 2) + blade) * 120 * kDegree;
            // The half width shrinks with the distance from the hub and is still positive at the
            // tip.
            const double taper = 0.11 * size - 0.028 * std::sqrt(dx * dx + (y - hub) * (y - hub));
            Line(dx, 0, hub, 3 * size * std::cos(angle), hub + 3 * size * std::sin(angle), taper, 0.62);
        }
        Box(dx, 0.2 * size, hub - 0.16, hub + 0.16, 1);
    }

    void PowerLine()
    {
        constexpr double kFirst = 128, kSpan = 16, kLast = kFirst + 4 * kSpan, kFoot = -2.6;
        if (x < kFirst - 2 || x > kLast + 2)
            return;
        const double dx = FromNearest(x - kFirst, kSpan);
        // 1 at a pylon and 0 midway between two.
        const double fromMiddle = 1 - 2 * std::abs(dx) / kSpan;
        Lattice(dx, kFoot, 5.4, 0.7, 0.76);
        for (const double arm : {3.0, 3.9, 4.8})
        {
            Box(dx, 0.9, arm, arm + 0.07, 0.76);
            Line(std::abs(dx), 0.9, arm + 0.05, 0.1, arm + 0.38, 0.016, 0.76);
            if (x > kFirst && x < kLast)
                Paint(std::abs(y - arm + 1.1 * (1 - fromMiddle * fromMiddle)) - 0.014, 0.7);
        }
    }

    /// A ring road: level lines all the way round, with traffic.
    void Road()
    {
        constexpr double kMiddle = -6.9, kGap = 7.5;
        if (y > kMiddle + 1.6)
            return;
        // With a `dx` of 0 the sides never limit the box, so it becomes a band all the way round.
        Box(0, 1, kMiddle - 0.75, kMiddle + 0.75, 0.63 + 0.05 * Noise(x, y * 8, 180, 3));
        Box(FromNearest(x, 2.5), 0.6, kMiddle - 0.03, kMiddle + 0.03, 0.42);
        Box(FromNearest(x, 1.5), 0.035, kMiddle + 0.75, kMiddle + 1.1, 0.76);
        Box(0, 1, kMiddle + 1.02, kMiddle + 1.12, 0.78);
        Box(0, 1, kMiddle - 0.82, kMiddle - 0.72, 0.36);

        const int32_t number = Floor(x / kGap);
        // One place for a car in each 7.5 degrees, centred 1.875 to 5.625 into it. A half length
        // of 0.95 therefore never crosses into the next stretch, where the number changes.
        const double dx = x - (number + 0.25 + 0.5 * Hash(number, 8)) * kGap;
        const double tyres = kMiddle + (Hash(number, 9) > 0.5 ? 0.35 : -0.4);
        // A little under half of the stretches have a car.
        if (Hash(number, 7) < 0.55)
            return;
        Box(dx + 0.1, 0.85 - 0.55 * (y - tyres), tyres + 0.3, tyres + 0.66, 0.36);
        Box(dx, 0.95, tyres + 0.06, tyres + 0.4, 0.42 + 0.5 * Ease(0.2, 0.9, dx));
        // So short a line is in effect a disc, one for each wheel. Its ends still differ by 0.01
        // because Line divides by the length.
        Line(std::abs(dx), 0.56, tyres + 0.06, 0.57, tyres + 0.06, 0.15, 0.98);
    }

    const double x;
    const double y;
    // Equals the sky at the horizon, 0.30 - 0.07, so the ground blurs into the same warmth where
    // Sky returns early.
    double warmth = 0.23;
};

} // namespace

double SceneWarmth(double azimuth, double elevation)
{
    // The remainder keeps the sign of the azimuth, so -30 stays -30 and needs the full turn added
    // to become 330. Painter compares places without wrapping and relies on this.
    const double wrapped = std::fmod(azimuth, kFullTurn);
    return Painter(wrapped < 0 ? wrapped + kFullTurn : wrapped, elevation).PaintAll();
}

} // namespace Simulator
