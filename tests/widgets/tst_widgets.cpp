// The shared widgets on an offscreen window: grid layout, cut text and its tooltip, snack bars,
// boxes, scrollbars, the logo, tinted icons and opening links.
#include "common/test_support.h"
#include "common/ui_fixture.h"
#include "data/default_ui_settings.h"
#include "screens/kiosk_app.h"
#include "widgets/navigation_utils.h"
#include "screens/qml_engine_setup.h"
#include "widgets/column_grid.h"
#include "widgets/icon_image_provider.h"
#include "widgets/is_phone.h"
#include "screens/desktop_home/logo.h"
#include "widgets/open_url.h"
#include "widgets/scrollbar_state.h"
#include "widgets/snack_bar.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace kiosk;
using namespace std::chrono_literals;

// Checks the widgets mostly by loading a small QML page into a fresh Ui, finding items by
// objectName and comparing their geometry, properties or grabbed pixels. The scrollbar states, the
// logo loader, the icon provider, the desktop link service and the phone test are also driven
// straight from C++. Layouts, timers and animations settle in the event loop, so such results are
// awaited with QTRY macros, while a plain QCOMPARE or QVERIFY means the value must hold at once.
// The tests share the scratch home made in initTestCase and build the rest locally.
class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test pairs a slot ending in _data with the slot of the same name without the suffix and
    // runs that one once per row. Renaming one of the two without the other leaves the test
    // without its rows.
    void columnGridFillsTheLastRowWithEmptyCells_data();
    void columnGridFillsTheLastRowWithEmptyCells();
    void columnGridEqualHeightRows();

    void overflowingTextHeight_data();
    void overflowingTextHeight();
    void overflowingTextTooltipOnlyWhenCut_data();
    void overflowingTextTooltipOnlyWhenCut();
    void tooltipWrapperShowsAboveItsChild();
    void focusRingFollowsAControlsVisualFocus();

    void successSnackBarLeavesAfterThreeSeconds();
    void errorSnackBarStays();
    void snackBarsQueueOneAfterAnother();
    void closingAWaitingSnackBarDropsIt();
    void snackBarAboveAModalDialogTakesItsClose();

    void borderedBoxSides_data();
    void borderedBoxSides();
    void elevatedBoxShadowShowsInSoftwareRendering();

    void scrollbarStateSignalsEverySet();
    void scrollbarReportsAndTimers();
    void trackStripShowsWhileScrollingAndFadesAfterwards();

    void logoPicture_data();
    void logoPicture();
    void base64SvgLogoIsDrawnAsSvg();

    void tintedIconsInTheAskedColourAreCached();
    void iconAsksForOnePictureAtItsSize();

    void galleryRendersWithoutWarnings();

    void refusedLinkShowsCouldNotLaunchOnly();
    void invalidUriThroughTheDesktopService_data();
    void invalidUriThroughTheDesktopService();

    void phoneTestWaitsForTheViewToHaveASize();

private:
    // Filled in initTestCase and freed with the test object, so it outlives every Ui, each of
    // which is local to one test function.
    std::unique_ptr<test::ScratchHome> m_home;
};

