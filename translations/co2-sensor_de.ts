<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>About</name>
    <message>
        <source>%1 sensor</source>
        <translation>%1 Sensor</translation>
    </message>
    <message>
        <source>A CO2 sensor showing 612 ppm on a desk between two plants</source>
        <translation>Ein CO2-Sensor zeigt 612 ppm auf einem Schreibtisch zwischen zwei Pflanzen</translation>
    </message>
    <message>
        <source>   Scientific research indicates that before our civilization is destroyed by global warming, severe impairment of human cognitive and intellectual abilities will occur sooner. Because of the rapid increase in atmospheric CO2 concentrations, catastrophic effects on the human species will come much faster than for most animals...</source>
        <translation>   Die Forschung zeigt: Bevor die Erderwärmung unsere Zivilisation zerstört, werden die kognitiven und intellektuellen Fähigkeiten des Menschen schon früher ernsthaft beeinträchtigt. Weil die CO2-Konzentration in der Luft rasch steigt, treffen die katastrophalen Folgen den Menschen viel schneller als die meisten Tiere...</translation>
    </message>
</context>
<context>
    <name>AddressCheck</name>
    <message>
        <source>waiting for a poll</source>
        <translation>wartet auf eine Abfrage</translation>
    </message>
    <message>
        <source>sensor online</source>
        <translation>Sensor online</translation>
    </message>
    <message>
        <source>sensor offline: %1</source>
        <translation>Sensor offline: %1</translation>
    </message>
    <message>
        <source>%1 has not been polled yet</source>
        <translation>%1 wurde noch nicht abgefragt</translation>
    </message>
    <message>
        <source>Latest poll of %1 at %2: %3</source>
        <translation>Letzte Abfrage von %1 um %2: %3</translation>
    </message>
    <message>
        <source>last poll failed: %1</source>
        <translation>letzte Abfrage fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>AddressMark</name>
    <message>
        <source>sensor status</source>
        <translation>Sensorstatus</translation>
    </message>
</context>
<context>
    <name>ArchiveStatusLine</name>
    <message>
        <source>its folder cannot be created</source>
        <translation>sein Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>its lock file cannot be created</source>
        <translation>seine Sperrdatei kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>archive read-only: another window of this program writes it; this one takes over when it closes</source>
        <translation>Archiv schreibgeschützt: ein anderes Fenster dieses Programms schreibt es; dieses übernimmt, wenn jenes schließt</translation>
    </message>
    <message numerus="yes">
        <source>archive read-only: %1 (%Ln readings waiting); allow writing to it and writing resumes</source>
        <translation>
            <numerusform>Archiv schreibgeschützt: %1 (%Ln Messwert wartet); Schreibrecht erteilen, dann geht es weiter</numerusform>
            <numerusform>Archiv schreibgeschützt: %1 (%Ln Messwerte warten); Schreibrecht erteilen, dann geht es weiter</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>archive cannot be written: %1 (%Ln readings waiting); writing resumes once it can</source>
        <translation>
            <numerusform>Archiv nicht beschreibbar: %1 (%Ln Messwert wartet); es geht weiter, sobald es wieder möglich ist</numerusform>
            <numerusform>Archiv nicht beschreibbar: %1 (%Ln Messwerte warten); es geht weiter, sobald es wieder möglich ist</numerusform>
        </translation>
    </message>
    <message>
        <source>archive damaged: moved aside to %1, a new one started</source>
        <translation>Archiv beschädigt: nach %1 verschoben, ein neues wurde angelegt</translation>
    </message>
    <message numerus="yes">
        <source>%Ln readings could not be kept</source>
        <translation>
            <numerusform>%Ln Messwert konnte nicht gespeichert werden</numerusform>
            <numerusform>%Ln Messwerte konnten nicht gespeichert werden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CarpetView</name>
    <message>
        <source>Carpet of CO2: one row a day, the hours of the day across</source>
        <translation>CO2-Heatmap: eine Zeile pro Tag, die Stunden des Tages quer</translation>
    </message>
    <message>
        <source>Each cell is coloured by its mean CO2; grey cells hold no readings. Hover a cell for its figures</source>
        <translation>Jede Zelle ist nach ihrem mittleren CO2 gefärbt; graue Zellen enthalten keine Messwerte. Mit der Maus auf eine Zelle zeigen, um ihre Werte zu sehen</translation>
    </message>
    <message>
        <source>%1, %2-%3</source>
        <translation>%1, %2–%3</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>keine Messwerte</translation>
    </message>
    <message>
        <source>min %1 · mean %2 · max %3 ppm</source>
        <translation>Min. %1 · Mittel %2 · Max. %3 ppm</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>keine Daten</translation>
    </message>
    <message>
        <source>ppm</source>
        <translation>ppm</translation>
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
        <translation>Die Luft hat die rote Stufe von %1 ppm erreicht. Öffnen Sie die Fenster und lüften Sie den Raum.</translation>
    </message>
    <message>
        <source>CO2 sensor offline</source>
        <translation>CO2-Sensor offline</translation>
    </message>
    <message>
        <source>No reading for a minute: %1.</source>
        <translation>Seit einer Minute kein Messwert: %1.</translation>
    </message>
    <message>
        <source>CO2 sensor back online</source>
        <translation>CO2-Sensor wieder online</translation>
    </message>
    <message>
        <source>Readings arrive again.</source>
        <translation>Es kommen wieder Messwerte an.</translation>
    </message>
    <message>
        <source>no answer from the sensor</source>
        <translation>keine Antwort vom Sensor</translation>
    </message>
