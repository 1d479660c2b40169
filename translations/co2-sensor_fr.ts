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
        <translation>   La recherche scientifique indique qu&apos;avant que notre civilisation ne soit détruite par le réchauffement climatique, les capacités cognitives et intellectuelles humaines seront gravement atteintes. Du fait de la hausse rapide du CO2 dans l&apos;atmosphère, les effets catastrophiques toucheront l&apos;espèce humaine bien plus vite que la plupart des animaux...</translation>
    </message>
</context>
<context>
    <name>AddressCheck</name>
    <message>
        <source>waiting for a poll</source>
        <translation>en attente d&apos;une interrogation</translation>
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
        <translation>%1 n&apos;a pas encore été interrogé</translation>
    </message>
    <message>
        <source>Latest poll of %1 at %2: %3</source>
        <translation>Dernière interrogation de %1 à %2 : %3</translation>
    </message>
    <message>
        <source>last poll failed: %1</source>
        <translation>dernière interrogation échouée : %1</translation>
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
    <name>ArchiveStatusLine</name>
    <message>
        <source>its folder cannot be created</source>
        <translation>son dossier ne peut pas être créé</translation>
    </message>
    <message>
        <source>its lock file cannot be created</source>
        <translation>son fichier de verrou ne peut pas être créé</translation>
    </message>
    <message>
        <source>archive read-only: another window of this program writes it; this one takes over when it closes</source>
        <translation>archive en lecture seule : une autre fenêtre de ce programme l’écrit ; celle-ci prend le relais à sa fermeture</translation>
    </message>
    <message numerus="yes">
        <source>archive read-only: %1 (%Ln readings waiting); allow writing to it and writing resumes</source>
        <translation>
            <numerusform>archive en lecture seule : %1 (%Ln mesure en attente) ; autorisez l’écriture et elle reprendra</numerusform>
            <numerusform>archive en lecture seule : %1 (%Ln mesures en attente) ; autorisez l’écriture et elle reprendra</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>archive cannot be written: %1 (%Ln readings waiting); writing resumes once it can</source>
        <translation>
            <numerusform>impossible d’écrire l’archive : %1 (%Ln mesure en attente) ; l’écriture reprendra dès que possible</numerusform>
            <numerusform>impossible d’écrire l’archive : %1 (%Ln mesures en attente) ; l’écriture reprendra dès que possible</numerusform>
        </translation>
    </message>
    <message>
        <source>archive damaged: moved aside to %1, a new one started</source>
        <translation>archive endommagée : déplacée vers %1, une nouvelle a été créée</translation>
    </message>
    <message numerus="yes">
        <source>%Ln readings could not be kept</source>
        <translation>
            <numerusform>%Ln mesure n’a pas pu être conservée</numerusform>
            <numerusform>%Ln mesures n’ont pas pu être conservées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CarpetView</name>
    <message>
        <source>Carpet of CO2: one row a day, the hours of the day across</source>
        <translation>Carte thermique du CO2 : une ligne par jour, les heures du jour en travers</translation>
    </message>
    <message>
        <source>%1, %2-%3</source>
        <translation>%1, %2–%3</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>aucune mesure</translation>
    </message>
    <message>
        <source>min %1 · mean %2 · max %3 ppm</source>
        <translation>min %1 · moy. %2 · max %3 ppm</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>aucune donnée</translation>
    </message>
    <message>
        <source>ppm</source>
        <translation>ppm</translation>
    </message>
    <message>
        <source>Each cell is coloured by its mean CO2; grey cells hold no readings. Hover a cell, or move to it with the arrow keys, for its figures</source>
        <translation>Chaque cellule est colorée selon son CO2 moyen ; les cellules grises n&apos;ont aucune mesure. Survolez une cellule, ou allez-y avec les flèches du clavier, pour voir ses valeurs</translation>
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
        <translation>L&apos;air a atteint le niveau rouge de %1 ppm. Ouvrez les fenêtres et aérez la pièce.</translation>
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
        <translation>jaune à partir de</translation>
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
        <source>From this CO2 value (ppm) the sparkline is yellow; below it green</source>
        <translation>À partir de cette valeur de CO2 (ppm) la courbe est jaune, en dessous verte</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is red, and the alert is raised</source>
        <translation>À partir de cette valeur de CO2 (ppm) la courbe est rouge et l&apos;alerte est donnée</translation>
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
        <translation>Historique du CO2, de l&apos;humidité et de la température</translation>
    </message>
    <message>
        <source>Drag across the plot to zoom into a time range, double-click to see the whole run</source>
        <translation>Faites glisser sur le graphique pour agrandir une période, double-cliquez pour tout voir</translation>
    </message>
    <message>
        <source>Forecast</source>
        <translation>Prévision</translation>
    </message>
    <message>
        <source>Airing</source>
        <translation>Aération</translation>
    </message>
    <message>
        <source>%1 to %2, %3 air changes per hour, fit %4</source>
        <translation>de %1 à %2, %3 renouvellements d’air par heure, ajustement %4</translation>
    </message>
    <message>
        <source>CO2 (ppm)</source>
        <translation>CO2 (ppm)</translation>
    </message>
    <message>
        <source>CO2</source>
        <translation>CO2</translation>
    </message>
    <message>
        <source>Humidity (%)</source>
        <translation>Humidité (%)</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humidité</translation>
    </message>
    <message>
        <source>Temperature (°C)</source>
        <translation>Température (°C)</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Température</translation>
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
    <name>LevelHours</name>
    <message>
        <source>Hours above the CO2 levels, per day</source>
        <translation>Heures au-dessus des niveaux de CO2, par jour</translation>
    </message>
    <message numerus="yes">
        <source>Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day(s)</source>
        <translation>
            <numerusform>Au-dessus de %1 ppm : %2 h · au-dessus de %3 ppm : %4 h sur %n jour</numerusform>
            <numerusform>Au-dessus de %1 ppm : %2 h · au-dessus de %3 ppm : %4 h sur %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 h above %3 ppm, %4 h above %5 ppm; max %6, mean %7 ppm</source>
        <translation>%1 : %2 h au-dessus de %3 ppm, %4 h au-dessus de %5 ppm ; max %6, moy. %7 ppm</translation>
    </message>
    <message>
        <source>%1: no readings</source>
        <translation>%1 : aucune mesure</translation>
    </message>
