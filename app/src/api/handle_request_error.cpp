#include "api/handle_request_error.h"

#include "utils/logging/logger.h"

#include <simdjson.h>

namespace kiosk {

void throwForRequestFailure(const HttpRequestException& failure, DeviceLockedState& deviceLockedState) {
    const QString url = failure.url().toString();
    switch (failure.kind()) {
    case HttpRequestException::Kind::cancelled:
        throw ServerApiCancelledException();
    case HttpRequestException::Kind::badResponseFormat:
        logger().e(QStringLiteral("Failed to parse response of URL: ") + url, failure);
        throw ServerApiBadFormatException();
    case HttpRequestException::Kind::noResponse:
        logger().e(QStringLiteral("Failed to contact URL: ") + url, failure);
        throw ServerApiException(failure.message());
    case HttpRequestException::Kind::errorStatus:
        break;
    }
    if (failure.statusCode() == 423) {
        deviceLockedState.locked = true;
        throw ServerApiDeviceLockedException();
    }
    logger().e(QStringLiteral("Failed to contact URL: %1. Status code: %2. Response body: %3")
                   .arg(url)
                   .arg(failure.statusCode())
                   .arg(QString::fromUtf8(failure.body())),
               failure);
    // A JSON object body speaks for itself: its "detail" text, or no detail when that is absent,
    // null or not text. Any other body is described by the client's own failure text.
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    const QByteArray& body = failure.body();
    if (parser.parse(body.constData(), size_t(body.size())).get(object) != simdjson::SUCCESS)
        throw ServerApiException(failure.message());
    std::string_view detail;
    if (object.at_key("detail").get(detail) != simdjson::SUCCESS)
        throw ServerApiException();
    throw ServerApiException(QString::fromUtf8(detail.data(), qsizetype(detail.size())));
}

} // namespace kiosk
