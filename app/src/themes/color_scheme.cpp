/*
 * Builds the light colour scheme from one seed colour. Only the seed's hue is used: fromSeed makes
 * six tonal palettes of fixed chroma, five of them around that hue. The table kRoleTones says
 * which palette and tone each role takes, and fromSeed writes the colours through the roles'
 * member pointers. roles() lists the same roles from kRoles, which is derived from the table at
 * compile time, so a new row reaches both.
 */
#include "themes/color_scheme.h"

#include "themes/hct.h"
#include "themes/tonal_palette.h"

#include <array>

namespace kiosk {

namespace {

// Stands in for a palette in the constant table, because the palettes themselves depend on the
// seed and exist only while fromSeed runs.
enum class Palette { primary, secondary, tertiary, neutral, neutralVariant, error };

// One row of the table: the role's name and member, and where its colour comes from. Tone runs
// from 0, black, to 100, white.
struct RoleTone {
    ColorScheme::Role role;
    Palette palette;
    double tone;
};

// Each role is one tone of one palette. In the light scheme at standard contrast these reference
// tones already give every role at least the contrast it needs against its background (containers
// and fixed roles 10 tones apart from their partners, text 4.5:1 and more), and contrast depends on
// tone alone, so no seed moves them.
#define KIOSK_ROLE(name)                                                                                     \
    ColorScheme::Role {                                                                                      \
#name, &ColorScheme::name                                                                            \
    }
// The macro takes the name and the member pointer from one identifier, so the two cannot disagree.
// A role without a row is neither coloured by fromSeed nor listed by roles(). Whoever changes a
// tone has to check it against its partner: primary at 40 with onPrimary at 100 gives a contrast
// of about 6.5:1, and onPrimaryContainer at 30 on primaryContainer at 90 about 7.2:1.
constexpr std::array kRoleTones{
    RoleTone{KIOSK_ROLE(background), Palette::neutral, 98},
    RoleTone{KIOSK_ROLE(onBackground), Palette::neutral, 10},
    RoleTone{KIOSK_ROLE(surface), Palette::neutral, 98},
    RoleTone{KIOSK_ROLE(surfaceDim), Palette::neutral, 87},
    RoleTone{KIOSK_ROLE(surfaceBright), Palette::neutral, 98},
    RoleTone{KIOSK_ROLE(surfaceContainerLowest), Palette::neutral, 100},
    RoleTone{KIOSK_ROLE(surfaceContainerLow), Palette::neutral, 96},
    RoleTone{KIOSK_ROLE(surfaceContainer), Palette::neutral, 94},
    RoleTone{KIOSK_ROLE(surfaceContainerHigh), Palette::neutral, 92},
    RoleTone{KIOSK_ROLE(surfaceContainerHighest), Palette::neutral, 90},
    RoleTone{KIOSK_ROLE(onSurface), Palette::neutral, 10},
    RoleTone{KIOSK_ROLE(surfaceVariant), Palette::neutralVariant, 90},
    RoleTone{KIOSK_ROLE(onSurfaceVariant), Palette::neutralVariant, 30},
    RoleTone{KIOSK_ROLE(inverseSurface), Palette::neutral, 20},
    RoleTone{KIOSK_ROLE(inverseOnSurface), Palette::neutral, 95},
    RoleTone{KIOSK_ROLE(outline), Palette::neutralVariant, 50},
    RoleTone{KIOSK_ROLE(outlineVariant), Palette::neutralVariant, 80},
    RoleTone{KIOSK_ROLE(shadow), Palette::neutral, 0},
    RoleTone{KIOSK_ROLE(scrim), Palette::neutral, 0},
    RoleTone{KIOSK_ROLE(surfaceTint), Palette::primary, 40},
    RoleTone{KIOSK_ROLE(primary), Palette::primary, 40},
    RoleTone{KIOSK_ROLE(onPrimary), Palette::primary, 100},
    RoleTone{KIOSK_ROLE(primaryContainer), Palette::primary, 90},
    RoleTone{KIOSK_ROLE(onPrimaryContainer), Palette::primary, 30},
    RoleTone{KIOSK_ROLE(inversePrimary), Palette::primary, 80},
    RoleTone{KIOSK_ROLE(secondary), Palette::secondary, 40},
    RoleTone{KIOSK_ROLE(onSecondary), Palette::secondary, 100},
    RoleTone{KIOSK_ROLE(secondaryContainer), Palette::secondary, 90},
    RoleTone{KIOSK_ROLE(onSecondaryContainer), Palette::secondary, 30},
    RoleTone{KIOSK_ROLE(tertiary), Palette::tertiary, 40},
    RoleTone{KIOSK_ROLE(onTertiary), Palette::tertiary, 100},
    RoleTone{KIOSK_ROLE(tertiaryContainer), Palette::tertiary, 90},
    RoleTone{KIOSK_ROLE(onTertiaryContainer), Palette::tertiary, 30},
    RoleTone{KIOSK_ROLE(error), Palette::error, 40},
    RoleTone{KIOSK_ROLE(onError), Palette::error, 100},
    RoleTone{KIOSK_ROLE(errorContainer), Palette::error, 90},
    RoleTone{KIOSK_ROLE(onErrorContainer), Palette::error, 30},
    RoleTone{KIOSK_ROLE(primaryFixed), Palette::primary, 90},
    RoleTone{KIOSK_ROLE(primaryFixedDim), Palette::primary, 80},
    RoleTone{KIOSK_ROLE(onPrimaryFixed), Palette::primary, 10},
    RoleTone{KIOSK_ROLE(onPrimaryFixedVariant), Palette::primary, 30},
    RoleTone{KIOSK_ROLE(secondaryFixed), Palette::secondary, 90},
    RoleTone{KIOSK_ROLE(secondaryFixedDim), Palette::secondary, 80},
    RoleTone{KIOSK_ROLE(onSecondaryFixed), Palette::secondary, 10},
    RoleTone{KIOSK_ROLE(onSecondaryFixedVariant), Palette::secondary, 30},
    RoleTone{KIOSK_ROLE(tertiaryFixed), Palette::tertiary, 90},
    RoleTone{KIOSK_ROLE(tertiaryFixedDim), Palette::tertiary, 80},
    RoleTone{KIOSK_ROLE(onTertiaryFixed), Palette::tertiary, 10},
    RoleTone{KIOSK_ROLE(onTertiaryFixedVariant), Palette::tertiary, 30},
};
#undef KIOSK_ROLE

// A separate array, because a span of Role needs the roles next to each other, without palette and
// tone between them. Its size follows the table's.
constexpr std::array<ColorScheme::Role, kRoleTones.size()> kRoles = [] {
    std::array<ColorScheme::Role, kRoleTones.size()> roles{};
    for (size_t i = 0; i < kRoleTones.size(); ++i)
        roles[i] = kRoleTones[i].role;
    return roles;
}();

} // namespace

ColorScheme ColorScheme::fromSeed(const QColor& seed) {
    // The alpha is dropped, and an invalid QColor counts as black. The seed's own chroma and tone
    // go unused, so a pale and a vivid seed of equal hue give the same scheme.
    const Hct source = Hct::fromArgb(seed.rgb());
    const double hue = source.hue();
    // Tonal spot: the seed's hue at a calm, fixed chroma for the accents, a companion hue 60°
    // away for the tertiary colours, near-greys of the same hue for surfaces, and a red for
    // errors whatever the seed.
    const TonalPalette primary(hue, 36.0);
    const TonalPalette secondary(hue, 16.0);
    // The sum can pass 360 and is wrapped: a seed hue of 330 gives 390 and so 30.
    const TonalPalette tertiary(sanitizeDegrees(hue + 60.0), 24.0);
    const TonalPalette neutral(hue, 6.0);
    const TonalPalette neutralVariant(hue, 8.0);
    const TonalPalette error(25.0, 84.0);
    // The written return type makes this a reference; without it each call would copy a palette.
    // It refers to the locals above, so it must not leave this function.
    const auto paletteOf = [&](Palette palette) -> const TonalPalette& {
        switch (palette) {
        case Palette::primary:
            return primary;
        case Palette::secondary:
            return secondary;
        case Palette::tertiary:
            return tertiary;
        case Palette::neutral:
            return neutral;
        case Palette::neutralVariant:
            return neutralVariant;
        case Palette::error:
            break;
        }
        // The error palette is returned after the switch, so that every path returns a value.
        return error;
    };
    ColorScheme scheme;
    for (const RoleTone& entry : kRoleTones) {
        // Rows with the same palette and tone give equal colours, as surfaceTint and primary do at
        // tone 40. fromRgba takes the alpha from the value too, where fromRgb would ignore it.
        scheme.*entry.role.member = QColor::fromRgba(paletteOf(entry.palette).tone(entry.tone));
    }
    return scheme;
}

std::span<const ColorScheme::Role> ColorScheme::roles() {
    // The array has static storage, so callers may keep the span. The order is that of the table's
    // rows.
    return kRoles;
}

} // namespace kiosk
