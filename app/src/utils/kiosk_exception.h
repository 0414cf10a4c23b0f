#pragma once

#include <QString>

#include <exception>
#include <memory>

namespace kiosk {

// Base of the kiosk's own exceptions. Each names its type and has a text form,
// which is what the log writes after "### " (type name, ": ", text form).
class KioskException : public std::exception {
public:
    explicit KioskException(QString message) : m_message(std::move(message)) {}

    const QString& message() const { return m_message; }
    // Name of the concrete type, as shown in log lines.
    virtual QString typeName() const = 0;
    // Text form; by default the type name followed by ": " and the message.
    virtual QString toString() const { return typeName() + QStringLiteral(": ") + m_message; }
    // The exception that led to this one, if any.
    virtual std::shared_ptr<const KioskException> cause() const { return nullptr; }

    const char* what() const noexcept override;

private:
    QString m_message;
    mutable QByteArray m_what;
};

} // namespace kiosk
