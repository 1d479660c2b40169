<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>About</name>
    <message>
        <source>%1 sensor</source>
        <translation>Czujnik %1</translation>
    </message>
    <message>
        <source>A CO2 sensor showing 612 ppm on a desk between two plants</source>
        <translation>Czujnik CO2 pokazujący 612 ppm na biurku między dwiema roślinami</translation>
    </message>
    <message>
        <source>   Scientific research indicates that before our civilization is destroyed by global warming, severe impairment of human cognitive and intellectual abilities will occur sooner. Because of the rapid increase in atmospheric CO2 concentrations, catastrophic effects on the human species will come much faster than for most animals...</source>
        <translation>   Badania naukowe wskazują, że zanim globalne ocieplenie zniszczy naszą cywilizację, wcześniej dojdzie do poważnego osłabienia zdolności poznawczych i intelektualnych człowieka. Z powodu szybkiego wzrostu stężenia CO2 w atmosferze katastrofalne skutki dotkną ludzi znacznie szybciej niż większość zwierząt...</translation>
    </message>
</context>
<context>
    <name>AddressCheck</name>
    <message>
        <source>waiting for a poll</source>
        <translation>czekam na odpytanie</translation>
    </message>
    <message>
        <source>sensor online</source>
        <translation>czujnik online</translation>
    </message>
    <message>
        <source>sensor offline: %1</source>
        <translation>czujnik offline: %1</translation>
    </message>
    <message>
        <source>%1 has not been polled yet</source>
        <translation>%1 nie był jeszcze odpytany</translation>
    </message>
    <message>
        <source>Latest poll of %1 at %2: %3</source>
        <translation>Ostatnie odpytanie %1 o %2: %3</translation>
    </message>
    <message>
        <source>last poll failed: %1</source>
        <translation>ostatnie odpytanie nieudane: %1</translation>
    </message>
</context>
<context>
    <name>AddressMark</name>
    <message>
        <source>sensor status</source>
        <translation>stan czujnika</translation>
    </message>
</context>
<context>
    <name>ArchiveStatusLine</name>
    <message>
        <source>its folder cannot be created</source>
        <translation>nie można utworzyć jego folderu</translation>
    </message>
    <message>
        <source>its lock file cannot be created</source>
        <translation>nie można utworzyć jego pliku blokady</translation>
    </message>
    <message>
        <source>archive read-only: another window of this program writes it; this one takes over when it closes</source>
        <translation>archiwum tylko do odczytu: zapisuje je inne okno tego programu; to przejmie zapis, gdy tamto się zamknie</translation>
    </message>
    <message numerus="yes">
        <source>archive read-only: %1 (%Ln readings waiting); allow writing to it and writing resumes</source>
        <translation>
            <numerusform>archiwum tylko do odczytu: %1 (czeka %Ln odczyt); zezwól na zapis, a zapis zostanie wznowiony</numerusform>
            <numerusform>archiwum tylko do odczytu: %1 (czekają %Ln odczyty); zezwól na zapis, a zapis zostanie wznowiony</numerusform>
            <numerusform>archiwum tylko do odczytu: %1 (czeka %Ln odczytów); zezwól na zapis, a zapis zostanie wznowiony</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>archive cannot be written: %1 (%Ln readings waiting); writing resumes once it can</source>
        <translation>
            <numerusform>nie można zapisać archiwum: %1 (czeka %Ln odczyt); zapis zostanie wznowiony, gdy będzie to możliwe</numerusform>
            <numerusform>nie można zapisać archiwum: %1 (czekają %Ln odczyty); zapis zostanie wznowiony, gdy będzie to możliwe</numerusform>
            <numerusform>nie można zapisać archiwum: %1 (czeka %Ln odczytów); zapis zostanie wznowiony, gdy będzie to możliwe</numerusform>
        </translation>
    </message>
    <message>
        <source>archive damaged: moved aside to %1, a new one started</source>
        <translation>archiwum uszkodzone: przeniesione do %1, założono nowe</translation>
    </message>
    <message numerus="yes">
        <source>%Ln readings could not be kept</source>
        <translation>
            <numerusform>nie udało się zachować %Ln odczytu</numerusform>
            <numerusform>nie udało się zachować %Ln odczytów</numerusform>
            <numerusform>nie udało się zachować %Ln odczytów</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CarpetView</name>
    <message>
        <source>Carpet of CO2: one row a day, the hours of the day across</source>
        <translation>Mapa cieplna CO2: jeden wiersz na dzień, godziny dnia w poziomie</translation>
    </message>
    <message>
        <source>%1, %2-%3</source>
        <translation>%1, %2–%3</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>brak odczytów</translation>
    </message>
    <message>
        <source>min %1 · mean %2 · max %3 ppm</source>
        <translation>min %1 · średnio %2 · maks. %3 ppm</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>brak danych</translation>
    </message>
    <message>
        <source>ppm</source>
        <translation>ppm</translation>
    </message>
    <message>
        <source>Each cell is coloured by its mean CO2; grey cells hold no readings. Hover a cell, or move to it with the arrow keys, for its figures</source>
        <translation>Każda komórka ma kolor według średniego CO2; szare komórki nie mają odczytów. Wskaż komórkę myszą lub przejdź do niej strzałkami, aby zobaczyć jej wartości</translation>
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
        <translation>Powietrze osiągnęło czerwony poziom %1 ppm. Otwórz okna i przewietrz pomieszczenie.</translation>
    </message>
    <message>
        <source>CO2 sensor offline</source>
        <translation>Czujnik CO2 offline</translation>
    </message>
    <message>
        <source>No reading for a minute: %1.</source>
        <translation>Brak odczytu od minuty: %1.</translation>
    </message>
    <message>
        <source>CO2 sensor back online</source>
        <translation>Czujnik CO2 znów online</translation>
    </message>
    <message>
        <source>Readings arrive again.</source>
        <translation>Odczyty znów napływają.</translation>
    </message>
    <message>
        <source>no answer from the sensor</source>
        <translation>brak odpowiedzi czujnika</translation>
    </message>
