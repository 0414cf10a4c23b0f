import QtQuick
import Velbrook.Kiosk

// The loading look: a highlight sweeps across the placeholders inside, from the shimmer base
// colour to the highlight colour and back. The software renderer has no masking effects, so the
// placeholders (LoadingContainer) paint the sweep themselves from this wrapper's phase.
//
//   ShimmerWrapper { width: 200; height: 60; LoadingContainer { width: 200; height: 20 } }
Item {
    id: wrapper

    // 0 → 1 once per sweep; LoadingContainer finds its wrapper by this property.
    property real shimmerPhase
    readonly property color baseColor: Theme.shimmerBase
    readonly property color highlightColor: Theme.shimmerHighlight
    // Half width of the highlight band.
    readonly property real bandHalfWidth: Math.max(width, 1) * 0.3

    implicitWidth: childrenRect.x + childrenRect.width
    implicitHeight: childrenRect.y + childrenRect.height

    // The colour at a horizontal position of the wrapper.
    function colorAt(x) {
        const travel = width + 2 * bandHalfWidth
        const centre = shimmerPhase * travel - bandHalfWidth
        const t = Math.max(0, 1 - Math.abs(x - centre) / bandHalfWidth)
        return Qt.rgba(baseColor.r + (highlightColor.r - baseColor.r) * t,
                       baseColor.g + (highlightColor.g - baseColor.g) * t,
                       baseColor.b + (highlightColor.b - baseColor.b) * t, 1)
    }

    NumberAnimation on shimmerPhase {
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        // Only while someone can see it: a hidden window's animations tick all the same.
        running: wrapper.visible && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    }
}