namespace {

// The fixture, with the session's connection loop stopped before the session goes: a loop left
// suspended in a connect attempt would resume on the freed session when its socket is deleted.
struct Ui : test::UiFixture {
    // A derived destructor's body runs before the base is destroyed, so the session is still alive
    // here. waitFor spins the event loop until the disconnect has finished; starting the task
    // without waiting would let the fixture go while the loop is still suspended.
    ~Ui() { QCoro::waitFor(api().disconnectFromOrbid()); }
};

// The tolerance applies to each channel on its own and alpha is not compared. With the default of
// 3, #FAFAFA matches #F8F8F8 (2 apart in each channel), but #FF0000 does not match #FF0004.
bool sameColour(const QColor& a, const QColor& b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Alpha is part of the text, for example #ff00ff00 for opaque green, so a failure message tells a
// translucent pixel from an opaque one, which sameColour does not.
QString describe(const QColor& color) {
    return color.name(QColor::HexArgb);
}

// What opening a link ended with: "opened" or the exception's type name.
QCoro::Task<QString> outcomeOfOpening(OpenUrlService& service, QString url) {
    try {
        // The exception thrown inside the service's task comes out of this co_await. Another
        // exception type is not caught here and travels on to whoever waits for the outcome. The
        // url is taken by value and so lives in the coroutine frame, while the service is a
        // reference and must outlive the task.
        co_await service.openUrl(url);
    } catch (const OpenUrlServiceException& error) {
        co_return error.typeName();
    }
    co_return QStringLiteral("opened");
}

// The drawing has no width or height attribute, so its natural size of 20 by 10 comes from the
// viewBox alone. Its 2:1 shape gives the logo test its expected width: 84 at a height of 42.
QByteArray redSquareSvg() {
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'>"
           "<rect width='20' height='10' fill='#ff0000'/></svg>";
}

// The 40 by 20 size differs from the 20 by 10 of the SVG, so a logo row can tell by size as well
// as by kind which source was used. The pixels of a new QImage are uninitialised until fill sets
// them.
QByteArray greenPng() {
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Qt Test calls this once before the first test function, so the scratch home is in place before a
// Ui is built.
void TestWidgets::initTestCase() {
    m_home = std::make_unique<test::ScratchHome>();
}

// The expected rows are the children divided by the columns, rounded up: 3 children in 2 columns
// need 2 rows, 5 in 1 column need 5, and no children need none. The values of a row must follow
// the order of the addColumn calls.
void TestWidgets::columnGridFillsTheLastRowWithEmptyCells_data() {
    QTest::addColumn<int>("children");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    QTest::newRow("4 children, 2 columns: two full rows") << 4 << 2 << 2;
    QTest::newRow("3 children, 2 columns: one child and an empty cell") << 3 << 2 << 2;
    // A single child must not stretch over the row: it gets one third of the width left after the
    // two gaps, (420 - 40) / 3, or about 126.67.
    QTest::newRow("1 child, 3 columns") << 1 << 3 << 1;
    QTest::newRow("5 children, 1 column") << 5 << 1 << 5;
    QTest::newRow("no children") << 0 << 2 << 0;
}

// Cells are checked by index: the column is i % columns and the row is i / columns. In the QML
// text the first arg replaces the lowest marker, %1, which is the model, although %2 stands
// earlier in the text.
void TestWidgets::columnGridFillsTheLastRowWithEmptyCells() {
    QFETCH(int, children);
    QFETCH(int, columns);
    QFETCH(int, rows);

    Ui ui;
    // 420 wide with 20 between columns: every cell of two columns is 200 wide.
    QQuickItem* root = ui.load(QStringLiteral(R"(Item {
        ColumnGrid {
            objectName: "grid"
            width: 420; columnCount: %2; expandCells: true; rowSpacing: 10; columnSpacing: 20
            Repeater {
                model: %1
                Rectangle { objectName: "cell" + index; implicitWidth: 50; implicitHeight: 30; color: "grey" }
            }
        }
    })").arg(children).arg(columns).toUtf8());
    QVERIFY(root);
    auto* grid = ui.find<ColumnGrid>(QStringLiteral("grid"));
    QVERIFY(grid);
    QTRY_COMPARE(grid->rowCount(), rows);

    // Dividing by a qreal keeps the fraction that three columns produce; an integer division would
    // expect 126 instead of about 126.67.
    const qreal cellWidth = (420 - 20 * (columns - 1)) / qreal(columns);
    for (int i = 0; i < children; ++i) {
        const QQuickItem* cell = ui.find(QStringLiteral("cell%1").arg(i));
        QVERIFY(cell);
        QCOMPARE(cell->width(), cellWidth);
        QCOMPARE(cell->x(), (i % columns) * (cellWidth + 20));
        // One row step is 40: a cell of 30 and a gap of 10. Both operands of i / columns are
        // integers, so with 2 columns child 2 lands in row 1 at y 40.
        QCOMPARE(cell->y(), (i / columns) * 40.0);
    }
    // There is one gap fewer than there are rows, so 2 rows give 2 * 30 + 10 = 70. Zero rows are a
    // case of their own, as the formula would give -10.
    QCOMPARE(grid->implicitHeight(), rows == 0 ? 0.0 : rows * 30.0 + (rows - 1) * 10.0);
}

void TestWidgets::columnGridEqualHeightRows() {
    Ui ui;
    QVERIFY(ui.load(R"(Item {
        ColumnGrid {
            objectName: "grid"
            width: 300; columnCount: 2; equalHeight: true; rowSpacing: 8
            Rectangle { objectName: "short"; implicitWidth: 100; implicitHeight: 20 }
            Rectangle { objectName: "tall"; implicitWidth: 120; implicitHeight: 60 }
            Rectangle { objectName: "below"; implicitWidth: 80; implicitHeight: 15 }
        }
    })"));
    // The first row holds "short" and "tall" and takes the height of the taller, 60. "below" is
    // alone in the second row, so nothing stretches it beyond its own 15.
    auto* grid = ui.find<ColumnGrid>(QStringLiteral("grid"));
    QTRY_COMPARE(grid->rowCount(), 2);
    QCOMPARE(ui.find(QStringLiteral("short"))->height(), 60.0);
    QCOMPARE(ui.find(QStringLiteral("tall"))->height(), 60.0);
    // Without expandCells the cells keep their own widths.
    QCOMPARE(ui.find(QStringLiteral("tall"))->x(), 100.0);
    // The second row starts after the first row's 60 and the spacing of 8. Adding the 15 of
    // "below" gives the grid's implicit height of 83.
    QCOMPARE(ui.find(QStringLiteral("below"))->y(), 68.0);
    QCOMPARE(ui.find(QStringLiteral("below"))->height(), 15.0);
    QCOMPARE(grid->implicitHeight(), 83.0);

    // Without equalHeight every cell keeps its own height.
    grid->setEqualHeight(false);
    QTRY_COMPARE(ui.find(QStringLiteral("short"))->height(), 20.0);
}

// Without shrinkToText the height is reserved for maxLines whatever the text needs, even when it
// is empty. With it, the height follows the text but stops at maxLines, so the long text, which
// needs more than two lines at this width, still gives 2.
void TestWidgets::overflowingTextHeight_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<bool>("shrinkToText");
    QTest::addColumn<int>("expectedLines");

    QTest::newRow("empty text keeps one line") << "" << 1 << false << 1;
    QTest::newRow("empty text keeps three lines") << "" << 3 << false << 3;
    QTest::newRow("short text, three lines") << "Short" << 3 << false << 3;
    QTest::newRow("short text shrinks to one line") << "Short" << 3 << true << 1;
    QTest::newRow("long text shrinks to at most two lines")
        << "A rather long text that needs many lines in a narrow box" << 2 << true << 2;
}

void TestWidgets::overflowingTextHeight() {
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QFETCH(bool, shrinkToText);
    QFETCH(int, expectedLines);

    Ui ui;
    QVERIFY(ui.load(QStringLiteral(R"(Item {
        OverflowingText { objectName: "text"; width: 120; text: "%1"; maxLines: %2; shrinkToText: %3 }
        Text { objectName: "oneLine"; text: "Xy"; font.family: Theme.fontFamily; font.pixelSize: Theme.bodyMediumSize }
    })").arg(text).arg(maxLines).arg(shrinkToText ? "true" : "false").toUtf8()));
    // The height of a line is measured from a plain Text in the same font and size, so the
    // expected heights follow whatever font the machine supplies instead of a fixed pixel count.
    const qreal lineHeight = ui.find(QStringLiteral("oneLine"))->height();
    // Guards the next comparison: if the font gave no height, zero lines of height would equal
    // zero and each row would pass without testing anything.
    QVERIFY(lineHeight > 10);
    QCOMPARE(ui.find(QStringLiteral("text"))->height(), expectedLines * lineHeight);
}

void TestWidgets::overflowingTextTooltipOnlyWhenCut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<bool>("cut");

    QTest::newRow("fits on one line") << "Fits" << 1 << false;
    QTest::newRow("too wide for one line") << "Organisation with a very long name indeed" << 1 << true;
    QTest::newRow("wraps within two lines") << "Two short lines" << 2 << false;
    QTest::newRow("more lines than allowed") << "Line one\nLine two\nLine three" << 2 << true;
}

// The same item is checked twice: first its truncated property straight after the text is set,
// then what the pointer brings up. The tooltip must appear in just the rows where the text is cut.
void TestWidgets::overflowingTextTooltipOnlyWhenCut() {
    QFETCH(QString, text);
    QFETCH(int, maxLines);
    QFETCH(bool, cut);

    Ui ui;
    QVERIFY(ui.load(QStringLiteral(R"(Item {
        OverflowingText { objectName: "text"; x: 100; y: 100; width: 140; maxLines: %1 }
    })").arg(maxLines).toUtf8()));
    QQuickItem* item = ui.find(QStringLiteral("text"));
    // The text is set as a property and not pasted into the QML source, because one row holds real
    // line breaks, which a quoted QML string cannot contain.
    item->setProperty("text", text);
    QCOMPARE(item->property("truncated").toBool(), cut);

    // The pointer is first put on an empty spot, so that the next move is certain to enter the
    // item and start its hover.
    QTest::mouseMove(ui.window(), QPoint(10, 10));
    QTest::mouseMove(ui.window(), ui.centreOf(QStringLiteral("text")));
    if (cut) {
        QTRY_VERIFY(item->property("tooltipShown").toBool());
        // The tooltip carries the full text, including the part that is cut off in the item. It is
        // a popup and not an item, hence the lookup as a QObject.
        QCOMPARE(ui.find<QObject>(QStringLiteral("toolTip"))->property("text").toString(), text);
        QTest::mouseMove(ui.window(), QPoint(10, 10));
        QTRY_VERIFY(!item->property("tooltipShown").toBool());
    } else {
        // The tooltip follows the pointer's hover at once.
        QTRY_VERIFY(ui.findObject(QStringLiteral("overflowingTextHover"))->property("hovered").toBool());
        // This is checked only once the hover is known to have arrived; before that a hidden
        // tooltip would prove nothing.
        QVERIFY(!item->property("tooltipShown").toBool());
    }
}

// On a control, the ring shows for focus by the keyboard, not by a click; on a plain item only
// when told (and a plain parent is no error).
void TestWidgets::focusRingFollowsAControlsVisualFocus() {
    Ui ui;
    QVERIFY(ui.load(R"(Item {
        Button { objectName: "button"; text: "Go"; FocusRing { objectName: "buttonRing" } }
        Item { y: 60; width: 40; height: 40; FocusRing { objectName: "itemRing" } }
    })"));
    auto* button = ui.find(QStringLiteral("button"));
    const auto* ring = ui.find(QStringLiteral("buttonRing"));
    QVERIFY(button && ring);
    QVERIFY(!ring->isVisible());

    // The reason given with the focus decides the ring: a control has visualFocus for focus by Tab
    // and not for focus by the mouse. The button is the same in both halves of the test, and only
    // the reason changes.
    button->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(ring->isVisible());
    // The focus is given up in between, so that the mouse case starts from an unfocused button and
    // a hidden ring.
    button->setFocus(false);
    QTRY_VERIFY(!ring->isVisible());
    button->forceActiveFocus(Qt::MouseFocusReason);
    // Shows that the click reason did give the button focus; otherwise the hidden ring on the next
    // line could simply mean that nothing was focused.
    QVERIFY(button->hasActiveFocus());
    QVERIFY(!ring->isVisible());
    QVERIFY(!ui.find(QStringLiteral("itemRing"))->isVisible());
}

void TestWidgets::tooltipWrapperShowsAboveItsChild() {
    Ui ui;
    QVERIFY(ui.load(R"(Item {
        TooltipWrapper {
            objectName: "wrapper"; x: 300; y: 300; message: "Update available"
            Rectangle { implicitWidth: 24; implicitHeight: 24; color: "red" }
        }
    })"));
    QQuickItem* wrapper = ui.find(QStringLiteral("wrapper"));
    // The wrapper has no size of its own in the page and takes the 24 of its child, so the hover
    // area is no wider than what is seen.
    QCOMPARE(wrapper->width(), 24.0);
    QTest::mouseMove(ui.window(), QPoint(10, 10));
    QTest::mouseMove(ui.window(), ui.centreOf(QStringLiteral("wrapper")));
    QTRY_VERIFY(wrapper->property("tooltipShown").toBool());
    auto* tip = ui.find<QObject>(QStringLiteral("toolTip"));
    QCOMPARE(tip->property("text").toString(), QStringLiteral("Update available"));
    const auto* background = tip->property("background").value<QQuickItem*>();
    QVERIFY(background);
    // The lower edge of the tooltip's background is mapped to scene coordinates and compared with
    // 300, the top of the wrapper. A greater value would mean that the tooltip covers the item it
    // explains.
    const QPointF tipBottom = background->mapToScene(QPointF(0, background->height()));
    QVERIFY2(tipBottom.y() <= 300, qPrintable(QString::number(tipBottom.y())));
    QCOMPARE(background->property("color").value<QColor>(), QColor(0x383838));
    QCOMPARE(background->property("radius").toReal(), 4.0);
}

void TestWidgets::successSnackBarLeavesAfterThreeSeconds() {
    Ui ui;
    QQuickItem* root = ui.load("Item { SnackBarHost {} }");
    QVERIFY(root);
    QElapsedTimer clock;
    // The clock starts before the bar is shown, so the measured time covers the bar's whole life.
    // The lower bound of 2900 leaves 100 ms of slack for timer accuracy, and the 4000 ms timeout
    // is the upper bound.
    clock.start();
    showSnackBar(root, QStringLiteral("Installation successfully requested"), SnackBarType::success);
    auto* text = ui.find(QStringLiteral("snackBarText"));
    QCOMPARE(text->property("text").toString(), QStringLiteral("Installation successfully requested"));
    const SnackBarMessenger& messenger = SnackBarMessenger::of(root);
    QTRY_VERIFY_WITH_TIMEOUT(!messenger.showing(), 4000);
    QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
    // The messenger's state ends first and the bar on the window may follow later, so its
    // disappearance is awaited separately.
    QTRY_VERIFY(!ui.find(QStringLiteral("snackBar"))->isVisible());
}

void TestWidgets::errorSnackBarStays() {
    Ui ui;
    QQuickItem* root = ui.load("Item { SnackBarHost {} }");
    SnackBarMessenger& messenger = SnackBarMessenger::of(root);
    // 86400 seconds are a whole day, so in practice an error bar stays until someone closes it.
    QCOMPARE(messenger.duration(SnackBarType::error), std::chrono::milliseconds(86400s));
    // Shortening the success duration makes a mix-up visible: if the error bar took it, timeLeft
    // would be at most 100 ms and the check for more than an hour would fail.
    messenger.setDuration(SnackBarType::success, 100ms);
    showSnackBar(root, QStringLiteral("Verification Failed"), SnackBarType::error);
    QVERIFY(messenger.showing());
    QVERIFY2(messenger.timeLeft() > 1h, "an error bar takes the error duration, not the success one");
    QVERIFY(ui.find(QStringLiteral("snackBar"))->isVisible());
    QCOMPARE(ui.find(QStringLiteral("snackBar"))->property("color").value<QColor>(), QColor(0xD9072B));

    // The close icon ends it.
    QVERIFY(ui.click(QStringLiteral("snackBarClose")));
    QVERIFY(!messenger.showing());
}

void TestWidgets::snackBarsQueueOneAfterAnother() {
    Ui ui;
    QQuickItem* root = ui.load("Item { SnackBarHost {} }");
    SnackBarMessenger& messenger = SnackBarMessenger::of(root);
    // The first bar gets 300 ms, long enough to check it while it is showing and short enough to
    // see the second take its place without a long wait.
    messenger.setDuration(SnackBarType::success, 300ms);
    showSnackBar(root, QStringLiteral("first"), SnackBarType::success);
    showSnackBar(root, QStringLiteral("second"), SnackBarType::error);
    auto* text = ui.find(QStringLiteral("snackBarText"));
    QCOMPARE(text->property("text").toString(), QStringLiteral("first"));
    // The count covers the bars still queued and leaves out the one on show, so two requests give
    // 1, and 0 once the second has moved up.
    QCOMPARE(messenger.waitingCount(), 1);
    QCOMPARE(ui.find(QStringLiteral("snackBar"))->property("color").value<QColor>(), QColor(0x7ED321));

    QTRY_COMPARE(text->property("text").toString(), QStringLiteral("second"));
    QVERIFY(messenger.isError());
    QCOMPARE(messenger.waitingCount(), 0);
}

void TestWidgets::closingAWaitingSnackBarDropsIt() {
    Ui ui;
    QQuickItem* root = ui.load("Item { SnackBarHost {} }");
    // All three are error bars, so none runs out during the test and the order depends on the
    // close calls alone.
    const SnackBarController first = showSnackBar(root, QStringLiteral("first"), SnackBarType::error);
    const SnackBarController second = showSnackBar(root, QStringLiteral("second"), SnackBarType::error);
    const SnackBarController third = showSnackBar(root, QStringLiteral("third"), SnackBarType::error);
    second.close();
    // Closing a bar that has not been shown yet takes it out of the queue, so closing the first
    // one afterwards must bring up the third.
    QVERIFY(!second.isPending());
    first.close();
    const SnackBarMessenger& messenger = SnackBarMessenger::of(root);
    QCOMPARE(messenger.text(), QStringLiteral("third"));
    // A bar counts as pending while it is on show as well as while it waits.
    QVERIFY(third.isPending());
}

void TestWidgets::snackBarAboveAModalDialogTakesItsClose() {
    Ui ui;
    QQuickItem* root = ui.load(R"(Item {
        Popup { objectName: "dialog"; modal: true; visible: true; anchors.centerIn: parent; width: 300; height: 200 }
        SnackBarHost {}
    })");
    QVERIFY(root);
    // The bar is requested only after the modal dialog has finished opening, so that it has to
    // come up over a dialog that is already there.
    QTRY_VERIFY(ui.findObject(QStringLiteral("dialog"))->property("opened").toBool());
    showSnackBar(root, QStringLiteral("Verification Failed"), SnackBarType::error);
    QTRY_VERIFY(ui.findObject(QStringLiteral("snackBarPopup"))->property("opened").toBool());
    QVERIFY(ui.click(QStringLiteral("snackBarClose")));
    QVERIFY(!SnackBarMessenger::of(root).showing());
    // A popup by default closes on a press outside it. The dialog still being visible shows that
    // the click went to the snack bar and was not taken as such a press.
    QVERIFY(ui.findObject(QStringLiteral("dialog"))->property("visible").toBool());
}

void TestWidgets::borderedBoxSides_data() {
    QTest::addColumn<QString>("borders");
    QTest::addColumn<QString>("sides"); // of "trbl": the sides expected to have a line
    QTest::addColumn<bool>("roundedCorners");

    // An undefined list and an empty one differ: undefined stands for all four sides and rounded
    // corners, while [] in the last row asks for no line at all.
    QTest::newRow("all sides") << "undefined" << "trbl" << true;
    QTest::newRow("bottom only") << "[BorderedBox.Bottom]" << "b" << false;
    QTest::newRow("top and left") << "[BorderedBox.Top, BorderedBox.Left]" << "tl" << false;
    QTest::newRow("right only") << "[BorderedBox.Right]" << "r" << false;
    QTest::newRow("none") << "[]" << "" << false;
}

void TestWidgets::borderedBoxSides() {
    QFETCH(QString, borders);
    QFETCH(QString, sides);
    QFETCH(bool, roundedCorners);

    Ui ui;
    // A 100 × 60 box at (20, 20) with 2-pixel red lines on white, on a blue page.
    QVERIFY(ui.load(QStringLiteral(R"(Rectangle {
        color: "#0000ff"
        BorderedBox {
            x: 20; y: 20; width: 100; height: 60
            borders: %1; borderWidth: 2; borderColor: "#ff0000"; backgroundColor: "#ffffff"
        }
    })").arg(borders).toUtf8()));
    // One grab serves all the checks below, so they look at the same frame. The points are window
    // positions used directly as image pixels.
    const QImage image = ui.grab();
    const QColor line(0xff0000), background(0xffffff), outside(0x0000ff);
    // Returns the result instead of using QVERIFY inside, because that macro leaves only the
    // function it stands in; the test itself would carry on. The warning adds the point and both
    // colours to the failure.
    const auto expectAt = [&](QPoint point, const QColor& expected) {
        const QColor actual = image.pixelColor(point);
        if (!sameColour(actual, expected))
            qWarning().noquote() << "at" << point << describe(actual) << "instead of" << describe(expected);
        return sameColour(actual, expected);
    };
    // The middle of each side's line, and the inside.
    QVERIFY(expectAt({70, 20}, sides.contains('t') ? line : background));
    // The box spans x 20 to 119 and y 20 to 79, so 119 is its last column (20 + 100 - 1) and 79
    // its last row (20 + 60 - 1). Both lie within the 2-pixel lines.
    QVERIFY(expectAt({119, 50}, sides.contains('r') ? line : background));
    QVERIFY(expectAt({70, 79}, sides.contains('b') ? line : background));
    QVERIFY(expectAt({20, 50}, sides.contains('l') ? line : background));
    QVERIFY(expectAt({70, 50}, background));
    // The outermost corner pixel lies outside a rounded corner; a square corner is filled.
    QVERIFY(expectAt({119, 79}, roundedCorners ? outside
                                               : (sides.contains('b') || sides.contains('r')) ? line : background));
}

void TestWidgets::elevatedBoxShadowShowsInSoftwareRendering() {
    Ui ui;
    QVERIFY(ui.load(R"(Rectangle {
        color: "#ffffff"
        ElevatedBox { objectName: "box"; x: 50; y: 50; Rectangle { implicitWidth: 40; implicitHeight: 40; color: "black" } }
    })"));
    QCOMPARE(ui.find(QStringLiteral("box"))->width(), 72.0); // 16 inside on each side
    const QImage image = ui.grab();
    // Just outside the box the shadow darkens the white page; further out it has faded.
    const QColor near = image.pixelColor(86, 123);
    // The box is 72 wide and high and starts at 50, so its last row is 121. Row 123 lies just
    // below it and row 140 well clear of it, and x 86 is the middle of the box (50 + 36).
    const QColor far = image.pixelColor(86, 140);
    QVERIFY2(near.red() < 250, qPrintable(describe(near)));
    QVERIFY2(far.red() == 255, qPrintable(describe(far)));
    // x 55 is inside the box but left of the black child, which starts at 66 after the 16 of
    // padding, so this reads the box's own fill.
    QVERIFY(sameColour(image.pixelColor(55, 86), QColor(0xFAFAFA)));
}

void TestWidgets::scrollbarStateSignalsEverySet() {
    ScrollbarState state;
    QSignalSpy changes(&state, &ScrollbarState::changed);
    state.setIsScrolling(true);
    state.setIsScrolling(true); // no change, still a call
    QVERIFY(state.isActive());
    state.setIsHovering(false);
    // Three calls give three signals, the repeated value included. A listener can therefore not
    // take the signal as proof that a value has changed.
    QCOMPARE(changes.count(), 3);
}

void TestWidgets::scrollbarReportsAndTimers() {
    CustomScrollbarState bar;
    bar.setIdleDelayMs(100);
    QSignalSpy scroll(&bar, &CustomScrollbarState::scroll);
    QSignalSpy hover(&bar, &CustomScrollbarState::hover);
    QSignalSpy drag(&bar, &CustomScrollbarState::drag);
    // The thumb has three opacities: 0.1 at rest, 0.5 under the pointer and 0.6 while dragged.
    // Dragging wins over hovering, as the pointer is still on the bar when 0.6 is expected.
    QCOMPARE(bar.thumbOpacity(), 0.1);

    bar.userScroll(true);
    QCOMPARE(scroll.count(), 1);
    QCOMPARE(scroll.last().first().toBool(), true);
    // The start of scrolling is reported at once, but its end only after the idle delay, so the
    // count stays at 1 here and reaches 2 when the timer fires.
    bar.userScroll(false);
    QCOMPARE(scroll.count(), 1); // not before the delay
    QTRY_COMPARE(scroll.count(), 2);
    QCOMPARE(scroll.last().first().toBool(), false);

    bar.pointerMoved(true);
    QCOMPARE(bar.thumbOpacity(), 0.5);
    bar.thumbPressed();
    QCOMPARE(bar.thumbOpacity(), 0.6);
    bar.thumbReleased();
    QVERIFY(bar.isDragging()); // until the drag timer fires
    QTRY_VERIFY(!bar.isDragging());
    // One report for the press and one for the delayed end of the drag; the release itself reports
    // nothing.
    QCOMPARE(drag.count(), 2);

    // Moving off the scrollbar starts the hover timer once; it is not restarted by further moves.
    bar.setIdleDelayMs(300);
    // hoverTimeLeft is empty while no timer runs, so it is tested before it is read. Less than 250
    // of the 300 ms left means that at least 50 ms have passed; a restarted timer would be back
    // near 300 and fail the check after the second move.
    const auto hoverRunningOut = [&] { return bar.hoverTimeLeft() && *bar.hoverTimeLeft() < 250ms; };
    bar.pointerMoved(false);
    QVERIFY(bar.hoverTimeLeft());
    QTRY_VERIFY(hoverRunningOut());
    bar.pointerMoved(false);
    QVERIFY2(hoverRunningOut(), "a further move leaves the running hover timer alone");
    QTRY_VERIFY(!bar.isHovering());
    QCOMPARE(hover.count(), 2);
    QCOMPARE(hover.last().first().toBool(), false);
    QCOMPARE(bar.thumbOpacity(), 0.1);

    // Pressing again cancels a pending release.
    bar.thumbPressed();
    bar.thumbReleased();
    QVERIFY(bar.dragTimeLeft());
    bar.thumbPressed();
    // Without this cancellation the timer of the first release would fire during the second press
    // and end a drag that is still going on.
    QVERIFY2(!bar.dragTimeLeft(), "nothing left that could end the drag");
    QVERIFY(bar.isDragging());
}

void TestWidgets::trackStripShowsWhileScrollingAndFadesAfterwards() {
    Ui ui;
    QVERIFY(ui.load(R"(Item {
        MultiScrollbar {
            objectName: "scroller"; width: 200; height: 300
            Column {
                Repeater { model: 40; Rectangle { width: 400; height: 30; color: index % 2 ? "#dddddd" : "#bbbbbb" } }
            }
        }
    })"));
    auto* view = ui.find(QStringLiteral("multiScrollbarView"));
    QQuickItem* track = ui.find(QStringLiteral("verticalScrollbarTrack"));
    QQuickItem* horizontalTrack = ui.find(QStringLiteral("horizontalScrollbarTrack"));
    QVERIFY(view && track && horizontalTrack);
    QCOMPARE(track->opacity(), 0.0);
    QCOMPARE(track->width(), 12.0);
    QCOMPARE(track->height(), 300.0);

    // A drag with the pointer scrolls the view.
    QPoint point(100, 250);
    // Ten moves of 15 pixels take the pointer from y 250 up to 100, far enough for the view to
    // treat the press as a drag. The content is 40 rows of 30, or 1200 high in a view of 300, so
    // there is room to scroll.
    QTest::mousePress(ui.window(), Qt::LeftButton, {}, point);
    for (int i = 0; i < 10; ++i) {
        point.ry() -= 15;
        QTest::mouseMove(ui.window(), point, 16);
    }
    QTRY_VERIFY(view->property("movingVertically").toBool());
    QTRY_COMPARE(track->opacity(), 1.0);
    // The content is 400 wide in a view of 200 and could scroll sideways too, but the drag was
    // purely vertical, so only the vertical strip may show.
    QCOMPARE(horizontalTrack->opacity(), 0.0);
    // By the events' clock the release comes well after the last move: no velocity left to flick.
    QTest::mouseRelease(ui.window(), Qt::LeftButton, {}, point, 200);
    QVERIFY(!view->property("flickingVertically").toBool());
    QTRY_VERIFY(!view->property("movingVertically").toBool());

    // The strip stays until the idle delay after the scrolling is over, then fades.
    const auto* activity = track->parentItem()->property("activity").value<CustomScrollbarState*>();
    QVERIFY(activity && activity->scrollTimeLeft());
    // -1 stands for "no report yet", as an opacity lies between 0 and 1.
    qreal opacityAtIdle = -1;
    // The opacity is read inside the signal, at the very moment the idle delay ends. Polling for
    // it later could meet a strip that has already begun to fade.
    connect(activity, &CustomScrollbarState::scroll, this, [&](bool scrolling) {
        if (!scrolling)
            opacityAtIdle = track->opacity();
    });
    QElapsedTimer clock;
    // The idle timer is already running when this clock starts, so the measured times come out a
    // little shorter than the real delays. The lower bounds below have to allow for that.
    clock.start();
    QTRY_VERIFY(opacityAtIdle >= 0);
    QCOMPARE(opacityAtIdle, 1.0);
    QTRY_VERIFY(track->opacity() < 1.0);
    QVERIFY2(clock.elapsed() >= 590, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(track->opacity(), 0.0);
    QVERIFY2(clock.elapsed() >= 850, qPrintable(QString::number(clock.elapsed())));
}

void TestWidgets::logoPicture_data() {
    QTest::addColumn<QString>("logoImage");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSizeF>("size");

    // Base64 text is plain ASCII, so fromLatin1 turns it into a QString without loss.
    const QString svgBase64 = QString::fromLatin1(redSquareSvg().toBase64());
    const QString pngBase64 = QString::fromLatin1(greenPng().toBase64());
    // The kind travels through the table as an int, which QFETCH can handle without registering
    // the enum as a metatype.
    const int svg = int(LogoPicture::Kind::svg), raster = int(LogoPicture::Kind::raster);
    const int none = int(LogoPicture::Kind::none);

    QTest::newRow("Base64 raster") << pngBase64 << "" << QByteArray() << raster << QSizeF(40, 20);
    QTest::newRow("Base64 SVG text") << svgBase64 << "" << QByteArray() << svg << QSizeF(20, 10);
    // The two sources differ in both kind and size, so a result of 40 by 20 can only have come
    // from the Base64 PNG.
    QTest::newRow("Base64 wins over the file") << pngBase64 << "logo.svg" << redSquareSvg() << raster << QSizeF(40, 20);
    // The text is valid Base64 but decodes to no picture. The expected result is none: the
    // built-in logo does not step in for a broken setting.
    QTest::newRow("Base64 of neither") << QString::fromLatin1(QByteArray("plain words").toBase64()) << "" << QByteArray()
                                       << none << QSizeF();
    QTest::newRow("built-in") << "" << "" << QByteArray() << svg << QSizeF(206, 48);
    QTest::newRow("custom SVG, any case") << "" << "Brand.SVG" << redSquareSvg() << svg << QSizeF(20, 10);
    QTest::newRow("custom raster") << "" << "brand.png" << greenPng() << raster << QSizeF(40, 20);
    // The content decides here and not the name: the file is called .png but holds an SVG and must
    // be loaded as one.
    QTest::newRow("custom raster name holding SVG") << "" << "brand.png" << redSquareSvg() << svg << QSizeF(20, 10);
    // An empty byte array means that logoPicture writes no file. A name that is set but has no
    // file behind it gives none, while the built-in logo is for the case where neither setting is
    // filled.
    QTest::newRow("custom file missing") << "" << "brand.png" << QByteArray() << none << QSizeF();
}

void TestWidgets::logoPicture() {
    QFETCH(QString, logoImage);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, file);
    QFETCH(int, kind);
    QFETCH(QSizeF, size);

    QTemporaryDir custom;
    // The path is set before getLogoFilePath is called, so that the file is written into the
    // temporary directory and read back from there.
    setCustomDirectoryPathForTesting(custom.path());
    if (!file.isEmpty()) {
        // The QFile lives only inside this block. Its destructor closes it and flushes the bytes,
        // so loadLogoPicture below reads a complete file.
        QFile logo(getLogoFilePath());
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write(file);
    }
    UiSettingsModel settings = defaultUiSettingsData();
    settings.logoImage = logoImage;
    settings.kioskAppLogoFilename = fileName;
    const LogoPicture picture = loadLogoPicture(settings);
    // The override is taken back before the comparisons, because a failing QCOMPARE returns at
    // once and would leave later tests pointing at a directory that has been deleted.
    setCustomDirectoryPathForTesting({});
    QCOMPARE(int(picture.kind), kind);
    QCOMPARE(picture.naturalSize(), size);
}

void TestWidgets::base64SvgLogoIsDrawnAsSvg() {
    Ui ui;
    QQuickItem* root = ui.load(R"(Rectangle {
        color: "white"
        KioskAppState { id: appState; objectName: "appState" }
        Logo { objectName: "logo"; x: 10; y: 10; height: 42; appState: appState }
    })");
    QVERIFY(root);
    auto* appState = ui.find<KioskAppState>(QStringLiteral("appState"));
    auto* logo = ui.find<Logo>(QStringLiteral("logo"));
    QCOMPARE(logo->picture().kind, LogoPicture::Kind::svg); // the built-in one
    // The width follows from the height and the built-in picture's 206 by 48 shape: 42 * 206 / 48
    // = 180.25.
    QCOMPARE(logo->implicitWidth(), 42.0 * 206 / 48);

    UiSettingsModel settings = defaultUiSettingsData();
    settings.logoImage = QString::fromLatin1(redSquareSvg().toBase64());
    // The new settings go to the app state and not to the logo, so this also covers the logo
    // following its state. The width goes from 180.25 to 84 as the 20 by 10 picture takes over.
    appState->onChangeUiSettings(settings);
    QCOMPARE(logo->picture().kind, LogoPicture::Kind::svg);
    QCOMPARE(logo->implicitWidth(), 84.0);
    // The picture now covers x 10 to 94 and y 10 to 52, so the pixel at (50, 30) must be red and
    // the one at (100, 30), just right of it, must still be the white page.
    logo->setWidth(logo->implicitWidth());
    // The next frame draws the picture.
    QTRY_VERIFY2(sameColour(ui.grab().pixelColor(50, 30), Qt::red), qPrintable(describe(ui.grab().pixelColor(50, 30))));
    QVERIFY(sameColour(ui.grab().pixelColor(100, 30), Qt::white));
}

void TestWidgets::tintedIconsInTheAskedColourAreCached() {
    Ui ui;
    IconImageProvider provider;
    QSize size;
    // %23 is an escaped #. In a URL a bare # would start the fragment, and the colour would no
    // longer be part of the query.
    const QImage red = provider.requestImage(QStringLiteral("close?color=%23ff0000"), &size, QSize(24, 24));
    QCOMPARE(size, QSize(24, 24));
    // Only the drawing's coverage is painted, all of it in the colour (edges are translucent).
    int painted = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            const QColor pixel = red.pixelColor(x, y);
            if (pixel.alpha() >= 128) {
                ++painted;
                QVERIFY2(sameColour(pixel, Qt::red, 2), qPrintable(describe(pixel)));
            }
        }
    }
    // Guards the loop above, which would pass on an entirely transparent image without having
    // compared a single pixel.
    QVERIFY2(painted > 20, qPrintable(QString::number(painted)));
    QCOMPARE(red.pixelColor(0, 0).alpha(), 0);

