import QtQuick
import Velbrook.Kiosk

// The type control: "All Types", then the types of the loaded list.
FilterDropDown {
    id: typeFilter

    required property DesktopHomeScreenState home

    objectName: "typeFilter"
    model: home.typeOptions
    currentIndex: Math.max(0, model.findIndex(option => option.value === home.selectedType))
    onActivated: index => home.setTypeFilter(model[index].value)
}
