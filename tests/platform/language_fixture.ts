<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A small language file for the string-table tests: 42498 and 42499 are
     built-in ids, 7 is not, 42501 is left untranslated. -->
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>strings</name>
    <message id="42498">
        <source>New Part</source>
        <translation>Nieuwe partij caf&#233; &#8364; &#20013; &#119070;</translation>
    </message>
    <message id="42499">
        <source>MIDI Channel %1</source>
        <translation>&#9;Kop
&#13;MIDI-kanaal %1</translation>
    </message>
    <message id="7">
        <source>Seven</source>
        <translation>Zeven</translation>
    </message>
    <message id="42501">
        <source>The symbol font</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
