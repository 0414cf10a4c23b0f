#include "gen_l10n/app_localizations.h"

#include <QtTest>
#include <array>
#include <functional>

using namespace kiosk;
using namespace Qt::Literals::StringLiterals;

namespace {

using TextOf = std::function<QString(const Translate&)>;

// The locales of the expected texts below, in their column order.
const QStringList kLocales{u"en"_s, u"de"_s, u"fr"_s};

struct TextRow {
    const char* key;
    TextOf text;
    std::array<QString, 3> expected; // en, de, fr
};

// Every plain text in every language, character for character.
const TextRow kPlainTexts[] = {
    {"allCategories",
     &Translate::allCategories,
     {u"All Categories"_s, u"Alle Kategorien"_s, u"Toutes les catégories"_s}},
    {"deviceInfo", &Translate::deviceInfo, {u"Device Info"_s, u"Gerät Info"_s, u"Informations"_s}},
    {"items", &Translate::items, {u"Items:"_s, u"Elemente:"_s, u"Éléments :"_s}},
    {"search", &Translate::search, {u"Search"_s, u"Suche"_s, u"Chercher"_s}},
    {"allStatuses", &Translate::allStatuses, {u"All Statuses"_s, u"Alle Status"_s, u"Tous les statuts"_s}},
    {"installed", &Translate::installed, {u"Installed"_s, u"Installiert"_s, u"Installé"_s}},
    {"notInstalled",
     &Translate::notInstalled,
     {u"Not Installed"_s, u"Nicht installiert"_s, u"Non installé"_s}},
    {"allTypes", &Translate::allTypes, {u"All Types"_s, u"Alle Typen"_s, u"Tous les types"_s}},
    {"updates", &Translate::updates, {u"Updates"_s, u"Updates"_s, u"Mises à jour"_s}},
    {"apps", &Translate::apps, {u"Apps"_s, u"Apps"_s, u"Applications"_s}},
    {"books", &Translate::books, {u"Books"_s, u"Bücher"_s, u"Livres"_s}},
    {"profiles", &Translate::profiles, {u"Profiles"_s, u"Profile"_s, u"Profils"_s}},
    {"updateAvailable",
     &Translate::updateAvailable,
     {u"Update available"_s, u"Update verfügbar"_s, u"Mise à jour disponible"_s}},
    {"noDescription",
     &Translate::noDescription,
     {u"No Description"_s, u"Keine Beschreibung"_s, u"Pas de description"_s}},
    {"installationRequiresRestart",
     &Translate::installationRequiresRestart,
     {u"This installation requires a restart of the device"_s,
      u"Diese Installation erfordert einen Neustart des Geräts"_s,
      u"Vous devrez redémarrer l'appareil après l'installation"_s}},
    {"deviceWillRestartDuringInstallation",
     &Translate::deviceWillRestartDuringInstallation,
     {u"Device will restart during installation"_s,
      u"Das Gerät wird während der Installation neu gestartet"_s,
      u"L'appareil redémarrera après l'installation"_s}},
    {"noSearchResultsFound",
     &Translate::noSearchResultsFound,
     {u"No search results found"_s, u"Es konnten keine Ergebisse gefunden werden"_s,
      u"Aucun résultat trouvé"_s}},
    {"noItemsMatchYourSearch",
     &Translate::noItemsMatchYourSearch,
     {u"There are no items that match your search"_s,
      u"Es konnten keine Einträge zu Ihrer Suche gefunden werden"_s,
      u"Il n'y a pas d'éléments correspondant à votre recherche"_s}},
    {"back", &Translate::back, {u"Back"_s, u"Zurück"_s, u"Retour"_s}},
    {"install", &Translate::install, {u"Install"_s, u"Installieren"_s, u"Installer"_s}},
    {"reinstall", &Translate::reinstall, {u"Reinstall"_s, u"Neuinstallation"_s, u"Réinstaller"_s}},
    {"uninstall", &Translate::uninstall, {u"Uninstall"_s, u"Deinstallation"_s, u"Désinstaller"_s}},
    {"goToAppStore",
     &Translate::goToAppStore,
     {u"Go to App Store"_s, u"Gehen Sie zum App Store"_s, u"Voir sur l'App Store"_s}},
    {"moreOptions", &Translate::moreOptions, {u"More Options"_s, u"Weitere Optionen"_s, u"Plus d'options"_s}},
    {"categories", &Translate::categories, {u"Categories"_s, u"Kategorien"_s, u"Catégories"_s}},
    {"expanded", &Translate::expanded, {u"Expanded"_s, u"Aufgeklappt"_s, u"Développé"_s}},
    {"collapsed", &Translate::collapsed, {u"Collapsed"_s, u"Zugeklappt"_s, u"Réduit"_s}},
    {"clearSearch", &Translate::clearSearch, {u"Clear search"_s, u"Suche löschen"_s, u"Effacer la recherche"_s}},
    {"catalogue", &Translate::catalogue, {u"Catalogue"_s, u"Katalog"_s, u"Catalogue"_s}},
    {"requesting", &Translate::requesting, {u"Requesting..."_s, u"Fragt an..."_s, u"Demande en cours..."_s}},
    {"requested", &Translate::requested, {u"Requested"_s, u"Angefragt"_s, u"Demandé"_s}},
    {"uninstalling",
     &Translate::uninstalling,
     {u"Uninstalling..."_s, u"Deinstallieren..."_s, u"Désinstallation..."_s}},
    {"installationProgress",
     &Translate::installationProgress,
     {u"Installation progress"_s, u"Installationsfortschritt"_s, u"Progression de l'installation"_s}},
    {"uninstallationProgress",
     &Translate::uninstallationProgress,
     {u"Uninstallation progress"_s, u"Deinstallationsfortschritt"_s, u"Progression de la désinstallation"_s}},
    {"installationSuccessfullyRequested",
     &Translate::installationSuccessfullyRequested,
     {u"Installation successfully requested"_s, u"Die Installation wurde angefordert"_s,
      u"La demande d'installation a été envoyée"_s}},
    {"uninstallationSuccessfullyRequested",
     &Translate::uninstallationSuccessfullyRequested,
     {u"Uninstallation successfully requested"_s, u"Deinstallation erfolgreich angefordert"_s,
      u"La demande de désinstallation a été envoyée"_s}},
    {"description", &Translate::description, {u"Description"_s, u"Beschreibung"_s, u"Description"_s}},
    {"readMore", &Translate::readMore, {u"Read More"_s, u"Mehr anzeigen"_s, u"Voir plus"_s}},
    {"readLess", &Translate::readLess, {u"Read Less"_s, u"Weniger anzeigen"_s, u"Voir moins"_s}},
    {"updated", &Translate::updated, {u"Updated"_s, u"Aktualisiert"_s, u"Mis à jour"_s}},
    {"size", &Translate::size, {u"Size"_s, u"Größe"_s, u"Taille"_s}},
    {"status", &Translate::status, {u"Status"_s, u"Status"_s, u"Statut"_s}},
    {"cancel", &Translate::cancel, {u"Cancel"_s, u"Abbrechen"_s, u"Annuler"_s}},
    {"filesetHasUninstallableDependency",
     &Translate::filesetHasUninstallableDependency,
     {u"Fileset has an uninstallable dependency"_s,
      u"Das Fileset weist eine nicht installierbare Abhängigkeit auf."_s,
      u"Une dépendance de cet élément ne peut pas être installée."_s}},
    {"dependentFilesetStillInstalled",
     &Translate::dependentFilesetStillInstalled,
     {u"Dependent fileset is still installed"_s, u"Der abhängige Dateisatz ist noch installiert."_s,
      u"Un élément dépendant est toujours installé."_s}},
    {"installationFailed",
     &Translate::installationFailed,
     {u"Installation failed"_s, u"Installation fehlgeschlagen."_s, u"Échec de l'installation"_s}},
    {"installationTimeoutExpired",
     &Translate::installationTimeoutExpired,
     {u"Installation timeout expired"_s, u"Abbruch! Zeitüberschreitung bei der Installation."_s,
      u"La demande d'installation n'a pas abouti"_s}},
    {"appStoreFatalError",
     &Translate::appStoreFatalError,
     {u"Apple Web Services returned an unexpected error."_s,
      u"Apple Web Services gaben einen unerwarteten Fehler zurück."_s,
      u"Apple Web Services a renvoyé une erreur inattendue."_s}},
    {"appStoreNotEnoughLicenses",
     &Translate::appStoreNotEnoughLicenses,
     {u"Not enough licenses."_s, u"Nicht genügend Lizenzen."_s, u"Aucune licence disponible."_s}},
    {"appStoreNoVppToken",
     &Translate::appStoreNoVppToken,
     {u"No VPP token is configured."_s, u"Es ist kein VPP-Token konfiguriert."_s,
      u"Aucun jeton VPP configuré."_s}},
    {"appStoreAssetNotDeviceAssignable",
     &Translate::appStoreAssetNotDeviceAssignable,
     {u"Asset is not assignable. It should be assigned to a user."_s,
      u"Anlage ist nicht zuweisbar. Es sollte einem Nutzer zugewiesen werden."_s,
      u"Cet élément ne peut pas être associé à l'appareil, il doit être associé à un utilisateur."_s}},
    {"mdmEnrollmentMissing",
     &Translate::mdmEnrollmentMissing,
     {u"Device should be MDM-enrolled."_s, u"Gerät sollte MDM-registriert sein."_s,
      u"L'appareil n'est pas enregistré en MDM."_s}},
    {"unknownError",
     &Translate::unknownError,
     {u"An unknown error has occurred."_s, u"Ein unbekannter Fehler ist aufgetreten."_s,
      u"Une erreur inconnue s'est produite."_s}},
    {"appStoreNoVppUser",
     &Translate::appStoreNoVppUser,
     {u"No VPP user."_s, u"Kein VPP Nutzer."_s, u"Pas d'utilisateur VPP."_s}},
    {"appStoreVppUserNotAssociated",
     &Translate::appStoreVppUserNotAssociated,
     {u"VPP user not associated."_s, u"VPP Nutzer nicht assoziiert."_s, u"Utilisateur VPP non associé."_s}},
    {"appStoreVppUserIsRetired",
     &Translate::appStoreVppUserIsRetired,
     {u"Acquired (but your VPP account was retired)"_s,
      u"Erworben (Jedoch wurde Ihr VPP-Konto deaktiviert)."_s, u"Compte VPP désactivé"_s}},
    {"tryAgain", &Translate::tryAgain, {u"Try Again"_s, u"Versuchen Sie es erneut"_s, u"Réessayer"_s}},
    {"error", &Translate::error, {u"Error:"_s, u"Fehler:"_s, u"Erreur :"_s}},
    {"unableToProcessLicenseFor",
     &Translate::unableToProcessLicenseFor,
     {u"We were unable to process your license for"_s, u"Wir konnten Ihre Lizenz nicht bearbeiten"_s,
      u"Impossible de traiter la licence pour"_s}},
    {"problemWhileTryingToInstall",
     &Translate::problemWhileTryingToInstall,
     {u"There was a problem while trying to install"_s, u"Bei der Installation ist ein Problem aufgetreten"_s,
      u"Un problème est survenu lors de l'installation de"_s}},
    {"organizationInviteNeeded",
     &Translate::organizationInviteNeeded,
     {u"Organization invite needed"_s, u"Organisationseinladung erforderlich"_s,
      u"Une invitation est nécessaire"_s}},
    {"vppLicenseNeeded",
     &Translate::vppLicenseNeeded,
     {u"VPP License needed"_s, u"VPP-Lizenz erforderlich"_s, u"Une license VPP est nécessaire"_s}},
    {"vppUserIsRetired",
     &Translate::vppUserIsRetired,
     {u"VPP User is retired"_s, u"Der VPP-Benutzer ist deaktiviert"_s,
      u"L'utilisateur VPP a été désactivé"_s}},
    {"filesetHasUninstallableDependencyContactAdmin",
     &Translate::filesetHasUninstallableDependencyContactAdmin,
     {u"Fileset has an uninstallable dependency. Please contact your admin."_s,
      u"Das Fileset weist eine nicht installierbare Abhängigkeit auf. Bitte wenden Sie sich an Ihren Administrator."_s,
      u"Une dépendance de cet élément ne peut pas être installée. Veuillez contacter votre administrateur."_s}},
    {"dependentFilesetStillInstalledContactAdmin",
     &Translate::dependentFilesetStillInstalledContactAdmin,
     {u"Dependent fileset is still installed. Please contact your admin"_s,
      u"Der abhängige Dateisatz ist noch installiert. Bitte wenden Sie sich an Ihren Administrator"_s,
      u"Un élément dépendant est toujours installé. Veuillez contacter votre administrateur."_s}},
    {"pleaseTryAgainOrContactAdmin",
     &Translate::pleaseTryAgainOrContactAdmin,
     {u"Please try again or contact your admin."_s,
      u"Bitte versuchen Sie es erneut oder wenden Sie sich an Ihren Administrator."_s,
      u"Veuillez réessayer ou contacter votre administrateur."_s}},
    {"appStoreFatalErrorContactAdmin",
     &Translate::appStoreFatalErrorContactAdmin,
     {u"Apple Web Service returned an unexpected error. Please try again or contact your admin."_s,
      u"Apple Web Services gaben einen unerwarteten Fehler zurück. Bitte versuchen Sie es erneut oder wenden Sie sich an Ihren Administrator."_s,
      u"Apple Web Services a renvoyé une erreur inattendue. Veuillez réessayer ou contacter votre administrateur."_s}},
    {"appStoreNotEnoughLicensesContactAdmin",
     &Translate::appStoreNotEnoughLicensesContactAdmin,
     {u"Not enough licenses. Please contact your admin."_s,
      u"Nicht genügend Lizenzen. Bitte wenden Sie sich an Ihren Administrator."_s,
      u"Aucune licence disponible. Veuillez contacter votre administrateur."_s}},
    {"appStoreNoVppTokenContactAdmin",
     &Translate::appStoreNoVppTokenContactAdmin,
     {u"No VPP token is configured. Please contact your admin."_s,
      u"Es ist kein VPP-Token konfiguriert. Bitte wenden Sie sich an Ihren Administrator."_s,
      u"Aucun jeton VPP n'est configuré. Veuillez contacter votre administrateur."_s}},
    {"appStoreAssetNotDeviceAssignableContactAdmin",
     &Translate::appStoreAssetNotDeviceAssignableContactAdmin,
     {u"Asset is not device assignable. It should be assigned to a user. Please contact your admin."_s,
      u"Anlage ist nicht gerätezuweisbar. Es sollte einem Benutzer zugewiesen werden. Bitte wenden Sie sich an Ihren Administrator."_s,
      u"Cet élément ne peut pas être associé à l'appareil, il doit être associé à un utilisateur. Veuillez contacter votre administrateur."_s}},
    {"mdmEnrollmentMissingContactAdmin",
     &Translate::mdmEnrollmentMissingContactAdmin,
     {u"MDM Enrollment is missing. Please contact your admin."_s,
      u"MDM Registrierung fehlt. Bitte wenden Sie sich an Ihren Administrator."_s,
      u"Enregistrement MDM manquant. Aucune licence disponible. Veuillez contacter votre administrateur."_s}},
    {"unknownErrorContactAdmin",
     &Translate::unknownErrorContactAdmin,
     {u"An Unknown error has occurred. Please try again or contact your admin."_s,
      u"Ein unbekannter Fehler ist aufgetreten. Bitte versuchen Sie es erneut oder wenden Sie sich an Ihren Administrator."_s,
      u"Une erreur inconnue s'est produite. Veuillez réessayer ou contacter votre administrateur."_s}},
    {"canBeDownloadedAfterJoining",
     &Translate::canBeDownloadedAfterJoining,
     {u"can be downloaded after you join the relevant organization."_s,
      u"kann heruntergeladen werden, nachdem Sie der entsprechenden Organisation beigetreten sind."_s,
      u"pourra être téléchargé après avoir rejoint le groupe correspondant."_s}},
    {"askYourAdminForInvite",
     &Translate::askYourAdminForInvite,
     {u"Ask your admin for an invite."_s, u"Bitten Sie Ihren Administrator um eine Einladung."_s,
      u"Veuillez demander une invitation à votre administrateur."_s}},
    {"changesMayTakeTimeAfterJoining",
     &Translate::changesMayTakeTimeAfterJoining,
     {u"After joining it will maybe take some time for changes to apply."_s,
      u"Nach dem Beitritt kann es einige Zeit dauern, bis die Änderungen wirksam werden."_s,
      u"Les changements peuvent demander quelque temps avant de prendre effet."_s}},
    {"deviceInformation",
     &Translate::deviceInformation,
     {u"Device Information"_s, u"Geräteinformationen"_s, u"Informations sur l'appareil"_s}},
    {"serverInformation",
     &Translate::serverInformation,
     {u"Server Information"_s, u"Server Information"_s, u"Serveur"_s}},
    {"name", &Translate::name, {u"Name"_s, u"Name"_s, u"Nom"_s}},
    {"address", &Translate::address, {u"Address"_s, u"Adresse"_s, u"Adresse"_s}},
    {"clientVersion",
     &Translate::clientVersion,
     {u"Client Version"_s, u"Klientversion"_s, u"Version du client"_s}},
    {"platform", &Translate::platform, {u"Platform"_s, u"Plattform"_s, u"Plateforme"_s}},
    {"modelVersion",
     &Translate::modelVersion,
     {u"Model Version"_s, u"Model Version"_s, u"Version du modèle"_s}},
    {"tickleInterval",
     &Translate::tickleInterval,
     {u"Tickle Interval"_s, u"Tickle Interval"_s, u"Délai de synchronisation"_s}},
    {"fileCheckInterval",
     &Translate::fileCheckInterval,
     {u"File Check Interval"_s, u"Dateiprüfungsintervall"_s, u"Délai de vérification des fichiers"_s}},
    {"velbrookServer",
     &Translate::velbrookServer,
     {u"Velbrook Server"_s, u"Velbrook Server"_s, u"Serveur Velbrook"_s}},
    {"serverConnection",
     &Translate::serverConnection,
     {u"Server Connection"_s, u"Server Verbindung"_s, u"Connexion au serveur"_s}},
    {"lastSuccessfulConnection",
     &Translate::lastSuccessfulConnection,
     {u"Last Successful Connection"_s, u"Letzte erfolgreiche Verbindung"_s, u"Dernière connexion"_s}},
    {"enabled", &Translate::enabled, {u"Enabled"_s, u"Aktiviert"_s, u"Activé"_s}},
    {"notConnected", &Translate::notConnected, {u"Not connected"_s, u"Nicht verbunden"_s, u"Déconnecté"_s}},
    {"connectedUpdatesFound",
     &Translate::connectedUpdatesFound,
     {u"Connected (updates found)"_s, u"Verbunden (Updates gefunden)"_s,
      u"Connecté (mises à jour disponibles)"_s}},
    {"connectedNoUpdates",
     &Translate::connectedNoUpdates,
     {u"Connected (no updates)"_s, u"Verbunden (keine Updates)"_s,
      u"Connecté (aucune mise à jour disponible)"_s}},
    {"clientIsArchived",
     &Translate::clientIsArchived,
     {u"Client is archived."_s, u"Klient ist archiviert."_s, u"Cet appareil est archivé."_s}},
    {"companyInformation",
     &Translate::companyInformation,
     {u"Company Information"_s, u"Firmeninformation"_s, u"Informations de l'organisme"_s}},
    {"noCompanyInformationAvailable",
     &Translate::noCompanyInformationAvailable,
     {u"No company information available"_s, u"Keine Firmeninformation verfügbar"_s,
      u"Information indisponible"_s}},
    {"boostersNotConfigured",
     &Translate::boostersNotConfigured,
     {u"Boosters are not configured for this client"_s,
      u"Booster sind nicht konfiguriert für diesen Klienten"_s,
      u"Aucun booster n'est configuré pour cet appareil"_s}},
    {"verifyDevice",
     &Translate::verifyDevice,
     {u"Verify Device"_s, u"Gerät überprüfen"_s, u"Vérifier l'appareil"_s}},
    {"verifyRequestPending",
     &Translate::verifyRequestPending,
     {u"Verify Request Pending"_s, u"Überprüfungsanfrage ausstehend"_s,
      u"Demande de vérification en cours"_s}},
    {"verifyRequestAccepted",
     &Translate::verifyRequestAccepted,
     {u"Verify Request Accepted"_s, u"Überprüfungsanfrage akzeptiert"_s,
      u"Demande de vérification acceptée"_s}},
    {"verificationSentSuccessfully",
     &Translate::verificationSentSuccessfully,
     {u"Verification sent successfully"_s, u"Überprüfung erfolgreich gesendet"_s,
      u"La demande de vérification a été envoyée"_s}},
    {"verificationFailed",
     &Translate::verificationFailed,
     {u"Verification Failed"_s, u"Überprüfung fehlgeschlagen"_s, u"La vérification a échoué"_s}},
    {"reportingNotice",
     &Translate::reportingNotice,
     {u"This application has the potential to report information to the enrollment server. These settings are controlled by your local administrator."_s,
      u"Diese Applikation hat die Möglichkeit, Informationen an den Enrollment-Server zu melden. Diese Einstellungen werden von Ihrem lokalen Administrator gesteuert."_s,
      u"Cette application peuvent transmettre des informations au serveur d'enregistrement. Ces réglages sont contrôlés par votre administrateur."_s}},
    {"privacyPolicy",
     &Translate::privacyPolicy,
     {u"Velbrook Privacy Policy"_s, u"Velbrook Datenschutzrichtlinie"_s,
      u"Politique de Velbrook sur le respect de la vie privée"_s}},
    {"allRightsReserved",
     &Translate::allRightsReserved,
     {u"All Rights Reserved."_s, u"Alle Rechte vorbehalten."_s, u"Tous droits réservés."_s}},
    {"deviceLocked",
     &Translate::deviceLocked,
     {u"Device Locked"_s, u"Gerät gesperrt"_s, u"Appareil verrouillé"_s}},
    {"deviceMissing",
     &Translate::deviceMissing,
     {u"Device Missing"_s, u"Gerät vermisst"_s, u"Appareil recherché"_s}},
    {"deviceIsLocked",
     &Translate::deviceIsLocked,
     {u"This device is currently locked."_s, u"Dieses Gerät ist derzeit gesperrt."_s,
      u"Cet appareil est verrouillé."_s}},
    {"deviceReportedMissing",
     &Translate::deviceReportedMissing,
     {u"This device has been reported missing."_s, u"Dieses Gerät wurde als vermisst gemeldet."_s,
      u"Cet appareil est signalé perdu"_s}},
    {"selfServiceKioskNotAvailable",
     &Translate::selfServiceKioskNotAvailable,
     {u"Self-service Kiosk is not available."_s, u"Der Selbstbedienungskiosk ist derzeit nicht erreichbar."_s,
      u"Les applications en self-service ne sont pas disponibles."_s}},
    {"pleaseContactYourAdministrator",
     &Translate::pleaseContactYourAdministrator,
     {u"Please contact your administrator."_s, u"Bitte kontaktieren Sie Ihren Administrator."_s,
      u"Veuillez contacter votre administrateur."_s}},
    {"pleaseCallThisNumber",
     &Translate::pleaseCallThisNumber,
     {u"Please call this number:"_s, u"Bitte rufen Sie diese Nummer an:"_s,
      u"Veuillez contacter ce numéro :"_s}},
    {"connectionError",
     &Translate::connectionError,
     {u"Connection Error"_s, u"Verbindungsfehler"_s, u"Erreur de connexion"_s}},
    {"serverConnectionFailedCheckInternet",
     &Translate::serverConnectionFailedCheckInternet,
     {u"Connection to the server failed. Please check your internet connection or contact your admin."_s,
      u"Die Verbindung zum Server ist fehlgeschlagen. Bitte überprüfen Sie Ihre Internetverbindung oder kontaktieren Sie Ihren Administrator."_s,
      u"Connexion au serveur impossible. Veuillez vérifier votre connexion internet ou contacter votre administrateur."_s}},
    {"clientConnectionFailed",
     &Translate::clientConnectionFailed,
     {u"Connection to the client failed. Please contact your admin."_s,
      u"Die Verbindung zum Klienten ist fehlgeschlagen. Bitte kontaktieren Sie Ihren Administrator."_s,
      u"Connexion au client impossible. Veuillez contacter votre administrateur."_s}},
    {"failedToLoadData",
     &Translate::failedToLoadData,
     {u"Failed to load data"_s, u"Daten konnten nicht abgerufen werden"_s,
      u"Impossible de charger les données"_s}},
    {"connectionToServerFailed",
     &Translate::connectionToServerFailed,
     {u"Connection to the server failed."_s, u"Die Verbindung zum Server ist fehlgeschlagen."_s,
      u"Impossible de se connecter au serveur."_s}},
    {"checkInternetConnection",
     &Translate::checkInternetConnection,
     {u"Please check your internet connection or contact your admin."_s,
      u"Bitte überprüfen Sie Ihre Internetverbindung oder kontaktieren Sie Ihren Administrator."_s,
      u"Veuillez vérifier votre connexion ou contacter votre administrateur."_s}},
    {"close", &Translate::close, {u"Close"_s, u"Schließen"_s, u"Fermer"_s}},
    {"organizations", &Translate::organizations, {u"Organizations"_s, u"Organisationen"_s, u"Invitations"_s}},
    {"licensedItemsNeedRegistration",
     &Translate::licensedItemsNeedRegistration,
     {u"You will not be able to download any books or apps requiring a licence until your registration is complete."_s,
      u"Bis Ihre Registrierung abgeschlossen ist, können Sie keine Bücher oder Apps herunterladen, für die eine Lizenz erforderlich ist."_s,
      u"Vous ne pourrez pas télécharger de livres ou d'applications sous licence jusqu'à ce que votre inscription soit finalisée."_s}},
    {"noPendingInvitations",
     &Translate::noPendingInvitations,
     {u"No pending invitations"_s, u"Keine ausstehenden Einladungen"_s, u"Aucune invitation"_s}},
    {"noPendingInvitesForOrganizations",
     &Translate::noPendingInvitesForOrganizations,
     {u"There are currently no pending invites for organizations."_s,
      u"Derzeit sind keine Einladungen für Organisationen ausstehend."_s,
      u"Vous n'avez aucune invitation pour le moment."_s}},
    {"join", &Translate::join, {u"Join"_s, u"Beitreten"_s, u"Rejoindre"_s}},
    {"retired", &Translate::retired, {u"Retired"_s, u"Deaktiviert"_s, u"Désactivée"_s}},
};

// The parameterised texts with values put in; the languages order the values differently.
const TextRow kParameterisedTexts[] = {
    {"appInstallationSuccessful",
     [](const Translate& t) { return t.appInstallationSuccessful(u"Firefox"_s); },
     {u"Firefox successfully installed"_s, u"Firefox wurde erfolgreich installiert"_s,
      u"Firefox a été installé"_s}},
    {"appUpdateInstallationSuccessful",
     [](const Translate& t) { return t.appUpdateInstallationSuccessful(u"Firefox"_s); },
     {u"Firefox successfully scheduled for installation"_s,
      u"Firefox wurde erfolgreich für die Installation geplant"_s,
      u"La mise à jour de Firefox a été programmée"_s}},
    {"appUninstallationSuccessful",
     [](const Translate& t) { return t.appUninstallationSuccessful(u"Firefox"_s); },
     {u"Firefox successfully uninstalled"_s, u"Firefox erfolgreich deinstalliert"_s,
      u"Firefox a été désinstallé"_s}},
    {"appInstallationFailedWithError",
     [](const Translate& t) { return t.appInstallationFailedWithError(u"Firefox"_s, u"disk full"_s); },
     {u"Installation of Firefox failed: disk full. Please try again later or contact your Administrator"_s,
      u"Firefox Installation ist fehlgeschlagen mit folgendem Fehler: disk full. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator"_s,
      u"L'installation de Firefox a échoué: disk full. Veuillez réessayer ou contacter votre administrateur"_s}},
    {"appUninstallationFailedWithError",
     [](const Translate& t) { return t.appUninstallationFailedWithError(u"Firefox"_s, u"disk full"_s); },
     {u"Uninstallation of Firefox failed: disk full. Please try again later or contact your Administrator"_s,
      u" Deinstallation von Firefox fehlgeschlagen: disk full. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator"_s,
      u"La déinstallation de Firefox a échoué: disk full. Veuillez réessayer ou contacter votre administrateur"_s}},
    {"appInstallationFailed",
     [](const Translate& t) { return t.appInstallationFailed(u"Firefox"_s); },
     {u"Installation of Firefox failed. Please try again later or contact your Administrator"_s,
      u"Firefox Installation ist fehlgeschlagen. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator"_s,
      u"L'installation a échoué. Veuillez réessayer ou contacter votre administrateur"_s}},
    {"appUninstallationFailed",
     [](const Translate& t) { return t.appUninstallationFailed(u"Firefox"_s); },
     {u"Uninstallation of Firefox failed. Please try again later or contact your Administrator"_s,
      u"Deinstallation von Firefox fehlgeschlagen. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator"_s,
      u"La déinstallation de Firefox a échoué. Veuillez réessayer ou contacter votre administrateur"_s}},
    {"uninstallConfirmationTitle",
     [](const Translate& t) { return t.uninstallConfirmationTitle(u"Firefox"_s); },
     {u"Uninstall Firefox"_s, u"Deinstalliere Firefox"_s, u"Désinstaller Firefox"_s}},
    {"uninstallConfirmationQuestion",
     [](const Translate& t) { return t.uninstallConfirmationQuestion(u"Firefox"_s); },
     {u"Are you sure you want to uninstall Firefox?"_s,
      u"Sind Sie sicher dass Sie Firefox deinstallieren wollen?"_s,
      u"Êtes-vous sûr de vouloir désinstaller Firefox?"_s}},
    {"couldNotLaunch",
     [](const Translate& t) { return t.couldNotLaunch(u"https://example.org/help"_s); },
     {u"Could not launch https://example.org/help"_s,
      u"Konnte nicht gestartet werden https://example.org/help"_s,
      u"Impossible de démarrer https://example.org/help"_s}},
    {"appVersion",
     [](const Translate& t) { return t.appVersion(u"2.0.0"_s); },
     {u"App Version: 2.0.0"_s, u"App Version: 2.0.0"_s, u"Version de l'application: 2.0.0"_s}},
    {"buildNumber",
     [](const Translate& t) { return t.buildNumber(u"a1b2c3d4"_s); },
     {u"Build Number: a1b2c3d4"_s, u"Build Nummer: a1b2c3d4"_s, u"Révision: a1b2c3d4"_s}},
    // The percent sign keeps a non-breaking space to its number; French takes the narrow one.
    {"progressPercent",
     [](const Translate& t) { return t.progressPercent(42); },
     {u"42\u00a0%"_s, u"42\u00a0%"_s, u"42\u202f%"_s}},
    {"requestedWithProgress",
     [](const Translate& t) { return t.requestedWithProgress(42); },
     {u"Requested · 42\u00a0%"_s, u"Angefragt · 42\u00a0%"_s, u"Demandé · 42\u202f%"_s}},
    {"uninstallingWithProgress",
     [](const Translate& t) { return t.uninstallingWithProgress(7); },
     {u"Uninstalling · 7\u00a0%"_s, u"Deinstallation · 7\u00a0%"_s, u"Désinstallation · 7\u202f%"_s}},
    {"installationsRunning/1",
     [](const Translate& t) { return t.installationsRunning(1); },
     {u"1 installation running"_s, u"1 Installation läuft"_s, u"1 installation en cours"_s}},
    {"installationsRunning/3",
     [](const Translate& t) { return t.installationsRunning(3); },
     {u"3 installations running"_s, u"3 Installationen laufen"_s, u"3 installations en cours"_s}},
    {"updatesAvailable/1",
     [](const Translate& t) { return t.updatesAvailable(1); },
     {u"1 update available"_s, u"1 Update verfügbar"_s, u"1 mise à jour disponible"_s}},
    {"updatesAvailable/12",
     [](const Translate& t) { return t.updatesAvailable(12); },
     {u"12 updates available"_s, u"12 Updates verfügbar"_s, u"12 mises à jour disponibles"_s}},
    {"installationFailedFor",
     [](const Translate& t) { return t.installationFailedFor(u"Firefox"_s); },
     {u"Installation failed: Firefox"_s, u"Installation fehlgeschlagen: Firefox"_s,
      u"Échec de l'installation\u00a0: Firefox"_s}},
    // A value that looks like a placeholder is inserted as it is, not filled in again.
    {"title looking like a placeholder",
     [](const Translate& t) { return t.appInstallationFailedWithError(u"Tool %2"_s, u"%1 missing"_s); },
     {u"Installation of Tool %2 failed: %1 missing. Please try again later or contact your Administrator"_s,
      u"Tool %2 Installation ist fehlgeschlagen mit folgendem Fehler: %1 missing. Bitte versuchen Sie es zu "
      u"einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator"_s,
      u"L'installation de Tool %2 a échoué: %1 missing. Veuillez réessayer ou contacter votre administrateur"_s}},
    // The same in every language.
    {"information",
     [](const Translate& t) { return t.information(); },
     {u"Information"_s, u"Information"_s, u"Information"_s}},
    {"version", [](const Translate& t) { return t.version(); }, {u"Version"_s, u"Version"_s, u"Version"_s}},
    {"boosters",
     [](const Translate& t) { return t.boosters(); },
     {u"Boosters"_s, u"Boosters"_s, u"Boosters"_s}},
    {"ssl", [](const Translate& t) { return t.ssl(); }, {u"SSL"_s, u"SSL"_s, u"SSL"_s}},
    {"ok", [](const Translate& t) { return t.ok(); }, {u"OK"_s, u"OK"_s, u"OK"_s}},
};

void addTextRows(const auto& table) {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TextOf>("text");
    QTest::addColumn<QString>("expected");
    for (qsizetype language = 0; language < kLocales.size(); ++language) {
        for (const TextRow& row : table) {
            QTest::addRow("%s/%s", qPrintable(kLocales[language]), row.key)
                << kLocales[language] << row.text << row.expected[size_t(language)];
        }
    }
}

} // namespace

