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

    function escaped(text: string): string {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
    }

    // The parts that are not empty, the separator between them.
    function joined(first: string, second: string, third: string, separator: string): string {
        let result = first
        for (const part of [second, third]) {
            if (part.length > 0)
                result = result.length > 0 ? result + separator + part : part
        }
        return result
    }

    textFormat: Text.StyledText
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: joined(before, bold, after, " ")
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyLargeSize
    color: Theme.onSurface
    text: joined(escaped(before), bold.length > 0 ? "<b>" + escaped(bold) + "</b>" : "", escaped(after), "&nbsp;")
}