</context>
<context>
    <name>Co2LevelsActions</name>
    <message>
        <source>not a whole number</source>
        <translation>keine ganze Zahl</translation>
    </message>
    <message>
        <source>must be above 0</source>
        <translation>muss größer als 0 sein</translation>
    </message>
    <message>
        <source>must be at most %1</source>
        <translation>darf höchstens %1 sein</translation>
    </message>
    <message>
        <source>must be below red</source>
        <translation>muss unter Rot liegen</translation>
    </message>
    <message>
        <source>must be above yellow</source>
        <translation>muss über Gelb liegen</translation>
    </message>
</context>
<context>
    <name>Co2LevelsCard</name>
    <message>
        <source>CO2 levels</source>
        <translation>CO2-Stufen</translation>
    </message>
    <message>
        <source>yellow from</source>
        <translation>Gelb ab</translation>
    </message>
    <message>
        <source>red from</source>
        <translation>Rot ab</translation>
    </message>
    <message>
        <source>alert</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>CO2 level where yellow starts, in ppm</source>
        <translation>CO2-Wert, ab dem Gelb beginnt, in ppm</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is yellow; below it green</source>
        <translation>Ab diesem CO2-Wert (ppm) ist die Verlaufslinie gelb, darunter grün</translation>
    </message>
    <message>
        <source>CO2 level where red starts, in ppm</source>
        <translation>CO2-Wert, ab dem Rot beginnt, in ppm</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is red, and the alert is raised</source>
        <translation>Ab diesem CO2-Wert (ppm) ist die Verlaufslinie rot und die Warnung wird ausgelöst</translation>
    </message>
    <message>
        <source>desktop alert when CO2 reaches red</source>
        <translation>Desktop-Warnung, wenn CO2 Rot erreicht</translation>
    </message>
    <message>
        <source>On: a desktop notification when CO2 reaches the red level, and when the sensor is offline for a minute</source>
        <translation>Ein: eine Desktop-Benachrichtigung, wenn CO2 die rote Stufe erreicht und wenn der Sensor eine Minute offline ist</translation>
    </message>
    <message>
        <source>invalid: %1; the last valid level stays in force</source>
        <translation>ungültig: %1; die letzte gültige Stufe bleibt in Kraft</translation>
    </message>
