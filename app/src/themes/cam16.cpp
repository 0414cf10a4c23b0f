/*
 * Computes the CAM16 hue, chroma and lightness of an sRGB colour. makeStandard derives the
 * constants of the viewing conditions once, and fromArgb reads them for each colour. There the
 * channels go through linear RGB and XYZ to cone responses, which are scaled towards the white
 * point, compressed and combined. The white point takes the same path in makeStandard, so
 * lightness is relative to it.
 */
#include "themes/cam16.h"

#include <cmath>
#include <numbers>

namespace kiosk {

namespace {

double signum(double x) {
    return x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0;
}

double lerp(double a, double b, double t) {
    return (1.0 - t) * a + t * b;
}

ViewingConditions makeStandard() {
    const Vec3& white = kWhitePointD65;
    // 200 lux over pi is 63.66; times the 18.42% reflectance of L* 50 this gives about 11.73.
    const double adaptingLuminance = (200.0 / std::numbers::pi) * yFromLstar(50.0) / 100.0;
    const double backgroundLstar = 50.0;
    const double surround = 2.0;

    const Vec3 rgbW = multiply(white, kXyzToCam16Rgb);
    // Surround 2.0 gives f = 1.0, which picks the first branch below with t = 1, so c = 0.69.
    const double f = 0.8 + surround / 10.0;
    const double c = f >= 0.9 ? lerp(0.59, 0.69, (f - 0.9) * 10.0) : lerp(0.525, 0.59, (f - 0.8) * 10.0);
    // Degree of adaptation to the white, about 0.845 here and clamped to 0 to 1. At 1 the factors
    // below would bring each white cone response to exactly 100.
    double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = d > 1.0 ? 1.0 : d < 0.0 ? 0.0 : d;

    ViewingConditions vc;
    vc.nc = f;
    vc.c = c;
    for (size_t i = 0; i < 3; ++i)
        vc.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;
    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4F = 1.0 - k4;
    vc.fl = k4 * adaptingLuminance + 0.1 * k4F * k4F * std::cbrt(5.0 * adaptingLuminance);
    vc.flRoot = std::pow(vc.fl, 0.25);
    vc.n = yFromLstar(backgroundLstar) / white[1];
    vc.z = 1.48 + std::sqrt(vc.n);
    vc.nbb = 0.725 / std::pow(vc.n, 0.2);
    vc.ncb = vc.nbb;
    Vec3 rgbA{};
    for (size_t i = 0; i < 3; ++i) {
        const double factor = std::pow((vc.fl * vc.rgbD[i] * rgbW[i]) / 100.0, 0.42);
        rgbA[i] = (400.0 * factor) / (factor + 27.13);
    }
    // The white's achromatic response, with the same weights as p2 times nbb in fromArgb; a colour
    // that matches it gets j = 100.
    vc.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * vc.nbb;
    return vc;
}

} // namespace

const ViewingConditions& ViewingConditions::standard() {
    // Computed on the first call; C++ makes the initialization of a local static thread-safe.
    static const ViewingConditions conditions = makeStandard();
    return conditions;
}

double chromaticAdaptation(double component) {
    // The power is taken of the magnitude, since a negative base with a fractional exponent gives
    // NaN. The result stays between -400 and 400.
    const double af = std::pow(std::abs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

// The alpha byte takes no part.
Cam16 Cam16::fromArgb(Argb argb) {
    const ViewingConditions& vc = ViewingConditions::standard();
    const Vec3 linrgb{linearized(redOf(argb)), linearized(greenOf(argb)), linearized(blueOf(argb))};
    const Vec3 cone = multiply(multiply(linrgb, kSrgbToXyz), kXyzToCam16Rgb);

    Vec3 adapted{};
    for (size_t i = 0; i < 3; ++i) {
        const double discounted = vc.rgbD[i] * cone[i];
        adapted[i] = chromaticAdaptation(vc.fl * discounted / 100.0);
    }
    const auto [rA, gA, bA] = adapted;

    // Opponent dimensions, achromatic response and eccentricity as CAM16 defines them.
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    // The weights of a and of b each add up to zero, so three equal cone responses give no chroma.
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
    const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / std::numbers::pi);
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = (50000.0 / 13.0) * eHue * vc.nc * vc.ncb;
    // The 0.305 keeps the divisor above zero for black, where u is 0; black ends with chroma 0 and
    // j 0.
    const double t = (p1 * std::sqrt(a * a + b * b)) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    return Cam16{hue, alpha * std::sqrt(j / 100.0), j};
}

} // namespace kiosk
