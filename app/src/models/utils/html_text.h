#pragma once

// Fileset descriptions arrive as HTML; the list shows their text only.
//
//   convertHtmlToPlainString("<p>Hello <b>world</b> &amp; more</p>")   // "Hello world & more"

#include <QString>

namespace kiosk {

// The text content of the document's body: every text of the body's descendants in document
// order, tags and comments removed, character references resolved; the head's texts (its title,
// for one) are not part of it. Texts on either side of a line-breaking element (a paragraph, a
// list item, a line break) are kept apart by one space.
QString convertHtmlToPlainString(const QString& html);

} // namespace kiosk