    // Equal cache keys mean that both images share the same pixel data. Drawing the icon a second
    // time would give equal pixels but another key.
    QCOMPARE(provider.requestImage(QStringLiteral("close?color=%23ff0000"), &size, QSize(24, 24)).cacheKey(), red.cacheKey());
    const QImage blue = provider.requestImage(QStringLiteral("close?color=%230000ff"), &size, QSize(24, 24));
    QVERIFY(blue.cacheKey() != red.cacheKey());
    QVERIFY(sameColour(blue.pixelColor(12, 12), Qt::blue, 2));
    // A height of 0 leaves that side open, so it follows from the width: 48 gives a 48 by 48
    // image. The id also shows that the colour may be left out.
    QCOMPARE(provider.requestImage(QStringLiteral("close"), &size, QSize(48, 0)).size(), QSize(48, 48));
    // Must stand before the call that warns. It also works as a check, since the test fails if the
    // announced message never comes.
    QTest::ignoreMessage(QtWarningMsg, "No icon named no-such-icon");
    QVERIFY(provider.requestImage(QStringLiteral("no-such-icon?color=%23ff0000"), &size, QSize(24, 24)).isNull());

    // Through the Icon type, with the colour as QML writes it.
    QVERIFY(ui.load(R"(Rectangle {
        color: "white"
        Icon { x: 10; y: 10; name: "checkmark--outline"; color: "#00ff00"; size: 64 }
    })"));
    // The icon is drawn once its image has loaded.
    const auto greenPixels = [&ui] {
        // Each call grabs a new frame, so a retry sees the icon as soon as it has loaded. The
        // loops cover its 64 by 64 square from (10, 10), and only exact green counts, which leaves
        // out blended edges.
        const QImage image = ui.grab();
        int green = 0;
        for (int y = 10; y < 74; ++y) {
            for (int x = 10; x < 74; ++x)
                green += image.pixelColor(x, y).rgb() == QColor(Qt::green).rgb();
        }
        return green;
    };
    QTRY_VERIFY2(greenPixels() > 100, qPrintable(QString::number(greenPixels())));
}

