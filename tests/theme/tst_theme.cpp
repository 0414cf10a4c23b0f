/*
 * Checks the colours the kiosk generates from a seed, the conversion to and from hue, chroma and
 * tone, and the light theme built from a brand colour. Schemes and palettes are compared bit for
 * bit with the answers of a Node script, which initTestCase runs once and keeps in m_oracle for
 * the two oracle tests. The remaining tests do not read that answer: they compare with fixed
 * values in their tables, or one result of the colour code with another. A function ending in
 * _data fills the table, and the test of the same name then runs once per row and fetches its
 * columns by name.
 */
#include "data/default_ui_settings.h"
#include "themes/color_scheme.h"
#include "themes/custom_colors.h"
#include "themes/hct.h"
#include "themes/light_theme.h"
#include "themes/tonal_palette.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cmath>

using namespace kiosk;

// Makes the type known to Qt's meta-type system, through which the columns and QFETCH of
// customColorsLerp carry it. The macro specialises a template, so it stands at global scope and
// not inside the anonymous namespace below.
Q_DECLARE_METATYPE(kiosk::CustomColors)

namespace {

// Seeds of different hues and lightness, among them one just below 360° (the tertiary hue wraps
// around) and the kiosk's default brand colour.
QStringList oracleSeeds() {
    // Each string is used three ways: QColor parses it, the Node script receives it as an
    // argument, and the answer is looked up under it. The spelling must therefore stay the same
    // throughout; QColor::name() gives the lower-case #rrggbb form that the literals use too.
    return {"#6750a4", "#0061a4", "#b3261e", "#006e1c",
            "#ffde3f", "#9e9d24", "#7d5260", defaultUiSettingsData().primaryColor.name()};
}

// Keeps the alpha channel, which the QColor constructor taking a QRgb would replace by 255. A
// wrong alpha thus shows up in messages and comparisons: 0xff0465da becomes "#ff0465da".
QString hex(QRgb argb) {
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

// Gives the listed fields one colour, so that the result of a blend can be worked out once for the
// whole set. A field added to CustomColors belongs here as well: left out, it keeps its default on
// both sides of a blend, and the halfway row would tell nothing about it.
CustomColors uniformCustomColors(const QColor& color) {
    CustomColors colors;
    colors.warningBackground = color;
    colors.warning = color;
    colors.warningBorder = color;
    colors.tooltipBackground = color;
    colors.attention = color;
    colors.success = color;
    colors.successBackground = color;
    colors.errorBackground = color;
    colors.textDark = color;
    colors.boxBackground = color;
    colors.boxBorder = color;
    colors.shimmerBase = color;
    colors.shimmerHighlight = color;
    return colors;
}

} // namespace

// QtTest calls the private slots in the order they are declared, initTestCase before the others.
// requireOracle stands outside the slots section so that it is not run as a test of its own.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void schemeMatchesOracle_data();
    void schemeMatchesOracle();
    void palettesMatchOracle_data();
    void palettesMatchOracle();

    void hctOfReferenceColours_data();
    void hctOfReferenceColours();
    void hctRoundTrip_data();
    void hctRoundTrip();
    void hctSolverOutOfGamut_data();
    void hctSolverOutOfGamut();

    void customColorsLerp_data();
    void customColorsLerp();

    void raisedButtonText_data();
    void raisedButtonText();
    void textColorReachesAa_data();
    void textColorReachesAa();
    void lightThemeValues_data();
    void lightThemeValues();
    void lightThemeKeepsGeneratedRoles();

private:
    void requireOracle();

    // Keyed by seed as spelled in oracleSeeds(). Each entry has "roles", from role name to ARGB
    // number, and "palettes", from palette name to an object with hue, chroma and tones.
    QJsonObject m_oracle;
    // Why the script could not be run; empty when the prerequisites were found.
    QString m_oracleUnavailable;
};

