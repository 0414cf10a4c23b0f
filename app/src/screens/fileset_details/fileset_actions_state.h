#pragma once

// The install/uninstall control of one fileset, in the list and on the details page.
//
//   FilesetActionControl c = filesetActionControl(status, fileset, connected, {.showIcons = true});
//   c.kind == FilesetActionControl::Kind::button; c.model.text == "Install"; c.enabled();
//
//   QML (FilesetActions.qml):  FilesetActionsState { fileset: ...; onLocked: ... }
//
// The control shows its own status (_status): the fileset's shared status, overridden while one of
// its requests runs ("Requesting...", then "Requested"), until the shared status changes again.

#include "models/fileset_model.h"
#include "screens/screen_lifetime.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariant>
#include <optional>
#include <variant>

namespace kiosk {

class ServerApi;

enum class InstallMode { install, reinstall };

// One entry of the split button's menu.
struct SplitButtonModel {
    enum class Action { goToAppStore, reinstall };

    QString text;
    QString icon; // name in the icon set
    Action onPressed = Action::reinstall;

    bool operator==(const SplitButtonModel&) const = default;
};

// The look of one plain action button. Colours are theme colour names ("textDark", "surface", ...);
// empty means the theme's default for a raised button.
struct FilesetActionModel {
    QString text;
    QString icon; // empty: no icon
    QString iconColor;
    QString foregroundColor;
    QString backgroundColor;
    QString borderColor;

    bool operator==(const FilesetActionModel&) const = default;
};

struct FilesetActionControl {
    enum class Kind { none, progress, button };
    enum class Press { none, confirmUninstall, install };

    Kind kind = Kind::none;
    FilesetActionModel model;
    Press onPressed = Press::none; // none: a disabled button
    bool isSecondary = false;
    QList<SplitButtonModel> splitActions;
    // The daemon's progress of the running request, as a percentage for the bar under the button.
    std::optional<int> progressPercent;

    bool enabled() const { return onPressed != Press::none; }
    bool operator==(const FilesetActionControl&) const = default;
};

struct FilesetActionOptions {
    bool showIcons = true;
    bool showSplitActions = true;
};

// The menu entries of the split button for a control showing this status.
QList<SplitButtonModel> getSplitActions(FilesetStatus status, const FilesetModelBase& fileset,
                                        bool showSplitActions);

// What the control shows for this status; connected is whether the session is connected (while it
// is not, every button stays enabled so that a press can explain the connection problem).
FilesetActionControl filesetActionControl(FilesetStatus status, const FilesetModelBase& fileset, bool connected,
                                          FilesetActionOptions options);

class FilesetActionsState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A QVariant holding a kiosk::FilesetModel or kiosk::FilesetDetailsModel.
    Q_PROPERTY(QVariant fileset READ fileset WRITE setFileset NOTIFY filesetChanged)
    Q_PROPERTY(bool showIcons READ showIcons WRITE setShowIcons NOTIFY controlChanged)
    Q_PROPERTY(bool showSplitActions READ showSplitActions WRITE setShowSplitActions NOTIFY controlChanged)
    Q_PROPERTY(qint64 filesetId READ filesetId NOTIFY filesetChanged)
    // The fileset's title: the buttons' accessible description ties them to it.
    Q_PROPERTY(QString filesetTitle READ filesetTitle NOTIFY filesetChanged)
    Q_PROPERTY(QString controlKind READ controlKind NOTIFY controlChanged)
    Q_PROPERTY(QString text READ text NOTIFY controlChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY controlChanged)
    Q_PROPERTY(QString iconColor READ iconColor NOTIFY controlChanged)
    Q_PROPERTY(QString foregroundColor READ foregroundColor NOTIFY controlChanged)
    Q_PROPERTY(QString backgroundColor READ backgroundColor NOTIFY controlChanged)
    Q_PROPERTY(QString borderColor READ borderColor NOTIFY controlChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY controlChanged)
    Q_PROPERTY(bool isSecondary READ isSecondary NOTIFY controlChanged)
    // [{text, icon}] in menu order; empty: a plain button.
    Q_PROPERTY(QVariantList splitActions READ splitActionsForQml NOTIFY controlChanged)
    // 0 to 99 while a running request reports progress; -1 otherwise (no bar).
    Q_PROPERTY(int progressPercent READ progressPercentForQml NOTIFY controlChanged)
    // The bar's accessible name ("Installation progress" or "Uninstallation progress") and the
    // percentage as read out ("42 %").
    Q_PROPERTY(QString progressName READ progressName NOTIFY controlChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY controlChanged)

public:
    explicit FilesetActionsState(QObject* parent = nullptr);
    ~FilesetActionsState() override;

    QVariant fileset() const;
    void setFileset(const QVariant& fileset);
    bool showIcons() const { return m_options.showIcons; }
    void setShowIcons(bool showIcons);
    bool showSplitActions() const { return m_options.showSplitActions; }
    void setShowSplitActions(bool showSplitActions);

    qint64 filesetId() const;
    QString filesetTitle() const;
    FilesetStatus status() const { return m_status; }
    const FilesetActionControl& control() const { return m_control; }
    QString controlKind() const;
    QString text() const { return m_control.model.text; }
    QString icon() const { return m_control.model.icon; }
    QString iconColor() const { return m_control.model.iconColor; }
    QString foregroundColor() const { return m_control.model.foregroundColor; }
    QString backgroundColor() const { return m_control.model.backgroundColor; }
    QString borderColor() const { return m_control.model.borderColor; }
    bool enabled() const { return m_control.enabled(); }
    bool isSecondary() const { return m_control.isSecondary; }
    QVariantList splitActionsForQml() const;
    int progressPercentForQml() const { return m_control.progressPercent.value_or(-1); }
    QString progressName() const;
    QString progressText() const;

    // The main button (after the connection check).
    Q_INVOKABLE void press();
    // An entry of the split menu (after the connection check).
    Q_INVOKABLE void pressSplitAction(int index);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void filesetChanged();
    void controlChanged();
    // A request failed because the device is locked or missing.
    void locked();

private:
    const FilesetModelBase* model() const;
    void followSharedStatus();
    void setStatus(FilesetStatus status);
    void updateControl();
    void runSplitAction(SplitButtonModel::Action action);

    QCoro::Task<> _installOrReinstall(InstallMode mode);
    QCoro::Task<> _confirmUninstall();
    QCoro::Task<> _uninstall();

    ServerApi* m_serverApi = nullptr;
    ScreenLifetime m_lifetime;
    std::variant<std::monostate, FilesetModel, FilesetDetailsModel> m_fileset;
    FilesetActionOptions m_options;
    FilesetStatus m_status = FilesetStatus::uninitialized;
    FilesetActionControl m_control;
    QMetaObject::Connection m_trackerConnection;
};

} // namespace kiosk