</context>
<context>
    <name>MqttLine</name>
    <message>
        <source>MQTT connection</source>
        <translation>Connexion MQTT</translation>
    </message>
</context>
<context>
    <name>MqttStatus</name>
    <message>
        <source>the topic is empty</source>
        <translation>le sujet est vide</translation>
    </message>
    <message>
        <source>TLS failure (certificate not trusted or not for this host)</source>
        <translation>échec TLS (certificat non fiable ou pas pour cet hôte)</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>connexion perdue</translation>
    </message>
    <message>
        <source>host name not found</source>
        <translation>nom d’hôte introuvable</translation>
    </message>
    <message>
        <source>no answer from the broker</source>
        <translation>aucune réponse du broker</translation>
    </message>
    <message>
        <source>MQTT: connecting</source>
        <translation>MQTT : connexion en cours</translation>
    </message>
    <message>
        <source>MQTT: connected</source>
        <translation>MQTT : connecté</translation>
    </message>
    <message>
        <source>MQTT: not connected: %1</source>
        <translation>MQTT : non connecté : %1</translation>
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
    <message>
        <source>run</source>
        <translation>session</translation>
    </message>
    <message>
        <source>This run</source>
        <translation>Cette session</translation>
    </message>
    <message>
        <source>24 h</source>
        <translation>24 h</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>Dernières 24 heures</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 jours</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>7 derniers jours</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 jours</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>30 derniers jours</translation>
    </message>
    <message>
        <source>year</source>
        <translation>année</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>12 derniers mois</translation>
    </message>
