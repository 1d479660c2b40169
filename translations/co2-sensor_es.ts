<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>About</name>
    <message>
        <source>%1 sensor</source>
        <translation>Sensor %1</translation>
    </message>
    <message>
        <source>A CO2 sensor showing 612 ppm on a desk between two plants</source>
        <translation>Un sensor de CO2 que muestra 612 ppm en un escritorio entre dos plantas</translation>
    </message>
    <message>
        <source>   Scientific research indicates that before our civilization is destroyed by global warming, severe impairment of human cognitive and intellectual abilities will occur sooner. Because of the rapid increase in atmospheric CO2 concentrations, catastrophic effects on the human species will come much faster than for most animals...</source>
        <translation>   La investigación científica indica que, antes de que el calentamiento global destruya nuestra civilización, las capacidades cognitivas e intelectuales humanas se verán gravemente afectadas. Por el rápido aumento del CO2 en la atmósfera, los efectos catastróficos llegarán a la especie humana mucho antes que a la mayoría de los animales...</translation>
    </message>
</context>
<context>
    <name>AddressCheck</name>
    <message>
        <source>waiting for a poll</source>
        <translation>esperando una consulta</translation>
    </message>
    <message>
        <source>sensor online</source>
        <translation>sensor en línea</translation>
    </message>
    <message>
        <source>sensor offline: %1</source>
        <translation>sensor desconectado: %1</translation>
    </message>
    <message>
        <source>%1 has not been polled yet</source>
        <translation>%1 aún no se ha consultado</translation>
    </message>
    <message>
        <source>Latest poll of %1 at %2: %3</source>
        <translation>Última consulta de %1 a las %2: %3</translation>
    </message>
    <message>
        <source>last poll failed: %1</source>
        <translation>última consulta fallida: %1</translation>
    </message>
</context>
<context>
    <name>AddressMark</name>
    <message>
        <source>sensor status</source>
        <translation>estado del sensor</translation>
    </message>
</context>
<context>
    <name>ArchiveStatusLine</name>
    <message>
        <source>its folder cannot be created</source>
        <translation>no se puede crear su carpeta</translation>
    </message>
    <message>
        <source>its lock file cannot be created</source>
        <translation>no se puede crear su archivo de bloqueo</translation>
    </message>
    <message>
        <source>archive read-only: another window of this program writes it; this one takes over when it closes</source>
        <translation>histórico de solo lectura: otra ventana de este programa lo escribe; esta toma el relevo cuando aquella se cierre</translation>
    </message>
    <message numerus="yes">
        <source>archive read-only: %1 (%Ln readings waiting); allow writing to it and writing resumes</source>
        <translation>
            <numerusform>histórico de solo lectura: %1 (%Ln lectura en espera); permita escribir en él y la escritura se reanudará</numerusform>
            <numerusform>histórico de solo lectura: %1 (%Ln lecturas en espera); permita escribir en él y la escritura se reanudará</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>archive cannot be written: %1 (%Ln readings waiting); writing resumes once it can</source>
        <translation>
            <numerusform>no se puede escribir el histórico: %1 (%Ln lectura en espera); la escritura se reanudará en cuanto se pueda</numerusform>
            <numerusform>no se puede escribir el histórico: %1 (%Ln lecturas en espera); la escritura se reanudará en cuanto se pueda</numerusform>
        </translation>
    </message>
    <message>
        <source>archive damaged: moved aside to %1, a new one started</source>
        <translation>histórico dañado: apartado como %1, se ha iniciado uno nuevo</translation>
    </message>
    <message numerus="yes">
        <source>%Ln readings could not be kept</source>
        <translation>
            <numerusform>no se pudo guardar %Ln lectura</numerusform>
            <numerusform>no se pudieron guardar %Ln lecturas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CarpetView</name>
    <message>
        <source>Carpet of CO2: one row a day, the hours of the day across</source>
        <translation>Mapa de calor de CO2: una fila por día, las horas del día a lo ancho</translation>
    </message>
    <message>
        <source>%1, %2-%3</source>
        <translation>%1, %2–%3</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>sin lecturas</translation>
    </message>
    <message>
        <source>min %1 · mean %2 · max %3 ppm</source>
        <translation>mín. %1 · media %2 · máx. %3 ppm</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>sin datos</translation>
    </message>
    <message>
        <source>ppm</source>
        <translation>ppm</translation>
    </message>
    <message>
        <source>Each cell is coloured by its mean CO2; grey cells hold no readings. Hover a cell, or move to it with the arrow keys, for its figures</source>
        <translation>Cada celda se colorea según su CO2 medio; las celdas grises no tienen lecturas. Pase el puntero sobre una celda, o llegue a ella con las teclas de flecha, para ver sus valores</translation>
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
        <translation>El aire ha alcanzado el nivel rojo de %1 ppm. Abra las ventanas y ventile la sala.</translation>
    </message>
    <message>
        <source>CO2 sensor offline</source>
        <translation>Sensor de CO2 desconectado</translation>
    </message>
    <message>
        <source>No reading for a minute: %1.</source>
        <translation>Ninguna lectura desde hace un minuto: %1.</translation>
    </message>
    <message>
        <source>CO2 sensor back online</source>
        <translation>Sensor de CO2 de nuevo en línea</translation>
    </message>
    <message>
        <source>Readings arrive again.</source>
        <translation>Las lecturas vuelven a llegar.</translation>
    </message>
    <message>
        <source>no answer from the sensor</source>
        <translation>sin respuesta del sensor</translation>
    </message>