</context>
<context>
    <name>Co2LevelsActions</name>
    <message>
        <source>not a whole number</source>
        <translation>to nie jest liczba całkowita</translation>
    </message>
    <message>
        <source>must be above 0</source>
        <translation>musi być większy od 0</translation>
    </message>
    <message>
        <source>must be at most %1</source>
        <translation>może wynosić najwyżej %1</translation>
    </message>
    <message>
        <source>must be below red</source>
        <translation>musi być poniżej czerwonego</translation>
    </message>
    <message>
        <source>must be above yellow</source>
        <translation>musi być powyżej żółtego</translation>
    </message>
</context>
<context>
    <name>Co2LevelsCard</name>
    <message>
        <source>CO2 levels</source>
        <translation>Poziomy CO2</translation>
    </message>
    <message>
        <source>yellow from</source>
        <translation>żółty od</translation>
    </message>
    <message>
        <source>red from</source>
        <translation>czerwony od</translation>
    </message>
    <message>
        <source>alert</source>
        <translation>alarm</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is yellow; below it green</source>
        <translation>Od tej wartości CO2 (ppm) wykres jest żółty, poniżej zielony</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is red, and the alert is raised</source>
        <translation>Od tej wartości CO2 (ppm) wykres jest czerwony i włącza się alarm</translation>
    </message>
    <message>
        <source>On: a desktop notification when CO2 reaches the red level, and when the sensor is offline for a minute</source>
        <translation>Włączone: powiadomienie na pulpicie, gdy CO2 osiągnie czerwony poziom i gdy czujnik jest offline przez minutę</translation>
    </message>
    <message>
        <source>invalid: %1; the last valid level stays in force</source>
        <translation>nieprawidłowe: %1; obowiązuje ostatni prawidłowy poziom</translation>
    </message>