</context>
<context>
    <name>ReportDialog</name>
    <message>
        <source>Week %1 of %2: %3 to %4</source>
        <translation>Semaine %1 de %2 : du %3 au %4</translation>
    </message>
    <message>
        <source>Report of a week</source>
        <translation>Rapport d’une semaine</translation>
    </message>
    <message>
        <source>Report of a month</source>
        <translation>Rapport d’un mois</translation>
    </message>
    <message>
        <source>The air of the occupied hours against Building Bulletin 101 and EN 16798-1, as a PDF to hand in or print.</source>
        <translation>L’air des heures d’occupation au regard du Building Bulletin 101 et de l’EN 16798-1, en PDF à remettre ou à imprimer.</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation>Enregistrer le PDF…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimer…</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Enregistrer le rapport</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Reading the archive…</source>
        <translation>Lecture de l’archive…</translation>
    </message>
    <message>
        <source>The report cannot be made: %1</source>
        <translation>Le rapport ne peut pas être établi : %1</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>Enregistré : %1</translation>
    </message>
    <message>
        <source>The report cannot be saved: %1</source>
        <translation>Le rapport ne peut pas être enregistré : %1</translation>
    </message>
    <message>
        <source>Sent to the printer.</source>
        <translation>Envoyé à l’imprimante.</translation>
    </message>