Q_DECLARE_METATYPE(TextOf)

class TestL10n : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();

    void plainTexts_data();
    void plainTexts();
    void parameterisedTexts_data();
    void parameterisedTexts();

    void localeTag_data();
    void localeTag();
    void supportedLocales();
    void resolveLocale_data();
    void resolveLocale();
    void lookupTranslate_data();
    void lookupTranslate();
    void currentLocale_data();
    void currentLocale();
};

void TestL10n::cleanupTestCase() {
    setCurrentLocale(LocaleTag(u"en"));
}

void TestL10n::plainTexts_data() {
    addTextRows(kPlainTexts);
}

// Through the text set's own catalogue, whatever the application has installed.
void TestL10n::plainTexts() {
    QFETCH(QString, locale);
    QFETCH(TextOf, text);
    QFETCH(QString, expected);

    const Translate& texts = kiosk::lookupTranslate(LocaleTag(locale));
    QCOMPARE(texts.localeName(), locale);
    QCOMPARE(text(texts), expected);
}

void TestL10n::parameterisedTexts_data() {
    addTextRows(kParameterisedTexts);
}

void TestL10n::parameterisedTexts() {
    QFETCH(QString, locale);
    QFETCH(TextOf, text);
    QFETCH(QString, expected);

    QCOMPARE(text(kiosk::lookupTranslate(LocaleTag(locale))), expected);
}