</context>
<context>
    <name>HistoryChart</name>
    <message>
        <source>History of CO2, humidity and temperature</source>
        <translation>Verlauf von CO2, Luftfeuchtigkeit und Temperatur</translation>
    </message>
    <message>
        <source>Drag across the plot to zoom into a time range, double-click to see the whole run</source>
        <translation>Über das Diagramm ziehen, um einen Zeitraum zu vergrößern; Doppelklick zeigt alles seit Programmstart</translation>
    </message>
    <message>
        <source>Forecast</source>
        <translation>Prognose</translation>
    </message>
    <message>
        <source>Airing</source>
        <translation>Lüften</translation>
    </message>
    <message>
        <source>%1 to %2, %3 air changes per hour, fit %4</source>
        <translation>%1 bis %2, %3 Luftwechsel pro Stunde, Güte %4</translation>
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
        <translation>Luftfeuchtigkeit (%)</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Luftfeuchtigkeit</translation>
    </message>
    <message>
        <source>Temperature (°C)</source>
        <translation>Temperatur (°C)</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatur</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>carbon dioxide</source>
        <translation>Kohlendioxid</translation>
    </message>
    <message>
        <source>humidity</source>
        <translation>Luftfeuchtigkeit</translation>
    </message>
    <message>
        <source>temperature</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>charts</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>Reset trace</source>
        <translation>Kurve zurücksetzen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>CO2 trace</source>
        <translation>CO2-Verlauf</translation>
    </message>
    <message>
        <source>maximum %1 ppm</source>
        <translation>Maximum %1 ppm</translation>
    </message>
    <message>
        <source>carbon dioxide %1 ppm</source>
        <translation>Kohlendioxid %1 ppm</translation>
    </message>
    <message>
        <source>humidity %1 %</source>
        <translation>Luftfeuchtigkeit %1 %</translation>
    </message>
    <message>
        <source>temperature %1 %2</source>
        <translation>Temperatur %1 %2</translation>
    </message>
</context>
<context>
    <name>LevelHours</name>
    <message>
        <source>Hours above the CO2 levels, per day</source>
        <translation>Stunden über den CO2-Stufen, pro Tag</translation>
    </message>
    <message numerus="yes">
        <source>Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day(s)</source>
        <translation>
            <numerusform>Über %1 ppm: %2 h · über %3 ppm: %4 h an %n Tag</numerusform>
            <numerusform>Über %1 ppm: %2 h · über %3 ppm: %4 h an %n Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 h above %3 ppm, %4 h above %5 ppm; max %6, mean %7 ppm</source>
        <translation>%1: %2 h über %3 ppm, %4 h über %5 ppm; Max. %6, Mittel %7 ppm</translation>
    </message>
</context>
<context>
    <name>MqttLine</name>
    <message>
        <source>MQTT connection</source>
        <translation>MQTT-Verbindung</translation>
    </message>
</context>
<context>
    <name>MqttStatus</name>
    <message>
        <source>the topic is empty</source>
        <translation>das Topic ist leer</translation>
    </message>
    <message>
        <source>TLS failure (certificate not trusted or not for this host)</source>
        <translation>TLS-Fehler (Zertifikat nicht vertrauenswürdig oder nicht für diesen Host)</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>host name not found</source>
        <translation>Hostname nicht gefunden</translation>
    </message>
    <message>
        <source>no answer from the broker</source>
        <translation>keine Antwort vom Broker</translation>
    </message>
    <message>
        <source>MQTT: connecting</source>
        <translation>MQTT: verbindet</translation>
    </message>
    <message>
        <source>MQTT: connected</source>
        <translation>MQTT: verbunden</translation>
    </message>
    <message>
        <source>MQTT: not connected: %1</source>
        <translation>MQTT: nicht verbunden: %1</translation>
    </message>
</context>
<context>
    <name>OfflineNotice</name>
    <message>
        <source>yyyy-MM-dd HH:mm:ss</source>
        <extracomment>Date and time of an earlier day, as QDateTime format characters</extracomment>
        <translation>dd.MM.yyyy HH:mm:ss</translation>
    </message>
    <message>
        <source>since %1</source>
        <translation>seit %1</translation>
    </message>
    <message>
        <source>no answer yet</source>
        <translation>noch keine Antwort</translation>
    </message>
    <message>
        <source>last reading %1</source>
        <translation>letzter Messwert %1</translation>
    </message>
    <message>
        <source>no reading yet</source>
        <translation>noch kein Messwert</translation>
    </message>
    <message>
        <source>sensor offline</source>
        <translation>Sensor offline</translation>
    </message>
</context>
<context>
    <name>RangeChoice</name>
    <message>
        <source>Range</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>run</source>
        <translation>seit Start</translation>
    </message>
    <message>
        <source>This run</source>
        <translation>Seit Programmstart</translation>
    </message>
    <message>
        <source>24 h</source>
        <translation>24 h</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>Letzte 24 Stunden</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 Tage</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Letzte 7 Tage</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 Tage</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>Letzte 30 Tage</translation>
    </message>
    <message>
        <source>year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Letzte 12 Monate</translation>
    </message>
