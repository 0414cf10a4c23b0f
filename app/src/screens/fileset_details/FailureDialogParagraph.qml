import QtQuick
import Velbrook.Kiosk

// One paragraph of a failure dialog's text: plain text, a bold part and plain text again, the
// parts a small gap apart, wrapping as one text.
//
//   FailureDialogParagraph { before: message.title; bold: filesetTitle }
Text {
    property string before
    property string bold
    property string after

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: [before, bold, after].filter(part => part.length > 0).join(" ")
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyLargeSize
    color: Theme.onSurface
    text: [escaped(before), bold.length > 0 ? "<b>" + escaped(bold) + "</b>" : "", escaped(after)]
          .filter(part => part.length > 0).join("&nbsp;")
}