</context>
<context>
    <name>HistoryChart</name>
    <message>
        <source>History of CO2, humidity and temperature</source>
        <translation>Historia CO2, wilgotności i temperatury</translation>
    </message>
    <message>
        <source>Drag across the plot to zoom into a time range, double-click to see the whole run</source>
        <translation>Przeciągnij po wykresie, aby powiększyć zakres czasu; dwuklik pokazuje całość</translation>
    </message>
    <message>
        <source>Forecast</source>
        <translation>Prognoza</translation>
    </message>
    <message>
        <source>Airing</source>
        <translation>Wietrzenie</translation>
    </message>
    <message>
        <source>%1 to %2, %3 air changes per hour, fit %4</source>
        <translation>od %1 do %2, %3 wymiany powietrza na godzinę, dopasowanie %4</translation>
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
        <translation>Wilgotność (%)</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Wilgotność</translation>
    </message>
    <message>
        <source>Temperature (°C)</source>
        <translation>Temperatura (°C)</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Temperatura</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>carbon dioxide</source>
        <translation>dwutlenek węgla</translation>
    </message>
    <message>
        <source>humidity</source>
        <translation>wilgotność</translation>
    </message>
    <message>
        <source>temperature</source>
        <translation>temperatura</translation>
    </message>
    <message>
        <source>charts</source>
        <translation>wykresy</translation>
    </message>
    <message>
        <source>Reset trace</source>
        <translation>Wyczyść wykres</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>CO2 trace</source>
        <translation>wykres CO2</translation>
    </message>
    <message>
        <source>maximum %1 ppm</source>
        <translation>maksimum %1 ppm</translation>
    </message>
    <message>
        <source>carbon dioxide %1 ppm</source>
        <translation>dwutlenek węgla %1 ppm</translation>
    </message>
    <message>
        <source>humidity %1 %</source>
        <translation>wilgotność %1 %</translation>
    </message>
    <message>
        <source>temperature %1 %2</source>
        <translation>temperatura %1 %2</translation>
    </message>
</context>
<context>
    <name>LevelHours</name>
    <message>
        <source>Hours above the CO2 levels, per day</source>
        <translation>Godziny powyżej poziomów CO2, na dzień</translation>
    </message>
    <message numerus="yes">
        <source>Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day(s)</source>
        <translation>
            <numerusform>Powyżej %1 ppm: %2 h · powyżej %3 ppm: %4 h w ciągu %n dnia</numerusform>
            <numerusform>Powyżej %1 ppm: %2 h · powyżej %3 ppm: %4 h w ciągu %n dni</numerusform>
            <numerusform>Powyżej %1 ppm: %2 h · powyżej %3 ppm: %4 h w ciągu %n dni</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 h above %3 ppm, %4 h above %5 ppm; max %6, mean %7 ppm</source>
        <translation>%1: %2 h powyżej %3 ppm, %4 h powyżej %5 ppm; maks. %6, średnio %7 ppm</translation>
    </message>
    <message>
        <source>%1: no readings</source>
        <translation>%1: brak odczytów</translation>
    </message>
</context>
<context>
    <name>MqttLine</name>
    <message>
        <source>MQTT connection</source>
        <translation>Połączenie MQTT</translation>
    </message>
</context>
<context>
    <name>MqttStatus</name>
    <message>
        <source>the topic is empty</source>
        <translation>temat jest pusty</translation>
    </message>
    <message>
        <source>TLS failure (certificate not trusted or not for this host)</source>
        <translation>błąd TLS (certyfikat niezaufany lub nie dla tego hosta)</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>utracono połączenie</translation>
    </message>
    <message>
        <source>host name not found</source>
        <translation>nie znaleziono nazwy hosta</translation>
    </message>
    <message>
        <source>no answer from the broker</source>
        <translation>brak odpowiedzi brokera</translation>
    </message>
    <message>
        <source>MQTT: connecting</source>
        <translation>MQTT: łączenie</translation>
    </message>
    <message>
        <source>MQTT: connected</source>
        <translation>MQTT: połączono</translation>
    </message>
    <message>
        <source>MQTT: not connected: %1</source>
        <translation>MQTT: brak połączenia: %1</translation>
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
        <translation>od %1</translation>
    </message>
    <message>
        <source>no answer yet</source>
        <translation>jeszcze brak odpowiedzi</translation>
    </message>
    <message>
        <source>last reading %1</source>
        <translation>ostatni odczyt %1</translation>
    </message>
    <message>
        <source>no reading yet</source>
        <translation>jeszcze brak odczytu</translation>
    </message>
    <message>
        <source>sensor offline</source>
        <translation>czujnik offline</translation>
    </message>
</context>
<context>
    <name>RangeChoice</name>
    <message>
        <source>Range</source>
        <translation>Zakres</translation>
    </message>
    <message>
        <source>run</source>
        <translation>sesja</translation>
    </message>
    <message>
        <source>This run</source>
        <translation>Bieżąca sesja</translation>
    </message>
    <message>
        <source>24 h</source>
        <translation>24 h</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>Ostatnie 24 godziny</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 dni</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Ostatnie 7 dni</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 dni</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>Ostatnie 30 dni</translation>
    </message>
    <message>
        <source>year</source>
        <translation>rok</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Ostatni rok</translation>
    </message>