</context>
<context>
    <name>Co2LevelsActions</name>
    <message>
        <source>not a whole number</source>
        <translation>no es un número entero</translation>
    </message>
    <message>
        <source>must be above 0</source>
        <translation>debe ser mayor que 0</translation>
    </message>
    <message>
        <source>must be at most %1</source>
        <translation>debe ser como máximo %1</translation>
    </message>
    <message>
        <source>must be below red</source>
        <translation>debe estar por debajo del rojo</translation>
    </message>
    <message>
        <source>must be above yellow</source>
        <translation>debe estar por encima del amarillo</translation>
    </message>
</context>
<context>
    <name>Co2LevelsCard</name>
    <message>
        <source>CO2 levels</source>
        <translation>Niveles de CO2</translation>
    </message>
    <message>
        <source>yellow from</source>
        <translation>amarillo desde</translation>
    </message>
    <message>
        <source>red from</source>
        <translation>rojo desde</translation>
    </message>
    <message>
        <source>alert</source>
        <translation>alerta</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is yellow; below it green</source>
        <translation>A partir de este valor de CO2 (ppm) la línea es amarilla; por debajo, verde</translation>
    </message>
    <message>
        <source>From this CO2 value (ppm) the sparkline is red, and the alert is raised</source>
        <translation>A partir de este valor de CO2 (ppm) la línea es roja y se da la alerta</translation>
    </message>
    <message>
        <source>On: a desktop notification when CO2 reaches the red level, and when the sensor is offline for a minute</source>
        <translation>Activado: una notificación en el escritorio cuando el CO2 llega al nivel rojo y cuando el sensor lleva un minuto desconectado</translation>
    </message>
    <message>
        <source>invalid: %1; the last valid level stays in force</source>
        <translation>no válido: %1; sigue en vigor el último nivel válido</translation>
    </message>
