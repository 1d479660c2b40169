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
    <message>
        <source>Each cell is coloured by its mean CO2; grey cells hold no readings. Hover a cell, or move to it with the arrow keys, for its figures</source>
        <translation>Jede Zelle ist nach ihrem mittleren CO2 gefärbt; graue Zellen enthalten keine Messwerte. Mit der Maus auf eine Zelle zeigen oder mit den Pfeiltasten zu ihr gehen, um ihre Werte zu sehen</translation>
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
        <source>From this CO2 value (ppm) the sparkline is yellow; below it green</source>
        <translation>Ab diesem CO2-Wert (ppm) ist die Verlaufslinie gelb, darunter grün</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is red, and the alert is raised</source>
        <translation>Ab diesem CO2-Wert (ppm) ist die Verlaufslinie rot und die Warnung wird ausgelöst</translation>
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
    <message>
        <source>%1: no readings</source>
        <translation>%1: keine Messwerte</translation>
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
    <name>ReportDialog</name>
    <message>
        <source>Week %1 of %2: %3 to %4</source>
        <translation>Woche %1/%2: %3 bis %4</translation>
    </message>
    <message>
        <source>Report of a week</source>
        <translation>Bericht einer Woche</translation>
    </message>
    <message>
        <source>Report of a month</source>
        <translation>Bericht eines Monats</translation>
    </message>
    <message>
        <source>The air of the occupied hours against Building Bulletin 101 and EN 16798-1, as a PDF to hand in or print.</source>
        <translation>Die Luft der Nutzungszeiten gemessen an Building Bulletin 101 und EN 16798-1, als PDF zum Abgeben oder Drucken.</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Woche</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation>PDF speichern…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Reading the archive…</source>
        <translation>Archiv wird gelesen…</translation>
    </message>
    <message>
        <source>The report cannot be made: %1</source>
        <translation>Der Bericht kann nicht erstellt werden: %1</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>Gespeichert: %1</translation>
    </message>
    <message>
        <source>The report cannot be saved: %1</source>
        <translation>Der Bericht kann nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Sent to the printer.</source>
        <translation>An den Drucker gesendet.</translation>
    </message>
