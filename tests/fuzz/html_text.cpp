// Fileset descriptions are HTML from the management server, turned into the list's plain text.
// Any text must convert, and text without markup or references must come back as it was.

#include "fuzz_support.h"
#include "models/utils/html_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kiosk::fuzz::logEverything();
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = kiosk::convertHtmlToPlainString(html);
    const bool plain = !html.contains(u'<') && !html.contains(u'&') && !html.contains(u'\r');
    if (plain && text != html)
        kiosk::fuzz::fuzzFailure("text without markup changed", (html + u'\n' + text).toUtf8());
    return 0;
}