</context>
<context>
    <name>HistoryChart</name>
    <message>
        <source>History of CO2, humidity and temperature</source>
        <translation>Historial de CO2, humedad y temperatura</translation>
    </message>
    <message>
        <source>Drag across the plot to zoom into a time range, double-click to see the whole run</source>
        <translation>Arrastre sobre el gráfico para ampliar un intervalo; doble clic para verlo todo</translation>
    </message>
    <message>
        <source>Forecast</source>
        <translation>Previsión</translation>
    </message>
    <message>
        <source>Airing</source>
        <translation>Ventilación</translation>
    </message>
    <message>
        <source>%1 to %2, %3 air changes per hour, fit %4</source>
        <translation>de %1 a %2, %3 renovaciones de aire por hora, ajuste %4</translation>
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
        <translation>Humedad (%)</translation>
    </message>
    <message>
        <source>Humidity</source>
        <translation>Humedad</translation>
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
        <translation>dióxido de carbono</translation>
    </message>
    <message>
        <source>humidity</source>
        <translation>humedad</translation>
    </message>
    <message>
        <source>temperature</source>
        <translation>temperatura</translation>
    </message>
    <message>
        <source>charts</source>
        <translation>gráficos</translation>
    </message>
    <message>
        <source>Reset trace</source>
        <translation>Borrar la línea</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>CO2 trace</source>
        <translation>línea de CO2</translation>
    </message>
    <message>
        <source>maximum %1 ppm</source>
        <translation>máximo %1 ppm</translation>
    </message>
    <message>
        <source>carbon dioxide %1 ppm</source>
        <translation>dióxido de carbono %1 ppm</translation>
    </message>
    <message>
        <source>humidity %1 %</source>
        <translation>humedad %1 %</translation>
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
        <translation>Horas por encima de los niveles de CO2, por día</translation>
    </message>
    <message numerus="yes">
        <source>Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day(s)</source>
        <translation>
            <numerusform>Por encima de %1 ppm: %2 h · por encima de %3 ppm: %4 h en %n día</numerusform>
            <numerusform>Por encima de %1 ppm: %2 h · por encima de %3 ppm: %4 h en %n días</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 h above %3 ppm, %4 h above %5 ppm; max %6, mean %7 ppm</source>
        <translation>%1: %2 h por encima de %3 ppm, %4 h por encima de %5 ppm; máx. %6, media %7 ppm</translation>
    </message>
    <message>
        <source>%1: no readings</source>
        <translation>%1: sin lecturas</translation>
    </message>
</context>
<context>
    <name>MqttLine</name>
    <message>
        <source>MQTT connection</source>
        <translation>Conexión MQTT</translation>
    </message>
</context>
<context>
    <name>MqttStatus</name>
    <message>
        <source>the topic is empty</source>
        <translation>el tema está vacío</translation>
    </message>
    <message>
        <source>TLS failure (certificate not trusted or not for this host)</source>
        <translation>fallo de TLS (certificado no fiable o no para este equipo)</translation>
    </message>
    <message>
        <source>connection lost</source>
        <translation>conexión perdida</translation>
    </message>
    <message>
        <source>host name not found</source>
        <translation>nombre de equipo no encontrado</translation>
    </message>
    <message>
        <source>no answer from the broker</source>
        <translation>sin respuesta del bróker</translation>
    </message>
    <message>
        <source>MQTT: connecting</source>
        <translation>MQTT: conectando</translation>
    </message>
    <message>
        <source>MQTT: connected</source>
        <translation>MQTT: conectado</translation>
    </message>
    <message>
        <source>MQTT: not connected: %1</source>
        <translation>MQTT: sin conexión: %1</translation>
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
        <translation>desde %1</translation>
    </message>
    <message>
        <source>no answer yet</source>
        <translation>aún sin respuesta</translation>
    </message>
    <message>
        <source>last reading %1</source>
        <translation>última lectura %1</translation>
    </message>
    <message>
        <source>no reading yet</source>
        <translation>aún sin lecturas</translation>
    </message>
    <message>
        <source>sensor offline</source>
        <translation>sensor desconectado</translation>
    </message>
</context>
<context>
    <name>RangeChoice</name>
    <message>
        <source>Range</source>
        <translation>Intervalo</translation>
    </message>
    <message>
        <source>run</source>
        <translation>sesión</translation>
    </message>
    <message>
        <source>This run</source>
        <translation>Esta sesión</translation>
    </message>
    <message>
        <source>24 h</source>
        <translation>24 h</translation>
    </message>
    <message>
        <source>Last 24 hours</source>
        <translation>Últimas 24 horas</translation>
    </message>
    <message>
        <source>7 days</source>
        <translation>7 días</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Últimos 7 días</translation>
    </message>
    <message>
        <source>30 days</source>
        <translation>30 días</translation>
    </message>
    <message>
        <source>Last 30 days</source>
        <translation>Últimos 30 días</translation>
    </message>
    <message>
        <source>year</source>
        <translation>año</translation>
    </message>
    <message>
        <source>Last year</source>
        <translation>Últimos 12 meses</translation>
    </message>
