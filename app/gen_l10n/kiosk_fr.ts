<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Translate</name>
    <message>
        <source>All Categories</source>
        <translation>Toutes les catégories</translation>
    </message>
    <message>
        <source>Device Info</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Items:</source>
        <translation>Éléments :</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Chercher</translation>
    </message>
    <message>
        <source>All Statuses</source>
        <translation>Tous les statuts</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installé</translation>
    </message>
    <message>
        <source>Not Installed</source>
        <translation>Non installé</translation>
    </message>
    <message>
        <source>All Types</source>
        <translation>Tous les types</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Mises à jour</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Books</source>
        <translation>Livres</translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation>Profils</translation>
    </message>
    <message>
        <source>Update available</source>
        <translation>Mise à jour disponible</translation>
    </message>
    <message>
        <source>No Description</source>
        <translation>Pas de description</translation>
    </message>
    <message>
        <source>This installation requires a restart of the device</source>
        <translation>Vous devrez redémarrer l&apos;appareil après l&apos;installation</translation>
    </message>
    <message>
        <source>Device will restart during installation</source>
        <translation>L&apos;appareil redémarrera après l&apos;installation</translation>
    </message>
    <message>
        <source>No search results found</source>
        <translation>Aucun résultat trouvé</translation>
    </message>
    <message>
        <source>There are no items that match your search</source>
        <translation>Il n&apos;y a pas d&apos;éléments correspondant à votre recherche</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Reinstall</source>
        <translation>Réinstaller</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <source>Go to App Store</source>
        <translation>Voir sur l&apos;App Store</translation>
    </message>
    <message>
        <source>More Options</source>
        <translation>Plus d&apos;options</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Catégories</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>Développé</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>Réduit</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message>
        <source>Catalogue</source>
        <translation>Catalogue</translation>
    </message>
    <message>
        <source>Requesting...</source>
        <translation>Demande en cours...</translation>
    </message>
    <message>
        <source>Requested</source>
        <translation>Demandé</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>Désinstallation...</translation>
    </message>
    <message>
        <source>Installation successfully requested</source>
        <translation>La demande d&apos;installation a été envoyée</translation>
    </message>
    <message>
        <source>Uninstallation successfully requested</source>
        <translation>La demande de désinstallation a été envoyée</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Read More</source>
        <translation>Voir plus</translation>
    </message>
    <message>
        <source>Read Less</source>
        <translation>Voir moins</translation>
    </message>
    <message>
        <source>Updated</source>
        <translation>Mis à jour</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Statut</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Fileset has an uninstallable dependency</source>
        <translation>Une dépendance de cet élément ne peut pas être installée.</translation>
    </message>
    <message>
        <source>Dependent fileset is still installed</source>
        <translation>Un élément dépendant est toujours installé.</translation>
    </message>
    <message>
        <source>Installation failed</source>
        <translation>Échec de l&apos;installation</translation>
    </message>
    <message>
        <source>Installation timeout expired</source>
        <translation>La demande d&apos;installation n&apos;a pas abouti</translation>
    </message>
    <message>
        <source>Apple Web Services returned an unexpected error.</source>
        <translation>Apple Web Services a renvoyé une erreur inattendue.</translation>
    </message>
    <message>
        <source>Not enough licenses.</source>
        <translation>Aucune licence disponible.</translation>
    </message>
    <message>
        <source>No VPP token is configured.</source>
        <translation>Aucun jeton VPP configuré.</translation>
    </message>
    <message>
        <source>Asset is not assignable. It should be assigned to a user.</source>
        <translation>Cet élément ne peut pas être associé à l&apos;appareil, il doit être associé à un utilisateur.</translation>
    </message>
    <message>
        <source>Device should be MDM-enrolled.</source>
        <translation>L&apos;appareil n&apos;est pas enregistré en MDM.</translation>
    </message>
    <message>
        <source>An unknown error has occurred.</source>
        <translation>Une erreur inconnue s&apos;est produite.</translation>
    </message>
    <message>
        <source>No VPP user.</source>
        <translation>Pas d&apos;utilisateur VPP.</translation>
    </message>
    <message>
        <source>VPP user not associated.</source>
        <translation>Utilisateur VPP non associé.</translation>
    </message>
    <message>
        <source>Acquired (but your VPP account was retired)</source>
        <translation>Compte VPP désactivé</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>Error:</source>
        <translation>Erreur :</translation>
    </message>
    <message>
        <source>We were unable to process your license for</source>
        <translation>Impossible de traiter la licence pour</translation>
    </message>
    <message>
        <source>There was a problem while trying to install</source>
        <translation>Un problème est survenu lors de l&apos;installation de</translation>
    </message>
    <message>
        <source>Organization invite needed</source>
        <translation>Une invitation est nécessaire</translation>
    </message>
    <message>
        <source>VPP License needed</source>
        <translation>Une license VPP est nécessaire</translation>
    </message>
    <message>
        <source>VPP User is retired</source>
        <translation>L&apos;utilisateur VPP a été désactivé</translation>
    </message>
    <message>
        <source>Fileset has an uninstallable dependency. Please contact your admin.</source>
        <translation>Une dépendance de cet élément ne peut pas être installée. Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Dependent fileset is still installed. Please contact your admin</source>
        <translation>Un élément dépendant est toujours installé. Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Please try again or contact your admin.</source>
        <translation>Veuillez réessayer ou contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Apple Web Service returned an unexpected error. Please try again or contact your admin.</source>
        <translation>Apple Web Services a renvoyé une erreur inattendue. Veuillez réessayer ou contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Not enough licenses. Please contact your admin.</source>
        <translation>Aucune licence disponible. Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>No VPP token is configured. Please contact your admin.</source>
        <translation>Aucun jeton VPP n&apos;est configuré. Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Asset is not device assignable. It should be assigned to a user. Please contact your admin.</source>
        <translation>Cet élément ne peut pas être associé à l&apos;appareil, il doit être associé à un utilisateur. Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>MDM Enrollment is missing. Please contact your admin.</source>
        <translation>Enregistrement MDM manquant. Aucune licence disponible. Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>An Unknown error has occurred. Please try again or contact your admin.</source>
        <translation>Une erreur inconnue s&apos;est produite. Veuillez réessayer ou contacter votre administrateur.</translation>
    </message>
    <message>
        <source>can be downloaded after you join the relevant organization.</source>
        <translation>pourra être téléchargé après avoir rejoint le groupe correspondant.</translation>
    </message>
    <message>
        <source>Ask your admin for an invite.</source>
        <translation>Veuillez demander une invitation à votre administrateur.</translation>
    </message>
    <message>
        <source>After joining it will maybe take some time for changes to apply.</source>
        <translation>Les changements peuvent demander quelque temps avant de prendre effet.</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>Informations sur l&apos;appareil</translation>
    </message>
    <message>
        <source>Server Information</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Version du client</translation>
    </message>
    <message>
        <source>Platform</source>
        <translation>Plateforme</translation>
    </message>
    <message>
        <source>Model Version</source>
        <translation>Version du modèle</translation>
    </message>
    <message>
        <source>Tickle Interval</source>
        <translation>Délai de synchronisation</translation>
    </message>
    <message>
        <source>File Check Interval</source>
        <translation>Délai de vérification des fichiers</translation>
    </message>
    <message>
        <source>Velbrook Server</source>
        <translation>Serveur Velbrook</translation>
    </message>
    <message>
        <source>Server Connection</source>
        <translation>Connexion au serveur</translation>
    </message>
    <message>
        <source>Last Successful Connection</source>
        <translation>Dernière connexion</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Connected (updates found)</source>
        <translation>Connecté (mises à jour disponibles)</translation>
    </message>
    <message>
        <source>Connected (no updates)</source>
        <translation>Connecté (aucune mise à jour disponible)</translation>
    </message>
    <message>
        <source>Client is archived.</source>
        <translation>Cet appareil est archivé.</translation>
    </message>
    <message>
        <source>Company Information</source>
        <translation>Informations de l&apos;organisme</translation>
    </message>
    <message>
        <source>No company information available</source>
        <translation>Information indisponible</translation>
    </message>
    <message>
        <source>Boosters are not configured for this client</source>
        <translation>Aucun booster n&apos;est configuré pour cet appareil</translation>
    </message>
    <message>
        <source>Verify Device</source>
        <translation>Vérifier l&apos;appareil</translation>
    </message>
    <message>
        <source>Verify Request Pending</source>
        <translation>Demande de vérification en cours</translation>
    </message>
    <message>
        <source>Verify Request Accepted</source>
        <translation>Demande de vérification acceptée</translation>
    </message>
    <message>
        <source>Verification sent successfully</source>
        <translation>La demande de vérification a été envoyée</translation>
    </message>
    <message>
        <source>Verification Failed</source>
        <translation>La vérification a échoué</translation>
    </message>
    <message>
        <source>This application has the potential to report information to the enrollment server. These settings are controlled by your local administrator.</source>
        <translation>Cette application peuvent transmettre des informations au serveur d&apos;enregistrement. Ces réglages sont contrôlés par votre administrateur.</translation>
    </message>
    <message>
        <source>Velbrook Privacy Policy</source>
        <translation>Politique de Velbrook sur le respect de la vie privée</translation>
    </message>
    <message>
        <source>All Rights Reserved.</source>
        <translation>Tous droits réservés.</translation>
    </message>
    <message>
        <source>Device Locked</source>
        <translation>Appareil verrouillé</translation>
    </message>
    <message>
        <source>Device Missing</source>
        <translation>Appareil recherché</translation>
    </message>
    <message>
        <source>This device is currently locked.</source>
        <translation>Cet appareil est verrouillé.</translation>
    </message>
    <message>
        <source>This device has been reported missing.</source>
        <translation>Cet appareil est signalé perdu</translation>
    </message>
    <message>
        <source>Self-service Kiosk is not available.</source>
        <translation>Les applications en self-service ne sont pas disponibles.</translation>
    </message>
    <message>
        <source>Please contact your administrator.</source>
        <translation>Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Please call this number:</source>
        <translation>Veuillez contacter ce numéro :</translation>
    </message>
    <message>
        <source>Connection Error</source>
        <translation>Erreur de connexion</translation>
    </message>
    <message>
        <source>Connection to the server failed. Please check your internet connection or contact your admin.</source>
        <translation>Connexion au serveur impossible. Veuillez vérifier votre connexion internet ou contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Connection to the client failed. Please contact your admin.</source>
        <translation>Connexion au client impossible. Veuillez contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Failed to load data</source>
        <translation>Impossible de charger les données</translation>
    </message>
    <message>
        <source>Connection to the server failed.</source>
        <translation>Impossible de se connecter au serveur.</translation>
    </message>
    <message>
        <source>Please check your internet connection or contact your admin.</source>
        <translation>Veuillez vérifier votre connexion ou contacter votre administrateur.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Organizations</source>
        <translation>Invitations</translation>
    </message>
    <message>
        <source>You will not be able to download any books or apps requiring a licence until your registration is complete.</source>
        <translation>Vous ne pourrez pas télécharger de livres ou d&apos;applications sous licence jusqu&apos;à ce que votre inscription soit finalisée.</translation>
    </message>
    <message>
        <source>No pending invitations</source>
        <translation>Aucune invitation</translation>
    </message>
    <message>
        <source>There are currently no pending invites for organizations.</source>
        <translation>Vous n&apos;avez aucune invitation pour le moment.</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>Rejoindre</translation>
    </message>
    <message>
        <source>Retired</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>%1 successfully installed</source>
        <translation>%1 a été installé</translation>
    </message>
    <message>
        <source>%1 successfully scheduled for installation</source>
        <translation>La mise à jour de %1 a été programmée</translation>
    </message>
    <message>
        <source>%1 successfully uninstalled</source>
        <translation>%1 a été désinstallé</translation>
    </message>
    <message>
        <source>Installation of %1 failed: %2. Please try again later or contact your Administrator</source>
        <translation>L&apos;installation de %1 a échoué: %2. Veuillez réessayer ou contacter votre administrateur</translation>
    </message>
    <message>
        <source>Uninstallation of %1 failed: %2. Please try again later or contact your Administrator</source>
        <translation>La déinstallation de %1 a échoué: %2. Veuillez réessayer ou contacter votre administrateur</translation>
    </message>
    <message>
        <source>Installation of %1 failed. Please try again later or contact your Administrator</source>
        <translation>L&apos;installation a échoué. Veuillez réessayer ou contacter votre administrateur</translation>
    </message>
    <message>
        <source>Uninstallation of %1 failed. Please try again later or contact your Administrator</source>
        <translation>La déinstallation de %1 a échoué. Veuillez réessayer ou contacter votre administrateur</translation>
    </message>
    <message>
        <source>Uninstall %1</source>
        <translation>Désinstaller %1</translation>
    </message>
    <message>
        <source>Are you sure you want to uninstall %1?</source>
        <translation>Êtes-vous sûr de vouloir désinstaller %1?</translation>
    </message>
    <message>
        <source>Could not launch %1</source>
        <translation>Impossible de démarrer %1</translation>
    </message>
    <message>
        <source>App Version: %1</source>
        <translation>Version de l&apos;application: %1</translation>
    </message>
    <message>
        <source>Build Number: %1</source>
        <translation>Révision: %1</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Requested · %1 %</source>
        <translation>Demandé · %1 %</translation>
    </message>
    <message>
        <source>Uninstalling · %1 %</source>
        <translation>Désinstallation · %1 %</translation>
    </message>
    <message>
        <source>Installation progress</source>
        <translation>Progression de l&apos;installation</translation>
    </message>
    <message>
        <source>Uninstallation progress</source>
        <translation>Progression de la désinstallation</translation>
    </message>
    <message>
        <source>1 installation running</source>
        <translation>1 installation en cours</translation>
    </message>
    <message>
        <source>%1 installations running</source>
        <translation>%1 installations en cours</translation>
    </message>
    <message>
        <source>1 update available</source>
        <translation>1 mise à jour disponible</translation>
    </message>
    <message>
        <source>%1 updates available</source>
        <translation>%1 mises à jour disponibles</translation>
    </message>
    <message>
        <source>Installation failed: %1</source>
        <translation>Échec de l&apos;installation : %1</translation>
    </message>
</context>
</TS>
