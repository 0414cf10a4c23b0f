<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Translate</name>
    <message>
        <source>All Categories</source>
        <translation>Alle Kategorien</translation>
    </message>
    <message>
        <source>Device Info</source>
        <translation>Gerät Info</translation>
    </message>
    <message>
        <source>Items:</source>
        <translation>Elemente:</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>All Statuses</source>
        <translation>Alle Status</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installiert</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Nicht installiert</translation>
    </message>
    <message>
        <source>All Types</source>
        <translation>Alle Typen</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Books</source>
        <translation>Bücher</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>Update available</source>
        <translation>Update verfügbar</translation>
    </message>
    <message>
        <source>No Description</source>
        <translation>Keine Beschreibung</translation>
    </message>
    <message>
        <source>This installation requires a restart of the device</source>
        <translation>Diese Installation erfordert einen Neustart des Geräts</translation>
    </message>
    <message>
        <source>Device will restart during installation</source>
        <translation>Das Gerät wird während der Installation neu gestartet</translation>
    </message>
    <message>
        <source>No search results found</source>
        <translation>Es konnten keine Ergebisse gefunden werden</translation>
    </message>
    <message>
        <source>There are no items that match your search</source>
        <translation>Es konnten keine Einträge zu Ihrer Suche gefunden werden</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Reinstall</source>
        <translation>Neuinstallation</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Deinstallation</translation>
    </message>
    <message>
        <source>Go to App Store</source>
        <translation>Gehen Sie zum App Store</translation>
    </message>
    <message>
        <source>More Options</source>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Aufgeklappt</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Zugeklappt</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche löschen</translation>
    </message>
    <message>
        <source>Catalogue</source>
        <translation>Katalog</translation>
    </message>
    <message>
        <source>Requesting...</source>
        <translation>Fragt an...</translation>
    </message>
    <message>
        <source>Requested</source>
        <translation>Angefragt</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>Deinstallieren...</translation>
    </message>
    <message>
        <source>Installation successfully requested</source>
        <translation>Die Installation wurde angefordert</translation>
    </message>
    <message>
        <source>Uninstallation successfully requested</source>
        <translation>Deinstallation erfolgreich angefordert</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Read More</source>
        <translation>Mehr anzeigen</translation>
    </message>
    <message>
        <source>Read Less</source>
        <translation>Weniger anzeigen</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Aktualisiert</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Fileset has an uninstallable dependency</source>
        <translation>Das Fileset weist eine nicht installierbare Abhängigkeit auf.</translation>
    </message>
    <message>
        <source>Dependent fileset is still installed</source>
        <translation>Der abhängige Dateisatz ist noch installiert.</translation>
    </message>
    <message>
        <source>Installation failed</source>
        <translation>Installation fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Installation timeout expired</source>
        <translation>Abbruch! Zeitüberschreitung bei der Installation.</translation>
    </message>
    <message>
        <source>Apple Web Services returned an unexpected error.</source>
        <translation>Apple Web Services gaben einen unerwarteten Fehler zurück.</translation>
    </message>
    <message>
        <source>Not enough licenses.</source>
        <translation>Nicht genügend Lizenzen.</translation>
    </message>
    <message>
        <source>No VPP token is configured.</source>
        <translation>Es ist kein VPP-Token konfiguriert.</translation>
    </message>
    <message>
        <source>Asset is not assignable. It should be assigned to a user.</source>
        <translation>Anlage ist nicht zuweisbar. Es sollte einem Nutzer zugewiesen werden.</translation>
    </message>
    <message>
        <source>Device should be MDM-enrolled.</source>
        <translation>Gerät sollte MDM-registriert sein.</translation>
    </message>
    <message>
        <source>An unknown error has occurred.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>No VPP user.</source>
        <translation>Kein VPP Nutzer.</translation>
    </message>
    <message>
        <source>VPP user not associated.</source>
        <translation>VPP Nutzer nicht assoziiert.</translation>
    </message>
    <message>
        <source>Acquired (but your VPP account was retired)</source>
        <translation>Erworben (Jedoch wurde Ihr VPP-Konto deaktiviert).</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Fehler:</translation>
    </message>
    <message>
        <source>We were unable to process your license for</source>
        <translation>Wir konnten Ihre Lizenz nicht bearbeiten</translation>
    </message>
    <message>
        <source>There was a problem while trying to install</source>
        <translation>Bei der Installation ist ein Problem aufgetreten</translation>
    </message>
    <message>
        <source>Organization invite needed</source>
        <translation>Organisationseinladung erforderlich</translation>
    </message>
    <message>
        <source>VPP License needed</source>
        <translation>VPP-Lizenz erforderlich</translation>
    </message>
    <message>
        <source>VPP User is retired</source>
        <translation>Der VPP-Benutzer ist deaktiviert</translation>
    </message>
    <message>
        <source>Fileset has an uninstallable dependency. Please contact your admin.</source>
        <translation>Das Fileset weist eine nicht installierbare Abhängigkeit auf. Bitte wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>Dependent fileset is still installed. Please contact your admin</source>
        <translation>Der abhängige Dateisatz ist noch installiert. Bitte wenden Sie sich an Ihren Administrator</translation>
    </message>
    <message>
        <source>Please try again or contact your admin.</source>
        <translation>Bitte versuchen Sie es erneut oder wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>Apple Web Service returned an unexpected error. Please try again or contact your admin.</source>
        <translation>Apple Web Services gaben einen unerwarteten Fehler zurück. Bitte versuchen Sie es erneut oder wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>Not enough licenses. Please contact your admin.</source>
        <translation>Nicht genügend Lizenzen. Bitte wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>No VPP token is configured. Please contact your admin.</source>
        <translation>Es ist kein VPP-Token konfiguriert. Bitte wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>Asset is not device assignable. It should be assigned to a user. Please contact your admin.</source>
        <translation>Anlage ist nicht gerätezuweisbar. Es sollte einem Benutzer zugewiesen werden. Bitte wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>MDM Enrollment is missing. Please contact your admin.</source>
        <translation>MDM Registrierung fehlt. Bitte wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>An Unknown error has occurred. Please try again or contact your admin.</source>
        <translation>Ein unbekannter Fehler ist aufgetreten. Bitte versuchen Sie es erneut oder wenden Sie sich an Ihren Administrator.</translation>
    </message>
    <message>
        <source>can be downloaded after you join the relevant organization.</source>
        <translation>kann heruntergeladen werden, nachdem Sie der entsprechenden Organisation beigetreten sind.</translation>
    </message>
    <message>
        <source>Ask your admin for an invite.</source>
        <translation>Bitten Sie Ihren Administrator um eine Einladung.</translation>
    </message>
    <message>
        <source>After joining it will maybe take some time for changes to apply.</source>
        <translation>Nach dem Beitritt kann es einige Zeit dauern, bis die Änderungen wirksam werden.</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message>
        <source>Server Information</source>
        <translation>Server Information</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Klientversion</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Plattform</translation>
    </message>
    <message>
        <source>Model Version</source>
        <translation>Model Version</translation>
    </message>
    <message>
        <source>Tickle Interval</source>
        <translation>Tickle Interval</translation>
    </message>
    <message>
        <source>File Check Interval</source>
        <translation>Dateiprüfungsintervall</translation>
    </message>
    <message>
        <source>Velbrook Server</source>
        <translation>Velbrook Server</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>Server Verbindung</translation>
    </message>
    <message>
        <source>Last Successful Connection</source>
        <translation>Letzte erfolgreiche Verbindung</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Connected (updates found)</source>
        <translation>Verbunden (Updates gefunden)</translation>
    </message>
    <message>
        <source>Connected (no updates)</source>
        <translation>Verbunden (keine Updates)</translation>
    </message>
    <message>
        <source>Client is archived.</source>
        <translation>Klient ist archiviert.</translation>
    </message>
    <message>
        <source>Company Information</source>
        <translation>Firmeninformation</translation>
    </message>
    <message>
        <source>No company information available</source>
        <translation>Keine Firmeninformation verfügbar</translation>
    </message>
    <message>
        <source>Boosters are not configured for this client</source>
        <translation>Booster sind nicht konfiguriert für diesen Klienten</translation>
    </message>
    <message>
        <source>Verify Device</source>
        <translation>Gerät überprüfen</translation>
    </message>
    <message>
        <source>Verify Request Pending</source>
        <translation>Überprüfungsanfrage ausstehend</translation>
    </message>
    <message>
        <source>Verify Request Accepted</source>
        <translation>Überprüfungsanfrage akzeptiert</translation>
    </message>
    <message>
        <source>Verification sent successfully</source>
        <translation>Überprüfung erfolgreich gesendet</translation>
    </message>
    <message>
        <source>Verification Failed</source>
        <translation>Überprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>This application has the potential to report information to the enrollment server. These settings are controlled by your local administrator.</source>
        <translation>Diese Applikation hat die Möglichkeit, Informationen an den Enrollment-Server zu melden. Diese Einstellungen werden von Ihrem lokalen Administrator gesteuert.</translation>
    </message>
    <message>
        <source>Velbrook Privacy Policy</source>
        <translation>Velbrook Datenschutzrichtlinie</translation>
    </message>
    <message>
        <source>All Rights Reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>Device Locked</source>
        <translation>Gerät gesperrt</translation>
    </message>
    <message>
        <source>Device Missing</source>
        <translation>Gerät vermisst</translation>
    </message>
    <message>
        <source>This device is currently locked.</source>
        <translation>Dieses Gerät ist derzeit gesperrt.</translation>
    </message>
    <message>
        <source>This device has been reported missing.</source>
        <translation>Dieses Gerät wurde als vermisst gemeldet.</translation>
    </message>
    <message>
        <source>Self-service Kiosk is not available.</source>
        <translation>Der Selbstbedienungskiosk ist derzeit nicht erreichbar.</translation>
    </message>
    <message>
        <source>Please contact your administrator.</source>
        <translation>Bitte kontaktieren Sie Ihren Administrator.</translation>
    </message>
    <message>
        <source>Please call this number:</source>
        <translation>Bitte rufen Sie diese Nummer an:</translation>
    </message>
    <message>
        <source>Connection Error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Connection to the server failed. Please check your internet connection or contact your admin.</source>
        <translation>Die Verbindung zum Server ist fehlgeschlagen. Bitte überprüfen Sie Ihre Internetverbindung oder kontaktieren Sie Ihren Administrator.</translation>
    </message>
    <message>
        <source>Connection to the client failed. Please contact your admin.</source>
        <translation>Die Verbindung zum Klienten ist fehlgeschlagen. Bitte kontaktieren Sie Ihren Administrator.</translation>
    </message>
    <message>
        <source>Failed to load data</source>
        <translation>Daten konnten nicht abgerufen werden</translation>
    </message>
    <message>
        <source>Connection to the server failed.</source>
        <translation>Die Verbindung zum Server ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Please check your internet connection or contact your admin.</source>
        <translation>Bitte überprüfen Sie Ihre Internetverbindung oder kontaktieren Sie Ihren Administrator.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Organizations</source>
        <translation>Organisationen</translation>
    </message>
    <message>
        <source>You will not be able to download any books or apps requiring a licence until your registration is complete.</source>
        <translation>Bis Ihre Registrierung abgeschlossen ist, können Sie keine Bücher oder Apps herunterladen, für die eine Lizenz erforderlich ist.</translation>
    </message>
    <message>
        <source>No pending invitations</source>
        <translation>Keine ausstehenden Einladungen</translation>
    </message>
    <message>
        <source>There are currently no pending invites for organizations.</source>
        <translation>Derzeit sind keine Einladungen für Organisationen ausstehend.</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Beitreten</translation>
    </message>
    <message>
        <source>Retired</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>%1 successfully installed</source>
        <translation>%1 wurde erfolgreich installiert</translation>
    </message>
    <message>
        <source>%1 successfully scheduled for installation</source>
        <translation>%1 wurde erfolgreich für die Installation geplant</translation>
    </message>
    <message>
        <source>%1 successfully uninstalled</source>
        <translation>%1 erfolgreich deinstalliert</translation>
    </message>
    <message>
        <source>Installation of %1 failed: %2. Please try again later or contact your Administrator</source>
        <translation>%1 Installation ist fehlgeschlagen mit folgendem Fehler: %2. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator</translation>
    </message>
    <message>
        <source>Uninstallation of %1 failed: %2. Please try again later or contact your Administrator</source>
        <translation> Deinstallation von %1 fehlgeschlagen: %2. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator</translation>
    </message>
    <message>
        <source>Installation of %1 failed. Please try again later or contact your Administrator</source>
        <translation>%1 Installation ist fehlgeschlagen. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator</translation>
    </message>
    <message>
        <source>Uninstallation of %1 failed. Please try again later or contact your Administrator</source>
        <translation>Deinstallation von %1 fehlgeschlagen. Bitte versuchen Sie es zu einem späteren Zeipunkt oder kontaktieren Sie ihren Administrator</translation>
    </message>
    <message>
        <source>Uninstall %1</source>
        <translation>Deinstalliere %1</translation>
    </message>
    <message>
        <source>Are you sure you want to uninstall %1?</source>
        <translation>Sind Sie sicher dass Sie %1 deinstallieren wollen?</translation>
    </message>
    <message>
        <source>Could not launch %1</source>
        <translation>Konnte nicht gestartet werden %1</translation>
    </message>
    <message>
        <source>App Version: %1</source>
        <translation>App Version: %1</translation>
    </message>
    <message>
        <source>Build Number: %1</source>
        <translation>Build Nummer: %1</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Requested · %1 %</source>
        <translation>Angefragt · %1 %</translation>
    </message>
    <message>
        <source>Uninstalling · %1 %</source>
        <translation>Deinstallation · %1 %</translation>
    </message>
    <message>
        <source>Installation progress</source>
        <translation>Installationsfortschritt</translation>
    </message>
    <message>
        <source>Uninstallation progress</source>
        <translation>Deinstallationsfortschritt</translation>
    </message>
    <message>
        <source>1 installation running</source>
        <translation>1 Installation läuft</translation>
    </message>
    <message>
        <source>%1 installations running</source>
        <translation>%1 Installationen laufen</translation>
    </message>
    <message>
        <source>1 update available</source>
        <translation>1 Update verfügbar</translation>
    </message>
    <message>
        <source>%1 updates available</source>
        <translation>%1 Updates verfügbar</translation>
    </message>
    <message>
        <source>Installation failed: %1</source>
        <translation>Installation fehlgeschlagen: %1</translation>
    </message>
</context>
</TS>
