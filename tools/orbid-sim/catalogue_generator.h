// Deterministic synthetic catalogues for load tests and benchmarks.
#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace orbidsim {

struct GeneratorOptions {
    int filesetCount = 200;
    bool withIcons = true;
    // Approximate length of each fileset's Base64 icon text.
    int iconBytes = 10 * 1024;
};

// A whole catalogue in the simulator's catalogue file format; the same options always give the same
// catalogue.
QJsonObject generateCatalogue(const GeneratorOptions& options);

// The compact JSON text of a complete controller state envelope built from generateCatalogue().
QByteArray generateControllerStateMessage(const GeneratorOptions& options);

} // namespace orbidsim