void TestL10n::localeTag_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("bcp47");

    QTest::newRow("language") << u"fr"_s << u"fr"_s << QString() << QString() << u"fr"_s;
    QTest::newRow("region") << u"de-AT"_s << u"de"_s << QString() << u"AT"_s << u"de-AT"_s;
    QTest::newRow("script and region")
        << u"zh-Hans-CN"_s << u"zh"_s << u"Hans"_s << u"CN"_s << u"zh-Hans-CN"_s;
    QTest::newRow("script only") << u"sr-Latn"_s << u"sr"_s << u"Latn"_s << QString() << u"sr-Latn"_s;
    QTest::newRow("odd case") << u"ZH-hANS-cn"_s << u"zh"_s << u"Hans"_s << u"CN"_s << u"zh-Hans-CN"_s;
    QTest::newRow("POSIX") << u"de_CH.UTF-8@euro"_s << u"de"_s << QString() << u"CH"_s << u"de-CH"_s;
    QTest::newRow("numeric region") << u"es-419"_s << u"es"_s << QString() << u"419"_s << u"es-419"_s;
    QTest::newRow("variant ignored") << u"en-US-posix"_s << u"en"_s << QString() << u"US"_s << u"en-US"_s;
    QTest::newRow("deprecated Hebrew") << u"iw-IL"_s << u"he"_s << QString() << u"IL"_s << u"he-IL"_s;
    QTest::newRow("deprecated Indonesian") << u"in"_s << u"id"_s << QString() << QString() << u"id"_s;
    QTest::newRow("unknown language kept") << u"xq-XX"_s << u"xq"_s << QString() << u"XX"_s << u"xq-XX"_s;
}