</context>
<context>
    <name>ReportDocument</name>
    <message>
        <source>CO2 report: week %1 of %2, %3 to %4</source>
        <translation>Rapport CO2 : semaine %1 de %2, du %3 au %4</translation>
    </message>
    <message>
        <source>CO2 report: %1</source>
        <translation>Rapport CO2 : %1</translation>
    </message>
    <message>
        <source>The archive holds no readings for the occupied hours of this period: there is nothing to judge.</source>
        <translation>L’archive ne contient aucune mesure pour les heures d’occupation de cette période : il n’y a rien à évaluer.</translation>
    </message>
    <message>
        <source>CO2 never rose %1 above outdoor air in the occupied hours of this period: no one seems to have used the room, and there is nothing to judge.</source>
        <translation>Le CO2 n’est jamais monté de %1 au-dessus de l’air extérieur pendant les heures d’occupation de cette période : personne ne semble avoir utilisé la pièce, il n’y a rien à évaluer.</translation>
    </message>
    <message>
        <source>CO2 was above %1 on %2 of %3 occupied days</source>
        <translation>Le CO2 a dépassé %1 %2 jours d’occupation sur %3</translation>
    </message>
    <message>
        <source>; the longest stretch above %1 was %2 min on %3.</source>
        <translation> ; la plus longue durée au-dessus de %1 a été de %2 min, %3.</translation>
    </message>
    <message>
        <source>; it never reached %1.</source>
        <translation> ; il n’a jamais atteint %1.</translation>
    </message>
    <message>
        <source>The daily occupied mean stayed at or below %1 on %2 of %3 days.</source>
        <translation>La moyenne journalière des heures d’occupation est restée à %1 ou moins %2 jours sur %3.</translation>
    </message>
    <message>
        <source>Sensor %1; occupied hours %2; %3</source>
        <translation>Capteur %1 ; heures d’occupation %2 ; %3</translation>
    </message>
    <message>
        <source>mechanical ventilation</source>
        <translation>ventilation mécanique</translation>
    </message>
    <message>
        <source>natural ventilation</source>
        <translation>ventilation naturelle</translation>
    </message>
    <message>
        <source>%1 min (%2)</source>
        <translation>%1 min (%2)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Occupied mean CO2</source>
        <translation>CO2 moyen des heures d’occupation</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Minutes at or above %1 (yellow)</source>
        <translation>Minutes à %1 ou plus (jaune)</translation>
    </message>
    <message>
        <source>Minutes at or above %1 (red)</source>
        <translation>Minutes à %1 ou plus (rouge)</translation>
    </message>
    <message>
        <source>Longest stretch at or above %1</source>
        <translation>Plus longue durée à %1 ou plus</translation>
    </message>
    <message>
        <source>Airings</source>
        <translation>Aérations</translation>
    </message>
    <message>
        <source>%1, median %2 air changes per hour</source>
        <translation>%1, médiane %2 renouvellements d’air par heure</translation>
    </message>
    <message>
        <source>Missing data</source>
        <translation>Données manquantes</translation>
    </message>
    <message>
        <source>%1 of occupied time</source>
        <translation>%1 des heures d’occupation</translation>
    </message>
    <message>
        <source>Occupied days counted</source>
        <translation>Jours d’occupation comptés</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>The period</source>
        <translation>La période</translation>
    </message>
    <message>
        <source>met</source>
        <translation>respecté</translation>
    </message>
    <message>
        <source>not met</source>
        <translation>non respecté</translation>
    </message>
    <message>
        <source>%1 of %2 days</source>
        <translation>%1 jours sur %2</translation>
    </message>
    <message>
        <source>Building Bulletin 101 (2018), %1</source>
        <translation>Building Bulletin 101 (2018), %1</translation>
    </message>
    <message>
        <source>Daily occupied mean at most %1</source>
        <translation>Moyenne journalière des heures d’occupation au plus %1</translation>
    </message>
    <message>
        <source>Never above %1 for more than %2 minutes in a row</source>
        <translation>Jamais au-dessus de %1 plus de %2 minutes d’affilée</translation>
    </message>
    <message>
        <source>EN 16798-1, categories by CO2 above outdoor air (%1)</source>
        <translation>EN 16798-1, catégories selon le CO2 au-dessus de l’air extérieur (%1)</translation>
    </message>
    <message>
        <source>I: at most %1 above outdoor</source>
        <translation>I : au plus %1 au-dessus de l’extérieur</translation>
    </message>
    <message>
        <source>II: at most %1 above outdoor</source>
        <translation>II : au plus %1 au-dessus de l’extérieur</translation>
    </message>
    <message>
        <source>III: at most %1 above outdoor</source>
        <translation>III : au plus %1 au-dessus de l’extérieur</translation>
    </message>
    <message>
        <source>IV: more than %1 above outdoor</source>
        <translation>IV : plus de %1 au-dessus de l’extérieur</translation>
    </message>
    <message>
        <source>Share of the occupied time recorded on the counted days.</source>
        <translation>Part des heures d’occupation mesurées les jours comptés.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Mean ppm</source>
        <translation>Moyenne ppm</translation>
    </message>
    <message>
        <source>Max ppm</source>
        <translation>Max ppm</translation>
    </message>
    <message>
        <source>Min ≥ %1</source>
        <translation>Min ≥ %1</translation>
    </message>
    <message>
        <source>Longest ≥ %1 min</source>
        <translation>Plus long ≥ %1 min</translation>
    </message>
    <message>
        <source>Median air changes /h</source>
        <translation>Médiane renouv. /h</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Manquant</translation>
    </message>
    <message>
        <source>BB101 mean</source>
        <translation>BB101 moyenne</translation>
    </message>
    <message>
        <source>BB101 20 min</source>
        <translation>BB101 20 min</translation>
    </message>
    <message>
        <source>Day by day, occupied hours only</source>
        <translation>Jour par jour, heures d’occupation seulement</translation>
    </message>
    <message>
        <source>no readings in the occupied hours: not counted</source>
        <translation>aucune mesure pendant les heures d’occupation : non compté</translation>
    </message>
    <message>
        <source>CO2 never rose %1 above outdoor air (no one in the room?): not counted</source>
        <translation>le CO2 n’est jamais monté de %1 au-dessus de l’extérieur (personne ?) : non compté</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>the occupied hours include no day of this period</source>
        <translation>les heures d’occupation ne comprennent aucun jour de cette période</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Min: minutes of occupied time; a minute counts at or above a level when its mean reaches it. BB101 mean: the day&apos;s occupied mean at most %1; BB101 20 min: never at or above %2 for more than %3 minutes in a row.</source>
        <translation>Min : minutes des heures d’occupation ; une minute compte à partir d’un seuil quand sa moyenne l’atteint. BB101 moyenne : moyenne des heures d’occupation du jour au plus %1 ; BB101 20 min : jamais à %2 ou plus pendant plus de %3 minutes d’affilée.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Sources: Department for Education (UK), Building Bulletin 101: Guidelines on ventilation, thermal comfort and indoor air quality in schools, version 1, August 2018. EN 16798-1:2019, Energy performance of buildings, Ventilation for buildings, Part 1: Indoor environmental input parameters for design and assessment of energy performance of buildings addressing indoor air quality, thermal environment, lighting and acoustics (CO2 above outdoor air by category).</source>
        <translation>Sources : Department for Education (Royaume-Uni), Building Bulletin 101: Guidelines on ventilation, thermal comfort and indoor air quality in schools, version 1, août 2018. EN 16798-1:2019, Performance énergétique des bâtiments, Ventilation des bâtiments, Partie 1 : Données d’entrée d’ambiance intérieure pour la conception et l’évaluation de la performance énergétique des bâtiments couvrant la qualité de l’air intérieur, l’environnement thermique, l’éclairage et l’acoustique (CO2 au-dessus de l’air extérieur par catégorie).</translation>
    </message>
    <message>
        <source>How the figures are made: only minutes within the occupied hours (%1) count, by the archive&apos;s minute summaries, as the Charts screen&apos;s hours above the levels and the daily CSV count them. Airings are the falls of CO2 that the ventilation analysis finds (the concentration-decay method with the occupants&apos; CO2 as tracer gas), counted on the day in whose occupied span their middle lies; they need the full readings, which the archive keeps for 31 days. Days without readings in the occupied hours, or on which CO2 never rose %2 above outdoor air, are listed and not counted. Missing data: occupied minutes without a reading.</source>
        <translation>Comment les chiffres sont obtenus : seules comptent les minutes des heures d’occupation (%1), d’après les résumés par minute de l’archive, comme les heures au-dessus des seuils de l’écran des graphiques et le CSV journalier les comptent. Les aérations sont les baisses de CO2 que trouve l’analyse de la ventilation (méthode de décroissance de concentration, le CO2 des occupants servant de gaz traceur), comptées le jour dont la plage d’occupation contient leur milieu ; elles demandent les mesures complètes, que l’archive garde 31 jours. Les jours sans mesure pendant les heures d’occupation, ou où le CO2 n’est jamais monté de %2 au-dessus de l’air extérieur, sont listés et non comptés. Données manquantes : minutes d’occupation sans mesure.</translation>
    </message>
    <message>
        <source>Levels: yellow %1, red %2, outdoor air %3. Made by co2-sensor %4 on %5.</source>
        <translation>Seuils : jaune %1, rouge %2, air extérieur %3. Produit par co2-sensor %4 le %5.</translation>
    </message>