void TestWidgets::iconAsksForOnePictureAtItsSize() {
    // Each picture is an SVG parsed and rasterised on the GUI thread: a layout settling its width
    // before its height must not cost a second one (nor one at a height of 1).
    struct CountingProvider : IconImageProvider {
        // Notes the size and then passes the request on to the real provider, so the icons load as
        // usual and the layout behaves as it does in the application.
        QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override {
            requests.append(requestedSize);
            return IconImageProvider::requestImage(id, size, requestedSize);
        }
        QList<QSize> requests;
    };
    Ui ui;
    auto* provider = new CountingProvider;
    // The swap has to come after the Ui has set up its engine and before the page is loaded;
    // otherwise the icons would ask the provider that was there before and nothing would be
    // counted.
    ui.engine().removeImageProvider(QStringLiteral("icon"));
    ui.engine().addImageProvider(QStringLiteral("icon"), provider); // the engine owns it
    QQuickItem* root = ui.load(R"(Column {
        Icon { name: "close"; size: 24 }
        Row { Icon { name: "search"; size: 16 } }
    })");
    QVERIFY(root);
    QTRY_COMPARE(provider->requests.size(), 2);
    // Waiting for two requests cannot show that there is no third. Drawing a frame gives a late
    // layout change the chance to cause one, and the comparison below would then find it.
    ui.grab(); // a frame drawn, whatever a layout still moves
    // The order in which the two icons load is not part of what is tested, so the requests are
    // sorted by width.
    std::sort(provider->requests.begin(), provider->requests.end(),
              [](QSize a, QSize b) { return a.width() < b.width(); });
    // Each icon asks by its width only and leaves the height at 0, so a height that settles later
    // does not change the request.
    QCOMPARE(provider->requests, (QList<QSize>{QSize(16, 0), QSize(24, 0)}));
}