void TestL10n::localeTag() {
    QFETCH(QString, name);
    QFETCH(QString, language);
    QFETCH(QString, script);
    QFETCH(QString, country);
    QFETCH(QString, bcp47);

    const LocaleTag tag = LocaleTag::fromName(name);
    QCOMPARE(tag.languageCode(), language);
    QCOMPARE(tag.scriptCode(), script);
    QCOMPARE(tag.countryCode(), country);
    QCOMPARE(tag.name(), bcp47);
}

void TestL10n::supportedLocales() {
    QStringList names;
    for (const LocaleTag& locale : kiosk::supportedLocales())
        names << locale.name();
    QCOMPARE(names, (QStringList{u"de"_s, u"en"_s, u"fr"_s}));
}

void TestL10n::resolveLocale_data() {
    QTest::addColumn<std::optional<QString>>("system");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("German") << std::optional(u"de"_s) << u"de"_s;
    QTest::newRow("Austrian German") << std::optional(u"de-AT"_s) << u"de"_s;
    QTest::newRow("Swiss German, POSIX") << std::optional(u"de_CH.UTF-8"_s) << u"de"_s;
    QTest::newRow("Canadian French") << std::optional(u"fr-CA"_s) << u"fr"_s;
    QTest::newRow("British English") << std::optional(u"en-GB"_s) << u"en"_s;
    QTest::newRow("Spanish") << std::optional(u"es"_s) << u"en"_s;
    QTest::newRow("Italian") << std::optional(u"it-IT"_s) << u"en"_s;
    QTest::newRow("Japanese") << std::optional(u"ja-JP"_s) << u"en"_s;
    QTest::newRow("Chinese with script") << std::optional(u"zh-Hans-CN"_s) << u"en"_s;
    QTest::newRow("German with script") << std::optional(u"de-Latn-AT"_s) << u"de-Latn"_s;
    QTest::newRow("French with script") << std::optional(u"fr-Latn"_s) << u"fr-Latn"_s;
    QTest::newRow("Hebrew by its old code") << std::optional(u"iw"_s) << u"en"_s;
    QTest::newRow("upper case") << std::optional(u"FR-BE"_s) << u"fr"_s;
    QTest::newRow("empty name") << std::optional(QString()) << u"en"_s;
    QTest::newRow("no locale") << std::optional<QString>() << u"en"_s;
}

