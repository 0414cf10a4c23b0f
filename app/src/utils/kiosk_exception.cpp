/*
 * Caches the toString() text so the pointer from what() outlives the call.
 */
#include "kiosk_exception.h"

namespace kiosk {

const char* KioskException::what() const noexcept {
    if (m_what.isEmpty())
        m_what = toString().toUtf8();
    return m_what.constData();
}

} // namespace kiosk