</context>
<context>
    <name>ReportDialog</name>
    <message>
        <source>Week %1 of %2: %3 to %4</source>
        <translation>Tydzień %1 roku %2: od %3 do %4</translation>
    </message>
    <message>
        <source>Report of a week</source>
        <translation>Raport z tygodnia</translation>
    </message>
    <message>
        <source>Report of a month</source>
        <translation>Raport z miesiąca</translation>
    </message>
    <message>
        <source>The air of the occupied hours against Building Bulletin 101 and EN 16798-1, as a PDF to hand in or print.</source>
        <translation>Powietrze w godzinach użytkowania na tle Building Bulletin 101 i EN 16798-1, jako PDF do przekazania lub wydruku.</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Tydzień</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Miesiąc</translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation>Zapisz PDF…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drukuj…</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Zapisz raport</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Pliki PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Reading the archive…</source>
        <translation>Czytanie archiwum…</translation>
    </message>
    <message>
        <source>The report cannot be made: %1</source>
        <translation>Nie można utworzyć raportu: %1</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>Zapisano: %1</translation>
    </message>
    <message>
        <source>The report cannot be saved: %1</source>
        <translation>Nie można zapisać raportu: %1</translation>
    </message>
    <message>
        <source>Sent to the printer.</source>
        <translation>Wysłano do drukarki.</translation>
    </message>