</context>
<context>
    <name>ReportDocument</name>
    <message>
        <source>CO2 report: week %1 of %2, %3 to %4</source>
        <translation>CO2-Bericht: Woche %1/%2, %3 bis %4</translation>
    </message>
    <message>
        <source>CO2 report: %1</source>
        <translation>CO2-Bericht: %1</translation>
    </message>
    <message>
        <source>The archive holds no readings for the occupied hours of this period: there is nothing to judge.</source>
        <translation>Das Archiv enthält für die Nutzungszeiten dieses Zeitraums keine Messwerte: Es gibt nichts zu bewerten.</translation>
    </message>
    <message>
        <source>CO2 never rose %1 above outdoor air in the occupied hours of this period: no one seems to have used the room, and there is nothing to judge.</source>
        <translation>CO2 stieg in den Nutzungszeiten dieses Zeitraums nie %1 über die Außenluft: Der Raum wurde offenbar nicht genutzt, es gibt nichts zu bewerten.</translation>
    </message>
    <message>
        <source>CO2 was above %1 on %2 of %3 occupied days</source>
        <translation>CO2 lag an %2 von %3 Nutzungstagen über %1</translation>
    </message>
    <message>
        <source>; the longest stretch above %1 was %2 min on %3.</source>
        <translation>; die längste Zeit über %1 waren %2 min am %3.</translation>
    </message>
    <message>
        <source>; it never reached %1.</source>
        <translation>; %1 wurde nie erreicht.</translation>
    </message>
    <message>
        <source>The daily occupied mean stayed at or below %1 on %2 of %3 days.</source>
        <translation>Der Tagesmittelwert der Nutzungszeit blieb an %2 von %3 Tagen bei höchstens %1.</translation>
    </message>
    <message>
        <source>Sensor %1; occupied hours %2; %3</source>
        <translation>Sensor %1; Nutzungszeiten %2; %3</translation>
    </message>
    <message>
        <source>mechanical ventilation</source>
        <translation>mechanische Lüftung</translation>
    </message>
    <message>
        <source>natural ventilation</source>
        <translation>natürliche Lüftung</translation>
    </message>
    <message>
        <source>%1 min (%2)</source>
        <translation>%1 min (%2)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Occupied mean CO2</source>
        <translation>Mittleres CO2 der Nutzungszeit</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Höchstwert</translation>
    </message>
    <message>
        <source>Minutes at or above %1 (yellow)</source>
        <translation>Minuten ab %1 (gelb)</translation>
    </message>
    <message>
        <source>Minutes at or above %1 (red)</source>
        <translation>Minuten ab %1 (rot)</translation>
    </message>
    <message>
        <source>Longest stretch at or above %1</source>
        <translation>Längste Zeit ab %1</translation>
    </message>
    <message>
        <source>Airings</source>
        <translation>Lüftungen</translation>
    </message>
    <message>
        <source>%1, median %2 air changes per hour</source>
        <translation>%1, Median %2 Luftwechsel pro Stunde</translation>
    </message>
    <message>
        <source>Missing data</source>
        <translation>Fehlende Daten</translation>
    </message>
    <message>
        <source>%1 of occupied time</source>
        <translation>%1 der Nutzungszeit</translation>
    </message>
    <message>
        <source>Occupied days counted</source>
        <translation>Gezählte Nutzungstage</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>The period</source>
        <translation>Der Zeitraum</translation>
    </message>
    <message>
        <source>met</source>
        <translation>erfüllt</translation>
    </message>
    <message>
        <source>not met</source>
        <translation>nicht erfüllt</translation>
    </message>
    <message>
        <source>%1 of %2 days</source>
        <translation>%1 von %2 Tagen</translation>
    </message>
    <message>
        <source>Building Bulletin 101 (2018), %1</source>
        <translation>Building Bulletin 101 (2018), %1</translation>
    </message>
    <message>
        <source>Daily occupied mean at most %1</source>
        <translation>Tagesmittel der Nutzungszeit höchstens %1</translation>
    </message>
    <message>
        <source>Never above %1 for more than %2 minutes in a row</source>
        <translation>Nie länger als %2 Minuten am Stück über %1</translation>
    </message>
    <message>
        <source>EN 16798-1, categories by CO2 above outdoor air (%1)</source>
        <translation>EN 16798-1, Kategorien nach CO2 über der Außenluft (%1)</translation>
    </message>
    <message>
        <source>I: at most %1 above outdoor</source>
        <translation>I: höchstens %1 über außen</translation>
    </message>
    <message>
        <source>II: at most %1 above outdoor</source>
        <translation>II: höchstens %1 über außen</translation>
    </message>
    <message>
        <source>III: at most %1 above outdoor</source>
        <translation>III: höchstens %1 über außen</translation>
    </message>
    <message>
        <source>IV: more than %1 above outdoor</source>
        <translation>IV: mehr als %1 über außen</translation>
    </message>
    <message>
        <source>Share of the occupied time recorded on the counted days.</source>
        <translation>Anteil der gemessenen Nutzungszeit an den gezählten Tagen.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Mean ppm</source>
        <translation>Mittel ppm</translation>
    </message>
    <message>
        <source>Max ppm</source>
        <translation>Max. ppm</translation>
    </message>
    <message>
        <source>Min ≥ %1</source>
        <translation>Min ≥ %1</translation>
    </message>
    <message>
        <source>Longest ≥ %1 min</source>
        <translation>Längste ≥ %1 min</translation>
    </message>
    <message>
        <source>Median air changes /h</source>
        <translation>Median Luftwechsel /h</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Fehlend</translation>
    </message>
    <message>
        <source>BB101 mean</source>
        <translation>BB101 Mittel</translation>
    </message>
    <message>
        <source>BB101 20 min</source>
        <translation>BB101 20 min</translation>
    </message>
    <message>
        <source>Day by day, occupied hours only</source>
        <translation>Tag für Tag, nur Nutzungszeiten</translation>
    </message>
    <message>
        <source>no readings in the occupied hours: not counted</source>
        <translation>keine Messwerte in der Nutzungszeit: nicht gezählt</translation>
    </message>
    <message>
        <source>CO2 never rose %1 above outdoor air (no one in the room?): not counted</source>
        <translation>CO2 stieg nie %1 über die Außenluft (niemand im Raum?): nicht gezählt</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>the occupied hours include no day of this period</source>
        <translation>die Nutzungszeiten umfassen keinen Tag dieses Zeitraums</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Min: minutes of occupied time; a minute counts at or above a level when its mean reaches it. BB101 mean: the day&apos;s occupied mean at most %1; BB101 20 min: never at or above %2 for more than %3 minutes in a row.</source>
        <translation>Min: Minuten der Nutzungszeit; eine Minute zählt ab einem Wert, wenn ihr Mittel ihn erreicht. BB101 Mittel: Tagesmittel der Nutzungszeit höchstens %1; BB101 20 min: nie länger als %3 Minuten am Stück ab %2.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>Sources: Department for Education (UK), Building Bulletin 101: Guidelines on ventilation, thermal comfort and indoor air quality in schools, version 1, August 2018. EN 16798-1:2019, Energy performance of buildings, Ventilation for buildings, Part 1: Indoor environmental input parameters for design and assessment of energy performance of buildings addressing indoor air quality, thermal environment, lighting and acoustics (CO2 above outdoor air by category).</source>
        <translation>Quellen: Department for Education (UK), Building Bulletin 101: Guidelines on ventilation, thermal comfort and indoor air quality in schools, Version 1, August 2018. EN 16798-1:2019, Energetische Bewertung von Gebäuden, Lüftung von Gebäuden, Teil 1: Eingangsparameter für das Innenraumklima zur Auslegung und Bewertung der Energieeffizienz von Gebäuden bezüglich Raumluftqualität, Temperatur, Licht und Akustik (CO2 über der Außenluft nach Kategorie).</translation>
    </message>
    <message>
        <source>How the figures are made: only minutes within the occupied hours (%1) count, by the archive&apos;s minute summaries, as the Charts screen&apos;s hours above the levels and the daily CSV count them. Airings are the falls of CO2 that the ventilation analysis finds (the concentration-decay method with the occupants&apos; CO2 as tracer gas), counted on the day in whose occupied span their middle lies; they need the full readings, which the archive keeps for 31 days. Days without readings in the occupied hours, or on which CO2 never rose %2 above outdoor air, are listed and not counted. Missing data: occupied minutes without a reading.</source>
        <translation>Wie die Zahlen entstehen: Es zählen nur Minuten in den Nutzungszeiten (%1), aus den Minutenzusammenfassungen des Archivs, so wie die Stunden über den Stufen der Diagrammseite und die Tages-CSV sie zählen. Lüftungen sind die CO2-Abfälle, die die Lüftungsanalyse findet (Konzentrationsabklingmethode mit dem CO2 der Anwesenden als Tracergas), gezählt an dem Tag, in dessen Nutzungsspanne ihre Mitte liegt; sie brauchen die vollständigen Messwerte, die das Archiv 31 Tage lang aufbewahrt. Tage ohne Messwerte in der Nutzungszeit oder an denen CO2 nie %2 über die Außenluft stieg, werden aufgeführt und nicht gezählt. Fehlende Daten: Minuten der Nutzungszeit ohne Messwert.</translation>
    </message>
    <message>
        <source>Levels: yellow %1, red %2, outdoor air %3. Made by co2-sensor %4 on %5.</source>
        <translation>Stufen: gelb %1, rot %2, Außenluft %3. Erstellt von co2-sensor %4 am %5.</translation>
    </message>
