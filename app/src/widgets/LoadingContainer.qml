import QtQuick
import Velbrook.Kiosk

// A placeholder box while something loads: white with rounded corners; inside a ShimmerWrapper it
// shows the wrapper's sweeping highlight instead.
Rectangle {
    id: box

    readonly property ShimmerWrapper shimmer: findShimmer(box.parent)

    function findShimmer(item) {
        for (let p = item; p; p = p.parent) {
            if (p.shimmerPhase !== undefined)
                return p
        }
        return null
    }

    // Gradient stop positions must lie within the box: the sweep is sampled at the box's edges and
    // at the band's edges and centre where they fall inside.
    function stopAt(index) {
        const left = box.shimmer.mapFromItem(box, 0, 0).x
        const band = box.shimmer.bandHalfWidth
        const travel = box.shimmer.width + 2 * band
        const centre = box.shimmer.shimmerPhase * travel - band
        const points = [left, centre - band, centre, centre + band, left + box.width]
        const x = Math.min(Math.max(points[index], left), left + box.width)
        return { position: box.width > 0 ? (x - left) / box.width : 0, color: box.shimmer.colorAt(x) }
    }

    radius: 8
    color: "white"
    gradient: shimmer ? sweep : undefined

    Gradient {
        id: sweep
        orientation: Gradient.Horizontal
        GradientStop { position: box.shimmer ? box.stopAt(0).position : 0; color: box.shimmer ? box.stopAt(0).color : "white" }
        GradientStop { position: box.shimmer ? box.stopAt(1).position : 0; color: box.shimmer ? box.stopAt(1).color : "white" }
        GradientStop { position: box.shimmer ? box.stopAt(2).position : 0; color: box.shimmer ? box.stopAt(2).color : "white" }
        GradientStop { position: box.shimmer ? box.stopAt(3).position : 0; color: box.shimmer ? box.stopAt(3).color : "white" }
        GradientStop { position: box.shimmer ? box.stopAt(4).position : 1; color: box.shimmer ? box.stopAt(4).color : "white" }
    }
}
