<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>About</name>
    <message>
        <source>%1 sensor</source>
        <translation>Capteur %1</translation>
    </message>
    <message>
        <source>A CO2 sensor showing 612 ppm on a desk between two plants</source>
        <translation>Un capteur de CO2 affichant 612 ppm sur un bureau entre deux plantes</translation>
    </message>
    <message>
        <source>   Scientific research indicates that before our civilization is destroyed by global warming, severe impairment of human cognitive and intellectual abilities will occur sooner. Because of the rapid increase in atmospheric CO2 concentrations, catastrophic effects on the human species will come much faster than for most animals...</source>
        <translation>   La recherche scientifique indique qu'avant que notre civilisation ne soit détruite par le réchauffement climatique, les capacités cognitives et intellectuelles humaines seront gravement atteintes. Du fait de la hausse rapide du CO2 dans l'atmosphère, les effets catastrophiques toucheront l'espèce humaine bien plus vite que la plupart des animaux...</translation>
    </message>
</context>
<context>
    <name>AddressCheck</name>
    <message>
        <source>waiting for a poll</source>
        <translation>en attente d'une interrogation</translation>
    </message>
    <message>
        <source>sensor online</source>
        <translation>capteur en ligne</translation>
    </message>
    <message>
        <source>sensor offline: %1</source>
        <translation>capteur hors ligne : %1</translation>
    </message>
    <message>
        <source>%1 has not been polled yet</source>
        <translation>%1 n'a pas encore été interrogé</translation>
    </message>
    <message>
        <source>Latest poll of %1 at %2: %3</source>
        <translation>Dernière interrogation de %1 à %2 : %3</translation>
    </message>
</context>
<context>
    <name>AddressMark</name>
    <message>
        <source>sensor status</source>
        <translation>état du capteur</translation>
    </message>
</context>
<context>
    <name>Co2Alert</name>
    <message>
        <source>CO2 %1 ppm</source>
        <translation>CO2 %1 ppm</translation>
    </message>
    <message>
        <source>The air has reached the red level of %1 ppm. Open the windows and air the room.</source>
        <translation>L'air a atteint le niveau rouge de %1 ppm. Ouvrez les fenêtres et aérez la pièce.</translation>
    </message>
    <message>
        <source>CO2 sensor offline</source>
        <translation>Capteur de CO2 hors ligne</translation>
    </message>
    <message>
        <source>No reading for a minute: %1.</source>
        <translation>Aucune mesure depuis une minute : %1.</translation>
    </message>
    <message>
        <source>CO2 sensor back online</source>
        <translation>Capteur de CO2 de nouveau en ligne</translation>
    </message>
    <message>
        <source>Readings arrive again.</source>
        <translation>Les mesures arrivent de nouveau.</translation>
    </message>
    <message>
        <source>no answer from the sensor</source>
        <translation>pas de réponse du capteur</translation>
    </message>
</context>
<context>
    <name>Co2LevelsActions</name>
    <message>
        <source>not a whole number</source>
        <translation>pas un nombre entier</translation>
    </message>
    <message>
        <source>must be above 0</source>
        <translation>doit être supérieur à 0</translation>
    </message>
    <message>
        <source>must be at most %1</source>
        <translation>doit valoir au plus %1</translation>
    </message>
    <message>
        <source>must be below red</source>
        <translation>doit être inférieur au rouge</translation>
    </message>
    <message>
        <source>must be above yellow</source>
        <translation>doit être supérieur au jaune</translation>
    </message>
</context>
<context>
    <name>Co2LevelsCard</name>
    <message>
        <source>CO2 levels</source>
        <translation>Niveaux de CO2</translation>
    </message>
    <message>
        <source>yellow from</source>
        <translation>jaune dès</translation>
    </message>
    <message>
        <source>red from</source>
        <translation>rouge dès</translation>
    </message>
    <message>
        <source>alert</source>
        <translation>alerte</translation>
    </message>
    <message>
        <source>CO2 level where yellow starts, in ppm</source>
        <translation>Niveau de CO2 où commence le jaune, en ppm</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is yellow; below it green</source>
        <translation>À partir de cette valeur de CO2 (ppm) la courbe est jaune, en dessous verte</translation>
    </message>
    <message>
        <source>CO2 level where red starts, in ppm</source>
        <translation>Niveau de CO2 où commence le rouge, en ppm</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is red, and the alert is raised</source>
        <translation>À partir de cette valeur de CO2 (ppm) la courbe est rouge et l'alerte est donnée</translation>
    </message>
    <message>
        <source>desktop alert when CO2 reaches red</source>
        <translation>alerte sur le bureau quand le CO2 atteint le rouge</translation>
    </message>
    <message>
        <source>On: a desktop notification when CO2 reaches the red level, and when the sensor is offline for a minute</source>
        <translation>Activé : une notification sur le bureau quand le CO2 atteint le niveau rouge et quand le capteur est hors ligne depuis une minute</translation>
    </message>
    <message>
        <source>invalid: %1; the last valid level stays in force</source>
        <translation>non valable : %1 ; le dernier niveau valable reste en vigueur</translation>
    </message>