</context>
<context>
    <name>ReportDialog</name>
    <message>
        <source>Week %1 of %2: %3 to %4</source>
        <translation>Semana %1 de %2: del %3 al %4</translation>
    </message>
    <message>
        <source>Report of a week</source>
        <translation>Informe de una semana</translation>
    </message>
    <message>
        <source>Report of a month</source>
        <translation>Informe de un mes</translation>
    </message>
    <message>
        <source>The air of the occupied hours against Building Bulletin 101 and EN 16798-1, as a PDF to hand in or print.</source>
        <translation>El aire de las horas de uso frente a Building Bulletin 101 y EN 16798-1, como PDF para entregar o imprimir.</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semana</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation>Guardar PDF…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimir…</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Guardar informe</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Reading the archive…</source>
        <translation>Leyendo el archivo…</translation>
    </message>
    <message>
        <source>The report cannot be made: %1</source>
        <translation>No se puede hacer el informe: %1</translation>
    </message>
    <message>
        <source>Saved: %1</source>
        <translation>Guardado: %1</translation>
    </message>
    <message>
        <source>The report cannot be saved: %1</source>
        <translation>No se puede guardar el informe: %1</translation>
    </message>
    <message>
        <source>Sent to the printer.</source>
        <translation>Enviado a la impresora.</translation>
    </message>
