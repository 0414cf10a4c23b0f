#pragma once

// Tells the user how a finished request of a fileset ended: a snack bar, or the installation-failed
// or licence-needed dialog. Screens call it after every load of a fileset:
//
//   for (const FilesetModel& fileset : filesets) reportFilesetStatus(this, fileset);
//
// Dialogs opened while another such dialog is still open get a transparent barrier.

#include "gen_l10n/app_localizations.h"
#include "models/fileset_model.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace kiosk {

// The texts of a failure dialog.
struct FailureMessage {
    QString title;
    QString description;
    std::optional<QString> note; // only for the three VPP-user failures

    // {"title", "description"} and, with a note, "note".
    QVariantMap toVariantMap() const;
    bool operator==(const FailureMessage&) const = default;
};

// The message of a failure shown in a dialog; none for statuses that are not shown in one.
std::optional<FailureMessage> getErrorMessage(const FilesetModelBase& model, const Translate& texts = translate());

// Whether the installation-failed dialog offers "Try Again".
bool isRetryStatus(const FilesetModelBase& model);

void reportFilesetStatus(const QObject* context, const FilesetModelBase& model);

} // namespace kiosk
