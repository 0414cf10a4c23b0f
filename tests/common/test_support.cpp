/*
 * Points HOME at a temporary folder for the object's lifetime, then restores the old value or
 * unsets it.
 */
#include "test_support.h"

#include <QtGlobal>

namespace kiosk::test {

ScratchHome::ScratchHome() : m_hadHome(qEnvironmentVariableIsSet("HOME")) {
    m_previousHome = qgetenv("HOME");
    qputenv("HOME", m_dir.path().toLocal8Bit());
}

ScratchHome::~ScratchHome() {
    if (m_hadHome)
        qputenv("HOME", m_previousHome);
    else
        qunsetenv("HOME");
}

} // namespace kiosk::test