</context>
<context>
    <name>HistoryChart</name>
    <message>
        <source>History of CO2, humidity and temperature</source>
        <translation>Historique du CO2, de l'humidité et de la température</translation>
    </message>
    <message>
        <source>Drag across the plot to zoom into a time range, double-click to see the whole run</source>
        <translation>Faites glisser sur le graphique pour agrandir une période, double-cliquez pour tout voir</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>carbon dioxide</source>
        <translation>dioxyde de carbone</translation>
    </message>
    <message>
        <source>humidity</source>
        <translation>humidité</translation>
    </message>
    <message>
        <source>temperature</source>
        <translation>température</translation>
    </message>
    <message>
        <source>charts</source>
        <translation>graphiques</translation>
    </message>
    <message>
        <source>Reset trace</source>
        <translation>Réinitialiser la courbe</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>CO2 trace</source>
        <translation>courbe du CO2</translation>
    </message>
    <message>
        <source>maximum %1 ppm</source>
        <translation>maximum %1 ppm</translation>
    </message>
    <message>
        <source>carbon dioxide %1 ppm</source>
        <translation>dioxyde de carbone %1 ppm</translation>
    </message>
    <message>
        <source>humidity %1 %</source>
        <translation>humidité %1 %</translation>
    </message>
    <message>
        <source>temperature %1 %2</source>
        <translation>température %1 %2</translation>
    </message>
</context>
<context>
    <name>OfflineNotice</name>
    <message>
        <source>yyyy-MM-dd HH:mm:ss</source>
        <extracomment>Date and time of an earlier day, as QDateTime format characters</extracomment>
        <translation>dd/MM/yyyy HH:mm:ss</translation>
    </message>
    <message>
        <source>since %1</source>
        <translation>depuis %1</translation>
    </message>
    <message>
        <source>no answer yet</source>
        <translation>pas encore de réponse</translation>
    </message>
    <message>
        <source>last reading %1</source>
        <translation>dernière mesure %1</translation>
    </message>
    <message>
        <source>no reading yet</source>
        <translation>pas encore de mesure</translation>
    </message>
    <message>
        <source>sensor offline</source>
        <translation>capteur hors ligne</translation>
    </message>
</context>
<context>
    <name>RangeChoice</name>
    <message>
        <source>Range</source>
        <translation>Période</translation>
    </message>
</context>
<context>
    <name>SaveNotice</name>
    <message>
        <source>changes cannot be saved</source>
        <translation>les modifications ne peuvent pas être enregistrées</translation>
    </message>
</context>
<context>
    <name>Screen5</name>
    <message>
        <source>Charts</source>
        <translation>Graphiques</translation>
    </message>
    <message>
        <source>Reset history</source>
        <translation>Effacer l'historique</translation>
    </message>
    <message>
        <source>Save log</source>
        <translation>Enregistrer le journal</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exporter en CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Fichiers CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
</context>
<context>
    <name>Screen5State</name>
    <message>
        <source>Exporting CSV: %1 %</source>
        <translation>Export CSV : %1 %</translation>
    </message>
    <message>
        <source>Exported: %1</source>
        <translation>Exporté : %1</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>Échec de l'export : %1</translation>
    </message>
    <message>
        <source>Path: %1</source>
        <translation>Chemin : %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
</context>
<context>
    <name>SensorStatus</name>
    <message>
        <source>online</source>
        <translation>en ligne</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>connexion refusée</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>pas de réponse en %1 s</translation>
    </message>
    <message>
        <source>status %1</source>
        <translation>statut %1</translation>
    </message>
    <message>
        <source>unreadable answer</source>
        <translation>réponse illisible</translation>
    </message>
    <message>
        <source>not a valid address</source>
        <translation>adresse non valable</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>sensor connection</source>
        <translation>connexion du capteur</translation>
    </message>
    <message>
        <source>enter adress local IP</source>
        <translation>saisir l'adresse IP locale</translation>
    </message>
    <message>
        <source>cover page chart</source>
        <translation>courbe de l'accueil</translation>
    </message>
    <message>
        <source>enter interval (seconds)</source>
        <translation>saisir l'intervalle (secondes)</translation>
    </message>
    <message>
        <source>Celsius / Fahrenheit</source>
        <translation>Celsius / Fahrenheit</translation>
    </message>
    <message>
        <source>wake lock</source>
        <translation>écran allumé</translation>
    </message>
    <message>
        <source>start at login</source>
        <translation>lancer à la connexion</translation>
    </message>
    <message>
        <source>toolbar color</source>
        <translation>couleur de la barre</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>paramètres</translation>
    </message>
    <message>
        <source>sensor IP address</source>
        <translation>adresse IP du capteur</translation>
    </message>
    <message>
        <source>The sensor's address on the local network, such as 192.168.1.11</source>
        <translation>L'adresse du capteur sur le réseau local, par exemple 192.168.1.11</translation>
    </message>
    <message>
        <source>sparkline interval in seconds</source>
        <translation>intervalle de la courbe en secondes</translation>
    </message>
    <message>
        <source>Seconds between two points of the home screen's sparkline; used from the next visit home</source>
        <translation>Secondes entre deux points de la courbe de l'accueil ; appliqué au prochain retour à l'accueil</translation>
    </message>
    <message>
        <source>title bar colour</source>
        <translation>couleur de la barre de titre</translation>
    </message>
    <message>
        <source>Title bar colour as 0xAARRGGBB, such as 0xff607d8b, or as a decimal number</source>
        <translation>Couleur de la barre de titre en 0xAARRGGBB, par exemple 0xff607d8b, ou en nombre décimal</translation>
    </message>
    <message>
        <source>temperature in Fahrenheit</source>
        <translation>température en Fahrenheit</translation>
    </message>
    <message>
        <source>On: temperatures in Fahrenheit. Off: in Celsius</source>
        <translation>Activé : températures en Fahrenheit. Désactivé : en Celsius</translation>
    </message>
    <message>
        <source>keep the display on</source>
        <translation>garder l'écran allumé</translation>
    </message>
    <message>
        <source>Keep the display on while the program runs</source>
        <translation>Garder l'écran allumé tant que le programme tourne</translation>
    </message>
    <message>
        <source>Start the program when you log in, with the options it was started with this time</source>
        <translation>Lancer le programme à la connexion, avec les options de ce lancement</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
</context>
</TS>