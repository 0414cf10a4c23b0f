/*
 * Turns the announcement taken for a loaded fileset into a snack bar, a desktop notification or a
 * failure dialog. reportFilesetStatus picks the form and asks RequestOutcomeNotifier whether the
 * window is hidden. For a dialog it gathers the texts through getErrorMessage and starts
 * openFailureDialog, a coroutine that goes on after the call has returned, waits for the user's
 * answer and may send a new install request. The failure dialogs share one FailureDialogStack,
 * which decides whether the next one dims what lies behind it.
 */
#include "screens/fileset_details/report_fileset_status.h"

#include "models/fileset_status_report.h"
#include "api/server_api_exception.h"
#include "services/registry/service_registry.h"
#include "widgets/notices/open_dialog.h"
#include "screens/request_outcome_notifier.h"
#include "widgets/snack_bar.h"

#include <QCoro/QCoroTask>

namespace kiosk {

QVariantMap FailureMessage::toVariantMap() const {
    QVariantMap map{{QStringLiteral("title"), title}, {QStringLiteral("description"), description}};
    if (note)
        map.insert(QStringLiteral("note"), *note);
    return map;
}

// The two dependency checks come before the status and win over it: a fileset with
// installationError and dependencyIsNotInstallable gets the text about its dependency, not the
// general installation failure. isRetryStatus rules out the same two cases, so a change to this
// precedence belongs in both.
std::optional<FailureMessage> getErrorMessage(const FilesetModelBase& model, const Translate& texts) {
    const QString unableToProcess = texts.unableToProcessLicenseFor();
    if (model.installability() == FilesetInstallability::dependencyIsNotInstallable)
        return FailureMessage{unableToProcess, texts.filesetHasUninstallableDependencyContactAdmin(), {}};
    if (model.uninstallability() == FilesetInstallability::dependentIsInstalled)
        return FailureMessage{unableToProcess, texts.dependentFilesetStillInstalledContactAdmin(), {}};
    switch (model.status()) {
    case FilesetStatus::installationError:
        return FailureMessage{texts.problemWhileTryingToInstall(), texts.pleaseTryAgainOrContactAdmin(), {}};
    case FilesetStatus::appStoreFatalError:
        return FailureMessage{unableToProcess, texts.appStoreFatalErrorContactAdmin(), {}};
    case FilesetStatus::appStoreNotEnoughLicenses:
        return FailureMessage{unableToProcess, texts.appStoreNotEnoughLicensesContactAdmin(), {}};
    case FilesetStatus::appStoreNoVppToken:
        return FailureMessage{unableToProcess, texts.appStoreNoVppTokenContactAdmin(), {}};
    case FilesetStatus::appStoreAssetNotDeviceAssignable:
        return FailureMessage{unableToProcess, texts.appStoreAssetNotDeviceAssignableContactAdmin(), {}};
    case FilesetStatus::mdmEnrollmentMissing:
        return FailureMessage{unableToProcess, texts.mdmEnrollmentMissingContactAdmin(), {}};
    case FilesetStatus::invalid:
        return FailureMessage{unableToProcess, texts.unknownErrorContactAdmin(), {}};
    case FilesetStatus::appStoreNoVppUser:
        return FailureMessage{texts.organizationInviteNeeded(), texts.canBeDownloadedAfterJoining(),
                              texts.askYourAdminForInvite()};
    case FilesetStatus::appStoreVppUserNotAssociated:
        return FailureMessage{texts.vppLicenseNeeded(), texts.canBeDownloadedAfterJoining(),
                              texts.changesMayTakeTimeAfterJoining()};
    case FilesetStatus::appStoreVppUserIsRetired:
        return FailureMessage{texts.vppUserIsRetired(), texts.canBeDownloadedAfterJoining(),
                              texts.askYourAdminForInvite()};
    // Callers in this file replace nullopt with an empty FailureMessage, so a status that gets a
    // dialog but has no case here would show blank texts.
    default:
        return std::nullopt;
    }
}

// For example, installationError alone gives true, while installationError with
// dependentIsInstalled gives false, since repeating the request would not remove the dependency
// problem.
bool isRetryStatus(const FilesetModelBase& model) {
    const FilesetStatus status = model.status();
    const bool retryable = status == FilesetStatus::installationError || status == FilesetStatus::invalid ||
                           status == FilesetStatus::appStoreFatalError;
    return retryable && model.installability() != FilesetInstallability::dependencyIsNotInstallable &&
           model.uninstallability() != FilesetInstallability::dependentIsInstalled;
}

namespace {

// What a failure dialog shows of its fileset.
QVariantMap dialogProperties(const FilesetModelBase& model) {
    QVariantMap properties{
        {QStringLiteral("filesetTitle"), model.title()},
        {QStringLiteral("iconUrl"), model.iconUrl().value_or(QString())},
        {QStringLiteral("iconData"), model.iconData().value_or(QByteArray())},
        {QStringLiteral("message"), getErrorMessage(model).value_or(FailureMessage()).toVariantMap()},
    };
    return properties;
}

// Callers drop the returned task and do not wait for it; a QCoro task starts at once and carries
// on without its handle. The properties and the revision are therefore passed by value, to live in
// the coroutine's frame, and the model is not passed at all. The context is used only up to the
// opening of the dialog, which is why serverApi is fetched before the wait.
QCoro::Task<> openFailureDialog(const QObject* context, Navigator::Destination dialog, QVariantMap properties,
                                std::optional<qint64> retryRevision) {
    ServerApi& serverApi = ServiceRegistry::of(context).serverApi();
    FailureDialogStack& stack = FailureDialogStack::shared();
    Navigator::DialogOptions options;
    // Asked before dialogOpened() registers this dialog, so that the answer depends on the dialogs
    // already open and not on this one.
    options.dimmed = !stack.needsTransparentBarrier();
    stack.dialogOpened();
    const QVariant tryAgain = co_await openDialog(context, dialog, std::move(properties), options);
    stack.dialogClosed();
    // Both are needed to retry: the dialog must return true and the caller must have given a
    // revision. A dialog closed without a result yields an invalid QVariant, which toBool() reads
    // as false.
    if (!tryAgain.toBool() || !retryRevision)
        co_return;
    try {
        co_await serverApi.installFileset(*retryRevision);
    } catch (const ServerApiException& error) {
        // The next load shows the fileset's status; a failed retry has nothing more to tell.
        qWarning().noquote() << "Retrying the installation of" << *retryRevision << "failed:" << error.toString();
    }
}

} // namespace

void reportFilesetStatus(const QObject* context, const FilesetModelBase& model) {
    const FilesetStatusAnnouncement announcement = takeFilesetStatusAnnouncement(model);
    using Kind = FilesetStatusAnnouncement::Kind;
    if (announcement.kind == Kind::nothing)
        return;
    RequestOutcomeNotifier& notifier = RequestOutcomeNotifier::of(context);
    // The message kinds end in this switch; the dialog kinds break out of it and reach the second
    // switch below.
    switch (announcement.kind) {
    case Kind::successMessage:
        // A hidden window's snack bar would go unseen: the desktop notification takes its place.
        if (!notifier.notifyIfHidden(context, model, announcement.text, false))
            showSnackBar(context, announcement.text, SnackBarType::success);
        return;
    case Kind::errorMessage:
        if (!notifier.notifyIfHidden(context, model, announcement.text, true))
            showSnackBar(context, announcement.text, SnackBarType::error);
        return;
    default:
        break;
    }
    // The dialogs wait for the user in any case; a hidden window also tells the outcome through a
    // notification carrying the dialog's explanation.
    notifier.notifyIfHidden(context, model, getErrorMessage(model).value_or(FailureMessage()).description, true);
    switch (announcement.kind) {
    case Kind::installationFailedDialog: {
        QVariantMap properties = dialogProperties(model);
        // With the status invalid and no dependency problem, both flags are true; with
        // installationError the label is off and the retry stays on.
        properties.insert(QStringLiteral("showErrorLabel"), model.status() != FilesetStatus::installationError);
        properties.insert(QStringLiteral("retryShown"), isRetryStatus(model));
        // Without a revision the coroutine ends when the dialog closes, whatever the user chose.
        openFailureDialog(context, Navigator::InstallationFailedDialog, std::move(properties),
                          announcement.retryOffered ? std::optional(model.filesetRevisionId()) : std::nullopt);
        return;
    }
    case Kind::licenceNeededDialog:
        openFailureDialog(context, Navigator::VppLicenseNeededDialog, dialogProperties(model), std::nullopt);
        return;
    default:
        return;
    }
}

} // namespace kiosk
