/*
 * Works out which action button a fileset gets and carries out the requests behind it.
 * filesetActionControl() turns a status, the fileset, the connection and the options into a
 * description of the control; updateControl() calls it when an input changes and emits only if the
 * result differs. m_status normally follows the fileset's shared status, but a request overrides
 * it until the tracker next reports a change. Presses pass through checkConnection() before a
 * coroutine sends the request. A control is built only once there are both a fileset and, from
 * componentComplete() on, a server API.
 */
#include "screens/fileset_details/fileset_actions_state.h"

#include "api/server_api.h"
#include "api/server_api_exception.h"
#include "gen_l10n/app_localizations.h"
#include "services/registry/service_registry.h"
#include "widgets/notices/connection_watcher.h"
#include "widgets/notices/open_dialog.h"
#include "widgets/open_url.h"
#include "widgets/snack_bar.h"

namespace kiosk {

namespace {

// A colour name, not a colour value; it serves text, icon and border alike so that they match.
const QString kTextDark = QStringLiteral("textDark");

} // namespace

// The position in the returned list matters, since pressSplitAction() receives it as an index. A
// VPP fileset gets at most the store link and never a reinstall. The given status is the control's
// own, while fileset.status() is the shared one, so an install error in the shared status offers a
// reinstall even when the control already shows something else.
QList<SplitButtonModel> getSplitActions(FilesetStatus status, const FilesetModelBase& fileset,
                                        bool showSplitActions) {
    QList<SplitButtonModel> actions;
    if (!showSplitActions)
        return actions;
    if (fileset.isVpp() && fileset.itunesStoreUrl())
        actions.append({translate().goToAppStore(), QStringLiteral("launch"), SplitButtonModel::Action::goToAppStore});
    if (fileset.isVpp())
        return actions;
    if (status == FilesetStatus::uninstallationError || status == FilesetStatus::installed ||
        isInstallErrorStatus(fileset.status()))
        actions.append({translate().reinstall(), QStringLiteral("reset"), SplitButtonModel::Action::reinstall});
    return actions;
}

// Depends on its arguments and the current translations alone, so equal inputs give equal controls
// and updateControl() can compare results. While disconnected, install and uninstall stay
// pressable whatever the installability says, because press() checks the connection first.
FilesetActionControl filesetActionControl(FilesetStatus status, const FilesetModelBase& fileset, bool connected,
                                          FilesetActionOptions options) {
    using Kind = FilesetActionControl::Kind;
    using Press = FilesetActionControl::Press;
    const Translate& texts = translate();
    FilesetActionControl control;
    switch (status) {
    case FilesetStatus::uninitialized:
        // No status is known yet: nothing sensible can be offered.
        return control;
    case FilesetStatus::installationRequestSent:
    case FilesetStatus::uninstallationRequestSent:
        // No press action is set here, so a second request cannot be started while the first
        // awaits its answer.
        control.kind = Kind::progress;
        control.model.text = texts.requesting();
        return control;
    case FilesetStatus::installed:
    case FilesetStatus::uninstallationError:
        control.kind = Kind::button;
        // Has to come before the model, because the icon depends on it. With icons and split
        // actions on, an installed non-VPP fileset gets a reinstall entry and so no trash can; a
        // VPP fileset without a store link has an empty list and keeps the icon.
        control.splitActions = getSplitActions(status, fileset, options.showSplitActions);
        control.model = {.text = texts.uninstall(),
                         .icon = options.showIcons && control.splitActions.isEmpty() ? QStringLiteral("trash-can")
                                                                                     : QString(),
                         .iconColor = kTextDark,
                         .foregroundColor = kTextDark,
                         .backgroundColor = QStringLiteral("surface"),
                         .borderColor = kTextDark};
        if (!connected || fileset.uninstallability() == FilesetInstallability::uninstallable)
            control.onPressed = Press::confirmUninstall;
        control.isSecondary = true;
        return control;
    // Both pending states show a button without a press action: the request is already made and
    // can only be watched.
    case FilesetStatus::pendingInstallation:
    case FilesetStatus::pendingUninstallation: {
        const bool installing = status == FilesetStatus::pendingInstallation;
        control.kind = Kind::button;
        // The daemon's progress belongs to the shared status; the control's own pending status after
        // a request shows it as soon as the daemon reports one.
        if (const std::optional<double> progress = fileset.statusModel().shownProgress())
            control.progressPercent = progressPercent(*progress);
        // Without a reported progress the text is the plain one; otherwise it includes the
        // percentage.
        control.model.text = !control.progressPercent ? (installing ? texts.requested() : texts.uninstalling())
                             : installing ? texts.requestedWithProgress(*control.progressPercent)
                                          : texts.uninstallingWithProgress(*control.progressPercent);
        if (installing) {
            control.isSecondary = true;
            control.splitActions = getSplitActions(status, fileset, options.showSplitActions);
        }
        return control;
    }
    // A status added to the enum without its own case also ends up here and is offered for
    // installation.
    default: // not installed, and every failure
        control.kind = Kind::button;
        // Settled before enabled() is asked for the icon colour below; keep this order.
        if (!connected || fileset.installability() == FilesetInstallability::installable)
            control.onPressed = Press::install;
        control.model.text = texts.install();
        if (options.showIcons) {
            control.model.icon = QStringLiteral("download");
            control.model.iconColor = control.enabled() ? QStringLiteral("onPrimary") : kTextDark;
        }
        // In this case the button has no press action either: connected, with an installability
        // other than installable, the condition above fails.
        control.isSecondary =
            connected && fileset.installability() == FilesetInstallability::deviceRequiresMDMEnrolment;
        control.splitActions = getSplitActions(status, fileset, options.showSplitActions);
        return control;
    }
}

FilesetActionsState::FilesetActionsState(QObject* parent) : QObject(parent) {}

FilesetActionsState::~FilesetActionsState() = default;

// The pointer leads into m_fileset and is valid only until the next setFileset(), so it must not
// be kept across a co_await. It is null when no fileset is set.
const FilesetModelBase* FilesetActionsState::model() const {
    return std::visit([](const auto& value) -> const FilesetModelBase* {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
            return nullptr;
        else
            return &value;
    }, m_fileset);
}

QVariant FilesetActionsState::fileset() const {
    if (const auto* list = std::get_if<FilesetModel>(&m_fileset))
        return QVariant::fromValue(*list);
    if (const auto* details = std::get_if<FilesetDetailsModel>(&m_fileset))
        return QVariant::fromValue(*details);
    return {};
}

// The type has to match exactly, because constData() is cast without conversion. Anything else,
// including an empty QVariant, clears the fileset, and the control goes back to its default.
void FilesetActionsState::setFileset(const QVariant& fileset) {
    if (fileset.metaType() == QMetaType::fromType<FilesetModel>())
        m_fileset = *static_cast<const FilesetModel*>(fileset.constData());
    else if (fileset.metaType() == QMetaType::fromType<FilesetDetailsModel>())
        m_fileset = *static_cast<const FilesetDetailsModel*>(fileset.constData());
    else
        m_fileset = std::monostate();
    // Given new inputs, the control shows the shared status again and follows its tracker.
    disconnect(m_trackerConnection);
    // The old tracker was disconnected just before; otherwise changes of the previous fileset
    // would still reset the status of this one.
    if (const FilesetModelBase* model = this->model())
        m_trackerConnection = connect(&model->statusModel(), &FilesetInstallationStatusModel::changed, this,
                                      &FilesetActionsState::followSharedStatus);
    emit filesetChanged();
    // Drops a status left over from a request for the previous fileset.
    followSharedStatus();
}

// Setting the same value again is harmless, since updateControl() emits only for a control that
// differs.
void FilesetActionsState::setShowIcons(bool showIcons) {
    m_options.showIcons = showIcons;
    updateControl();
}

void FilesetActionsState::setShowSplitActions(bool showSplitActions) {
    m_options.showSplitActions = showSplitActions;
    updateControl();
}

// Gives -1 when there is no fileset.
qint64 FilesetActionsState::filesetId() const {
    const FilesetModelBase* model = this->model();
    return model ? model->filesetRevisionId() : -1;
}

QString FilesetActionsState::filesetTitle() const {
    const FilesetModelBase* model = this->model();
    return model ? model->title() : QString();
}

QString FilesetActionsState::controlKind() const {
    switch (m_control.kind) {
    case FilesetActionControl::Kind::none:
        return QStringLiteral("none");
    case FilesetActionControl::Kind::progress:
        return QStringLiteral("progress");
    case FilesetActionControl::Kind::button:
        return QStringLiteral("button");
    }
    Q_UNREACHABLE();
}

// Only text and icon go to QML, in the same order as in m_control, so the index of an entry can be
// handed back to pressSplitAction().
QVariantList FilesetActionsState::splitActionsForQml() const {
    QVariantList actions;
    for (const SplitButtonModel& action : m_control.splitActions)
        actions.append(QVariantMap{{QStringLiteral("text"), action.text}, {QStringLiteral("icon"), action.icon}});
    return actions;
}

// Chosen by the control's own status; apart from a pending uninstallation, the installation
// wording is used.
QString FilesetActionsState::progressName() const {
    return m_status == FilesetStatus::pendingUninstallation ? translate().uninstallationProgress()
                                                            : translate().installationProgress();
}

QString FilesetActionsState::progressText() const {
    return m_control.progressPercent ? translate().progressPercent(*m_control.progressPercent) : QString();
}

// Properties may be set before this point, but without m_serverApi updateControl() only yields the
// default control. The final call here therefore builds the first real one.
void FilesetActionsState::componentComplete() {
    m_serverApi = &ServiceRegistry::of(this).serverApi();
    // Enabled states depend on the connection, which every appList event may have changed.
    connect(m_serverApi, &ServerApi::onUpdate, this, [this](ServerUpdate update) {
        if (update == ServerUpdate::appList)
            updateControl();
    });
    updateControl();
}

// Runs when a fileset is set and whenever its tracker reports a change, replacing a status that a
// request had put in place. Without a fileset the status is uninitialized.
void FilesetActionsState::followSharedStatus() {
    const FilesetModelBase* model = this->model();
    setStatus(model ? model->status() : FilesetStatus::uninitialized);
}

void FilesetActionsState::setStatus(FilesetStatus status) {
    m_status = status;
    updateControl();
}

// Rebuilds the control from scratch instead of patching it, so no value from an earlier status
// survives. Without a fileset or a server API it is the default one.
void FilesetActionsState::updateControl() {
    const FilesetModelBase* model = this->model();
    FilesetActionControl control;
    if (model && m_serverApi) {
        const bool connected = m_serverApi->connectionStatus() == ConnectionStatus::connected;
        control = filesetActionControl(m_status, *model, connected, m_options);
    }
    if (control == m_control)
        return;
    m_control = std::move(control);
    emit controlChanged();
}

void FilesetActionsState::press() {
    // Copied now, because the control may be rebuilt before the connection check calls back; the
    // action carried out is the one the user pressed.
    const FilesetActionControl::Press action = m_control.onPressed;
    if (action == FilesetActionControl::Press::none)
        return;
    checkConnection(this, [this, action] {
        if (action == FilesetActionControl::Press::install)
            _installOrReinstall(InstallMode::install);
        else
            _confirmUninstall();
    });
}

void FilesetActionsState::pressSplitAction(int index) {
    // The index comes from QML and may refer to a list that has since become shorter.
    if (index < 0 || index >= m_control.splitActions.size())
        return;
    // The action is captured instead of the index, which could mean another entry once the list is
    // rebuilt.
    const SplitButtonModel::Action action = m_control.splitActions.at(index).onPressed;
    checkConnection(this, [this, action] { runSplitAction(action); });
}

void FilesetActionsState::runSplitAction(SplitButtonModel::Action action) {
    switch (action) {
    case SplitButtonModel::Action::goToAppStore:
        // The fileset may have been replaced since the entry was built, so the link is tested
        // again before it is opened.
        if (const FilesetModelBase* model = this->model(); model && model->itunesStoreUrl())
            openUrl(this, *model->itunesStoreUrl());
        return;
    case SplitButtonModel::Action::reinstall:
        _installOrReinstall(InstallMode::reinstall);
        return;
    }
}

// Shows the request as sent, waits for the answer, then moves to pending; from there the tracker
// takes over. After the wait, the guard is tested before the object is touched, as the control may
// be gone by then.
QCoro::Task<> FilesetActionsState::_installOrReinstall(InstallMode mode) {
    const FilesetModelBase* model = this->model();
    if (!model)
        co_return;
    // Id and title are copied before the wait, because setFileset() may meanwhile replace the
    // model they come from.
    const qint64 id = model->filesetRevisionId();
    const QString title = model->title();
    ServerApi& serverApi = *m_serverApi; // lives as long as the process
    const ScreenLifetime::Guard alive = m_lifetime.guard();

    setStatus(FilesetStatus::installationRequestSent);
    // Filled only by an install that returns an address to open; a reinstall leaves it empty.
    std::optional<QString> address;
    try {
        if (mode == InstallMode::install)
            address = co_await serverApi.installFileset(id);
        else
            co_await serverApi.reinstallFileset(id);
    } catch (const ServerApiDeviceLockedException&) {
        // The status stays until the control is rebuilt; the caller takes the user elsewhere.
        if (alive)
            emit locked();
        co_return;
    } catch (const ServerApiException&) {
        if (!alive)
            co_return;
        setStatus(FilesetStatus::notInstalled);
        showSnackBar(this, translate().appInstallationFailed(title), SnackBarType::error);
        co_return;
    }
    if (!alive)
        co_return;
    if (address)
        openUrl(this, *address);
    // Shown until the shared status changes, so the button does not fall back to its old state in
    // between.
    setStatus(FilesetStatus::pendingInstallation);
    showSnackBar(this, translate().installationSuccessfullyRequested(), SnackBarType::success);
}

// The dialog gets its own copy of the title. The guard is taken before it opens, since the control
// can disappear while the user decides.
QCoro::Task<> FilesetActionsState::_confirmUninstall() {
    const FilesetModelBase* model = this->model();
    if (!model)
        co_return;
    const ScreenLifetime::Guard alive = m_lifetime.guard();
    Navigator::DialogOptions options;
    QVariantMap properties{{QStringLiteral("filesetTitle"), model->title()}};
    const QVariant answer = co_await openDialog(this, Navigator::ConfirmUninstallDialog, std::move(properties), options);
    // Dismissing the dialog by a press beside it answers nothing, which counts as "no".
    if (alive && answer.toBool())
        co_await _uninstall();
}

// Mirrors the install request: sent, then pending, with id and title copied before the wait.
QCoro::Task<> FilesetActionsState::_uninstall() {
    const FilesetModelBase* model = this->model();
    if (!model)
        co_return;
    const qint64 id = model->filesetRevisionId();
    const QString title = model->title();
    ServerApi& serverApi = *m_serverApi;
    const ScreenLifetime::Guard alive = m_lifetime.guard();

    setStatus(FilesetStatus::uninstallationRequestSent);
    try {
        co_await serverApi.uninstallFileset(id);
    } catch (const ServerApiDeviceLockedException&) {
        // The status stays at request sent and no message is shown; reacting is left to whoever
        // listens to locked().
        if (alive)
            emit locked();
        co_return;
    } catch (const ServerApiException&) {
        if (!alive)
            co_return;
        // The request failed, so the fileset counts as installed again and the uninstall button
        // returns.
        setStatus(FilesetStatus::installed);
        showSnackBar(this, translate().appUninstallationFailed(title), SnackBarType::error);
        co_return;
    }
    if (!alive)
        co_return;
    setStatus(FilesetStatus::pendingUninstallation);
    showSnackBar(this, translate().uninstallationSuccessfullyRequested(), SnackBarType::success);
}

} // namespace kiosk