</context>
<context>
    <name>ReportDocument</name>
    <message>
        <source>CO2 report: week %1 of %2, %3 to %4</source>
        <translation>Raport CO2: tydzień %1 roku %2, od %3 do %4</translation>
    </message>
    <message>
        <source>CO2 report: %1</source>
        <translation>Raport CO2: %1</translation>
    </message>
    <message>
        <source>The archive holds no readings for the occupied hours of this period: there is nothing to judge.</source>
        <translation>Archiwum nie zawiera odczytów z godzin użytkowania w tym okresie: nie ma czego oceniać.</translation>
    </message>
    <message>
        <source>CO2 never rose %1 above outdoor air in the occupied hours of this period: no one seems to have used the room, and there is nothing to judge.</source>
        <translation>W godzinach użytkowania w tym okresie CO2 ani razu nie wzrosło o %1 ponad powietrze zewnętrzne: nikt chyba nie korzystał z sali, nie ma czego oceniać.</translation>
    </message>
    <message>
        <source>CO2 was above %1 on %2 of %3 occupied days</source>
        <translation>CO2 przekroczyło %1 w %2 z %3 dni użytkowania</translation>
    </message>
    <message>
        <source>; the longest stretch above %1 was %2 min on %3.</source>
        <translation>; najdłużej powyżej %1: %2 min, %3.</translation>
    </message>
    <message>
        <source>; it never reached %1.</source>
        <translation>; nigdy nie osiągnęło %1.</translation>
    </message>
    <message>
        <source>The daily occupied mean stayed at or below %1 on %2 of %3 days.</source>
        <translation>Średnia dzienna z godzin użytkowania nie przekroczyła %1 w %2 z %3 dni.</translation>
    </message>
    <message>
        <source>Sensor %1; occupied hours %2; %3</source>
        <translation>Czujnik %1; godziny użytkowania %2; %3</translation>
    </message>
    <message>
        <source>mechanical ventilation</source>
        <translation>wentylacja mechaniczna</translation>
    </message>
    <message>
        <source>natural ventilation</source>
        <translation>wentylacja naturalna</translation>
    </message>
    <message>
        <source>%1 min (%2)</source>
        <translation>%1 min (%2)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>brak</translation>
    </message>
    <message>
        <source>Occupied mean CO2</source>
        <translation>Średnie CO2 w godzinach użytkowania</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Maksimum</translation>
    </message>
    <message>
        <source>Minutes at or above %1 (yellow)</source>
        <translation>Minuty od %1 (żółty)</translation>
    </message>
    <message>
        <source>Minutes at or above %1 (red)</source>
        <translation>Minuty od %1 (czerwony)</translation>
    </message>
    <message>
        <source>Longest stretch at or above %1</source>
        <translation>Najdłużej od %1</translation>
    </message>
    <message>
        <source>Airings</source>
        <translation>Wietrzenia</translation>
    </message>
    <message>
        <source>%1, median %2 air changes per hour</source>
        <translation>%1, mediana %2 wymian powietrza na godzinę</translation>
    </message>
    <message>
        <source>Missing data</source>
        <translation>Brakujące dane</translation>
    </message>
    <message>
        <source>%1 of occupied time</source>
        <translation>%1 czasu użytkowania</translation>
    </message>
    <message>
        <source>Occupied days counted</source>
        <translation>Policzone dni użytkowania</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 z %2</translation>
    </message>
    <message>
        <source>The period</source>
        <translation>Okres</translation>
    </message>
    <message>
        <source>met</source>
        <translation>spełnione</translation>
    </message>
    <message>
        <source>not met</source>
        <translation>niespełnione</translation>
    </message>
    <message>
        <source>%1 of %2 days</source>
        <translation>%1 z %2 dni</translation>
    </message>
    <message>
        <source>Building Bulletin 101 (2018), %1</source>
        <translation>Building Bulletin 101 (2018), %1</translation>
    </message>
    <message>
        <source>Daily occupied mean at most %1</source>
        <translation>Średnia dzienna z godzin użytkowania najwyżej %1</translation>
    </message>
    <message>
        <source>Never above %1 for more than %2 minutes in a row</source>
        <translation>Nigdy powyżej %1 dłużej niż %2 minut z rzędu</translation>
    </message>
    <message>
        <source>EN 16798-1, categories by CO2 above outdoor air (%1)</source>
        <translation>EN 16798-1, kategorie według CO2 ponad powietrze zewnętrzne (%1)</translation>
    </message>
    <message>
        <source>I: at most %1 above outdoor</source>
        <translation>I: najwyżej %1 ponad zewnętrzne</translation>
    </message>
    <message>
        <source>II: at most %1 above outdoor</source>
        <translation>II: najwyżej %1 ponad zewnętrzne</translation>
    </message>
    <message>
        <source>III: at most %1 above outdoor</source>
        <translation>III: najwyżej %1 ponad zewnętrzne</translation>
    </message>
    <message>
        <source>IV: more than %1 above outdoor</source>
        <translation>IV: ponad %1 ponad zewnętrzne</translation>
    </message>
    <message>
        <source>Share of the occupied time recorded on the counted days.</source>
        <translation>Udział zarejestrowanego czasu użytkowania w policzonych dniach.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Dzień</translation>
    </message>
    <message>
        <source>Mean ppm</source>
        <translation>Średnia ppm</translation>
    </message>
    <message>
        <source>Max ppm</source>
        <translation>Maks. ppm</translation>
    </message>
    <message>
        <source>Min ≥ %1</source>
        <translation>Min ≥ %1</translation>
    </message>
    <message>
        <source>Longest ≥ %1 min</source>
        <translation>Najdł. ≥ %1 min</translation>
    </message>
    <message>
        <source>Median air changes /h</source>
        <translation>Mediana wymian /h</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Braki</translation>
    </message>
    <message>
        <source>BB101 mean</source>
        <translation>BB101 średnia</translation>
    </message>
    <message>
        <source>BB101 20 min</source>
        <translation>BB101 20 min</translation>
    </message>
    <message>
        <source>Day by day, occupied hours only</source>
        <translation>Dzień po dniu, tylko godziny użytkowania</translation>
    </message>
    <message>
        <source>no readings in the occupied hours: not counted</source>
        <translation>brak odczytów w godzinach użytkowania: nie liczony</translation>
    </message>
    <message>
        <source>CO2 never rose %1 above outdoor air (no one in the room?): not counted</source>
        <translation>CO2 nie wzrosło o %1 ponad zewnętrzne (nikogo w sali?): nie liczony</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>tak</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>the occupied hours include no day of this period</source>
        <translation>godziny użytkowania nie obejmują żadnego dnia tego okresu</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Okres</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Min: minutes of occupied time; a minute counts at or above a level when its mean reaches it. BB101 mean: the day&apos;s occupied mean at most %1; BB101 20 min: never at or above %2 for more than %3 minutes in a row.</source>
        <translation>Min: minuty czasu użytkowania; minuta liczy się od progu, gdy jej średnia go osiąga. BB101 średnia: średnia dnia z godzin użytkowania najwyżej %1; BB101 20 min: nigdy od %2 dłużej niż %3 minut z rzędu.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Uwagi</translation>
    </message>
    <message>
        <source>Sources: Department for Education (UK), Building Bulletin 101: Guidelines on ventilation, thermal comfort and indoor air quality in schools, version 1, August 2018. EN 16798-1:2019, Energy performance of buildings, Ventilation for buildings, Part 1: Indoor environmental input parameters for design and assessment of energy performance of buildings addressing indoor air quality, thermal environment, lighting and acoustics (CO2 above outdoor air by category).</source>
        <translation>Źródła: Department for Education (Wielka Brytania), Building Bulletin 101: Guidelines on ventilation, thermal comfort and indoor air quality in schools, wersja 1, sierpień 2018. EN 16798-1:2019, Charakterystyka energetyczna budynków, Wentylacja budynków, Część 1: Parametry wejściowe środowiska wewnętrznego do projektowania i oceny charakterystyki energetycznej budynków w odniesieniu do jakości powietrza wewnętrznego, środowiska cieplnego, oświetlenia i akustyki (CO2 ponad powietrze zewnętrzne według kategorii).</translation>
    </message>
    <message>
        <source>How the figures are made: only minutes within the occupied hours (%1) count, by the archive&apos;s minute summaries, as the Charts screen&apos;s hours above the levels and the daily CSV count them. Airings are the falls of CO2 that the ventilation analysis finds (the concentration-decay method with the occupants&apos; CO2 as tracer gas), counted on the day in whose occupied span their middle lies; they need the full readings, which the archive keeps for 31 days. Days without readings in the occupied hours, or on which CO2 never rose %2 above outdoor air, are listed and not counted. Missing data: occupied minutes without a reading.</source>
        <translation>Jak powstają liczby: liczą się tylko minuty w godzinach użytkowania (%1), według minutowych podsumowań archiwum, tak jak liczą je godziny powyżej progów na ekranie wykresów i dzienny plik CSV. Wietrzenia to spadki CO2 znalezione przez analizę wentylacji (metoda zaniku stężenia, z CO2 osób w sali jako gazem znacznikowym), liczone w dniu, w którego przedziale użytkowania leży ich środek; wymagają pełnych odczytów, które archiwum przechowuje przez 31 dni. Dni bez odczytów w godzinach użytkowania lub takie, w których CO2 nie wzrosło o %2 ponad powietrze zewnętrzne, są wymienione i nie są liczone. Brakujące dane: minuty użytkowania bez odczytu.</translation>
    </message>
    <message>
        <source>Levels: yellow %1, red %2, outdoor air %3. Made by co2-sensor %4 on %5.</source>
        <translation>Progi: żółty %1, czerwony %2, powietrze zewnętrzne %3. Utworzono przez co2-sensor %4, %5.</translation>
    </message>