</context>
<context>
    <name>ReportGraphics</name>
    <message>
        <source>yellow level</source>
        <translation>seuil jaune</translation>
    </message>
    <message>
        <source>red level</source>
        <translation>seuil rouge</translation>
    </message>
    <message>
        <source>BB101 daily mean limit</source>
        <translation>BB101 limite de moyenne journalière</translation>
    </message>
    <message>
        <source>BB101 peak: 20 min at most</source>
        <translation>BB101 pic : 20 min au plus</translation>
    </message>
    <message>
        <source>CO2 in ppm: the line is the mean of each %1 minutes, the grey band the least to the greatest reading; shaded: occupied hours.</source>
        <translation>CO2 en ppm : la ligne est la moyenne de chaque tranche de %1 minutes, la bande grise va de la plus petite à la plus grande mesure ; grisé : heures d’occupation.</translation>
    </message>
    <message>
        <source>below %1</source>
        <translation>sous %1</translation>
    </message>
    <message>
        <source>from %1 (dot)</source>
        <translation>dès %1 (point)</translation>
    </message>
    <message>
        <source>from %1 (stroke)</source>
        <translation>dès %1 (trait)</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>aucune mesure</translation>
    </message>
    <message>
        <source>occupied hours</source>
        <translation>heures d’occupation</translation>
    </message>
    <message>
        <source>Each cell is 15 minutes, coloured by its mean CO2.</source>
        <translation>Chaque case couvre 15 minutes, colorée selon son CO2 moyen.</translation>
    </message>
