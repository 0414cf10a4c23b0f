/*
 * Points HOME at a temporary folder for as long as a ScratchHome lives, then puts the old value
 * back, or unsets it if there was none.
 */
#include "test_support.h"

#include <QFile>
#include <QtGlobal>

namespace kiosk::test {

ScratchHome::ScratchHome() : m_hadHome(qEnvironmentVariableIsSet("HOME")) {
    m_previousHome = qgetenv("HOME");
    qputenv("HOME", m_dir.path().toLocal8Bit());
}

bool ScratchHome::useDaemonAt(quint16 kioskPort) const {
    const QString plistPath = path() + QStringLiteral("/orbid.plist");
    QFile plist(plistPath);
    if (!plist.open(QIODevice::WriteOnly))
        return false;
    plist.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                               "<key>kioskPort</key><integer>%1</integer></dict></plist>\n")
                    .arg(kioskPort)
                    .toUtf8());
    // QFile buffers, so a failed write may show only here; the variable is set once the contents
    // are out.
    if (!plist.flush())
        return false;
    qputenv("VELBROOK_ORBID_PLIST", QFile::encodeName(plistPath));
    return true;
}

ScratchHome::~ScratchHome() {
    if (m_hadHome)
        qputenv("HOME", m_previousHome);
    else
        qunsetenv("HOME");
}

} // namespace kiosk::test