</context>
<context>
    <name>ReportGraphics</name>
    <message>
        <source>yellow level</source>
        <translation>gelbe Stufe</translation>
    </message>
    <message>
        <source>red level</source>
        <translation>rote Stufe</translation>
    </message>
    <message>
        <source>BB101 daily mean limit</source>
        <translation>BB101-Grenze Tagesmittel</translation>
    </message>
    <message>
        <source>BB101 peak: 20 min at most</source>
        <translation>BB101-Spitze: höchstens 20 min</translation>
    </message>
    <message>
        <source>CO2 in ppm: the line is the mean of each %1 minutes, the grey band the least to the greatest reading; shaded: occupied hours.</source>
        <translation>CO2 in ppm: Die Linie ist das Mittel je %1 Minuten, das graue Band reicht vom kleinsten zum größten Messwert; schattiert: Nutzungszeiten.</translation>
    </message>
    <message>
        <source>below %1</source>
        <translation>unter %1</translation>
    </message>
    <message>
        <source>from %1 (dot)</source>
        <translation>ab %1 (Punkt)</translation>
    </message>
    <message>
        <source>from %1 (stroke)</source>
        <translation>ab %1 (Strich)</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>keine Messwerte</translation>
    </message>
    <message>
        <source>occupied hours</source>
        <translation>Nutzungszeiten</translation>
    </message>
    <message>
        <source>Each cell is 15 minutes, coloured by its mean CO2.</source>
        <translation>Jedes Feld steht für 15 Minuten, gefärbt nach seinem mittleren CO2.</translation>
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
        <source>Clear the curves of this run? They start again from the next reading; the archive keeps what it holds.</source>
        <translation>Die Kurven seit Programmstart löschen? Sie beginnen mit dem nächsten Messwert neu; das Archiv behält, was es enthält.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>A PDF of a week or a month against published guidance, to save or print</source>
        <translation>Ein PDF einer Woche oder eines Monats gemessen an veröffentlichten Richtwerten, zum Speichern oder Drucken</translation>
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
        <source>The sensor&apos;s address on the local network, such as 192.168.1.11</source>
        <translation>Die Adresse des Sensors im lokalen Netz, etwa 192.168.1.11</translation>
    </message>
    <message>
        <source>Seconds between two points of the home screen&apos;s sparkline; used from the next visit home</source>
        <translation>Sekunden zwischen zwei Punkten der Verlaufslinie der Startseite; gilt ab dem nächsten Besuch der Startseite</translation>
    </message>
    <message>
        <source>Title bar colour as 0xAARRGGBB, such as 0xff607d8b, or as a decimal number</source>
        <translation>Farbe der Titelleiste als 0xAARRGGBB, etwa 0xff607d8b, oder als Dezimalzahl</translation>
    </message>
    <message>
        <source>On: temperatures in Fahrenheit. Off: in Celsius</source>
        <translation>Ein: Temperaturen in Fahrenheit. Aus: in Celsius</translation>
    </message>
    <message>
        <source>Keep the display on while the program runs</source>
        <translation>Den Bildschirm eingeschaltet lassen, solange das Programm läuft</translation>
    </message>
    <message>
        <source>Start the program when you log in, with the options it was started with this time</source>
        <translation>Das Programm beim Anmelden starten, mit den Optionen, mit denen es diesmal gestartet wurde</translation>
    </message>
    <message>
        <source>occupied hours</source>
        <translation>Nutzungszeiten</translation>
    </message>
    <message>
        <source>The hours the room is in use, which reports judge the air over, such as Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00</source>
        <translation>Die Zeiten, in denen der Raum genutzt wird und über die Berichte die Luft bewerten, etwa Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00</translation>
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