</context>
<context>
    <name>ReportGraphics</name>
    <message>
        <source>yellow level</source>
        <translation>próg żółty</translation>
    </message>
    <message>
        <source>red level</source>
        <translation>próg czerwony</translation>
    </message>
    <message>
        <source>BB101 daily mean limit</source>
        <translation>BB101 limit średniej dziennej</translation>
    </message>
    <message>
        <source>BB101 peak: 20 min at most</source>
        <translation>BB101 szczyt: najwyżej 20 min</translation>
    </message>
    <message>
        <source>CO2 in ppm: the line is the mean of each %1 minutes, the grey band the least to the greatest reading; shaded: occupied hours.</source>
        <translation>CO2 w ppm: linia to średnia z każdych %1 minut, szary pas sięga od najmniejszego do największego odczytu; zacienione: godziny użytkowania.</translation>
    </message>
    <message>
        <source>below %1</source>
        <translation>poniżej %1</translation>
    </message>
    <message>
        <source>from %1 (dot)</source>
        <translation>od %1 (kropka)</translation>
    </message>
    <message>
        <source>from %1 (stroke)</source>
        <translation>od %1 (kreska)</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>brak odczytów</translation>
    </message>
    <message>
        <source>occupied hours</source>
        <translation>godziny użytkowania</translation>
    </message>
    <message>
        <source>Each cell is 15 minutes, coloured by its mean CO2.</source>
        <translation>Każde pole to 15 minut, pokolorowane według średniego CO2.</translation>
    </message>
</context>
<context>
    <name>SaveNotice</name>
    <message>
        <source>changes cannot be saved</source>
        <translation>nie można zapisać zmian</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>nie można zapisać pliku</translation>
    </message>
    <message>
        <source>settings file damaged</source>
        <translation>plik ustawień uszkodzony</translation>
    </message>
    <message>
        <source>moved aside to %1; defaults in use</source>
        <translation>przeniesiony do %1; używane są wartości domyślne</translation>
    </message>