// The published colour library (installed from npm by scripts/setup) computes the same scheme; one
// Node run answers for all seeds.
void TestTheme::initTestCase() {
    // A missing prerequisite is only noted, and the function returns normally. Skipping or failing
    // in initTestCase would take the whole class with it, also the tests that need no Node.
    const QString sourceDir = qEnvironmentVariable("KIOSK_SOURCE_DIR");
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (sourceDir.isEmpty()) {
        m_oracleUnavailable = QStringLiteral("KIOSK_SOURCE_DIR is not set (run the test through CTest)");
        return;
    }
    if (node.isEmpty()) {
        m_oracleUnavailable = QStringLiteral("node is not on PATH; scripts/setup installs it");
        return;
    }
    const QDir source(sourceDir);
    if (!QFileInfo::exists(source.filePath("node_modules/@material/material-color-utilities/package.json"))) {
        m_oracleUnavailable =
            QStringLiteral("@material/material-color-utilities is not installed; run scripts/setup (npm ci)");
        return;
    }
    // From here on trouble is a failure and no longer a missing prerequisite: Node and the library
    // were found, so a script that hangs, crashes or answers nonsense has to be noticed.
    QProcess process;
    process.setWorkingDirectory(sourceDir);
    process.start(node, QStringList{source.filePath("tests/theme/scheme_oracle.mjs")} + oracleSeeds());
    // Also false when the process never started. The limit of 60 seconds covers the run for all
    // seeds together.
    QVERIFY2(process.waitForFinished(60000), "the Node oracle did not finish");
    // The exit code means something only after a normal exit, so both are checked. What the script
    // wrote to standard error becomes the failure message.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    // A document that is valid JSON but no object gives an empty m_oracle; the isEmpty checks in
    // the oracle tests catch that.
    m_oracle = document.object();
}

void TestTheme::requireOracle() {
    if (!m_oracleUnavailable.isEmpty())
        QSKIP(qPrintable(QStringLiteral("colour oracle unavailable: ") + m_oracleUnavailable));
}

void TestTheme::schemeMatchesOracle_data() {
    QTest::addColumn<QString>("seed");
    for (const QString& seed : oracleSeeds())
        QTest::newRow(qPrintable(seed)) << seed;
}

// Exact ARGB, role by role, and the same set of roles on both sides.
void TestTheme::schemeMatchesOracle() {
    requireOracle();
    QFETCH(QString, seed);
    // An absent key gives an undefined value, and that converts to an empty object. A seed the
    // script did not answer for therefore ends at the check below, instead of being reported as a
    // long list of missing roles.
    const QJsonObject expected = m_oracle.value(seed).toObject().value("roles").toObject();
    QVERIFY(!expected.isEmpty());

    const ColorScheme scheme = ColorScheme::fromSeed(QColor(seed));
    // Differences are gathered and reported together, because a QCOMPARE in the loop would stop at
    // the first role and hide whether one role or the whole scheme is off.
    QStringList mismatches;
    QStringList ours;
    for (const ColorScheme::Role& role : ColorScheme::roles()) {
        ours << role.name;
        // Each role pairs a name with a pointer to a ColorScheme member, so the loop reads the
        // fields without naming them and takes in new roles as soon as roles() lists them.
        const QRgb actual = (scheme.*role.member).rgba();
        const QJsonValue oracle = expected.value(role.name);
        // Without the jump to the next role the undefined value would be read as 0, and the same
        // role would be reported a second time as a wrong colour.
        if (oracle.isUndefined()) {
            mismatches << QStringLiteral("%1: not in the oracle").arg(role.name);
            continue;
        }
        // Read as a double because an opaque ARGB value does not fit a signed int: 0xff6750a4 is
        // 4284960932, above the limit of 2147483647. A double holds such whole numbers exactly.
        const QRgb wanted = QRgb(oracle.toDouble());
        if (wanted != actual)
            mismatches << QStringLiteral("%1: %2, oracle %3").arg(role.name, hex(actual), hex(wanted));
    }
    // The loop above only sees roles that ColorScheme has; this one finds those that the script
    // alone knows.
    for (const QString& name : expected.keys()) {
        if (!ours.contains(name))
            mismatches << QStringLiteral("%1: missing from ColorScheme").arg(name);
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join("; ")));
}

