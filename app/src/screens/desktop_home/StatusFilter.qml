import QtQuick
import Velbrook.Kiosk

// The status control. It keeps its own shown entry, starting with "All Statuses".
FilterDropDown {
    id: statusFilter

    required property DesktopHomeScreenState home

    objectName: "statusFilter"
    model: [
        { label: Texts.allStatuses, icon: "", value: DesktopHomeScreenState.AllStatuses },
        { label: Texts.installed, icon: "", value: DesktopHomeScreenState.Installed },
        { label: Texts.notInstalled, icon: "", value: DesktopHomeScreenState.NotInstalled }
    ]
    onActivated: index => home.setStatusFilter(model[index].value)
}