</context>
<context>
    <name>Screen5</name>
    <message>
        <source>Charts</source>
        <translation>Wykresy</translation>
    </message>
    <message>
        <source>Reset history</source>
        <translation>Wyczyść historię</translation>
    </message>
    <message>
        <source>Save log</source>
        <translation>Zapisz dziennik</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Eksportuj CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Pliki CSV (*.csv);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Carpet</source>
        <translation>Mapa cieplna</translation>
    </message>
    <message>
        <source>One row a day, the hours across, coloured by CO2</source>
        <translation>Jeden wiersz na dzień, godziny w poziomie, kolory według CO2</translation>
    </message>
    <message>
        <source>Clear the curves of this run? They start again from the next reading; the archive keeps what it holds.</source>
        <translation>Wyczyścić wykresy bieżącej sesji? Zaczną od następnego odczytu; archiwum zachowa to, co zawiera.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Raport</translation>
    </message>
    <message>
        <source>A PDF of a week or a month against published guidance, to save or print</source>
        <translation>PDF z tygodnia lub miesiąca na tle opublikowanych wytycznych, do zapisania lub wydruku</translation>
    </message>
</context>
<context>
    <name>Screen5State</name>
    <message>
        <source>Exporting CSV: %1 %</source>
        <translation>Eksport CSV: %1 %</translation>
    </message>
    <message>
        <source>Exported: %1</source>
        <translation>Wyeksportowano: %1</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>Eksport nieudany: %1</translation>
    </message>
    <message>
        <source>Path: %1</source>
        <translation>Ścieżka: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Błąd: %1</translation>
    </message>
    <message>
        <source>the archive is not available</source>
        <translation>archiwum jest niedostępne</translation>
    </message>
    <message>
        <source>the history was reset during the export</source>
        <translation>historię wyczyszczono w trakcie eksportu</translation>
    </message>
    <message>
        <source>Unable to get application documents directory</source>
        <translation>Nie można ustalić folderu dokumentów aplikacji</translation>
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
        <translation>połączenie odrzucone</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>brak odpowiedzi w ciągu %1 s</translation>
    </message>
    <message>
        <source>status %1</source>
        <translation>status %1</translation>
    </message>
    <message>
        <source>unreadable answer</source>
        <translation>nieczytelna odpowiedź</translation>
    </message>
    <message>
        <source>not a valid address</source>
        <translation>nieprawidłowy adres</translation>
    </message>
    <message>
        <source>address not found</source>
        <translation>nie znaleziono adresu</translation>
    </message>
    <message>
        <source>network unreachable</source>
        <translation>sieć nieosiągalna</translation>
    </message>
    <message>
        <source>no readings in the answer</source>
        <translation>brak odczytów w odpowiedzi</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>sensor connection</source>
        <translation>połączenie z czujnikiem</translation>
    </message>
    <message>
        <source>enter adress local IP</source>
        <translation>wpisz lokalny adres IP</translation>
    </message>
    <message>
        <source>cover page chart</source>
        <translation>wykres na stronie głównej</translation>
    </message>
    <message>
        <source>enter interval (seconds)</source>
        <translation>wpisz odstęp (sekundy)</translation>
    </message>
    <message>
        <source>Celsius / Fahrenheit</source>
        <translation>Celsjusz / Fahrenheit</translation>
    </message>
    <message>
        <source>wake lock</source>
        <translation>ekran włączony</translation>
    </message>
    <message>
        <source>start at login</source>
        <translation>uruchom po zalogowaniu</translation>
    </message>
    <message>
        <source>toolbar color</source>
        <translation>kolor paska</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>ustawienia</translation>
    </message>
    <message>
        <source>The sensor&apos;s address on the local network, such as 192.168.1.11</source>
        <translation>Adres czujnika w sieci lokalnej, np. 192.168.1.11</translation>
    </message>
    <message>
        <source>Seconds between two points of the home screen&apos;s sparkline; used from the next visit home</source>
        <translation>Sekundy między dwoma punktami wykresu na stronie głównej; obowiązuje od następnego powrotu na nią</translation>
    </message>
    <message>
        <source>Title bar colour as 0xAARRGGBB, such as 0xff607d8b, or as a decimal number</source>
        <translation>Kolor paska tytułu jako 0xAARRGGBB, np. 0xff607d8b, albo jako liczba dziesiętna</translation>
    </message>
    <message>
        <source>On: temperatures in Fahrenheit. Off: in Celsius</source>
        <translation>Włączone: temperatury w stopniach Fahrenheita. Wyłączone: w stopniach Celsjusza</translation>
    </message>
    <message>
        <source>Keep the display on while the program runs</source>
        <translation>Nie wygaszaj ekranu, dopóki program działa</translation>
    </message>
    <message>
        <source>Start the program when you log in, with the options it was started with this time</source>
        <translation>Uruchamiaj program po zalogowaniu, z opcjami, z którymi uruchomiono go tym razem</translation>
    </message>
    <message>
        <source>occupied hours</source>
        <translation>godziny użytkowania</translation>
    </message>
    <message>
        <source>The hours the room is in use, which reports judge the air over, such as Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00</source>
        <translation>Godziny użytkowania sali, z których raporty oceniają powietrze, np. Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