void TestWidgets::galleryRendersWithoutWarnings() {
    // Every widget on one page; a broken binding or a missing icon fails here. The page is saved
    // with the other screenshots (KIOSK_TEST_SCREENSHOTS) to look at.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Ui ui;
    QQuickItem* root = ui.load(R"(Rectangle {
        color: Theme.screenBackground
        KioskAppState { id: appState }
        SnackBarHost {}
        Column {
            x: 24; y: 24; spacing: 16
            Logo { appState: appState; height: 42 }
            Row {
                spacing: 16
                Repeater {
                    model: ["fileset", "reboot--soft", "reboot--hard", "reset2", "information", "close"]
                    Icon { required property string modelData; name: modelData; color: Theme.primary; size: 32 }
                }
                LoadingIcon {}
                ShimmerWrapper {
                    width: 160; height: 32
                    LoadingContainer { width: 160; height: 32 }
                }
                TooltipWrapper {
                    message: "A tooltip"
                    Icon { name: "warning--alt"; color: Theme.warning; size: 24 }
                }
            }
            Row {
                spacing: 16
                BorderedBox {
                    width: 200; height: 80; backgroundColor: Theme.boxBackground
                    OverflowingText { text: "All sides, rounded: a text that is cut after two lines with an ellipsis"; maxLines: 2 }
                }
                BorderedBox {
                    width: 200; height: 80; borders: [BorderedBox.Bottom]; primaryBorder: true
                    OverflowingText { text: "Bottom only, square"; maxLines: 1 }
                }
                ElevatedBox {
                    Icon { name: "fileset"; color: Theme.textDark; size: 48 }
                }
            }
            ColumnGrid {
                width: 640; columnCount: 3; expandCells: true; equalHeight: true; rowSpacing: 8; columnSpacing: 8
                Repeater {
                    model: 5
                    BorderedBox {
                        required property int index
                        OverflowingText { text: "Cell " + (index + 1) + (index === 1 ? " with a much longer text" : ""); maxLines: 3; shrinkToText: true }
                    }
                }
            }
            MultiScrollbar {
                id: scroller
                width: 300; height: 120
                Column {
                    Repeater { model: 12; Text { text: "Category entry number " + index + " with a wide label to scroll"; font.family: Theme.fontFamily; height: 24 } }
                }
            }
        }
        Component.onCompleted: {
            SnackBarMessenger.showSuccess("Installation successfully requested")
            scroller.verticalState.setIsScrolling(true)
        }
    })");
    QVERIFY(root);
    QTRY_VERIFY(ui.findObject(QStringLiteral("snackBarPopup"))->property("opened").toBool());
    // The page sets the scrolling state by hand, without a drag. The strip is awaited at full
    // opacity, as is the open snack bar above, so that both are in the saved picture.
    QTRY_COMPARE(ui.find(QStringLiteral("verticalScrollbarTrack"))->opacity(), 1.0);
    const QImage image = ui.grab();
    QVERIFY(!image.isNull());
    test::UiFixture::saveScreenshot(image, QStringLiteral("widgets-gallery"));
}