</context>
<context>
    <name>ReportDocument</name>
    <message>
        <source>CO2 report: week %1 of %2, %3 to %4</source>
        <translation>Informe de CO2: semana %1 de %2, del %3 al %4</translation>
    </message>
    <message>
        <source>CO2 report: %1</source>
        <translation>Informe de CO2: %1</translation>
    </message>
    <message>
        <source>The archive holds no readings for the occupied hours of this period: there is nothing to judge.</source>
        <translation>El archivo no contiene lecturas para las horas de uso de este periodo: no hay nada que evaluar.</translation>
    </message>
    <message>
        <source>CO2 never rose %1 above outdoor air in the occupied hours of this period: no one seems to have used the room, and there is nothing to judge.</source>
        <translation>El CO2 nunca subió %1 por encima del aire exterior en las horas de uso de este periodo: nadie parece haber usado la sala y no hay nada que evaluar.</translation>
    </message>
    <message>
        <source>CO2 was above %1 on %2 of %3 occupied days</source>
        <translation>El CO2 superó %1 en %2 de %3 días de uso</translation>
    </message>
    <message>
        <source>; the longest stretch above %1 was %2 min on %3.</source>
        <translation>; el tramo más largo por encima de %1 fue de %2 min, el %3.</translation>
    </message>
    <message>
        <source>; it never reached %1.</source>
        <translation>; nunca llegó a %1.</translation>
    </message>
    <message>
        <source>The daily occupied mean stayed at or below %1 on %2 of %3 days.</source>
        <translation>La media diaria de las horas de uso se mantuvo en %1 o menos en %2 de %3 días.</translation>
    </message>
    <message>
        <source>Sensor %1; occupied hours %2; %3</source>
        <translation>Sensor %1; horas de uso %2; %3</translation>
    </message>
    <message>
        <source>mechanical ventilation</source>
        <translation>ventilación mecánica</translation>
    </message>
    <message>
        <source>natural ventilation</source>
        <translation>ventilación natural</translation>
    </message>
    <message>
        <source>%1 min (%2)</source>
        <translation>%1 min (%2)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>Occupied mean CO2</source>
        <translation>CO2 medio de las horas de uso</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>Máximo</translation>
    </message>
    <message>
        <source>Minutes at or above %1 (yellow)</source>
        <translation>Minutos con %1 o más (amarillo)</translation>
    </message>
    <message>
        <source>Minutes at or above %1 (red)</source>
        <translation>Minutos con %1 o más (rojo)</translation>
    </message>
    <message>
        <source>Longest stretch at or above %1</source>
        <translation>Tramo más largo con %1 o más</translation>
    </message>
    <message>
        <source>Airings</source>
        <translation>Ventilaciones</translation>
    </message>
    <message>
        <source>%1, median %2 air changes per hour</source>
        <translation>%1, mediana %2 renovaciones de aire por hora</translation>
    </message>
    <message>
        <source>Missing data</source>
        <translation>Datos que faltan</translation>
    </message>
    <message>
        <source>%1 of occupied time</source>
        <translation>%1 de las horas de uso</translation>
    </message>
    <message>
        <source>Occupied days counted</source>
        <translation>Días de uso contados</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>The period</source>
        <translation>El periodo</translation>
    </message>
    <message>
        <source>met</source>
        <translation>cumplido</translation>
    </message>
    <message>
        <source>not met</source>
        <translation>no cumplido</translation>
    </message>
    <message>
        <source>%1 of %2 days</source>
        <translation>%1 de %2 días</translation>
    </message>
    <message>
        <source>Building Bulletin 101 (2018), %1</source>
        <translation>Building Bulletin 101 (2018), %1</translation>
    </message>
    <message>
        <source>Daily occupied mean at most %1</source>
        <translation>Media diaria de las horas de uso como máximo %1</translation>
    </message>
    <message>
        <source>Never above %1 for more than %2 minutes in a row</source>
        <translation>Nunca por encima de %1 más de %2 minutos seguidos</translation>
    </message>
    <message>
        <source>EN 16798-1, categories by CO2 above outdoor air (%1)</source>
        <translation>EN 16798-1, categorías según el CO2 por encima del aire exterior (%1)</translation>
    </message>
    <message>
        <source>I: at most %1 above outdoor</source>
        <translation>I: como máximo %1 sobre el exterior</translation>
    </message>
    <message>
        <source>II: at most %1 above outdoor</source>
        <translation>II: como máximo %1 sobre el exterior</translation>
    </message>
    <message>
        <source>III: at most %1 above outdoor</source>
        <translation>III: como máximo %1 sobre el exterior</translation>
    </message>
    <message>
        <source>IV: more than %1 above outdoor</source>
        <translation>IV: más de %1 sobre el exterior</translation>
    </message>
    <message>
        <source>Share of the occupied time recorded on the counted days.</source>
        <translation>Parte de las horas de uso registradas en los días contados.</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Mean ppm</source>
        <translation>Media ppm</translation>
    </message>
    <message>
        <source>Max ppm</source>
        <translation>Máx. ppm</translation>
    </message>
    <message>
        <source>Min ≥ %1</source>
        <translation>Min ≥ %1</translation>
    </message>
    <message>
        <source>Longest ≥ %1 min</source>
        <translation>Máx. seguido ≥ %1 min</translation>
    </message>
    <message>
        <source>Median air changes /h</source>
        <translation>Mediana renov. /h</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Faltan</translation>
    </message>
    <message>
        <source>BB101 mean</source>
        <translation>BB101 media</translation>
    </message>
    <message>
        <source>BB101 20 min</source>
        <translation>BB101 20 min</translation>
    </message>
    <message>
        <source>Day by day, occupied hours only</source>
        <translation>Día a día, solo horas de uso</translation>
    </message>
    <message>
        <source>no readings in the occupied hours: not counted</source>
        <translation>sin lecturas en las horas de uso: no contado</translation>
    </message>
    <message>
        <source>CO2 never rose %1 above outdoor air (no one in the room?): not counted</source>
        <translation>el CO2 nunca subió %1 sobre el exterior (¿sala vacía?): no contado</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>sí</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>the occupied hours include no day of this period</source>
        <translation>las horas de uso no incluyen ningún día de este periodo</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Periodo</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Min: minutes of occupied time; a minute counts at or above a level when its mean reaches it. BB101 mean: the day&apos;s occupied mean at most %1; BB101 20 min: never at or above %2 for more than %3 minutes in a row.</source>
        <translation>Min: minutos de las horas de uso; un minuto cuenta desde un nivel cuando su media lo alcanza. BB101 media: media de las horas de uso del día como máximo %1; BB101 20 min: nunca con %2 o más durante más de %3 minutos seguidos.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Sources: Department for Education (UK), Building Bulletin 101: Guidelines on ventilation, thermal comfort and indoor air quality in schools, version 1, August 2018. EN 16798-1:2019, Energy performance of buildings, Ventilation for buildings, Part 1: Indoor environmental input parameters for design and assessment of energy performance of buildings addressing indoor air quality, thermal environment, lighting and acoustics (CO2 above outdoor air by category).</source>
        <translation>Fuentes: Department for Education (Reino Unido), Building Bulletin 101: Guidelines on ventilation, thermal comfort and indoor air quality in schools, versión 1, agosto de 2018. EN 16798-1:2019, Eficiencia energética de los edificios, Ventilación de los edificios, Parte 1: Parámetros del ambiente interior para el diseño y la evaluación de la eficiencia energética de edificios incluyendo la calidad del aire interior, el ambiente térmico, la iluminación y la acústica (CO2 sobre el aire exterior por categoría).</translation>
    </message>
    <message>
        <source>How the figures are made: only minutes within the occupied hours (%1) count, by the archive&apos;s minute summaries, as the Charts screen&apos;s hours above the levels and the daily CSV count them. Airings are the falls of CO2 that the ventilation analysis finds (the concentration-decay method with the occupants&apos; CO2 as tracer gas), counted on the day in whose occupied span their middle lies; they need the full readings, which the archive keeps for 31 days. Days without readings in the occupied hours, or on which CO2 never rose %2 above outdoor air, are listed and not counted. Missing data: occupied minutes without a reading.</source>
        <translation>Cómo se obtienen las cifras: solo cuentan los minutos dentro de las horas de uso (%1), según los resúmenes por minuto del archivo, igual que cuentan las horas por encima de los niveles de la pantalla de gráficos y el CSV diario. Las ventilaciones son las caídas de CO2 que encuentra el análisis de ventilación (método de decaimiento de la concentración con el CO2 de los ocupantes como gas trazador), contadas el día en cuyo tramo de uso cae su punto medio; necesitan las lecturas completas, que el archivo guarda 31 días. Los días sin lecturas en las horas de uso, o en los que el CO2 nunca subió %2 sobre el aire exterior, se listan y no se cuentan. Datos que faltan: minutos de uso sin lectura.</translation>
    </message>
    <message>
        <source>Levels: yellow %1, red %2, outdoor air %3. Made by co2-sensor %4 on %5.</source>
        <translation>Niveles: amarillo %1, rojo %2, aire exterior %3. Hecho por co2-sensor %4 el %5.</translation>
    </message>
