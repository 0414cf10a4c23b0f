// Prints, for each seed colour given as "#RRGGBB" argument, the light tonal-spot scheme at standard
// contrast and tones of its palettes, as computed by the published colour library:
// {"#RRGGBB": {"roles": {"primary": argb, ...}, "palettes": {"primary": {"40": argb, ...}, ...}}}
import {
  Hct,
  MaterialDynamicColors,
  SchemeTonalSpot,
  argbFromHex,
} from '@material/material-color-utilities';

const paletteTones = [0, 5, 10, 15, 20, 25, 30, 35, 40, 50, 60, 70, 80, 87, 90, 92, 94, 95, 96, 98, 99, 100];

const result = {};
for (const seed of process.argv.slice(2)) {
  const scheme = new SchemeTonalSpot(Hct.fromInt(argbFromHex(seed)), false, 0.0);
  const roles = {};
  for (const [name, color] of Object.entries(MaterialDynamicColors)) {
    if (color && typeof color.getArgb === 'function' && !name.endsWith('PaletteKeyColor')) {
      roles[name] = color.getArgb(scheme);
    }
  }
  const palettes = {};
  for (const name of ['primary', 'secondary', 'tertiary', 'neutral', 'neutralVariant', 'error']) {
    const palette = scheme[`${name}Palette`];
    palettes[name] = {hue: palette.hue, chroma: palette.chroma, tones: {}};
    for (const tone of paletteTones) {
      palettes[name].tones[tone] = palette.tone(tone);
    }
  }
  result[seed] = {roles, palettes};
}
process.stdout.write(JSON.stringify(result));
