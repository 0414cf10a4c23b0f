/*
 * Converts colours between packed sRGB, linear RGB, luminance Y and L* with functions that keep no
 * state. On the way to L*, linearized() undoes the sRGB curve per channel, the middle row of
 * kSrgbToXyz weighs the results into Y, and labF() shapes Y into L*. On the way back L* fixes only
 * the luminance, so argbFromLstar() puts one component in all three channels.
 */
#include "themes/color_spaces.h"

#include <algorithm>
#include <cmath>

namespace kiosk {

namespace {

// CIE L* companding with the exact rational constants of the CIE 1976 definition.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

// The branches meet at kEpsilon, where both give 24/116, so L* has no jump at 8.
double labF(double t) {
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labInvF(double ft) {
    const double ft3 = ft * ft * ft;
    return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}

} // namespace

// Matrix times column vector, despite the parameter's name: each result is one matrix row dotted
// with the input.
Vec3 multiply(const Vec3& row, const Matrix3& matrix) {
    Vec3 result{};
    for (size_t i = 0; i < 3; ++i)
        result[i] = matrix[i][0] * row[0] + matrix[i][1] * row[1] + matrix[i][2] * row[2];
    return result;
}

Argb argbFromRgb(int red, int green, int blue) {
    return 0xff000000u | Argb(red & 0xff) << 16 | Argb(green & 0xff) << 8 | Argb(blue & 0xff);
}

double linearized(double component) {
    const double normalized = component / 255.0;
    if (normalized <= 0.040449936)
        return normalized / 12.92 * 100.0;
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double linear) {
    const double normalized = linear / 100.0;
    const double companded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    // Half-way cases round up; the component is never below -0.5 here, so std::round agrees.
    return std::clamp(int(std::round(companded * 255.0)), 0, 255);
}

Argb argbFromLinrgb(const Vec3& linrgb) {
    return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

double yFromArgb(Argb argb) {
    const Vec3& yRow = kSrgbToXyz[1];
    return yRow[0] * linearized(redOf(argb)) + yRow[1] * linearized(greenOf(argb)) +
           yRow[2] * linearized(blueOf(argb));
}

double yFromLstar(double lstar) {
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y) {
    return labF(y / 100.0) * 116.0 - 16.0;
}

double lstarFromArgb(Argb argb) {
    return lstarFromY(yFromArgb(argb));
}

// L* 50 gives Y 18.42, which rounds to component 119, the grey 0xff777777.
Argb argbFromLstar(double lstar) {
    const int component = delinearized(yFromLstar(lstar));
    return argbFromRgb(component, component, component);
}

// fmod keeps the sign, so -390 becomes -30 and needs one more turn to reach 330.
double sanitizeDegrees(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

} // namespace kiosk
