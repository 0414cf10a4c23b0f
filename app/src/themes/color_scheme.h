#pragma once

// The Material 3 colour roles of a light "tonal spot" scheme generated from one seed colour.
//
//   const ColorScheme scheme = ColorScheme::fromSeed(QColor(0x04, 0x65, 0xda));
//   scheme.primaryContainer;   // a pale tint of the seed's hue
//   for (const ColorScheme::Role& role : ColorScheme::roles())
//       qDebug() << role.name << (scheme.*role.member).name();

#include <QColor>
#include <span>

namespace kiosk {

struct ColorScheme {
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor surfaceDim;
    QColor surfaceBright;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor onSurface;
    QColor surfaceVariant;
    QColor onSurfaceVariant;
    QColor inverseSurface;
    QColor inverseOnSurface;
    QColor outline;
    QColor outlineVariant;
    QColor shadow;
    QColor scrim;
    QColor surfaceTint;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor inversePrimary;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor primaryFixed;
    QColor primaryFixedDim;
    QColor onPrimaryFixed;
    QColor onPrimaryFixedVariant;
    QColor secondaryFixed;
    QColor secondaryFixedDim;
    QColor onSecondaryFixed;
    QColor onSecondaryFixedVariant;
    QColor tertiaryFixed;
    QColor tertiaryFixedDim;
    QColor onTertiaryFixed;
    QColor onTertiaryFixedVariant;

    // The light tonal-spot scheme at standard contrast; the seed's alpha is ignored.
    static ColorScheme fromSeed(const QColor& seed);

    struct Role {
        const char* name;
        QColor ColorScheme::*member;
    };
    // Every role above with its name, in declaration order.
    static std::span<const Role> roles();

    bool operator==(const ColorScheme&) const = default;
};

} // namespace kiosk