</context>
<context>
    <name>ReportGraphics</name>
    <message>
        <source>yellow level</source>
        <translation>nivel amarillo</translation>
    </message>
    <message>
        <source>red level</source>
        <translation>nivel rojo</translation>
    </message>
    <message>
        <source>BB101 daily mean limit</source>
        <translation>BB101 límite de media diaria</translation>
    </message>
    <message>
        <source>BB101 peak: 20 min at most</source>
        <translation>BB101 pico: 20 min como máximo</translation>
    </message>
    <message>
        <source>CO2 in ppm: the line is the mean of each %1 minutes, the grey band the least to the greatest reading; shaded: occupied hours.</source>
        <translation>CO2 en ppm: la línea es la media de cada %1 minutos, la banda gris va de la lectura menor a la mayor; sombreado: horas de uso.</translation>
    </message>
    <message>
        <source>below %1</source>
        <translation>menos de %1</translation>
    </message>
    <message>
        <source>from %1 (dot)</source>
        <translation>desde %1 (punto)</translation>
    </message>
    <message>
        <source>from %1 (stroke)</source>
        <translation>desde %1 (trazo)</translation>
    </message>
    <message>
        <source>no readings</source>
        <translation>sin lecturas</translation>
    </message>
    <message>
        <source>occupied hours</source>
        <translation>horas de uso</translation>
    </message>
    <message>
        <source>Each cell is 15 minutes, coloured by its mean CO2.</source>
        <translation>Cada celda son 15 minutos, coloreada según su CO2 medio.</translation>
    </message>