void TestWidgets::refusedLinkShowsCouldNotLaunchOnly() {
    Ui ui;
    QQuickItem* root = ui.load("Item { SnackBarHost {} }");
    const QString url = QStringLiteral("tel:+41 44 000 00 00");
    // The fixture records links instead of handing them to the desktop, and one listed here is
    // refused.
    ui.openedUrls().refused << url;
    // The depth is noted before the link is opened and compared at the end, which shows that the
    // failure puts no page on the navigator besides the snack bar.
    const int depth = Navigator::of(root).depth();
    openUrl(root, url);
    const SnackBarMessenger& messenger = SnackBarMessenger::of(root);
    QTRY_VERIFY(messenger.showing());
    QCOMPARE(ui.find(QStringLiteral("snackBarText"))->property("text").toString(), "Could not launch " + url);
    QVERIFY(messenger.isError());
    QCOMPARE(messenger.waitingCount(), 0);
    QVERIFY(ui.openedUrls().opened.isEmpty());
    QCOMPARE(Navigator::of(root).depth(), depth);

    // An accepted link from QML is opened without a snack bar.
    QVERIFY(ui.load(R"(Item { objectName: "screen"; Component.onCompleted: UrlOpener.openUrl(this, "mailto:help@example.com") })"));
    QTRY_COMPARE(ui.openedUrls().opened, QStringList{"mailto:help@example.com"});
    // A further bar would have to queue behind an error bar that stays up, so a count of 0 means
    // that the accepted link added none.
    QCOMPARE(messenger.waitingCount(), 0);
}

