/*
 * Finds the sRGB colour for a requested hue, chroma and tone, and measures those three for a given
 * colour. solve() returns a grey for near-zero chroma or extreme tones, and otherwise tries
 * findResultByJ() for an exact match. If that finds none in gamut, bisectToLimit() searches the
 * edge of the RGB cube's constant-luminance slice for the right hue. Both searches share the
 * matrices that solverMatrices() builds on first use. The Hct constructor then measures the
 * rounded colour.
 */
#include "themes/hct.h"

#include "themes/cam16.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace kiosk {

namespace {

using std::numbers::pi;

// The solver works in linear RGB (0..100). Multiplying by this matrix gives the cone responses
// already scaled by the viewing conditions' discounting and luminance adaptation, i.e. the inputs
// of chromaticAdaptation(); its inverse goes back.
struct SolverMatrices {
    Matrix3 scaledDiscountFromLinrgb{};
    Matrix3 linrgbFromScaledDiscount{};
    // Linear component values (0..100) at which the rounded 8-bit component changes.
    std::array<double, 255> criticalPlanes{};
};

// Divides the transposed cofactors by the determinant, so the matrix must not be singular.
Matrix3 inverse(const Matrix3& m) {
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double co00 = e * i - f * h, co01 = f * g - d * i, co02 = d * h - e * g;
    const double det = a * co00 + b * co01 + c * co02;
    return Matrix3{{
        {co00 / det, (c * h - b * i) / det, (b * f - c * e) / det},
        {co01 / det, (a * i - c * g) / det, (c * d - a * f) / det},
        {co02 / det, (b * g - a * h) / det, (a * e - b * d) / det},
    }};
}

const SolverMatrices& solverMatrices() {
    static const SolverMatrices matrices = [] {
        const ViewingConditions& vc = ViewingConditions::standard();
        SolverMatrices result;
        for (size_t row = 0; row < 3; ++row) {
            for (size_t col = 0; col < 3; ++col) {
                double cone = 0;
                for (size_t k = 0; k < 3; ++k)
                    cone += kXyzToCam16Rgb[row][k] * kSrgbToXyz[k][col];
                result.scaledDiscountFromLinrgb[row][col] = vc.fl * vc.rgbD[row] * cone / 100.0;
            }
        }
        result.linrgbFromScaledDiscount = inverse(result.scaledDiscountFromLinrgb);
        // Entry k is where rounding switches from k to k + 1, so 256 component values have 255
        // planes.
        for (size_t plane = 0; plane < result.criticalPlanes.size(); ++plane)
            result.criticalPlanes[plane] = linearized(double(plane) + 0.5);
        return result;
    }();
    return matrices;
}

double signum(double x) {
    return x < 0 ? -1.0 : x > 0 ? 1.0 : 0.0;
}

// fmod keeps the sign, so four whole turns are added first; angles above -8π then land in [0, 2π).
double sanitizeRadians(double angle) {
    return std::fmod(angle + pi * 8, pi * 2);
}

// An 8-bit component (0..255, unrounded) from a linear one (0..100).
double trueDelinearized(double linear) {
    const double normalized = linear / 100.0;
    const double companded =
        normalized <= 0.0031308 ? normalized * 12.92 : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    return companded * 255.0;
}

// Solves adapted = 400x / (x + 27.13) for x, then undoes the 0.42 power. The sign is carried apart
// because pow() of a negative base with a fractional exponent is NaN; max() prevents the same for
// magnitudes above 400.
double inverseChromaticAdaptation(double adapted) {
    const double adaptedAbs = std::abs(adapted);
    const double base = std::max(0.0, 27.13 * adaptedAbs / (400.0 - adaptedAbs));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// CAM16 hue angle (radians) of a linear RGB colour.
double hueOf(const Vec3& linrgb) {
    const Vec3 scaled = multiply(linrgb, solverMatrices().scaledDiscountFromLinrgb);
    const double rA = chromaticAdaptation(scaled[0]);
    const double gA = chromaticAdaptation(scaled[1]);
    const double bA = chromaticAdaptation(scaled[2]);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    return std::atan2(b, a);
}

// True when turning from a through increasing angles meets b before c. In degrees, from a = 350, b
// = 10 is 20 away and c = 30 is 40 away, so the order holds across the wrap.
bool areInCyclicOrder(double a, double b, double c) {
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

// The point on the segment source-target whose coordinate on `axis` is `coordinate`.
Vec3 setCoordinate(const Vec3& source, double coordinate, const Vec3& target, size_t axis) {
    // Divides by the extent along the axis, so the two points must differ there.
    const double t = (coordinate - source[axis]) / (target[axis] - source[axis]);
    return Vec3{source[0] + (target[0] - source[0]) * t, source[1] + (target[1] - source[1]) * t,
                source[2] + (target[2] - source[2]) * t};
}

bool isBounded(double x) {
    return 0.0 <= x && x <= 100.0;
}

// The n-th of the twelve edges of the RGB cube, cut by the plane of constant Y; nullopt when the
// plane misses that edge.
std::optional<Vec3> nthVertex(double y, int n) {
    // n / 4 picks the channel to solve for, and n % 4 sets the other two to 0 or 100. With y = 50
    // and n = 5, red is 100 and blue is 0, so green is (50 - 21.26) / 0.7152 = 40.18, which is on
    // the edge.
    const Vec3& kY = kSrgbToXyz[1];
    const double coordA = n % 4 <= 1 ? 0.0 : 100.0;
    const double coordB = n % 2 == 0 ? 0.0 : 100.0;
    Vec3 vertex{};
    if (n < 4) {
        vertex = {(y - coordA * kY[1] - coordB * kY[2]) / kY[0], coordA, coordB};
        return isBounded(vertex[0]) ? std::optional(vertex) : std::nullopt;
    }
    if (n < 8) {
        vertex = {coordB, (y - coordB * kY[0] - coordA * kY[2]) / kY[1], coordA};
        return isBounded(vertex[1]) ? std::optional(vertex) : std::nullopt;
    }
    vertex = {coordA, coordB, (y - coordA * kY[0] - coordB * kY[1]) / kY[2]};
    return isBounded(vertex[2]) ? std::optional(vertex) : std::nullopt;
}

// The two neighbouring vertices of the constant-Y polygon whose hues bracket the target hue.
std::pair<Vec3, Vec3> bisectToSegment(double y, double targetHue) {
    // Placeholders for a plane that cuts no edge; the luminances solve() passes lie strictly
    // between 0 and 100 and do cut some.
    Vec3 left{-1.0, -1.0, -1.0};
    Vec3 right = left;
    double leftHue = 0.0;
    double rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const std::optional<Vec3> mid = nthVertex(y, n);
        if (!mid)
            continue;
        const double midHue = hueOf(*mid);
        if (!initialized) {
            left = right = *mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        // The first two vertices split the circle into two arcs, and the one holding the target is
        // kept. After that only vertices inside the kept arc can narrow it, so the edges need not
        // come in hue order.
        if (uncut || areInCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = *mid;
                rightHue = midHue;
            } else {
                left = *mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

// The gamut boundary point of the target hue at luminance y: bisection along the bracketing
// segment, stepping between the planes where a rounded component changes, so it ends within one
// 8-bit step.
Vec3 bisectToLimit(double y, double targetHue) {
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    for (size_t axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        int lPlane = 0;
        int rPlane = 0;
        if (left[axis] < right[axis]) {
            // Rounds outwards so the planes enclose the segment: 10.2 becomes floor(9.7) = 9, and
            // 20.9 becomes ceil(20.4) = 21. Component 0 gives -1 and 255 gives 255, both outside
            // criticalPlanes.
            lPlane = int(std::floor(trueDelinearized(left[axis]) - 0.5));
            rPlane = int(std::ceil(trueDelinearized(right[axis]) - 0.5));
        } else {
            lPlane = int(std::ceil(trueDelinearized(left[axis]) - 0.5));
            rPlane = int(std::floor(trueDelinearized(right[axis]) - 0.5));
        }
        // The planes start at most 256 apart, so eight halvings leave neighbours. While the gap
        // exceeds 1, the middle lies strictly between the ends, which keeps mPlane within 0..254.
        for (int i = 0; i < 8 && std::abs(rPlane - lPlane) > 1; ++i) {
            const int mPlane = int(std::floor((lPlane + rPlane) / 2.0));
            const Vec3 mid = setCoordinate(left, solverMatrices().criticalPlanes[mPlane], right, axis);
            const double midHue = hueOf(mid);
            if (areInCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rPlane = mPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lPlane = mPlane;
            }
        }
    }
    // Both ends lie in the plane of luminance y, so their midpoint does too.
    return Vec3{(left[0] + right[0]) / 2, (left[1] + right[1]) / 2, (left[2] + right[2]) / 2};
}

// Newton iteration on CAM16 lightness J for the exact hue and chroma at luminance y; nullopt when
// that colour lies outside sRGB.
std::optional<Argb> findResultByJ(double hueRadians, double chroma, double y) {
    const ViewingConditions& vc = ViewingConditions::standard();
    // A rough first guess that the rounds below correct: y = 25 starts at J = 55.
    double j = std::sqrt(y) * 11.0;
    const double tInnerCoeff = 1 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        // The test for j keeps the division by its square root away from zero.
        const double alpha = chroma == 0.0 || j == 0.0 ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                          inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = multiply(scaled, solverMatrices().linrgbFromScaledDiscount);
        // A negative channel ends the search even before it has converged, and solve() falls back
        // to bisection.
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return std::nullopt;
        const Vec3& kY = kSrgbToXyz[1];
        const double fnj = kY[0] * linrgb[0] + kY[1] * linrgb[1] + kY[2] * linrgb[2];
        if (fnj <= 0)
            return std::nullopt;
        // The fifth round accepts the luminance it has reached, converged or not. An overshoot up
        // to 100.01 is tolerated, because delinearized() clamps it to 255.
        if (round == 4 || std::abs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return std::nullopt;
            return argbFromLinrgb(linrgb);
        }
        // Y grows roughly with J squared, hence the halved Newton step.
        j = j - (fnj - y) * j / (2 * fnj);
    }
    return std::nullopt;
}

Argb solve(double hueDegrees, double chroma, double lstar) {
    // A grey needs no hue, and at the ends of the tone scale only black or white remains, so the
    // solver is skipped.
    if (chroma < 0.0001 || lstar < 0.0001 || lstar > 99.9999)
        return argbFromLstar(lstar);
    const double hueRadians = sanitizeDegrees(hueDegrees) / 180 * pi;
    const double y = yFromLstar(lstar);
    // The order matters: bisection ignores the requested chroma and goes to the gamut boundary, so
    // it may run only after the exact search fails.
    if (const std::optional<Argb> exact = findResultByJ(hueRadians, chroma, y))
        return *exact;
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}

} // namespace

// Everything is read back from the 8-bit colour, so values can differ from the request: a grey
// asked for at tone 50 becomes 0xff777777 and reports about 50.03.
Hct::Hct(Argb argb) : m_argb(argb) {
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

Hct Hct::fromArgb(Argb argb) {
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone) {
    return Hct(solve(hue, chroma, tone));
}

} // namespace kiosk
