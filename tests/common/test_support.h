#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kiosk::test {

// A scratch HOME for a test: the log and anything else written under $HOME
// lands in a temporary folder that is removed afterwards.
class ScratchHome {
public:
    ScratchHome();
    ~ScratchHome();
    QString path() const { return m_dir.path(); }
    // Writes a daemon configuration naming the kiosk port into this HOME and points the kiosk at
    // it; false when the file cannot be written.
    bool useDaemonAt(quint16 kioskPort) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousHome;
    bool m_hadHome = false;
};

} // namespace kiosk::test