void TestL10n::resolveLocale() {
    QFETCH(std::optional<QString>, system);
    QFETCH(QString, resolved);

    std::optional<LocaleTag> preferred;
    if (system)
        preferred = LocaleTag::fromName(*system);
    QCOMPARE(kiosk::resolveLocale(preferred, kiosk::supportedLocales()).name(), resolved);
}

void TestL10n::lookupTranslate_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<QString>("textSet");

    QTest::newRow("de") << u"de"_s << true << u"de"_s;
    QTest::newRow("en") << u"en"_s << true << u"en"_s;
    QTest::newRow("fr") << u"fr"_s << true << u"fr"_s;
    QTest::newRow("script ignored") << u"de-Latn"_s << true << u"de"_s;
    QTest::newRow("region ignored") << u"fr-CH"_s << true << u"fr"_s;
    QTest::newRow("unsupported reads English") << u"es"_s << false << u"en"_s;
}

void TestL10n::lookupTranslate() {
    QFETCH(QString, locale);
    QFETCH(bool, supported);
    QFETCH(QString, textSet);

    const LocaleTag tag = LocaleTag::fromName(locale);
    QCOMPARE(isSupportedLocale(tag), supported);
    QCOMPARE(kiosk::lookupTranslate(tag).localeName(), textSet);
}