void TestTheme::palettesMatchOracle_data() {
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("palette");
    for (const QString& seed : oracleSeeds()) {
        // The names are keys into the "palettes" object of the answer. With eight seeds and six
        // palettes the table has 48 rows, each named after both, such as "#6750a4 primary".
        for (const char* palette : {"primary", "secondary", "tertiary", "neutral", "neutralVariant", "error"})
            QTest::addRow("%s %s", qPrintable(seed), palette) << seed << QString(palette);
    }
}

// Every tone of the palette from the oracle's hue and chroma, so a palette fault shows apart from
// a fault in measuring the seed.
void TestTheme::palettesMatchOracle() {
    requireOracle();
    QFETCH(QString, seed);
    QFETCH(QString, palette);
    const QJsonObject expected = m_oracle.value(seed)["palettes"][palette].toObject();
    const TonalPalette ours(expected["hue"].toDouble(), expected["chroma"].toDouble());
    const QJsonObject tones = expected["tones"].toObject();
    // Needed because an empty object would leave the loop below nothing to compare, and the test
    // would pass.
    QVERIFY(!tones.isEmpty());
    QStringList mismatches;
    for (auto it = tones.begin(); it != tones.end(); ++it) {
        // JSON keys are strings, so the tone is turned back into a number: "40" asks for tone 40.
        const QRgb actual = ours.tone(it.key().toDouble());
        const QRgb wanted = QRgb(it.value().toDouble());
        if (wanted != actual)
            mismatches << QStringLiteral("tone %1: %2, oracle %3").arg(it.key(), hex(actual), hex(wanted));
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join("; ")));
}

void TestTheme::hctOfReferenceColours_data() {
    QTest::addColumn<QRgb>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("lstar");
    // Published CAM16 hue and chroma under the default viewing conditions; CIE L* of sRGB.
    QTest::newRow("red") << QRgb(0xffff0000) << 27.408 << 113.357 << 53.24;
    QTest::newRow("green") << QRgb(0xff00ff00) << 142.139 << 108.410 << 87.73;
    QTest::newRow("blue") << QRgb(0xff0000ff) << 282.788 << 87.230 << 32.30;
    // White has a small chroma of its own in this model, 2.869 and not 0, so its hue is a usable
    // number and can be compared like the others.
    QTest::newRow("white") << QRgb(0xffffffff) << 209.492 << 2.869 << 100.0;
}

void TestTheme::hctOfReferenceColours() {
    QFETCH(QRgb, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, lstar);
    const Hct hct = Hct::fromArgb(argb);
    // A plain difference is enough here: the expected hues run from 27 to 283, far from the point
    // where 360 wraps to 0. Tone gets the wider limit, as its expected values have two decimals
    // where hue and chroma have three.
    QVERIFY2(std::abs(hct.hue() - hue) < 0.01, qPrintable(QString::number(hct.hue())));
    QVERIFY2(std::abs(hct.chroma() - chroma) < 0.01, qPrintable(QString::number(hct.chroma())));
    QVERIFY2(std::abs(hct.tone() - lstar) < 0.02, qPrintable(QString::number(hct.tone())));
}

void TestTheme::hctRoundTrip_data() {
    QTest::addColumn<QRgb>("argb");
    // The first six rows are corners of the RGB cube, where each channel is at its lowest or
    // highest value. In near black and near white neighbouring channels differ by a single step,
    // so an error of one step in one channel is not hidden.
    QTest::newRow("black") << QRgb(0xff000000);
    QTest::newRow("white") << QRgb(0xffffffff);
    QTest::newRow("red") << QRgb(0xffff0000);
    QTest::newRow("green") << QRgb(0xff00ff00);
    QTest::newRow("blue") << QRgb(0xff0000ff);
    QTest::newRow("cyan") << QRgb(0xff00ffff);
    QTest::newRow("mid grey") << QRgb(0xff808080);
    QTest::newRow("near black") << QRgb(0xff010203);
    QTest::newRow("near white") << QRgb(0xfffefdfc);
    QTest::newRow("brand blue") << QRgb(0xff0465da);
    QTest::newRow("purple") << QRgb(0xff6750a4);
    QTest::newRow("yellow") << QRgb(0xffffde3f);
    QTest::newRow("muted teal") << QRgb(0xff4a7a72);
}