</context>
<context>
    <name>SaveNotice</name>
    <message>
        <source>changes cannot be saved</source>
        <translation>les modifications ne peuvent pas être enregistrées</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>le fichier ne peut pas être écrit</translation>
    </message>
    <message>
        <source>settings file damaged</source>
        <translation>fichier de paramètres endommagé</translation>
    </message>
    <message>
        <source>moved aside to %1; defaults in use</source>
        <translation>déplacé vers %1 ; valeurs par défaut utilisées</translation>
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
        <translation>Effacer l&apos;historique</translation>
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
    <message>
        <source>Carpet</source>
        <translation>Carte thermique</translation>
    </message>
    <message>
        <source>One row a day, the hours across, coloured by CO2</source>
        <translation>Une ligne par jour, les heures en travers, colorée selon le CO2</translation>
    </message>
    <message>
        <source>Clear the curves of this run? They start again from the next reading; the archive keeps what it holds.</source>
        <translation>Effacer les courbes de cette session ? Elles repartent de la prochaine mesure ; l’archive garde ce qu’elle contient.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Rapport</translation>
    </message>
    <message>
        <source>A PDF of a week or a month against published guidance, to save or print</source>
        <translation>Un PDF d’une semaine ou d’un mois au regard de recommandations publiées, à enregistrer ou imprimer</translation>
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
        <translation>Échec de l&apos;export : %1</translation>
    </message>
    <message>
        <source>Path: %1</source>
        <translation>Chemin : %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
    <message>
        <source>the archive is not available</source>
        <translation>l’archive n’est pas disponible</translation>
    </message>
    <message>
        <source>the history was reset during the export</source>
        <translation>l’historique a été effacé pendant l’export</translation>
    </message>
    <message>
        <source>Unable to get application documents directory</source>
        <translation>Impossible d’obtenir le dossier des documents de l’application</translation>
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
    <message>
        <source>address not found</source>
        <translation>adresse introuvable</translation>
    </message>
    <message>
        <source>network unreachable</source>
        <translation>réseau inaccessible</translation>
    </message>
    <message>
        <source>no readings in the answer</source>
        <translation>aucune mesure dans la réponse</translation>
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
        <translation>saisir l&apos;adresse IP locale</translation>
    </message>
    <message>
        <source>cover page chart</source>
        <translation>courbe de l&apos;accueil</translation>
    </message>
    <message>
        <source>enter interval (seconds)</source>
        <translation>saisir l&apos;intervalle (secondes)</translation>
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
        <source>The sensor&apos;s address on the local network, such as 192.168.1.11</source>
        <translation>L&apos;adresse du capteur sur le réseau local, par exemple 192.168.1.11</translation>
    </message>
    <message>
        <source>Seconds between two points of the home screen&apos;s sparkline; used from the next visit home</source>
        <translation>Secondes entre deux points de la courbe de l&apos;accueil ; appliqué au prochain retour à l&apos;accueil</translation>
    </message>
    <message>
        <source>Title bar colour as 0xAARRGGBB, such as 0xff607d8b, or as a decimal number</source>
        <translation>Couleur de la barre de titre en 0xAARRGGBB, par exemple 0xff607d8b, ou en nombre décimal</translation>
    </message>
    <message>
        <source>On: temperatures in Fahrenheit. Off: in Celsius</source>
        <translation>Activé : températures en Fahrenheit. Désactivé : en Celsius</translation>
    </message>
    <message>
        <source>Keep the display on while the program runs</source>
        <translation>Garder l&apos;écran allumé tant que le programme tourne</translation>
    </message>
    <message>
        <source>Start the program when you log in, with the options it was started with this time</source>
        <translation>Lancer le programme à la connexion, avec les options de ce lancement</translation>
    </message>
    <message>
        <source>occupied hours</source>
        <translation>heures d’occupation</translation>
    </message>
    <message>
        <source>The hours the room is in use, which reports judge the air over, such as Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00</source>
        <translation>Les heures d’occupation de la pièce, sur lesquelles les rapports évaluent l’air, par exemple Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
