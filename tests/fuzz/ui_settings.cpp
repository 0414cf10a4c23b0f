// The branding file settings.json: any text gives either no settings or a complete record, with
// every wrong-typed key replaced by its default, and a primary colour that is a real colour.

#include "fuzz_support.h"
#include "models/ui_settings_model.h"
#include "models/utils/json_object_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kiosk;
    fuzz::logEverything();
    const QByteArray bytes = fuzz::paddedCopy(data, size);
    simdjson::dom::parser parser;
    UiSettingsModel settings;
    try {
        settings = UiSettingsModel::fromJson(parseJsonObject(parser, bytes));
    } catch (const JsonDecodeException&) {
        return 0;
    }
    if (!settings.primaryColor.isValid())
        fuzz::fuzzFailure("the settings hold an invalid primary colour", QByteArray(bytes));
    (void)settings.logoChoice();
    return 0;
}