// Rows in this order also show that a later choice removes the catalogues of an earlier one.
void TestL10n::currentLocale_data() {
    QTest::addColumn<std::optional<QString>>("system");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("allCategories");
    QTest::addColumn<QString>("qtCancel");

    QTest::newRow("Austrian German") << std::optional(u"de-AT"_s) << u"de"_s << u"Alle Kategorien"_s
                                     << u"Abbrechen"_s;
    QTest::newRow("Canadian French") << std::optional(u"fr-CA"_s) << u"fr"_s << u"Toutes les catégories"_s
                                     << u"Annuler"_s;
    QTest::newRow("British English") << std::optional(u"en-GB"_s) << u"en"_s << u"All Categories"_s
                                     << u"Cancel"_s;
    QTest::newRow("German again") << std::optional(u"de"_s) << u"de"_s << u"Alle Kategorien"_s
                                  << u"Abbrechen"_s;
    QTest::newRow("Spanish") << std::optional(u"es-ES"_s) << u"en"_s << u"All Categories"_s << u"Cancel"_s;
    QTest::newRow("French with script")
        << std::optional(u"fr-Latn-FR"_s) << u"fr-Latn"_s << u"Toutes les catégories"_s << u"Annuler"_s;
    QTest::newRow("no locale") << std::optional<QString>() << u"en"_s << u"All Categories"_s << u"Cancel"_s;
}

void TestL10n::currentLocale() {
    QFETCH(std::optional<QString>, system);
    QFETCH(QString, resolved);
    QFETCH(QString, allCategories);
    QFETCH(QString, qtCancel);

    std::optional<LocaleTag> preferred;
    if (system)
        preferred = LocaleTag::fromName(*system);
    QCOMPARE(setCurrentLocale(preferred).name(), resolved);
    QCOMPARE(translate().localeName(), resolved.left(2));
    QCOMPARE(translate().allCategories(), allCategories);
    // The text set's catalogue is installed for QCoreApplication::translate as well,
    QCOMPARE(QCoreApplication::translate("Translate", "All Categories"), allCategories);
    // and Qt's own catalogue speaks the same language in the built-in dialogs.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
}

QTEST_GUILESS_MAIN(TestL10n)
#include "tst_l10n.moc"
