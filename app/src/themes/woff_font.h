// The bundled font ships as WOFF: zlib-compressed tables. FreeType would inflate a face's whole
// file again on the GUI thread each time it opens the face for a new font engine, in the middle of
// the first frame's text layout; unpacking once where the faces are registered avoids that.
#pragma once

#include <QByteArray>

namespace kiosk {

// The plain TrueType/OpenType file that a WOFF 1.0 file packs; empty when the data is not a
// well-formed WOFF 1.0 file.
QByteArray sfntFromWoff(const QByteArray& woff);

} // namespace kiosk