</context>
<context>
    <name>SaveNotice</name>
    <message>
        <source>changes cannot be saved</source>
        <translation>los cambios no se pueden guardar</translation>
    </message>
    <message>
        <source>the file cannot be written</source>
        <translation>no se puede escribir el archivo</translation>
    </message>
    <message>
        <source>settings file damaged</source>
        <translation>archivo de ajustes dañado</translation>
    </message>
    <message>
        <source>moved aside to %1; defaults in use</source>
        <translation>apartado como %1; se usan los valores predeterminados</translation>
    </message>
</context>
<context>
    <name>Screen5</name>
    <message>
        <source>Charts</source>
        <translation>Gráficos</translation>
    </message>
    <message>
        <source>Reset history</source>
        <translation>Borrar el historial</translation>
    </message>
    <message>
        <source>Save log</source>
        <translation>Guardar el registro</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Exportar CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Archivos CSV (*.csv);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Carpet</source>
        <translation>Mapa de calor</translation>
    </message>
    <message>
        <source>One row a day, the hours across, coloured by CO2</source>
        <translation>Una fila por día, las horas a lo ancho, coloreada según el CO2</translation>
    </message>
    <message>
        <source>Clear the curves of this run? They start again from the next reading; the archive keeps what it holds.</source>
        <translation>¿Borrar las curvas de esta sesión? Empiezan de nuevo con la próxima lectura; el histórico conserva lo que guarda.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>A PDF of a week or a month against published guidance, to save or print</source>
        <translation>Un PDF de una semana o un mes frente a guías publicadas, para guardar o imprimir</translation>
    </message>
</context>
<context>
    <name>Screen5State</name>
    <message>
        <source>Exporting CSV: %1 %</source>
        <translation>Exportando CSV: %1 %</translation>
    </message>
    <message>
        <source>Exported: %1</source>
        <translation>Exportado: %1</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>Error al exportar: %1</translation>
    </message>
    <message>
        <source>Path: %1</source>
        <translation>Ruta: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>the archive is not available</source>
        <translation>el histórico no está disponible</translation>
    </message>
    <message>
        <source>the history was reset during the export</source>
        <translation>el historial se borró durante la exportación</translation>
    </message>
    <message>
        <source>Unable to get application documents directory</source>
        <translation>No se puede obtener la carpeta de documentos de la aplicación</translation>
    </message>
</context>
<context>
    <name>SensorStatus</name>
    <message>
        <source>online</source>
        <translation>en línea</translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation>conexión rechazada</translation>
    </message>
    <message>
        <source>no answer within %1 s</source>
        <translation>sin respuesta en %1 s</translation>
    </message>
    <message>
        <source>status %1</source>
        <translation>estado %1</translation>
    </message>
    <message>
        <source>unreadable answer</source>
        <translation>respuesta ilegible</translation>
    </message>
    <message>
        <source>not a valid address</source>
        <translation>dirección no válida</translation>
    </message>
    <message>
        <source>address not found</source>
        <translation>dirección no encontrada</translation>
    </message>
    <message>
        <source>network unreachable</source>
        <translation>red inaccesible</translation>
    </message>
    <message>
        <source>no readings in the answer</source>
        <translation>no hay lecturas en la respuesta</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>sensor connection</source>
        <translation>conexión del sensor</translation>
    </message>
    <message>
        <source>enter adress local IP</source>
        <translation>introducir la IP local</translation>
    </message>
    <message>
        <source>cover page chart</source>
        <translation>gráfico de portada</translation>
    </message>
    <message>
        <source>enter interval (seconds)</source>
        <translation>introducir intervalo (segundos)</translation>
    </message>
    <message>
        <source>Celsius / Fahrenheit</source>
        <translation>Celsius / Fahrenheit</translation>
    </message>
    <message>
        <source>wake lock</source>
        <translation>pantalla activa</translation>
    </message>
    <message>
        <source>start at login</source>
        <translation>abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>toolbar color</source>
        <translation>color de la barra</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>ajustes</translation>
    </message>
    <message>
        <source>The sensor&apos;s address on the local network, such as 192.168.1.11</source>
        <translation>La dirección del sensor en la red local, por ejemplo 192.168.1.11</translation>
    </message>
    <message>
        <source>Seconds between two points of the home screen&apos;s sparkline; used from the next visit home</source>
        <translation>Segundos entre dos puntos de la línea de la portada; se aplica en la próxima visita a la portada</translation>
    </message>
    <message>
        <source>Title bar colour as 0xAARRGGBB, such as 0xff607d8b, or as a decimal number</source>
        <translation>Color de la barra de título como 0xAARRGGBB, por ejemplo 0xff607d8b, o como número decimal</translation>
    </message>
    <message>
        <source>On: temperatures in Fahrenheit. Off: in Celsius</source>
        <translation>Activado: temperaturas en Fahrenheit. Desactivado: en Celsius</translation>
    </message>
    <message>
        <source>Keep the display on while the program runs</source>
        <translation>Mantener la pantalla encendida mientras el programa funciona</translation>
    </message>
    <message>
        <source>Start the program when you log in, with the options it was started with this time</source>
        <translation>Iniciar el programa al entrar en la sesión, con las opciones de este inicio</translation>
    </message>
    <message>
        <source>occupied hours</source>
        <translation>horas de uso</translation>
    </message>
    <message>
        <source>The hours the room is in use, which reports judge the air over, such as Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00</source>
        <translation>Las horas de uso de la sala, sobre las que los informes evalúan el aire, por ejemplo Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
