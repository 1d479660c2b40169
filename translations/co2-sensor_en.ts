<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English plural forms of the texts counted with %n, whose source
     texts say "day(s)", or are only ever plural in the source. Only these:
     every other text is its own source. -->
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>ArchiveStatusLine</name>
    <message numerus="yes">
        <source>archive read-only: %1 (%Ln readings waiting); allow writing to it and writing resumes</source>
        <translation>
            <numerusform>archive read-only: %1 (%Ln reading waiting); allow writing to it and writing resumes</numerusform>
            <numerusform>archive read-only: %1 (%Ln readings waiting); allow writing to it and writing resumes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>archive cannot be written: %1 (%Ln readings waiting); writing resumes once it can</source>
        <translation>
            <numerusform>archive cannot be written: %1 (%Ln reading waiting); writing resumes once it can</numerusform>
            <numerusform>archive cannot be written: %1 (%Ln readings waiting); writing resumes once it can</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln readings could not be kept</source>
        <translation>
            <numerusform>%Ln reading could not be kept</numerusform>
            <numerusform>%Ln readings could not be kept</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>LevelHours</name>
    <message numerus="yes">
        <source>Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day(s)</source>
        <translation>
            <numerusform>Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day</numerusform>
            <numerusform>Above %1 ppm: %2 h · above %3 ppm: %4 h in %n days</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VentilationMonitor</name>
    <message numerus="yes">
        <source>At the current trend CO2 reaches the red level in about %n minute(s).</source>
        <translation>
            <numerusform>At the current trend CO2 reaches the red level in about %n minute.</numerusform>
            <numerusform>At the current trend CO2 reaches the red level in about %n minutes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): good - fresh air %n times an hour</source>
        <translation>
            <numerusform>last airing (%1): good - fresh air once an hour</numerusform>
            <numerusform>last airing (%1): good - fresh air %n times an hour</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was good: the air was replaced %n times an hour</source>
        <translation>
            <numerusform>The last airing, ending at %1, was good: the air was replaced once an hour</numerusform>
            <numerusform>The last airing, ending at %1, was good: the air was replaced %n times an hour</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>last airing (%1): weak - fresh air %n times an hour</source>
        <translation>
            <numerusform>last airing (%1): weak - fresh air once an hour</numerusform>
            <numerusform>last airing (%1): weak - fresh air %n times an hour</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The last airing, ending at %1, was weak: the air was replaced only %n times an hour. Open the windows wide</source>
        <translation>
            <numerusform>The last airing, ending at %1, was weak: the air was replaced only once an hour. Open the windows wide</numerusform>
            <numerusform>The last airing, ending at %1, was weak: the air was replaced only %n times an hour. Open the windows wide</numerusform>
        </translation>
    </message>
</context>
</TS>