// A colour's own hue, chroma and tone lead back to exactly that colour.
void TestTheme::hctRoundTrip() {
    QFETCH(QRgb, argb);
    const Hct hct = Hct::fromArgb(argb);
    // No tolerance: the three numbers must lead back to the same 32 bits. Comparing the hex text
    // makes a failure readable, where the bare QRgb values would be printed as decimal numbers.
    QCOMPARE(hex(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toArgb()), hex(argb));
}

void TestTheme::hctSolverOutOfGamut_data() {
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::newRow("red, tone 50") << 30.0 << 200.0 << 50.0;
    QTest::newRow("cyan, tone 70") << 200.0 << 150.0 << 70.0;
    QTest::newRow("violet, tone 30") << 270.0 << 120.0 << 30.0;
    QTest::newRow("yellow-green, tone 90") << 120.0 << 100.0 << 90.0;
    // 390 is the same angle as 30, so this row repeats the request of the first one and shows that
    // a hue outside 0 to 360 is accepted.
    QTest::newRow("hue above 360") << 390.0 << 200.0 << 50.0;
}

// A chroma beyond sRGB gives the boundary colour: the requested tone and hue, less chroma.
void TestTheme::hctSolverOutOfGamut() {
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    const Hct solved = Hct::from(hue, chroma, tone);
    QVERIFY2(std::abs(solved.tone() - tone) < 0.5, qPrintable(QString::number(solved.tone())));
    // The remainder folds the difference into -180 to 180, so that equal angles written
    // differently agree. With 390 asked for and 30.2 measured, the difference of -359.8 becomes
    // 0.2.
    const double hueError = std::abs(std::remainder(solved.hue() - hue, 360.0));
    QVERIFY2(hueError < 1.0, qPrintable(QString::number(solved.hue())));
    QVERIFY(solved.chroma() < chroma);
    // Nothing more chromatic exists there: asking for a bit more than we got changes nothing.
    QCOMPARE(hex(Hct::from(hue, solved.chroma() + 10.0, tone).toArgb()), hex(solved.toArgb()));
}

void TestTheme::customColorsLerp_data() {
    QTest::addColumn<CustomColors>("from");
    QTest::addColumn<CustomColors>("to");
    QTest::addColumn<double>("t");
    QTest::addColumn<CustomColors>("expected");
    const CustomColors defaults;
    const CustomColors dark = uniformCustomColors(QColor(0x10, 0x20, 0x30));
    const CustomColors translucent = uniformCustomColors(QColor(0x30, 0x50, 0x70, 0x37));
    QTest::newRow("t=0 gives the first set") << defaults << translucent << 0.0 << defaults;
    QTest::newRow("t=1 gives the second set") << defaults << translucent << 1.0 << translucent;
    // Per channel: 0x10 and 0x30 meet at 0x20, 0x20 and 0x50 at 0x38, 0x30 and 0x70 at 0x50. The
    // first set is opaque, so alpha is halfway between 255 and 55, which is 155 or 0x9b. The
    // midpoints are whole numbers, and the row does not depend on a way of rounding.
    QTest::newRow("t=0.5 halves every channel, alpha too")
        << dark << translucent << 0.5 << uniformCustomColors(QColor(0x20, 0x38, 0x50, 0x9b));
}

void TestTheme::customColorsLerp() {
    QFETCH(CustomColors, from);
    QFETCH(CustomColors, to);
    QFETCH(double, t);
    QFETCH(CustomColors, expected);
    QVERIFY(CustomColors::lerp(from, to, t) == expected);
}