</context>
<context>
    <name>SaveNotice</name>
    <message>
        <source>changes cannot be saved</source>
        <translation>Änderungen können nicht gespeichert werden</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>settings file damaged</source>
        <translation>Einstellungsdatei beschädigt</translation>
    </message>
    <message>
        <source>moved aside to %1; defaults in use</source>
        <translation>nach %1 verschoben; Standardwerte in Gebrauch</translation>
    </message>
</context>
<context>
    <name>Screen5</name>
    <message>
        <source>Charts</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <source>Reset history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>Save log</source>
        <translation>Protokoll speichern</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Carpet</source>
        <translation>Heatmap</translation>
    </message>
    <message>
        <source>One row a day, the hours across, coloured by CO2</source>
        <translation>Eine Zeile pro Tag, die Stunden quer, nach CO2 gefärbt</translation>
    </message>
    <message>
        <source>Show the carpet of days and hours</source>
        <translation>Die Heatmap aus Tagen und Stunden zeigen</translation>
    </message>
    <message>
        <source>Clear the curves of this run? They start again from the next reading; the archive keeps what it holds.</source>
        <translation>Die Kurven seit Programmstart löschen? Sie beginnen mit dem nächsten Messwert neu; das Archiv behält, was es enthält.</translation>
    </message>
