#pragma once

#include "utils/kiosk_exception.h"

namespace kiosk {

// The configuration file as a whole could not be read or understood.
// Text form: "ConfigReaderException: " + message.
class ConfigReaderException : public KioskException {
public:
    using KioskException::KioskException;
    QString typeName() const override { return QStringLiteral("ConfigReaderException"); }
};

} // namespace kiosk
