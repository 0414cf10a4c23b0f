#pragma once

// What to tell the user about a fileset's finished request, and the failure texts of a status.
//
//   FilesetStatusAnnouncement a = takeFilesetStatusAnnouncement(model);  // clears shouldReport
//   switch (a.kind) {
//   case FilesetStatusAnnouncement::Kind::successMessage: showSnackBar(a.text, success); break;
//   case FilesetStatusAnnouncement::Kind::installationFailedDialog:
//       openInstallationFailedDialog(model, a.retryOffered);  break;
//   ...
//   }
//   std::optional<QString> problem = getInstallationErrorMessage(status, installability, uninstallability);
//
// The screens display the announcement; stacked failure dialogs ask FailureDialogStack for their barrier.

#include "gen_l10n/app_localizations.h"
#include "models/fileset_model.h"

#include <algorithm>
#include <optional>

namespace kiosk {

// The one-line explanation of a failure: the dependency problems first, then by status; none for a
// status without a failure text.
std::optional<QString> getInstallationErrorMessage(FilesetStatus status,
                                                   std::optional<FilesetInstallability> installability,
                                                   std::optional<FilesetInstallability> uninstallability,
                                                   const Translate& texts = translate());

struct FilesetStatusAnnouncement {
    enum class Kind {
        nothing,
        successMessage,           // snack bar of the success kind with text
        errorMessage,             // snack bar of the error kind with text
        installationFailedDialog, // for the model; retryOffered tells whether it may reinstall
        licenceNeededDialog,      // for the model
    };

    Kind kind = Kind::nothing;
    QString text;
    bool retryOffered = false;

    bool operator==(const FilesetStatusAnnouncement&) const = default;
};

// The announcement of the model's finished request, if one is still due; the tracker then counts it as
// told (shouldReport cleared).
FilesetStatusAnnouncement takeFilesetStatusAnnouncement(const FilesetModelBase& model,
                                                        const Translate& texts = translate());

// Failure dialogs still open: a dialog opened on top of another gets a transparent barrier, so the
// screen is not darkened twice.
class FailureDialogStack {
public:
    static FailureDialogStack& shared();

    // Whether a dialog opened now needs the transparent barrier.
    bool needsTransparentBarrier() const { return m_openDialogs > 0; }
    void dialogOpened() { ++m_openDialogs; }
    // A close without a matching open is ignored, so the count never goes below zero.
    void dialogClosed() { m_openDialogs = std::max(0, m_openDialogs - 1); }
    int openDialogs() const { return m_openDialogs; }

private:
    int m_openDialogs = 0;
};

} // namespace kiosk