</context>
<context>
    <name>Screen5State</name>
    <message>
        <source>Exporting CSV: %1 %</source>
        <translation>CSV-Export: %1 %</translation>
    </message>
    <message>
        <source>Exported: %1</source>
        <translation>Exportiert: %1</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>Export fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Path: %1</source>
        <translation>Pfad: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>the archive is not available</source>
        <translation>das Archiv ist nicht verfügbar</translation>
    </message>
    <message>
        <source>the history was reset during the export</source>
        <translation>der Verlauf wurde während des Exports gelöscht</translation>
    </message>
    <message>
        <source>Unable to get application documents directory</source>
        <translation>Der Dokumentenordner der Anwendung ist nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>SensorStatus</name>
    <message>
        <source>online</source>
        <translation>online</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>keine Antwort innerhalb von %1 s</translation>
    </message>
    <message>
        <source>status %1</source>
        <translation>Status %1</translation>
    </message>
    <message>
        <source>unreadable answer</source>
        <translation>unlesbare Antwort</translation>
    </message>
    <message>
        <source>not a valid address</source>
        <translation>keine gültige Adresse</translation>
    </message>
    <message>
        <source>address not found</source>
        <translation>Adresse nicht gefunden</translation>
    </message>
    <message>
        <source>network unreachable</source>
        <translation>Netzwerk nicht erreichbar</translation>
    </message>
    <message>
        <source>no readings in the answer</source>
        <translation>keine Messwerte in der Antwort</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>sensor connection</source>
        <translation>Sensorverbindung</translation>
    </message>
    <message>
        <source>enter adress local IP</source>
        <translation>lokale IP-Adresse eingeben</translation>
    </message>
    <message>
        <source>cover page chart</source>
        <translation>Startseiten-Kurve</translation>
    </message>
    <message>
        <source>enter interval (seconds)</source>
        <translation>Intervall eingeben (Sekunden)</translation>
    </message>
    <message>
        <source>Celsius / Fahrenheit</source>
        <translation>Celsius / Fahrenheit</translation>
    </message>
    <message>
        <source>wake lock</source>
        <translation>Bildschirm an</translation>
    </message>
    <message>
        <source>start at login</source>
        <translation>beim Anmelden starten</translation>
    </message>
    <message>
        <source>toolbar color</source>
        <translation>Titelleistenfarbe</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>sensor IP address</source>
        <translation>IP-Adresse des Sensors</translation>
    </message>
    <message>
        <source>The sensor&apos;s address on the local network, such as 192.168.1.11</source>
        <translation>Die Adresse des Sensors im lokalen Netz, etwa 192.168.1.11</translation>
    </message>
    <message>
        <source>sparkline interval in seconds</source>
        <translation>Intervall der Verlaufslinie in Sekunden</translation>
    </message>
    <message>
        <source>Seconds between two points of the home screen&apos;s sparkline; used from the next visit home</source>
        <translation>Sekunden zwischen zwei Punkten der Verlaufslinie der Startseite; gilt ab dem nächsten Besuch der Startseite</translation>
    </message>
    <message>
        <source>title bar colour</source>
        <translation>Farbe der Titelleiste</translation>
    </message>
    <message>
        <source>Title bar colour as 0xAARRGGBB, such as 0xff607d8b, or as a decimal number</source>
        <translation>Farbe der Titelleiste als 0xAARRGGBB, etwa 0xff607d8b, oder als Dezimalzahl</translation>
    </message>
    <message>
        <source>temperature in Fahrenheit</source>
        <translation>Temperatur in Fahrenheit</translation>
    </message>
    <message>
        <source>On: temperatures in Fahrenheit. Off: in Celsius</source>
        <translation>Ein: Temperaturen in Fahrenheit. Aus: in Celsius</translation>
    </message>
    <message>
        <source>keep the display on</source>
        <translation>Bildschirm eingeschaltet lassen</translation>
    </message>
    <message>
        <source>Keep the display on while the program runs</source>
        <translation>Den Bildschirm eingeschaltet lassen, solange das Programm läuft</translation>
    </message>
    <message>
        <source>Start the program when you log in, with the options it was started with this time</source>
        <translation>Das Programm beim Anmelden starten, mit den Optionen, mit denen es diesmal gestartet wurde</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>VentilationMonitor</name>
    <message>
        <source>Air the room: CO2 will be red in about %1 min</source>
        <translation>Bitte lüften: CO2 ist in etwa %1 min rot</translation>
    </message>
    <message numerus="yes">
        <source>At the current trend CO2 reaches the red level in about %n minute(s).</source>
        <translation>
            <numerusform>Bei der jetzigen Entwicklung erreicht CO2 die rote Stufe in etwa %n Minute.</numerusform>
            <numerusform>Bei der jetzigen Entwicklung erreicht CO2 die rote Stufe in etwa %n Minuten.</numerusform>
        </translation>
    </message>
    <message>
        <source>red in about %1 min</source>
        <translation>rot in etwa %1 min</translation>
    </message>
    <message>
        <source>levels off near %1 ppm</source>
        <translation>pendelt sich bei etwa %1 ppm ein</translation>
    </message>
    <message>
        <source>CO2 will reach the red level in about %1 minutes at the current trend</source>
        <translation>Bei der jetzigen Entwicklung erreicht CO2 die rote Stufe in etwa %1 Minuten</translation>
    </message>
    <message>
        <source>CO2 levels off near %1 ppm, below the red level</source>
        <translation>CO2 pendelt sich bei etwa %1 ppm ein, unter der roten Stufe</translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): good - fresh air %n times an hour</source>
        <translation>
            <numerusform>letzte Lüftung (%1): gut - Frischluft %n-mal pro Stunde</numerusform>
            <numerusform>letzte Lüftung (%1): gut - Frischluft %n-mal pro Stunde</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was good: the air was replaced %n times an hour</source>
        <translation>
            <numerusform>Die letzte Lüftung bis %1 war gut: die Luft wurde %n-mal pro Stunde ausgetauscht</numerusform>
            <numerusform>Die letzte Lüftung bis %1 war gut: die Luft wurde %n-mal pro Stunde ausgetauscht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): weak - fresh air %n times an hour</source>
        <translation>
            <numerusform>letzte Lüftung (%1): schwach - Frischluft %n-mal pro Stunde</numerusform>
            <numerusform>letzte Lüftung (%1): schwach - Frischluft %n-mal pro Stunde</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was weak: the air was replaced only %n times an hour. Open the windows wide</source>
        <translation>
            <numerusform>Die letzte Lüftung bis %1 war schwach: die Luft wurde nur %n-mal pro Stunde ausgetauscht. Öffnen Sie die Fenster weit</numerusform>
            <numerusform>Die letzte Lüftung bis %1 war schwach: die Luft wurde nur %n-mal pro Stunde ausgetauscht. Öffnen Sie die Fenster weit</numerusform>
        </translation>
    </message>
    <message>
        <source>CO2 fell slowly (%1): windows shut?</source>
        <translation>CO2 sank langsam (%1): Fenster zu?</translation>
    </message>
    <message>
        <source>CO2 fell slowly until %1, as it does with the windows shut</source>
        <translation>CO2 sank bis %1 langsam, wie bei geschlossenen Fenstern</translation>
    </message>
</context>
</TS>