// The button switches from white to black text at a lighter background than textColorOn does: grey
// 157 still gets white here, while in the table of textColorReachesAa black takes over from grey
// 118. The two rules must not be merged.
void TestTheme::raisedButtonText_data() {
    QTest::addColumn<QColor>("primary");
    QTest::addColumn<QColor>("text");
    QTest::newRow("default brand blue") << QColor("#0465DA") << QColor(Qt::white);
    QTest::newRow("pale yellow") << QColor("#FFF59D") << QColor(Qt::black);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("purple") << QColor("#6750A4") << QColor(Qt::white);
    QTest::newRow("saturated yellow") << QColor("#FFDE3F") << QColor(Qt::black);
    // (L + 0.05)² is 0.1499 for grey 157 and 0.1536 for grey 158: the threshold lies between.
    QTest::newRow("grey 157, just dark") << QColor(157, 157, 157) << QColor(Qt::white);
    QTest::newRow("grey 158, just light") << QColor(158, 158, 158) << QColor(Qt::black);
    // The brand blue again, nearly transparent. The text is chosen as for the opaque colour, while
    // the test still expects the background to keep the alpha it was given.
    QTest::newRow("alpha is ignored") << QColor(0x04, 0x65, 0xDA, 0x10) << QColor(Qt::white);
}

// Text on a coloured bar (the snack bars) takes white or black, whichever contrasts more: at
// least 4.5:1 on every background, also where white alone would not be readable.
void TestTheme::textColorReachesAa_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<double>("ratio"); // to two decimals
    QTest::newRow("success green") << QColor("#7ED321") << QColor(Qt::black) << 11.23;
    QTest::newRow("error red") << QColor("#D9072B") << QColor(Qt::white) << 5.23;
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance, so black and white
    // give 1.05 / 0.05 = 21, the highest possible value.
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    // Mid grey, where the two candidates come closest: white wins up to grey 117, black from 118.
    QTest::newRow("grey 117") << QColor(117, 117, 117) << QColor(Qt::white) << 4.61;
    QTest::newRow("grey 118") << QColor(118, 118, 118) << QColor(Qt::black) << 4.62;
}

void TestTheme::textColorReachesAa() {
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QFETCH(double, ratio);
    QCOMPARE(textColorOn(background), text);
    // Rounded to the two decimals of the table: 4.608 for white on grey 117 becomes 4.61.
    QCOMPARE(std::round(contrastRatio(textColorOn(background), background) * 100) / 100, ratio);
    // Checked again without rounding, since 4.496 would round to a passing 4.5. The limit can be
    // met on any opaque background: white and black contrast equally where (L + 0.05)² is 1.05 ×
    // 0.05, and there both still reach the square root of 21, about 4.58.
    QVERIFY(contrastRatio(textColorOn(background), background) >= 4.5);
}

void TestTheme::raisedButtonText() {
    QFETCH(QColor, primary);
    QFETCH(QColor, text);
    const RaisedButtonStyle& button = LightTheme(primary).theme().raisedButton;
    QCOMPARE(button.foreground, text);
    QCOMPARE(button.background, primary);
    // The disabled colours do not follow the brand colour; the same pair is expected for each
    // primary in the table.
    QCOMPARE(button.disabledForeground, QColor("#858585"));
    QCOMPARE(button.disabledBackground, QColor("#E2DDDD"));
}