</context>
<context>
    <name>VentilationMonitor</name>
    <message>
        <source>Air the room: CO2 will be red in about %1 min</source>
        <translation>Ventile la habitación: el CO2 estará en rojo en unos %1 min</translation>
    </message>
    <message numerus="yes">
        <source>At the current trend CO2 reaches the red level in about %n minute(s).</source>
        <translation>
            <numerusform>Con la tendencia actual, el CO2 llega al nivel rojo en unos %n minuto.</numerusform>
            <numerusform>Con la tendencia actual, el CO2 llega al nivel rojo en unos %n minutos.</numerusform>
        </translation>
    </message>
    <message>
        <source>red in about %1 min</source>
        <translation>rojo en unos %1 min</translation>
    </message>
    <message>
        <source>levels off near %1 ppm</source>
        <translation>se estabiliza cerca de %1 ppm</translation>
    </message>
    <message>
        <source>CO2 will reach the red level in about %1 minutes at the current trend</source>
        <translation>Con la tendencia actual, el CO2 llegará al nivel rojo en unos %1 minutos</translation>
    </message>
    <message>
        <source>CO2 levels off near %1 ppm, below the red level</source>
        <translation>El CO2 se estabiliza cerca de %1 ppm, por debajo del nivel rojo</translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): good - fresh air %n times an hour</source>
        <translation>
            <numerusform>última ventilación (%1): buena - aire renovado %n vez por hora</numerusform>
            <numerusform>última ventilación (%1): buena - aire renovado %n veces por hora</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was good: the air was replaced %n times an hour</source>
        <translation>
            <numerusform>La última ventilación, terminada a las %1, fue buena: el aire se renovó %n vez por hora</numerusform>
            <numerusform>La última ventilación, terminada a las %1, fue buena: el aire se renovó %n veces por hora</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): weak - fresh air %n times an hour</source>
        <translation>
            <numerusform>última ventilación (%1): débil - aire renovado %n vez por hora</numerusform>
            <numerusform>última ventilación (%1): débil - aire renovado %n veces por hora</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was weak: the air was replaced only %n times an hour. Open the windows wide</source>
        <translation>
            <numerusform>La última ventilación, terminada a las %1, fue débil: el aire se renovó solo %n vez por hora. Abra las ventanas de par en par</numerusform>
            <numerusform>La última ventilación, terminada a las %1, fue débil: el aire se renovó solo %n veces por hora. Abra las ventanas de par en par</numerusform>
        </translation>
    </message>
    <message>
        <source>CO2 fell slowly (%1): windows shut?</source>
        <translation>El CO2 bajó despacio (%1): ¿ventanas cerradas?</translation>
    </message>
    <message>
        <source>CO2 fell slowly until %1, as it does with the windows shut</source>
        <translation>El CO2 bajó despacio hasta las %1, como con las ventanas cerradas</translation>
    </message>
</context>
</TS>
