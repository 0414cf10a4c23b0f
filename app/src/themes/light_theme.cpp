/*
 * Judges colours by their luminance and builds the light theme's data from one brand colour. The
 * constructor has ColorScheme generate a full set of roles, overwrites some of them, and then
 * fills in the component styles. Text sizes and extra colours are not set here and keep their
 * structs' defaults.
 */
#include "themes/light_theme.h"

#include "themes/color_spaces.h"

namespace kiosk {

namespace {

const QColor kNeutralGrey(0x85, 0x85, 0x85);
const QColor kPaleGrey(0xE2, 0xDD, 0xDD);
const QColor kBackground(0xFA, 0xFA, 0xFA);
const QColor kErrorRed(0xD9, 0x07, 0x2B);

} // namespace

// With the square undone, the limit is a luminance of about 0.337. Grey 0x85 has about 0.235, so
// 0.285² = 0.081 and it counts as dark, yet textColorOn picks black for it (5.7:1 against 3.7:1
// for white): the two are not interchangeable.
bool isDarkColor(const QColor& color) {
    const double luminance = yFromArgb(color.rgb()) / 100.0;
    return (luminance + 0.05) * (luminance + 0.05) <= 0.15;
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = yFromArgb(a.rgb()) / 100.0 + 0.05;
    const double lb = yFromArgb(b.rgb()) / 100.0 + 0.05;
    return la > lb ? la / lb : lb / la;
}

QColor textColorOn(const QColor& background) {
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
}

LightTheme::LightTheme(const QColor& primaryColor) {
    ColorScheme scheme = ColorScheme::fromSeed(primaryColor);
    // The brand colour itself stays the primary colour (the generated one is a tone of its hue);
    // the other accents are the kiosk's greys and red, and surfaces get no tint.
    scheme.primary = primaryColor;
    scheme.secondary = kNeutralGrey;
    scheme.error = kErrorRed;
    scheme.tertiary = kPaleGrey;
    scheme.surface = kBackground;
    scheme.surfaceContainerHigh = kBackground;
    scheme.surfaceTint = Qt::transparent;
    // This stores a copy, so role overrides have to come before it.
    m_theme.colorScheme = scheme;

    m_theme.screenBackground = kBackground;
    m_theme.fontFamily = QStringLiteral("IBMPlexSans");
    m_theme.tabBar = {.selectedLabel = primaryColor, .unselectedLabel = Qt::black};
    m_theme.progressIndicator = primaryColor;
    m_theme.floatingActionButton = {.background = kNeutralGrey, .cornerRadius = 50};
    m_theme.raisedButton = {
        .background = primaryColor,
        .disabledBackground = kPaleGrey,
        .foreground = isDarkColor(primaryColor) ? QColor(Qt::white) : QColor(Qt::black),
        .disabledForeground = kNeutralGrey,
        .elevation = 0,
        .cornerRadius = 8,
    };
    m_theme.titleBar = {.background = kBackground, .foreground = Qt::black};
    m_theme.bottomSheet = {.background = kBackground, .hasBorder = false};
    m_theme.dialog = {.cornerRadius = 8};
}

} // namespace kiosk