void TestTheme::lightThemeValues_data() {
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
    const QColor primary("#0465DA");
    const ThemeData theme = LightTheme(primary).theme();
    const ColorScheme& scheme = theme.colorScheme;
    // Takes both sides as QVariant, so that colours, numbers, flags and strings fit one pair of
    // columns and one test function. The variants hold copies, which lets the rows outlive the
    // local theme they were read from.
    const auto row = [](const char* name, const QVariant& actual, const QVariant& expected) {
        QTest::newRow(name) << actual << expected;
    };
    row("scheme primary is the brand colour", scheme.primary, primary);
    row("scheme secondary", scheme.secondary, QColor("#858585"));
    row("scheme error", scheme.error, QColor("#D9072B"));
    row("scheme tertiary", scheme.tertiary, QColor("#E2DDDD"));
    row("scheme surface", scheme.surface, QColor("#FAFAFA"));
    row("scheme surfaceContainerHigh", scheme.surfaceContainerHigh, QColor("#FAFAFA"));
    // Only the alpha is pinned: a fully transparent tint leaves a surface unchanged whatever its
    // hue.
    row("scheme surfaceTint alpha", scheme.surfaceTint.alpha(), 0);
    row("screen background", theme.screenBackground, QColor("#FAFAFA"));
    row("font family", theme.fontFamily, QStringLiteral("IBMPlexSans"));
    row("large title", theme.textSizes.titleLarge, 18.0);
    row("medium title", theme.textSizes.titleMedium, 16.0);
    row("large body", theme.textSizes.bodyLarge, 16.0);
    row("medium body", theme.textSizes.bodyMedium, 14.0);
    row("small body", theme.textSizes.bodySmall, 12.0);
    row("large label", theme.textSizes.labelLarge, 16.0);
    row("tab selected", theme.tabBar.selectedLabel, primary);
    row("tab unselected", theme.tabBar.unselectedLabel, QColor(Qt::black));
    row("progress indicator", theme.progressIndicator, primary);
    row("floating button background", theme.floatingActionButton.background, QColor("#858585"));
    row("floating button radius", theme.floatingActionButton.cornerRadius, 50.0);
    row("raised button elevation", theme.raisedButton.elevation, 0.0);
    row("raised button radius", theme.raisedButton.cornerRadius, 8.0);
    row("title bar background", theme.titleBar.background, QColor("#FAFAFA"));
    row("title bar foreground", theme.titleBar.foreground, QColor(Qt::black));
    row("title bar elevation", theme.titleBar.elevation, 0.0);
    row("title bar scrolled-under elevation", theme.titleBar.scrolledUnderElevation, 0.0);
    row("bottom sheet background", theme.bottomSheet.background, QColor("#FAFAFA"));
    row("bottom sheet border", theme.bottomSheet.hasBorder, false);
    row("dialog radius", theme.dialog.cornerRadius, 8.0);
    const CustomColors& custom = theme.customColors;
    row("warningBackground", custom.warningBackground, QColor("#FEFBE8"));
    row("warning", custom.warning, QColor("#EFAF41"));
    row("warningBorder", custom.warningBorder, QColor("#FBE59A"));
    row("tooltipBackground", custom.tooltipBackground, QColor("#383838"));
    row("attention", custom.attention, QColor("#D9072B"));
    row("success", custom.success, QColor("#7ED321"));
    row("successBackground", custom.successBackground, QColor("#EDFADF"));
    row("errorBackground", custom.errorBackground, QColor("#FEE1E6"));
    row("textDark", custom.textDark, QColor("#1F1F1F"));
    row("boxBackground", custom.boxBackground, QColor("#F6F6F6"));
    row("boxBorder", custom.boxBorder, QColor("#C3C3C3"));
    row("shimmerBase", custom.shimmerBase, QColor("#F1F1F1"));
    row("shimmerHighlight", custom.shimmerHighlight, QColor("#ECECEC"));
}

void TestTheme::lightThemeValues() {
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

// Only the pinned roles differ from the scheme generated from the brand colour.
void TestTheme::lightThemeKeepsGeneratedRoles() {
    // A colour other than the one in lightThemeValues, so that generated roles are seen to follow
    // the brand colour passed in.
    const QColor primary("#B3261E");
    const ColorScheme generated = ColorScheme::fromSeed(primary);
    const ColorScheme themed = LightTheme(primary).theme().colorScheme;
    // These are the roles that the "scheme" rows of lightThemeValues check by value. When the
    // light theme pins a further role, add it here and give it a row there; otherwise the loop
    // below compares it with the generated colour.
    const QStringList pinned{
        "primary", "secondary", "error", "tertiary", "surface", "surfaceContainerHigh", "surfaceTint"};
    for (const ColorScheme::Role& role : ColorScheme::roles()) {
        if (!pinned.contains(role.name))
            QCOMPARE((themed.*role.member).name(QColor::HexArgb),
                     (generated.*role.member).name(QColor::HexArgb));
    }
    // Guards the comparison above, which would also pass if the theme handed back the generated
    // scheme with no role pinned.
    QVERIFY(themed.secondary != generated.secondary);
}

// The guiless variant starts a QCoreApplication only, so the test runs without a display; colours
// and JSON need no window system.
QTEST_GUILESS_MAIN(TestTheme)
#include "tst_theme.moc"