</context>
<context>
    <name>VentilationMonitor</name>
    <message>
        <source>Air the room: CO2 will be red in about %1 min</source>
        <translation>Przewietrz pomieszczenie: CO2 będzie czerwony za około %1 min</translation>
    </message>
    <message numerus="yes">
        <source>At the current trend CO2 reaches the red level in about %n minute(s).</source>
        <translation>
            <numerusform>Przy obecnym trendzie CO2 osiągnie czerwony poziom za około %n minutę.</numerusform>
            <numerusform>Przy obecnym trendzie CO2 osiągnie czerwony poziom za około %n minuty.</numerusform>
            <numerusform>Przy obecnym trendzie CO2 osiągnie czerwony poziom za około %n minut.</numerusform>
        </translation>
    </message>
    <message>
        <source>red in about %1 min</source>
        <translation>czerwony za około %1 min</translation>
    </message>
    <message>
        <source>levels off near %1 ppm</source>
        <translation>ustala się w okolicy %1 ppm</translation>
    </message>
    <message>
        <source>CO2 will reach the red level in about %1 minutes at the current trend</source>
        <translation>Przy obecnym trendzie CO2 osiągnie czerwony poziom za około %1 min</translation>
    </message>
    <message>
        <source>CO2 levels off near %1 ppm, below the red level</source>
        <translation>CO2 ustala się w okolicy %1 ppm, poniżej czerwonego poziomu</translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): good - fresh air %n times an hour</source>
        <translation>
            <numerusform>ostatnie wietrzenie (%1): dobre - świeże powietrze %n raz na godzinę</numerusform>
            <numerusform>ostatnie wietrzenie (%1): dobre - świeże powietrze %n razy na godzinę</numerusform>
            <numerusform>ostatnie wietrzenie (%1): dobre - świeże powietrze %n razy na godzinę</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was good: the air was replaced %n times an hour</source>
        <translation>
            <numerusform>Ostatnie wietrzenie, zakończone o %1, było dobre: powietrze wymieniało się %n raz na godzinę</numerusform>
            <numerusform>Ostatnie wietrzenie, zakończone o %1, było dobre: powietrze wymieniało się %n razy na godzinę</numerusform>
            <numerusform>Ostatnie wietrzenie, zakończone o %1, było dobre: powietrze wymieniało się %n razy na godzinę</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): weak - fresh air %n times an hour</source>
        <translation>
            <numerusform>ostatnie wietrzenie (%1): słabe - świeże powietrze %n raz na godzinę</numerusform>
            <numerusform>ostatnie wietrzenie (%1): słabe - świeże powietrze %n razy na godzinę</numerusform>
            <numerusform>ostatnie wietrzenie (%1): słabe - świeże powietrze %n razy na godzinę</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was weak: the air was replaced only %n times an hour. Open the windows wide</source>
        <translation>
            <numerusform>Ostatnie wietrzenie, zakończone o %1, było słabe: powietrze wymieniało się tylko %n raz na godzinę. Otwórz okna szeroko</numerusform>
            <numerusform>Ostatnie wietrzenie, zakończone o %1, było słabe: powietrze wymieniało się tylko %n razy na godzinę. Otwórz okna szeroko</numerusform>
            <numerusform>Ostatnie wietrzenie, zakończone o %1, było słabe: powietrze wymieniało się tylko %n razy na godzinę. Otwórz okna szeroko</numerusform>
        </translation>
    </message>
    <message>
        <source>CO2 fell slowly (%1): windows shut?</source>
        <translation>CO2 spadało powoli (%1): okna zamknięte?</translation>
    </message>
    <message>
        <source>CO2 fell slowly until %1, as it does with the windows shut</source>
        <translation>CO2 spadało powoli do %1, jak przy zamkniętych oknach</translation>
    </message>
</context>
</TS>