</context>
<context>
    <name>VentilationMonitor</name>
    <message>
        <source>Air the room: CO2 will be red in about %1 min</source>
        <translation>Aérez la pièce : le CO2 sera rouge dans environ %1 min</translation>
    </message>
    <message numerus="yes">
        <source>At the current trend CO2 reaches the red level in about %n minute(s).</source>
        <translation>
            <numerusform>À la tendance actuelle, le CO2 atteint le niveau rouge dans environ %n minute.</numerusform>
            <numerusform>À la tendance actuelle, le CO2 atteint le niveau rouge dans environ %n minutes.</numerusform>
        </translation>
    </message>
    <message>
        <source>red in about %1 min</source>
        <translation>rouge dans environ %1 min</translation>
    </message>
    <message>
        <source>levels off near %1 ppm</source>
        <translation>se stabilise vers %1 ppm</translation>
    </message>
    <message>
        <source>CO2 will reach the red level in about %1 minutes at the current trend</source>
        <translation>À la tendance actuelle, le CO2 atteindra le niveau rouge dans environ %1 minutes</translation>
    </message>
    <message>
        <source>CO2 levels off near %1 ppm, below the red level</source>
        <translation>Le CO2 se stabilise vers %1 ppm, sous le niveau rouge</translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): good - fresh air %n times an hour</source>
        <translation>
            <numerusform>dernière aération (%1) : bonne - air renouvelé %n fois par heure</numerusform>
            <numerusform>dernière aération (%1) : bonne - air renouvelé %n fois par heure</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was good: the air was replaced %n times an hour</source>
        <translation>
            <numerusform>La dernière aération, terminée à %1, était bonne : l&apos;air a été renouvelé %n fois par heure</numerusform>
            <numerusform>La dernière aération, terminée à %1, était bonne : l&apos;air a été renouvelé %n fois par heure</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): weak - fresh air %n times an hour</source>
        <translation>
            <numerusform>dernière aération (%1) : faible - air renouvelé %n fois par heure</numerusform>
            <numerusform>dernière aération (%1) : faible - air renouvelé %n fois par heure</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was weak: the air was replaced only %n times an hour. Open the windows wide</source>
        <translation>
            <numerusform>La dernière aération, terminée à %1, était faible : l&apos;air n&apos;a été renouvelé que %n fois par heure. Ouvrez grand les fenêtres</numerusform>
            <numerusform>La dernière aération, terminée à %1, était faible : l&apos;air n&apos;a été renouvelé que %n fois par heure. Ouvrez grand les fenêtres</numerusform>
        </translation>
    </message>
    <message>
        <source>CO2 fell slowly (%1): windows shut?</source>
        <translation>Le CO2 a baissé lentement (%1) : fenêtres fermées ?</translation>
    </message>
    <message>
        <source>CO2 fell slowly until %1, as it does with the windows shut</source>
        <translation>Le CO2 a baissé lentement jusqu&apos;à %1, comme fenêtres fermées</translation>
    </message>
</context>
</TS>