// The rows fail in different ways: "example" could be a relative address but has no scheme, while
// the one with a space in its host has a proper scheme and is still not valid.
void TestWidgets::invalidUriThroughTheDesktopService_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("words with spaces") << "not a link";
    QTest::newRow("no scheme") << "example";
    QTest::newRow("broken host") << "http://exa mple.com";
    QTest::newRow("empty") << "";
}

void TestWidgets::invalidUriThroughTheDesktopService() {
    QFETCH(QString, url);
    DesktopOpenUrlService service;
    // The service is called directly first, where the exact exception type can be seen; through
    // openUrl only the message reaches the user.
    QCOMPARE(QCoro::waitFor(outcomeOfOpening(service, url)), QStringLiteral("InvalidUrlException"));

    // Through openUrl, on an engine whose registry has the real service.
    Ui ui;
    // A second engine is needed because the one in the Ui works with the fixture's link recorder.
    // The Ui still lends its configuration, session and notifications, so it is declared first and
    // destroyed last.
    QQmlEngine engine;
    setUpQmlEngine(engine);
    ServiceRegistry registry(ui.configuration(), ui.api(), ui.notifications(), {});
    registry.installInto(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem {}", QUrl());
    // create hands ownership to the caller. The pointer is declared after the component and the
    // engine, so the object is gone before either of them.
    std::unique_ptr<QObject> screen(component.create());
    QVERIFY(screen);
    openUrl(screen.get(), url);
    const SnackBarMessenger& messenger = SnackBarMessenger::of(screen.get());
    QTRY_VERIFY(messenger.showing());
    // No SnackBarHost is loaded on this engine, so the text is read from the messenger and not
    // from an item.
    QCOMPARE(messenger.text(), "Could not launch " + url);
}

void TestWidgets::phoneTestWaitsForTheViewToHaveASize() {
    QQuickWindow view;
    view.resize(0, 0);
    // Empty means that no answer has come yet, which must be kept apart from the answer false.
    std::optional<bool> isPhone;
    // The result goes in as a parameter and not as a capture: a capture lives in the lambda
    // object, which is gone after this statement, while the coroutine is still waiting. The
    // reference itself points at isPhone, which stays alive until the end of the test.
    [](std::optional<bool>& out) -> QCoro::Task<> { out = co_await getIsPhoneAsync(); }(isPhone);
    // Kept as a sleep: the wait polls the view's size and shows nothing between its polls.
    QTest::qWait(200);
    QVERIFY(!isPhone);
    // Giving the window a size is what lets the wait end, and 400 by 300 must count as not being a
    // phone.
    view.resize(400, 300);
    QTRY_VERIFY(isPhone);
    QCOMPARE(*isPhone, false);
}

// Supplies main, which creates the application object and runs the slots. The class is declared in
// a .cpp file, so its moc output has to be included after it for Q_OBJECT to link.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
