#pragma once

// The kiosk's one theme: the Material colour scheme grown from the brand colour, a few roles and
// component styles pinned to the kiosk's neutral look, and the extra colours.
//
//   const ThemeData& theme = LightTheme(settings.primaryColor).theme();
//   button.setPalette(theme.raisedButton.background, theme.raisedButton.foreground);
//
// Plain data, so every value can be checked without a UI and a QML theme object can expose it.

#include "themes/color_scheme.h"
#include "themes/custom_colors.h"

#include <QString>

namespace kiosk {

// Font sizes in logical pixels.
struct TextSizes {
    double titleLarge = 18;
    double titleMedium = 16;
    double bodyLarge = 16;
    double bodyMedium = 14;
    double bodySmall = 12;
    double labelLarge = 16;
};

struct TabBarStyle {
    QColor selectedLabel;
    QColor unselectedLabel;
};

struct FloatingActionButtonStyle {
    QColor background;
    double cornerRadius = 0;
};

// Filled buttons.
struct RaisedButtonStyle {
    QColor background;
    QColor disabledBackground;
    QColor foreground;
    QColor disabledForeground;
    double elevation = 0; // in every state
    double cornerRadius = 0;
};

struct TitleBarStyle {
    QColor background;
    QColor foreground;
    double elevation = 0;
    double scrolledUnderElevation = 0;
};

struct BottomSheetStyle {
    QColor background;
    bool hasBorder = false;
};

struct DialogStyle {
    double cornerRadius = 0;
};

struct ThemeData {
    ColorScheme colorScheme;
    QColor screenBackground;
    QString fontFamily;
    TextSizes textSizes;
    TabBarStyle tabBar;
    QColor progressIndicator;
    FloatingActionButtonStyle floatingActionButton;
    RaisedButtonStyle raisedButton;
    TitleBarStyle titleBar;
    BottomSheetStyle bottomSheet;
    DialogStyle dialog;
    CustomColors customColors;
};

// Whether text on this colour should be light: with L its relative luminance (sRGB, as in WCAG),
// the colour counts as dark when (L + 0.05)² is at most 0.15. Alpha is ignored.
bool isDarkColor(const QColor& color);

// The WCAG contrast ratio of two opaque colours, from 1 to 21 (alpha is ignored).
double contrastRatio(const QColor& a, const QColor& b);
// White or black, whichever contrasts more with the background; one of them always reaches 4.5:1.
QColor textColorOn(const QColor& background);

class LightTheme {
public:
    explicit LightTheme(const QColor& primaryColor);

    const ThemeData& theme() const { return m_theme; }

private:
    ThemeData m_theme;
};

} // namespace kiosk
