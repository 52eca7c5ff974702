<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>strings</name>
    <message id="103">
        <source> Page -/-     </source>
        <translation> Pagina -/-     </translation>
    </message>
    <message id="129">
        <source>
Tirvonote
Tirvonote
Tirvonote files (*.tnc)
.tnc
Tirvonote.Document
Tirvonote Document</source>
        <translation>
Tirvonote
Tirvonote
Tirvonote-bestanden (*.tnc)
.tnc
Tirvonote.Document
Tirvonote-document</translation>
    </message>
    <message id="130">
        <source>
Template
Tirvonote Template
Tirvonote Templates (*.tnt)
.tnt
Tirvonote.Template
Tirvonote Template</source>
        <translation>
Sjabloon
Tirvonote-sjabloon
Tirvonote-sjablonen (*.tnt)
.tnt
Tirvonote.Template
Tirvonote-sjabloon</translation>
    </message>
    <message id="324">
        <source>Ask whether a newer version is available
Check for updates</source>
        <translation>Vragen of er een nieuwere versie is
Controleren op updates</translation>
    </message>
    <message id="327">
        <source>Insert a stop
Insert stop</source>
        <translation>Een stopteken invoegen
Stopteken invoegen</translation>
    </message>
    <message id="328">
        <source>Insert a continuation
Insert continuation</source>
        <translation>Een voortzetting invoegen
Voortzetting invoegen</translation>
    </message>
    <message id="8192">
        <source>Seq No</source>
        <translation>Volgnummer</translation>
    </message>
    <message id="8193">
        <source>Text</source>
        <translation>Tekst</translation>
    </message>
    <message id="8194">
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message id="8195">
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message id="8196">
        <source>Instrument</source>
        <translation>Instrument</translation>
    </message>
    <message id="8197">
        <source>Lyric</source>
        <translation>Liedtekst</translation>
    </message>
    <message id="8198">
        <source>Marker</source>
        <translation>Markering</translation>
    </message>
    <message id="8199">
        <source>Cue point</source>
        <translation>Cuepunt</translation>
    </message>
    <message id="8200">
        <source>Program Name</source>
        <translation>Programmanaam</translation>
    </message>
    <message id="8201">
        <source>Device Name</source>
        <translation>Apparaatnaam</translation>
    </message>
    <message id="8202">
        <source>voice connections suppressed</source>
        <translation>stemverbindingen onderdrukt</translation>
    </message>
    <message id="8224">
        <source>MIDI channel</source>
        <translation>MIDI-kanaal</translation>
    </message>
    <message id="8225">
        <source>MIDI port</source>
        <translation>MIDI-poort</translation>
    </message>
    <message id="8239">
        <source>End of Part</source>
        <translation>Einde van partij</translation>
    </message>
    <message id="8273">
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message id="8276">
        <source>SMPTE</source>
        <translation>SMPTE</translation>
    </message>
    <message id="8280">
        <source>Time Sig</source>
        <translation>Maatsoort</translation>
    </message>
    <message id="8281">
        <source>Key Sig</source>
        <translation>Toonsoort</translation>
    </message>
    <message id="8320">
        <source>Key Off (Obsolete)</source>
        <translation>Noot uit (verouderd)</translation>
    </message>
    <message id="8336">
        <source>Note</source>
        <translation>Noot</translation>
    </message>
    <message id="8352">
        <source>Aftertouch</source>
        <translation>Aftertouch</translation>
    </message>
    <message id="8368">
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message id="8384">
        <source>Program</source>
        <translation>Programma</translation>
    </message>
    <message id="8400">
        <source>Channel AT</source>
        <translation>Kanaal-AT</translation>
    </message>
    <message id="8416">
        <source>Pitch Bend</source>
        <translation>Toonhoogtebuiging</translation>
    </message>
    <message id="8432">
        <source>SysEx</source>
        <translation>SysEx</translation>
    </message>
    <message id="8439">
        <source>SysEx Cont</source>
        <translation>SysEx-vervolg</translation>
    </message>
    <message id="12288">
        <source>Sequencer Special</source>
        <translation>Sequencerspecifiek</translation>
    </message>
    <message id="12289">
        <source>TN:Template</source>
        <translation>TN:Sjabloon</translation>
    </message>
    <message id="12290">
        <source>TN:PartInfo</source>
        <translation>TN:Partijgegevens</translation>
    </message>
    <message id="12291">
        <source>TN:PageSetup</source>
        <translation>TN:Pagina-instelling</translation>
    </message>
    <message id="12292">
        <source>TN:MeasureSetup</source>
        <translation>TN:Maatinstelling</translation>
    </message>
    <message id="12294">
        <source>TN:MeasureFormat</source>
        <translation>TN:Maatopmaak</translation>
    </message>
    <message id="12295">
        <source>TN:Title</source>
        <translation>TN:Titel</translation>
    </message>
    <message id="12296">
        <source>TN:SubTitle</source>
        <translation>TN:Ondertitel</translation>
    </message>
    <message id="12297">
        <source>TN:Author</source>
        <translation>TN:Auteur</translation>
    </message>
    <message id="12298">
        <source>TN:Measure Break</source>
        <translation>TN:Maatafbreking</translation>
    </message>
    <message id="12300">
        <source>TN:Catalogue Number</source>
        <translation>TN:Catalogusnummer</translation>
    </message>
    <message id="12301">
        <source>TN:Measure Number</source>
        <translation>TN:Maatnummer</translation>
    </message>
    <message id="12413">
        <source>TN:Version</source>
        <translation>TN:Versie</translation>
    </message>
    <message id="12432">
        <source>TN:Staff setup</source>
        <translation>TN:Notenbalkindeling</translation>
    </message>
    <message id="12433">
        <source>TN:Text</source>
        <translation>TN:Tekst</translation>
    </message>
    <message id="12434">
        <source>TN:Symbol</source>
        <translation>TN:Symbool</translation>
    </message>
    <message id="12435">
        <source>TN:Slur</source>
        <translation>TN:Boog</translation>
    </message>
    <message id="12436">
        <source>TN:Crescendo</source>
        <translation>TN:Crescendo</translation>
    </message>
    <message id="12437">
        <source>TN:Line</source>
        <translation>TN:Lijn</translation>
    </message>
    <message id="12438">
        <source>TN:Ornament</source>
        <translation>TN:Versiering</translation>
    </message>
    <message id="12439">
        <source>TN:Margins</source>
        <translation>TN:Marges</translation>
    </message>
    <message id="12440">
        <source>TN:Beam</source>
        <translation>TN:Waardestreep</translation>
    </message>
    <message id="12441">
        <source>TN:Beatline</source>
        <translation>TN:Tellijn</translation>
    </message>
    <message id="12442">
        <source>TN:Profile</source>
        <translation>TN:Profiel</translation>
    </message>
    <message id="12444">
        <source>TN:Staff</source>
        <translation>TN:Notenbalk</translation>
    </message>
    <message id="12445">
        <source>TN:BeatlineCfg</source>
        <translation>TN:TellijnConfig</translation>
    </message>
    <message id="12446">
        <source>TN:Option</source>
        <translation>TN:Optie</translation>
    </message>
    <message id="12447">
        <source>TN:Pagenumber</source>
        <translation>TN:Paginanummer</translation>
    </message>
    <message id="12448">
        <source>TN:Stem</source>
        <translation>TN:Stok</translation>
    </message>
    <message id="12449">
        <source>TN:MusicArea</source>
        <translation>TN:Muziekgebied</translation>
    </message>
    <message id="12543">
        <source>TN:Not supported (7f)</source>
        <translation>TN:Niet ondersteund (7f)</translation>
    </message>
    <message id="19004">
        <source>No update is available</source>
        <translation>Er is geen nieuwe versie beschikbaar</translation>
    </message>
    <message id="19006">
        <source>You are not connected to the internet, cannot retrieve version information.</source>
        <translation>U bent niet met internet verbonden; de versie-informatie kan niet worden opgehaald.</translation>
    </message>
    <message id="19010">
        <source>Checking for a new version...</source>
        <translation>Zoeken naar een nieuwe versie...</translation>
    </message>
    <message id="19011">
        <source>The version service could not be reached: %1</source>
        <translation>De versiedienst kon niet worden bereikt: %1</translation>
    </message>
    <message id="19012">
        <source>it gave no answer within %1 seconds</source>
        <translation>er kwam binnen %1 seconden geen antwoord</translation>
    </message>
    <message id="19013">
        <source>Tirvonote cannot look for a new version: no address of the version service is set.

To set one, quit Tirvonote and add the line VersionServiceUrl= followed by the address to the [Settings] section of Tirvonote/Tirvonote.conf in your configuration folder (usually ~/.config).</source>
        <translation>Tirvonote kan niet naar een nieuwe versie zoeken: er is geen adres van de versiedienst ingesteld.

Sluit Tirvonote om er een in te stellen en voeg in de sectie [Settings] van Tirvonote/Tirvonote.conf in uw configuratiemap (meestal ~/.config) de regel VersionServiceUrl= met daarachter het adres toe.</translation>
    </message>
    <message id="19014">
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message id="19015">
        <source>Symbols</source>
        <translation>Symbolen</translation>
    </message>
    <message id="19016">
        <source>The language file &quot;%1&quot; cannot be read. The program goes on in English.</source>
        <translation>Het taalbestand &quot;%1&quot; kan niet worden gelezen. Het programma gaat verder in het Engels.</translation>
    </message>
    <message id="19017">
        <source>The version service gave an answer that cannot be read, so it is not known whether a newer version exists.</source>
        <translation>De versiedienst gaf een antwoord dat niet kan worden gelezen; het is dus niet bekend of er een nieuwere versie is.</translation>
    </message>
    <message id="32774">
        <source>Go to the next page
Next page</source>
        <translation>Naar de volgende pagina
Volgende pagina</translation>
    </message>
    <message id="32775">
        <source>Go to the previous page
Previous page</source>
        <translation>Naar de vorige pagina
Vorige pagina</translation>
    </message>
    <message id="32776">
        <source>Show or hide the part overview
Parts</source>
        <translation>Het overzicht van de partijen tonen of verbergen
Partijen</translation>
    </message>
    <message id="32777">
        <source>Show or hide the list of music elements
Music elements</source>
        <translation>De lijst met muziekelementen tonen of verbergen
Muziekelementen</translation>
    </message>
    <message id="32784">
        <source>Zoom to 100 percent
Zoom 1:1</source>
        <translation>Zoomen naar 100 procent
Zoom 1:1</translation>
    </message>
    <message id="32785">
        <source>Zoom to 200 percent
Zoom 200%</source>
        <translation>Zoomen naar 200 procent
Zoom 200%</translation>
    </message>
    <message id="32786">
        <source>Zoom to 50 percent
Zoom 50%</source>
        <translation>Zoomen naar 50 procent
Zoom 50%</translation>
    </message>
    <message id="32787">
        <source>Zoom to 400 percent
Zoom 400%</source>
        <translation>Zoomen naar 400 procent
Zoom 400%</translation>
    </message>
    <message id="32790">
        <source>Enter and edit notes
Select note edit mode (F2)</source>
        <translation>Noten invoeren en bewerken
Noten bewerken (F2)</translation>
    </message>
    <message id="32798">
        <source>Add a measure to the end of the file
Add measure</source>
        <translation>Een maat toevoegen aan het eind van het bestand
Maat toevoegen</translation>
    </message>
    <message id="32799">
        <source>Select measures and ticks
Select measures / ticks (F3)</source>
        <translation>Maten en ticks selecteren
Maten / ticks selecteren (F3)</translation>
    </message>
    <message id="32800">
        <source>Split notes into left- and right-hand parts
Split in left- and righthand parts (Ctrl+F2)</source>
        <translation>Noten verdelen over partijen voor de linker- en de rechterhand
Verdelen over linker- en rechterhand (Ctrl+F2)</translation>
    </message>
    <message id="32804">
        <source>Edit toolbar</source>
        <translation>Werkbalk Bewerken</translation>
    </message>
    <message id="32809">
        <source>Record
Record</source>
        <translation>Opnemen
Opnemen</translation>
    </message>
    <message id="32811">
        <source>Play the score
Play</source>
        <translation>De partituur afspelen
Afspelen</translation>
    </message>
    <message id="32812">
        <source>Pause or resume playing
Pause</source>
        <translation>Het afspelen onderbreken of hervatten
Pauze</translation>
    </message>
    <message id="32814">
        <source>Go to the last measure
To the last measure</source>
        <translation>Naar de laatste maat
Naar de laatste maat</translation>
    </message>
    <message id="32816">
        <source>Go to the start of the score
To the start</source>
        <translation>Naar het begin van de partituur
Naar het begin</translation>
    </message>
    <message id="32817">
        <source>Go forward one measure
One measure forward</source>
        <translation>Eén maat vooruit
Eén maat vooruit</translation>
    </message>
    <message id="32818">
        <source>Go back one measure
One measure back</source>
        <translation>Eén maat terug
Eén maat terug</translation>
    </message>
    <message id="32820">
        <source>Zoom
Zoom</source>
        <translation>Zoomen
Zoom</translation>
    </message>
    <message id="32821">
        <source>Views toolbar</source>
        <translation>Werkbalk Weergaven</translation>
    </message>
    <message id="32826">
        <source>MIDI player and recorder</source>
        <translation>MIDI-speler en -recorder</translation>
    </message>
    <message id="32827">
        <source>Rich Editing</source>
        <translation>Tekstopmaak</translation>
    </message>
    <message id="32829">
        <source>Enter notes without a grid
No grid</source>
        <translation>Noten invoeren zonder raster
Geen raster</translation>
    </message>
    <message id="32830">
        <source>Enter notes on each beat
Each beat</source>
        <translation>Noten invoeren op elke tel
Elke tel</translation>
    </message>
    <message id="32831">
        <source>Enter notes on each half beat
Each half beat</source>
        <translation>Noten invoeren op elke halve tel
Elke halve tel</translation>
    </message>
    <message id="32832">
        <source>Enter notes on each quarter beat
Each quarter beat</source>
        <translation>Noten invoeren op elke kwart tel
Elke kwart tel</translation>
    </message>
    <message id="32833">
        <source>Enter notes on each eighth beat
Each eighth beat</source>
        <translation>Noten invoeren op elke achtste tel
Elke achtste tel</translation>
    </message>
    <message id="32841">
        <source>Set the page numbers and the margins
Page numbers and margins</source>
        <translation>De paginanummers en de marges instellen
Paginanummers en marges</translation>
    </message>
    <message id="32842">
        <source>Edit the meter and tempo
Meter and tempo</source>
        <translation>De maatsoort en het tempo bewerken
Maatsoort en tempo</translation>
    </message>
    <message id="32843">
        <source>Set the height of the measures
Measure distribution</source>
        <translation>De hoogte van de maten instellen
Maatverdeling</translation>
    </message>
    <message id="32847">
        <source>Choose the MIDI devices
Setup MIDI devices</source>
        <translation>De MIDI-apparaten kiezen
MIDI-apparaten instellen</translation>
    </message>
    <message id="32848">
        <source>Number the measures
Measure numbers</source>
        <translation>De maten nummeren
Maatnummers</translation>
    </message>
    <message id="32858">
        <source>Delete the selection
Delete</source>
        <translation>De selectie verwijderen
Verwijderen</translation>
    </message>
    <message id="32861">
        <source>Edit the title and copyright texts
Title and copyright</source>
        <translation>De titel- en copyrightteksten bewerken
Titel en copyright</translation>
    </message>
    <message id="32907">
        <source>Enter new notes as anti-metric figures
Anti-metric figures</source>
        <translation>Nieuwe noten invoeren als antimetrische figuren
Antimetrische figuren</translation>
    </message>
    <message id="32909">
        <source>Bold
Bold</source>
        <translation>Vet
Vet</translation>
    </message>
    <message id="32910">
        <source>Italic
Italic</source>
        <translation>Cursief
Cursief</translation>
    </message>
    <message id="32912">
        <source>Underline
Underline</source>
        <translation>Onderstrepen
Onderstrepen</translation>
    </message>
    <message id="32913">
        <source>Align left
Align left</source>
        <translation>Links uitlijnen
Links uitlijnen</translation>
    </message>
    <message id="32914">
        <source>Centre
Centre</source>
        <translation>Centreren
Centreren</translation>
    </message>
    <message id="32915">
        <source>Align right
Align right</source>
        <translation>Rechts uitlijnen
Rechts uitlijnen</translation>
    </message>
    <message id="32916">
        <source>Choose the font
Font</source>
        <translation>Het lettertype kiezen
Lettertype</translation>
    </message>
    <message id="32964">
        <source>Select objects
Select object (Ctrl+F3)</source>
        <translation>Objecten selecteren
Object selecteren (Ctrl+F3)</translation>
    </message>
    <message id="32965">
        <source>Transpose the selection
Transpose</source>
        <translation>De selectie transponeren
Transponeren</translation>
    </message>
    <message id="32974">
        <source>Add texts on the page
Add text</source>
        <translation>Teksten op de pagina toevoegen
Tekst toevoegen</translation>
    </message>
    <message id="32975">
        <source>Add texts at notes
Add note text</source>
        <translation>Teksten bij noten toevoegen
Noottekst toevoegen</translation>
    </message>
    <message id="32976">
        <source>Add lyrics
Add Lyrics (F9)</source>
        <translation>Liedteksten toevoegen
Liedtekst toevoegen (F9)</translation>
    </message>
    <message id="32996">
        <source>Advanced Editting Toolbar</source>
        <translation>Werkbalk Geavanceerd bewerken</translation>
    </message>
    <message id="33011">
        <source>Show the codes of elements that are not visible
View codes</source>
        <translation>De codes tonen van elementen die niet zichtbaar zijn
Codes tonen</translation>
    </message>
    <message id="33012">
        <source>Show the whole page
Full page</source>
        <translation>De hele pagina tonen
Hele pagina</translation>
    </message>
    <message id="33013">
        <source>Fit the page width
Page width</source>
        <translation>Aanpassen aan de paginabreedte
Paginabreedte</translation>
    </message>
    <message id="33014">
        <source>Merge the selected elements into one part
Merge</source>
        <translation>De geselecteerde elementen in één partij samenvoegen
Samenvoegen</translation>
    </message>
    <message id="33017">
        <source>Stop playing
Stop</source>
        <translation>Het afspelen stoppen
Stoppen</translation>
    </message>
    <message id="33018">
        <source>The play position: type bar:beat and press Enter to play from there
Position</source>
        <translation>De afspeelpositie: typ maat:tel en druk op Enter om vanaf daar af te spelen
Positie</translation>
    </message>
    <message id="33020">
        <source>Silence every note of the MIDI device
All notes off</source>
        <translation>Alle noten van het MIDI-apparaat laten zwijgen
Alle noten uit</translation>
    </message>
    <message id="33021">
        <source>Symbols</source>
        <translation>Symbolen</translation>
    </message>
    <message id="33058">
        <source>Play from the selection or the cursor
Play via MIDI</source>
        <translation>Afspelen vanaf de selectie of de cursor
Afspelen via MIDI</translation>
    </message>
    <message id="33098">
        <source>Copy the current page as a picture
Copy as image</source>
        <translation>De huidige pagina als afbeelding kopiëren
Kopiëren als afbeelding</translation>
    </message>
    <message id="33099">
        <source>Send the document as an e-mail attachment
Send as E-mail</source>
        <translation>Het document verzenden als bijlage bij een e-mail
Verzenden als e-mail</translation>
    </message>
    <message id="33102">
        <source>Select the template of the score
Select template</source>
        <translation>Het sjabloon van de partituur kiezen
Sjabloon kiezen</translation>
    </message>
    <message id="33120">
        <source>Advanced editing
Advanced editing</source>
        <translation>Geavanceerd bewerken
Geavanceerd bewerken</translation>
    </message>
    <message id="33129">
        <source>Edit stems and beams
Edit stems and beams (Shift+F2)</source>
        <translation>Stokken en waardestrepen bewerken
Stokken en waardestrepen bewerken (Shift+F2)</translation>
    </message>
    <message id="33170">
        <source>Zoom in one step
Zoom in</source>
        <translation>Eén stap inzoomen
Inzoomen</translation>
    </message>
    <message id="33171">
        <source>Zoom out one step
Zoom out</source>
        <translation>Eén stap uitzoomen
Uitzoomen</translation>
    </message>
    <message id="33185">
        <source>Change the velocity of the selected notes
Note velocity</source>
        <translation>De aanslag van de geselecteerde noten wijzigen
Nootaanslag</translation>
    </message>
    <message id="33192">
        <source>Colour the notes by their voice
Colorize voices</source>
        <translation>De noten naar hun stem kleuren
Stemmen kleuren</translation>
    </message>
    <message id="33197">
        <source>Select systems
Select system</source>
        <translation>Systemen selecteren
Systeem selecteren</translation>
    </message>
    <message id="33198">
        <source>Export the score as a Standard MIDI File
Export as MIDI</source>
        <translation>De partituur exporteren als standaard-MIDI-bestand
Exporteren als MIDI</translation>
    </message>
    <message id="41449">
        <source>Merge selection</source>
        <translation>Selectie samenvoegen</translation>
    </message>
    <message id="41450">
        <source>Before you can place notes or other music elements, a part has to be assigned to this bar. Do you want Tirvonote to create a new part? Choose No if you want to use an existing part.</source>
        <translation>Voordat u noten of andere muziekelementen kunt plaatsen, moet aan deze maat een partij worden toegewezen. Wilt u dat Tirvonote een nieuwe partij maakt? Kies Nee als u een bestaande partij wilt gebruiken.</translation>
    </message>
    <message id="41451">
        <source>No MIDI device available</source>
        <translation>Geen MIDI-apparaat beschikbaar</translation>
    </message>
    <message id="41453">
        <source>Note symbols,Staccato.hstaccato,Staccatissimo.h*stac,Tenuto.htenuto,Portato.h*portato,Light accent.hl-accent,Marcato.h*marcato,Stopped.hstopped,Upbow.h*upbow,Downbow.h*downbow,Flageolet.hflageolet,Fingering 1.tFINGER.1,Fingering 2.tFINGER.2,Fingering 3.tFINGER.3,Fingering 4.tFINGER.4,Fingering 5.tFINGER.5,</source>
        <translation>Nootsymbolen,Staccato.hstaccato,Staccatissimo.h*stac,Tenuto.htenuto,Portato.h*portato,Licht accent.hl-accent,Marcato.h*marcato,Gedempt.hstopped,Opstreek.h*upbow,Afstreek.h*downbow,Flageolet.hflageolet,Vingerzetting 1.tFINGER.1,Vingerzetting 2.tFINGER.2,Vingerzetting 3.tFINGER.3,Vingerzetting 4.tFINGER.4,Vingerzetting 5.tFINGER.5,</translation>
    </message>
    <message id="41454">
        <source>Keys,Major.smajor,Minor.sminor,Aeolic.saeolic,Doric.sdoric,Ionic.sionic,Lydic.slydic,Mixolydic.smixolydic,Phrygic.sphrygic,Fixed sharp.skey-sharp,Fixed flat.skey-flat,</source>
        <translation>Toonsoorten,Majeur.smajor,Mineur.sminor,Aeolisch.saeolic,Dorisch.sdoric,Ionisch.sionic,Lydisch.slydic,Mixolydisch.smixolydic,Phrygisch.sphrygic,Vast kruis.skey-sharp,Vaste mol.skey-flat,</translation>
    </message>
    <message id="41455">
        <source>Pedal,Pedal down.c*64,Pedal up.c!64,Toe.stoe,Heel.sheel,</source>
        <translation>Pedaal,Pedaal neer.c*64,Pedaal op.c!64,Teen.stoe,Hiel.sheel,</translation>
    </message>
    <message id="41456">
        <source>ppp/fff,ppp.TDYNAMIC.ppp,pianissimo.TDYNAMIC.pp,piano.TDYNAMIC.p,mezzo piano.TDYNAMIC.mp,mezzo forte.TDYNAMIC.mf,forte.TDYNAMIC.f,fortissimo.TDYNAMIC.ff,fff.TDYNAMIC.fff,sforzando.TDYNAMIC.sf,cresc.TDYNAMIC.cresc.,dim.TDYNAMIC.dim.,Crescendo.C1,Diminuendo.C2,</source>
        <translation>ppp/fff,ppp.TDYNAMIC.ppp,pianissimo.TDYNAMIC.pp,piano.TDYNAMIC.p,mezzopiano.TDYNAMIC.mp,mezzoforte.TDYNAMIC.mf,forte.TDYNAMIC.f,fortissimo.TDYNAMIC.ff,fff.TDYNAMIC.fff,sforzando.TDYNAMIC.sf,cresc.TDYNAMIC.cresc.,dim.TDYNAMIC.dim.,Crescendo.C1,Diminuendo.C2,</translation>
    </message>
    <message id="41457">
        <source>Tempi,largo.TTEMPO.largo,larghetto.TTEMPO.larghetto,adagio.TTEMPO.adagio,andante.TTEMPO.andante,moderato.TTEMPO.moderato,allegro.TTEMPO.allegro,presto.TTEMPO.presto,prestissimo.TTEMPO.prestissimo,accellerando.TTEMPO.accellerando,ritardando.TTEMPO.ritardando,accel.TTEMPO.accel.,rit.TTEMPO.rit.,a tempo.TTEMPO.a tempo,</source>
        <translation>Tempo's,largo.TTEMPO.largo,larghetto.TTEMPO.larghetto,adagio.TTEMPO.adagio,andante.TTEMPO.andante,moderato.TTEMPO.moderato,allegro.TTEMPO.allegro,presto.TTEMPO.presto,prestissimo.TTEMPO.prestissimo,accelerando.TTEMPO.accellerando,ritardando.TTEMPO.ritardando,accel.TTEMPO.accel.,rit.TTEMPO.rit.,a tempo.TTEMPO.a tempo,</translation>
    </message>
    <message id="41458">
        <source>Ornaments,Trill (upper second).R1,Trill (lower second).R2,Note with grace note (upper second).R3,Note with grace note (lower second).R4,Ornament (select from list).R5,Grace slur.lgrace,</source>
        <translation>Versieringen,Triller (bovenseconde).R1,Triller (onderseconde).R2,Noot met voorslag (bovenseconde).R3,Noot met voorslag (onderseconde).R4,Versiering (kies uit lijst).R5,Voorslagboog.lgrace,</translation>
    </message>
    <message id="41459">
        <source>Measure symbols,Fermato.S*fermato,Phrase.Sphrase,Marcato.S*marcato,Komma.SRcomma,Double line.m,Repeat.mrepeat,Begin repeat.mrepeat-start,1st repeat.mrepeat-1,2nd repeat.mrepeat-2,Section.msection,End bar.mend,Segno.SRsegno,Coda.SRcoda,Staff break.b1,Page break.b2,</source>
        <translation>Maatsymbolen,Fermate.S*fermato,Frase.Sphrase,Marcato.S*marcato,Komma.SRcomma,Dubbele streep.m,Herhaling.mrepeat,Begin herhaling.mrepeat-start,1e herhaling.mrepeat-1,2e herhaling.mrepeat-2,Sectie.msection,Slotstreep.mend,Segno.SRsegno,Coda.SRcoda,Notenbalkeinde.b1,Pagina-einde.b2,</translation>
    </message>
    <message id="41460">
        <source>Lines and slurs,Slur (1 measure).l0,Slur (half beat).l0.5,Slur (1 beat).l1,Slur (2 beats).l2,Normal line.L1,Dashed line.L2,Beat line (small).e500,Beat line (medium).e1000,Beat line (wide).e2000,Remove automatic beat line.e0,Keyboard bracket.L5,</source>
        <translation>Lijnen en bogen,Boog (1 maat).l0,Boog (halve tel).l0.5,Boog (1 tel).l1,Boog (2 tellen).l2,Normale lijn.L1,Gestreepte lijn.L2,Tellijn (smal).e500,Tellijn (middel).e1000,Tellijn (breed).e2000,Automatische tellijn verwijderen.e0,Klavieraccolade.L5,</translation>
    </message>
    <message id="41461">
        <source>Instructions,Man I.tINSTR.Man I,Man II.tINSTR.Man II,cf (cantus firmus).tINSTR.c.f.,8va.tINSTR.8va,8va bassa.tINSTR.8va
 bassa,15ma.tINSTR.15ma,15ma bassa.tINSTR.15ma
 bassa,loco.tINSTR.loco,3 (triplets).HANTIMETRIC.3,simile.TINSTR.simile,sempre.TINSTR.sempre,</source>
        <translation>Aanwijzingen,Man I.tINSTR.Man I,Man II.tINSTR.Man II,cf (cantus firmus).tINSTR.c.f.,8va.tINSTR.8va,8va bassa.tINSTR.8va
 bassa,15ma.tINSTR.15ma,15ma bassa.tINSTR.15ma
 bassa,loco.tINSTR.loco,3 (triolen).HANTIMETRIC.3,simile.TINSTR.simile,sempre.TINSTR.sempre,</translation>
    </message>
    <message id="41462">
        <source>Accordion,0th row (minor third chord).a0,1st row (major third chord).a1,2nd row (bass).a2,3rd row (major chord).a3,4th row (minor chord).a4,5th row (dom7 chord).a5,6th row (dim7 chord).a6,0th row (symbol).sacc-0,1st row (symbol).sacc-1,2nd row (symbol).sacc-2,3rd row (symbol).sacc-3,4th row (symbol).sacc-4,5th row (symbol).sacc-5,6th row (symbol).sacc-6,</source>
        <translation>Accordeon,0e rij (kleine-terts-akkoord).a0,1e rij (grote-terts-akkoord).a1,2e rij (bas).a2,3e rij (majeurakkoord).a3,4e rij (mineurakkoord).a4,5e rij (dominantseptiemakkoord).a5,6e rij (verminderd septiemakkoord).a6,0e rij (symbool).sacc-0,1e rij (symbool).sacc-1,2e rij (symbool).sacc-2,3e rij (symbool).sacc-3,4e rij (symbool).sacc-4,5e rij (symbool).sacc-5,6e rij (symbool).sacc-6,</translation>
    </message>
    <message id="41463">
        <source>Unfinished</source>
        <translation>Onvoltooid</translation>
    </message>
    <message id="41464">
        <source>ticks</source>
        <translation>ticks</translation>
    </message>
    <message id="41465">
        <source>(small)</source>
        <translation>(klein)</translation>
    </message>
    <message id="41466">
        <source>(bassnote)</source>
        <translation>(basnoot)</translation>
    </message>
    <message id="41467">
        <source>Staff</source>
        <translation>Notenbalk</translation>
    </message>
    <message id="41468">
        <source>Offset</source>
        <translation>Verschuiving</translation>
    </message>
    <message id="41469">
        <source>channel</source>
        <translation>kanaal</translation>
    </message>
    <message id="41470">
        <source>size</source>
        <translation>grootte</translation>
    </message>
    <message id="41471">
        <source>position</source>
        <translation>positie</translation>
    </message>
    <message id="41474">
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message id="41476">
        <source>At top of each staff</source>
        <translation>Boven elke notenbalk</translation>
    </message>
    <message id="41477">
        <source>At bottom of each staff</source>
        <translation>Onder elke notenbalk</translation>
    </message>
    <message id="41478">
        <source>Each measure</source>
        <translation>Elke maat</translation>
    </message>
    <message id="41479">
        <source>Text elements</source>
        <translation>Tekstelementen</translation>
    </message>
    <message id="41480">
        <source>Invisible</source>
        <translation>Onzichtbaar</translation>
    </message>
    <message id="41481">
        <source>Stem shape,Bended up at end.j1,Bended up at middle.j2,Bended down at end.j3,Bended down at middle.j4,Short stem.j5,Arpeggio (up/before).j6,Arpeggio (down/from).j7,Arpeggio (down/before).j8,Arpeggio (up/from).j9,</source>
        <translation>Stokvorm,Aan het eind omhoog gebogen.j1,In het midden omhoog gebogen.j2,Aan het eind omlaag gebogen.j3,In het midden omlaag gebogen.j4,Korte stok.j5,Arpeggio (omhoog/ervoor).j6,Arpeggio (omlaag/vanaf).j7,Arpeggio (omlaag/ervoor).j8,Arpeggio (omhoog/vanaf).j9,</translation>
    </message>
    <message id="41482">
        <source>Notes,Normal note.nn0,Small note (ossia).nn1,Large note.nn2,Stem-level note.nn3,Grace note.nn4,Grace above note.nn5,Grace below note.nn6,Sustain dot symbol.st-dot,Stop sign symbol.st-stop,</source>
        <translation>Noten,Normale noot.nn0,Kleine noot (ossia).nn1,Grote noot.nn2,Noot op stokhoogte.nn3,Voorslagnoot.nn4,Voorslag boven de noot.nn5,Voorslag onder de noot.nn6,Aanhoudpunt.st-dot,Stopteken.st-stop,</translation>
    </message>
    <message id="41483">
        <source>No break</source>
        <translation>Geen afbreking</translation>
    </message>
    <message id="41484">
        <source>Staff break</source>
        <translation>Notenbalkeinde</translation>
    </message>
    <message id="41485">
        <source>Page break</source>
        <translation>Pagina-einde</translation>
    </message>
    <message id="41487">
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message id="41488">
        <source>via</source>
        <translation>via</translation>
    </message>
    <message id="41489">
        <source>till</source>
        <translation>tot</translation>
    </message>
    <message id="41496">
        <source>page</source>
        <translation>pagina</translation>
    </message>
    <message id="41497">
        <source>per</source>
        <translation>per</translation>
    </message>
    <message id="41498">
        <source>at</source>
        <translation>op</translation>
    </message>
    <message id="41509">
        <source>bpm</source>
        <translation>bpm</translation>
    </message>
    <message id="42000">
        <source>This file will be saved as a Tirvonote .tnc file; the imported original will not be overwritten.</source>
        <translation>Dit bestand wordt opgeslagen als Tirvonote-bestand (.tnc); het geïmporteerde origineel wordt niet overschreven.</translation>
    </message>
    <message id="42002">
        <source>This file is not in MusicXML format</source>
        <translation>Dit bestand is niet in MusicXML-formaat</translation>
    </message>
    <message id="42003">
        <source>Failed reading file: %1</source>
        <translation>Lezen van bestand mislukt: %1</translation>
    </message>
    <message id="42004">
        <source>Are you sure you want to use extension &quot;%1&quot;? The file might not be usable.</source>
        <translation>Weet u zeker dat u de extensie &quot;%1&quot; wilt gebruiken? Het bestand is dan mogelijk onbruikbaar.</translation>
    </message>
    <message id="42447">
        <source>This file contains an unsupported staff setup. A default staff setup is used instead.</source>
        <translation>Dit bestand bevat een niet-ondersteunde notenbalkindeling. In plaats daarvan wordt een standaardindeling gebruikt.</translation>
    </message>
    <message id="42450">
        <source>Warning: You have not yet selected a MIDI device.

Do you want to select a device now?</source>
        <translation>Waarschuwing: u hebt nog geen MIDI-apparaat gekozen.

Wilt u nu een apparaat kiezen?</translation>
    </message>
    <message id="42451">
        <source>There is no such measure or page. The score has %1 measures on %2 pages.</source>
        <translation>Deze maat of pagina bestaat niet. De partituur heeft %1 maten op %2 pagina's.</translation>
    </message>
    <message id="42454">
        <source>&#9;Tirvonote %1
&#13;Score editor for the Tirvon notation
Write, lay out, print and play scores in the vertical piano notation, and exchange them as Standard MIDI Files and MusicXML. This program comes with no warranty of any kind.</source>
        <translation>&#9;Tirvonote %1
&#13;Notatieprogramma voor de Tirvon-notatie
Schrijf, maak op, druk af en speel partituren in de verticale pianonotatie, en wissel ze uit als MIDI- en MusicXML-bestanden. Zonder enige garantie.</translation>
    </message>
    <message id="42455">
        <source>Page %1</source>
        <translation>Pagina %1</translation>
    </message>
    <message id="42461">
        <source>Insert %1 %2</source>
        <translation>%1 %2 invoegen</translation>
    </message>
    <message id="42462">
        <source>Delete %1 %2</source>
        <translation>%1 %2 verwijderen</translation>
    </message>
    <message id="42463">
        <source>Change %1 %2</source>
        <translation>%1 %2 wijzigen</translation>
    </message>
    <message id="42464">
        <source>(Nothing to undo)&#9;Ctrl+Z</source>
        <translation>(Niets om ongedaan te maken)&#9;Ctrl+Z</translation>
    </message>
    <message id="42465">
        <source>Undo: %1&#9;Ctrl+Z</source>
        <translation>Ongedaan maken: %1&#9;Ctrl+Z</translation>
    </message>
    <message id="42466">
        <source>Quantize selection</source>
        <translation>Selectie kwantiseren</translation>
    </message>
    <message id="42468">
        <source>Trim selection</source>
        <translation>Selectie inkorten</translation>
    </message>
    <message id="42469">
        <source>(Nothing to redo)&#9;Ctrl+Y</source>
        <translation>(Niets om opnieuw te doen)&#9;Ctrl+Y</translation>
    </message>
    <message id="42470">
        <source>Pagenumbering and margins</source>
        <translation>Paginanummering en marges</translation>
    </message>
    <message id="42471">
        <source>Add measure</source>
        <translation>Maat toevoegen</translation>
    </message>
    <message id="42473">
        <source>Change measure size</source>
        <translation>Maatgrootte wijzigen</translation>
    </message>
    <message id="42476">
        <source>Insert part %1</source>
        <translation>Partij %1 invoegen</translation>
    </message>
    <message id="42478">
        <source>Move %1 %2</source>
        <translation>%1 %2 verplaatsen</translation>
    </message>
    <message id="42480">
        <source>Transpose %1</source>
        <translation>Transponeren %1</translation>
    </message>
    <message id="42486">
        <source>Paste</source>
        <translation>Plakken</translation>
    </message>
    <message id="42487">
        <source>Cut</source>
        <translation>Knippen</translation>
    </message>
    <message id="42489">
        <source>Delete selection</source>
        <translation>Selectie verwijderen</translation>
    </message>
    <message id="42491">
        <source>Change measurenumber position</source>
        <translation>Positie van maatnummers wijzigen</translation>
    </message>
    <message id="42492">
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message id="42493">
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message id="42496">
        <source>(Unassigned)</source>
        <translation>(Niet toegewezen)</translation>
    </message>
    <message id="42497">
        <source>(Automatic)</source>
        <translation>(Automatisch)</translation>
    </message>
    <message id="42498">
        <source>New Part</source>
        <translation>Nieuwe partij</translation>
    </message>
    <message id="42499">
        <source>MIDI Channel %1</source>
        <translation>MIDI-kanaal %1</translation>
    </message>
    <message id="42500">
        <source>Tempo Part</source>
        <translation>Tempopartij</translation>
    </message>
    <message id="42501">
        <source>The symbol font &quot;TirvonSymbols Normal&quot; could not be loaded. Notes and symbols cannot be shown correctly without it.</source>
        <translation>Het symboollettertype &quot;TirvonSymbols Normal&quot; kon niet worden geladen. Zonder dit lettertype kunnen noten en symbolen niet juist worden weergegeven.</translation>
    </message>
    <message id="42504">
        <source>Redo: %1&#9;Ctrl+Y</source>
        <translation>Opnieuw: %1&#9;Ctrl+Y</translation>
    </message>
    <message id="42507">
        <source>Invalid Handle</source>
        <translation>Ongeldige handle</translation>
    </message>
    <message id="42508">
        <source>No memory available</source>
        <translation>Geen geheugen beschikbaar</translation>
    </message>
    <message id="42509">
        <source>Not supported</source>
        <translation>Niet ondersteund</translation>
    </message>
    <message id="42510">
        <source>MIDI is already in use</source>
        <translation>MIDI is al in gebruik</translation>
    </message>
    <message id="42511">
        <source>Device ID is out of range</source>
        <translation>Apparaat-id valt buiten het bereik</translation>
    </message>
    <message id="42512">
        <source>Device does not exists</source>
        <translation>Apparaat bestaat niet</translation>
    </message>
    <message id="42513">
        <source>Invalid parameter</source>
        <translation>Ongeldige parameter</translation>
    </message>
    <message id="42514">
        <source>MIDI error</source>
        <translation>MIDI-fout</translation>
    </message>
    <message id="42515">
        <source>An error communicating to the MIDI device occured. The system returned: %1</source>
        <translation>Er is een fout opgetreden in de verbinding met het MIDI-apparaat. Het systeem meldde: %1</translation>
    </message>
    <message id="63650">
        <source>%1 (sound output tried: %2)</source>
        <translation>%1 (geprobeerde geluidsuitvoer: %2)</translation>
    </message>
    <message id="42517">
        <source>Page Width</source>
        <translation>Paginabreedte</translation>
    </message>
    <message id="42518">
        <source>Full Page</source>
        <translation>Hele pagina</translation>
    </message>
    <message id="42524">
        <source>Part &quot;%1&quot;</source>
        <translation>Partij &quot;%1&quot;</translation>
    </message>
    <message id="42529">
        <source>Modify document properties</source>
        <translation>Documenteigenschappen wijzigen</translation>
    </message>
    <message id="42530">
        <source>Apply these margins to all pages?</source>
        <translation>Deze marges op alle pagina's toepassen?</translation>
    </message>
    <message id="42560">
        <source>Bold</source>
        <translation>Vet</translation>
    </message>
    <message id="42561">
        <source>Italic</source>
        <translation>Cursief</translation>
    </message>
    <message id="42562">
        <source>Underscore</source>
        <translation>Onderstrepen</translation>
    </message>
    <message id="42563">
        <source>Align Left</source>
        <translation>Links uitlijnen</translation>
    </message>
    <message id="42564">
        <source>Align Center</source>
        <translation>Centreren</translation>
    </message>
    <message id="42565">
        <source>Align Right</source>
        <translation>Rechts uitlijnen</translation>
    </message>
    <message id="42566">
        <source>Font...</source>
        <translation>Lettertype...</translation>
    </message>
    <message id="42567">
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message id="42568">
        <source>Cut</source>
        <translation>Knippen</translation>
    </message>
    <message id="42569">
        <source>Paste</source>
        <translation>Plakken</translation>
    </message>
    <message id="42570">
        <source>Undo</source>
        <translation>Ongedaan maken</translation>
    </message>
    <message id="42571">
        <source>&amp;Single page</source>
        <translation>&amp;Eén pagina</translation>
    </message>
    <message id="42572">
        <source>&amp;2 pages</source>
        <translation>&amp;2 pagina's</translation>
    </message>
    <message id="42573">
        <source>&amp;3 Pages</source>
        <translation>&amp;3 pagina's</translation>
    </message>
    <message id="42574">
        <source>&amp;4 pages</source>
        <translation>&amp;4 pagina's</translation>
    </message>
    <message id="42575">
        <source>&amp;6 pages</source>
        <translation>&amp;6 pagina's</translation>
    </message>
    <message id="42576">
        <source>&amp;9 pages</source>
        <translation>&amp;9 pagina's</translation>
    </message>
    <message id="42577">
        <source>&amp;Close</source>
        <translation>&amp;Sluiten</translation>
    </message>
    <message id="42578">
        <source>&amp;P</source>
        <translation>&amp;A</translation>
    </message>
    <message id="42579">
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message id="42580">
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message id="42581">
        <source>#</source>
        <translation>#</translation>
    </message>
    <message id="42582">
        <source>+</source>
        <translation>+</translation>
    </message>
    <message id="42583">
        <source>-</source>
        <translation>-</translation>
    </message>
    <message id="42584">
        <source>&amp;F</source>
        <translation>&amp;V</translation>
    </message>
    <message id="42585">
        <source>Print</source>
        <translation>Afdrukken</translation>
    </message>
    <message id="42586">
        <source>Previous pages</source>
        <translation>Vorige pagina's</translation>
    </message>
    <message id="42587">
        <source>Next pages</source>
        <translation>Volgende pagina's</translation>
    </message>
    <message id="42588">
        <source>How many pages to show</source>
        <translation>Hoeveel pagina's er getoond worden</translation>
    </message>
    <message id="42589">
        <source>Zoom in</source>
        <translation>Inzoomen</translation>
    </message>
    <message id="42590">
        <source>Zoom out</source>
        <translation>Uitzoomen</translation>
    </message>
    <message id="42591">
        <source>Full screen on or off</source>
        <translation>Volledig scherm aan of uit</translation>
    </message>
    <message id="42592">
        <source>Close the preview</source>
        <translation>Het afdrukvoorbeeld sluiten</translation>
    </message>
    <message id="45100">
        <source>Measure numbers</source>
        <translation>Maatnummers</translation>
    </message>
    <message id="45101">
        <source>&amp;Align:</source>
        <translation>&amp;Uitlijning:</translation>
    </message>
    <message id="45102">
        <source>Off</source>
        <translation>Uit</translation>
    </message>
    <message id="45103">
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message id="45104">
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message id="45105">
        <source>Quantity:</source>
        <translation>Aantal:</translation>
    </message>
    <message id="45106">
        <source>&amp;Top of every bar</source>
        <translation>&amp;Boven elke maat</translation>
    </message>
    <message id="45107">
        <source>&amp;Bottom of every bar</source>
        <translation>&amp;Onder elke maat</translation>
    </message>
    <message id="45108">
        <source>&amp;Every</source>
        <translation>&amp;Elke</translation>
    </message>
    <message id="45109">
        <source>measures</source>
        <translation>maten</translation>
    </message>
    <message id="45110">
        <source>First measure:</source>
        <translation>Eerste maat:</translation>
    </message>
    <message id="45111">
        <source>From tick:</source>
        <translation>Vanaf tik:</translation>
    </message>
    <message id="45120">
        <source>No template found</source>
        <translation>Geen sjabloon gevonden</translation>
    </message>
    <message id="45121">
        <source>This file has not template setting. Normally, this is the case when a file is opened that was not editting with Tirvonote. Based on its contents, Tirvonote has determined that the following template could be suitable. Please choose:</source>
        <translation>Dit bestand heeft geen sjablooninstelling. Dat is meestal zo bij een bestand dat niet met Tirvonote is bewerkt. Op grond van de inhoud heeft Tirvonote bepaald dat het volgende sjabloon geschikt kan zijn. Maak een keuze:</translation>
    </message>
    <message id="45128">
        <source>This file has no template setting. Normally, this is the case when a file is opened that was not edited with Tirvonote. No template has as many parts as this file. Please choose:</source>
        <translation>Dit bestand heeft geen sjablooninstelling. Dat is meestal zo bij een bestand dat niet met Tirvonote is bewerkt. Geen enkel sjabloon heeft evenveel partijen als dit bestand. Maak een keuze:</translation>
    </message>
    <message id="45122">
        <source>Use the template suggested by Tirvonote</source>
        <translation>Het door Tirvonote voorgestelde sjabloon gebruiken</translation>
    </message>
    <message id="45123">
        <source>Select a template from the full list</source>
        <translation>Een sjabloon kiezen uit de volledige lijst</translation>
    </message>
    <message id="45124">
        <source>Use the default template</source>
        <translation>Het standaardsjabloon gebruiken</translation>
    </message>
    <message id="45125">
        <source>Default:</source>
        <translation>Standaard:</translation>
    </message>
    <message id="45126">
        <source>Suggested templates:</source>
        <translation>Voorgestelde sjablonen:</translation>
    </message>
    <message id="45127">
        <source>If you press Cancel, Tirvonote will use a basic template. You can also make your selection afterward by the Layout-&gt;Template menu option</source>
        <translation>Als u op Annuleren drukt, gebruikt Tirvonote een basissjabloon. U kunt ook later een keuze maken via het menu Opmaak-&gt;Sjabloon</translation>
    </message>
    <message id="45130">
        <source>Some pages have margins of their own. Should they take the new staff margins too?</source>
        <translation>Sommige pagina's hebben eigen marges. Moeten zij de nieuwe marges voor balken ook krijgen?</translation>
    </message>
    <message id="45131">
        <source>Goto</source>
        <translation>Ga naar</translation>
    </message>
    <message id="45132">
        <source>&amp;Measure:</source>
        <translation>&amp;Maat:</translation>
    </message>
    <message id="45133">
        <source>&amp;Page:</source>
        <translation>&amp;Pagina:</translation>
    </message>
    <message id="45135">
        <source>Transpose</source>
        <translation>Transponeren</translation>
    </message>
    <message id="45136">
        <source>&amp;Semitones:</source>
        <translation>&amp;Halve tonen:</translation>
    </message>
    <message id="45137">
        <source>&amp;Accidental direction:</source>
        <translation>&amp;Voortekens:</translation>
    </message>
    <message id="45138">
        <source>Set velocity</source>
        <translation>Aanslagsterkte instellen</translation>
    </message>
    <message id="45139">
        <source>New velocity:</source>
        <translation>Nieuwe aanslagsterkte:</translation>
    </message>
    <message id="45140">
        <source>Page Setup</source>
        <translation>Pagina-instelling</translation>
    </message>
    <message id="45141">
        <source>Margins for staffs</source>
        <translation>Marges voor balken</translation>
    </message>
    <message id="45142">
        <source>Margins for text</source>
        <translation>Marges voor tekst</translation>
    </message>
    <message id="45143">
        <source>Left:</source>
        <translation>Links:</translation>
    </message>
    <message id="45144">
        <source>Top:</source>
        <translation>Boven:</translation>
    </message>
    <message id="45145">
        <source>Right:</source>
        <translation>Rechts:</translation>
    </message>
    <message id="45146">
        <source>Bottom:</source>
        <translation>Onder:</translation>
    </message>
    <message id="45147">
        <source>Page numbering</source>
        <translation>Paginanummering</translation>
    </message>
    <message id="45148">
        <source>&amp;Position:</source>
        <translation>&amp;Positie:</translation>
    </message>
    <message id="45149">
        <source>Off</source>
        <translation>Uit</translation>
    </message>
    <message id="45150">
        <source>From template</source>
        <translation>Uit sjabloon</translation>
    </message>
    <message id="45151">
        <source>Custom</source>
        <translation>Aangepast</translation>
    </message>
    <message id="45152">
        <source>Top of page</source>
        <translation>Boven aan de pagina</translation>
    </message>
    <message id="45153">
        <source>Bottom of Page</source>
        <translation>Onder aan de pagina</translation>
    </message>
    <message id="45154">
        <source>&amp;Align:</source>
        <translation>&amp;Uitlijning:</translation>
    </message>
    <message id="45155">
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message id="45156">
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message id="45157">
        <source>Centered</source>
        <translation>Gecentreerd</translation>
    </message>
    <message id="45158">
        <source>Outer</source>
        <translation>Buiten</translation>
    </message>
    <message id="45159">
        <source>Inner</source>
        <translation>Binnen</translation>
    </message>
    <message id="45160">
        <source>&amp;Start at:</source>
        <translation>&amp;Beginnen bij:</translation>
    </message>
    <message id="45161">
        <source>Format:</source>
        <translation>Opmaak:</translation>
    </message>
    <message id="45162">
        <source>Position...</source>
        <translation>Positie...</translation>
    </message>
    <message id="51446">
        <source>The maximum Undo level has been reached and you cannot anymore undo. If you want to increase the number of Undo levels, choose Undo levels in the Settings menu.</source>
        <translation>Het maximale aantal ongedaan-makenstappen is bereikt; u kunt niet verder ongedaan maken. Wilt u meer stappen kunnen terugdraaien, kies dan Aantal ongedaan-makenstappen in het menu Instellingen.</translation>
    </message>
    <message id="51447">
        <source>Still playing</source>
        <translation>Speelt nog</translation>
    </message>
    <message id="51448">
        <source>No border</source>
        <translation>Geen rand</translation>
    </message>
    <message id="51449">
        <source>Bordersize %1, color #%2</source>
        <translation>Randdikte %1, kleur #%2</translation>
    </message>
    <message id="51450">
        <source>No fill</source>
        <translation>Geen vulling</translation>
    </message>
    <message id="51451">
        <source>Fill type %1, color #%2</source>
        <translation>Vultype %1, kleur #%2</translation>
    </message>
    <message id="51452">
        <source>From profile</source>
        <translation>Uit profiel</translation>
    </message>
    <message id="51453">
        <source>Note</source>
        <translation>Noot</translation>
    </message>
    <message id="51454">
        <source>System</source>
        <translation>Systeem</translation>
    </message>
    <message id="51455">
        <source>Stem</source>
        <translation>Stok</translation>
    </message>
    <message id="51456">
        <source>Innerside of %1</source>
        <translation>Binnenkant van %1</translation>
    </message>
    <message id="51457">
        <source>Outerside of %1</source>
        <translation>Buitenkant van %1</translation>
    </message>
    <message id="51458">
        <source>Left of %1</source>
        <translation>Links van %1</translation>
    </message>
    <message id="51459">
        <source>Right of %1</source>
        <translation>Rechts van %1</translation>
    </message>
    <message id="51461">
        <source>staff</source>
        <translation>notenbalk</translation>
    </message>
    <message id="51464">
        <source>No font</source>
        <translation>Geen lettertype</translation>
    </message>
    <message id="51465">
        <source>Starting at page %1, position %2, %3</source>
        <translation>Vanaf pagina %1, positie %2, %3</translation>
    </message>
    <message id="51466">
        <source>Every other page starting at %1,  position %2, %3</source>
        <translation>Om de andere pagina vanaf %1,  positie %2, %3</translation>
    </message>
    <message id="51467">
        <source>Starting at page %1, mirrored,  position %2, %3</source>
        <translation>Vanaf pagina %1, gespiegeld,  positie %2, %3</translation>
    </message>
    <message id="51468">
        <source>Left top</source>
        <translation>Linksboven</translation>
    </message>
    <message id="51469">
        <source>Right bottom</source>
        <translation>Rechtsonder</translation>
    </message>
    <message id="51471">
        <source>You are about to apply the template &quot;%1&quot;.

Do you also want to copy the part names and part settings from this template?</source>
        <translation>U staat op het punt het sjabloon &quot;%1&quot; toe te passen.

Wilt u ook de namen en instellingen van de partijen uit dit sjabloon overnemen?</translation>
    </message>
    <message id="51477">
        <source>The document you opened depends on an template with code &quot;%1&quot;. This template is not found on your system. Do you want to select available template? If you choose No, a basic template will be loaded and no change will be made to the document.</source>
        <translation>Het geopende document is gebaseerd op een sjabloon met code &quot;%1&quot;. Dit sjabloon is niet op uw systeem gevonden. Wilt u een beschikbaar sjabloon kiezen? Kiest u Nee, dan wordt een basissjabloon geladen en blijft het document ongewijzigd.</translation>
    </message>
    <message id="51478">
        <source>Major symbol,Minor symbol,Aeolic,Doric,Ionic,Mixolydic,Phrygic,Lydic,Tirvon note,Tirvon dot,Tirvon stop,Tirvon grace note,Abbreviation,Comma,Phrase,Toe,Heel,Segno,Coda,Staccato,Light accent,Tenuto,Staccatissimo left,Staccatissimo right,Marcato left,Marcato right,Fermato left,Fermato right,Portato left,Portato right,Repeat start,Repeat end,Stopped,Flageolet,Upbow left,Upbow right,Downbow left,Downbow right,Accordion 0th row (minor third chord),Accordion 1st row (major third chord),Accordion 2nd row (base),Accordion 3rd row (major chord),Accordion 4th row (minor chord),Accordion 5th row (dom7 chord),Accordion 6th row (dim7 chord),SlideUp+Trill4,SlideUp+Trill3,SlideDown+Trill4,SlideDown+Trill3,SlideUp+Trill4+turn,SlideDn+Trill4+turn,SlideUp+Trill4+mordent,SlideDn+Trill4+mordent,Trill4,Trill3,(Upper) Mordent,Trill4+turn,Trill3+turn,Lower Mordent,Trill+Slide,Str.Slide+Tr3,Turn,Inverted Turn,Inverted Turn2,Turn Up,Shake 1,Shake 2,Shake 3,Forefall,Back fall,Flat,Natural,Sharp,Trill,Fixed sharp,Fixed flat,</source>
        <translation>Majeursymbool,Mineursymbool,Aeolisch,Dorisch,Ionisch,Mixolydisch,Phrygisch,Lydisch,Tirvon-noot,Tirvon-punt,Tirvon-stop,Tirvon-voorslagnoot,Afkorting,Komma,Frase,Teen,Hiel,Segno,Coda,Staccato,Licht accent,Tenuto,Staccatissimo links,Staccatissimo rechts,Marcato links,Marcato rechts,Fermate links,Fermate rechts,Portato links,Portato rechts,Begin herhaling,Einde herhaling,Gedempt,Flageolet,Opstreek links,Opstreek rechts,Afstreek links,Afstreek rechts,Accordeon 0e rij (kleine-terts-akkoord),Accordeon 1e rij (grote-terts-akkoord),Accordeon 2e rij (bas),Accordeon 3e rij (majeurakkoord),Accordeon 4e rij (mineurakkoord),Accordeon 5e rij (dominantseptiemakkoord),Accordeon 6e rij (verminderd septiemakkoord),Glijder omhoog+Triller4,Glijder omhoog+Triller3,Glijder omlaag+Triller4,Glijder omlaag+Triller3,Glijder omhoog+Triller4+dubbelslag,Glijder omlaag+Triller4+dubbelslag,Glijder omhoog+Triller4+mordent,Glijder omlaag+Triller4+mordent,Triller4,Triller3,(Boven)mordent,Triller4+dubbelslag,Triller3+dubbelslag,Ondermordent,Triller+glijder,Rechte glijder+Tr3,Dubbelslag,Omgekeerde dubbelslag,Omgekeerde dubbelslag 2,Dubbelslag omhoog,Schudder 1,Schudder 2,Schudder 3,Voorslag van onderen,Voorslag van boven,Mol,Herstellingsteken,Kruis,Triller,Vast kruis,Vaste mol,</translation>
    </message>
    <message id="51484">
        <source>Outside of %1 (stem side)</source>
        <translation>Buitenkant van %1 (stokzijde)</translation>
    </message>
    <message id="51485">
        <source>drag: move bendpoint
mousewheel: change bendradius</source>
        <translation>slepen: buigpunt verplaatsen
muiswiel: buigstraal wijzigen</translation>
    </message>
    <message id="51495">
        <source>select grace and note and klick</source>
        <translation>kies de voorslag en de noot en klik</translation>
    </message>
    <message id="57344">
        <source>Tirvonote</source>
        <translation>Tirvonote</translation>
    </message>
    <message id="57345">
        <source>Ready</source>
        <translation>Gereed</translation>
    </message>
    <message id="57600">
        <source>Create a new document
New</source>
        <translation>Een nieuw document maken
Nieuw</translation>
    </message>
    <message id="57601">
        <source>Open an existing document
Open</source>
        <translation>Een bestaand document openen
Openen</translation>
    </message>
    <message id="57602">
        <source>Close the active document
Close</source>
        <translation>Het actieve document sluiten
Sluiten</translation>
    </message>
    <message id="57603">
        <source>Save the active document
Save</source>
        <translation>Het actieve document opslaan
Opslaan</translation>
    </message>
    <message id="57604">
        <source>Save the active document with a new name
Save As</source>
        <translation>Het actieve document onder een nieuwe naam opslaan
Opslaan als</translation>
    </message>
    <message id="57606">
        <source>Change the printer and printing options
Print Setup</source>
        <translation>De printer en de afdrukopties wijzigen
Printerinstelling</translation>
    </message>
    <message id="57607">
        <source>Print the active document
Print</source>
        <translation>Het actieve document afdrukken
Afdrukken</translation>
    </message>
    <message id="57609">
        <source>Display full pages
Print Preview</source>
        <translation>Hele pagina's weergeven
Afdrukvoorbeeld</translation>
    </message>
    <message id="57616">
        <source>Open this document</source>
        <translation>Dit document openen</translation>
    </message>
    <message id="57634">
        <source>Copy the selection and put it on the Clipboard
Copy</source>
        <translation>De selectie kopiëren naar het Klembord
Kopiëren</translation>
    </message>
    <message id="57635">
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>De selectie knippen en op het Klembord plaatsen
Knippen</translation>
    </message>
    <message id="57637">
        <source>Insert Clipboard contents
Paste</source>
        <translation>De inhoud van het Klembord invoegen
Plakken</translation>
    </message>
    <message id="57642">
        <source>Select the entire document
Select All</source>
        <translation>Het hele document selecteren
Alles selecteren</translation>
    </message>
    <message id="57643">
        <source>Undo the last action
Undo</source>
        <translation>De laatste handeling ongedaan maken
Ongedaan maken</translation>
    </message>
    <message id="57644">
        <source>Redo the previously undone action
Redo</source>
        <translation>De laatst ongedaan gemaakte handeling opnieuw uitvoeren
Opnieuw</translation>
    </message>
    <message id="57664">
        <source>Display program information, version number and copyright
About</source>
        <translation>Programma-informatie, versienummer en copyright weergeven
Info</translation>
    </message>
    <message id="57665">
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Het programma afsluiten; vraagt of documenten moeten worden opgeslagen
Afsluiten</translation>
    </message>
    <message id="59137">
        <source>CAP</source>
        <translation>CAP</translation>
    </message>
    <message id="59138">
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message id="59139">
        <source>SCRL</source>
        <translation>SCRL</translation>
    </message>
    <message id="59392">
        <source>Show or hide the file toolbar
File toolbar</source>
        <translation>De werkbalk Bestand tonen of verbergen
Werkbalk Bestand</translation>
    </message>
    <message id="59393">
        <source>Show or hide the status bar
Status bar</source>
        <translation>De statusbalk tonen of verbergen
Statusbalk</translation>
    </message>
    <message id="60000">
        <source>Unset</source>
        <translation>Niet ingesteld</translation>
    </message>
    <message id="60001">
        <source>Recent File</source>
        <translation>Recent bestand</translation>
    </message>
    <message id="60010">
        <source>&amp;File</source>
        <translation>&amp;Bestand</translation>
    </message>
    <message id="60011">
        <source>&amp;Edit</source>
        <translation>Be&amp;werken</translation>
    </message>
    <message id="60012">
        <source>&amp;View</source>
        <translation>Beel&amp;d</translation>
    </message>
    <message id="60013">
        <source>&amp;Toolbars</source>
        <translation>&amp;Werkbalken</translation>
    </message>
    <message id="60014">
        <source>&amp;Layout</source>
        <translation>&amp;Opmaak</translation>
    </message>
    <message id="60015">
        <source>&amp;Play</source>
        <translation>&amp;Afspelen</translation>
    </message>
    <message id="60016">
        <source>&amp;Settings</source>
        <translation>&amp;Instellingen</translation>
    </message>
    <message id="60017">
        <source>&amp;Window</source>
        <translation>&amp;Venster</translation>
    </message>
    <message id="60018">
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message id="60019">
        <source>&amp;Zoom</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message id="60100">
        <source>&amp;New&#9;Ctrl+N</source>
        <translation>&amp;Nieuw&#9;Ctrl+N</translation>
    </message>
    <message id="60101">
        <source>&amp;Open...&#9;Ctrl+O</source>
        <translation>&amp;Openen...&#9;Ctrl+O</translation>
    </message>
    <message id="60102">
        <source>&amp;Close</source>
        <translation>Sl&amp;uiten</translation>
    </message>
    <message id="60103">
        <source>&amp;Save&#9;Ctrl+S</source>
        <translation>Op&amp;slaan&#9;Ctrl+S</translation>
    </message>
    <message id="60104">
        <source>Save &amp;As...</source>
        <translation>Opslaan a&amp;ls...</translation>
    </message>
    <message id="60105">
        <source>Export as &amp;MIDI...</source>
        <translation>Exporteren als &amp;MIDI...</translation>
    </message>
    <message id="60106">
        <source>P&amp;rint Setup...</source>
        <translation>Printer&amp;instelling...</translation>
    </message>
    <message id="60107">
        <source>&amp;Print...&#9;Ctrl+P</source>
        <translation>&amp;Afdrukken...&#9;Ctrl+P</translation>
    </message>
    <message id="60108">
        <source>Print Pre&amp;view&#9;Shift+Ctrl+P</source>
        <translation>Afdruk&amp;voorbeeld&#9;Shift+Ctrl+P</translation>
    </message>
    <message id="60109">
        <source>Send as E-mail...</source>
        <translation>Ver&amp;zenden als e-mail...</translation>
    </message>
    <message id="60110">
        <source>E&amp;xit</source>
        <translation>Afsluit&amp;en</translation>
    </message>
    <message id="60111">
        <source>&amp;Undo&#9;Ctrl+Z</source>
        <translation>&amp;Ongedaan maken&#9;Ctrl+Z</translation>
    </message>
    <message id="60112">
        <source>Redo&#9;Ctrl+Y</source>
        <translation>Opnie&amp;uw&#9;Ctrl+Y</translation>
    </message>
    <message id="60113">
        <source>Cu&amp;t&#9;Ctrl+X</source>
        <translation>K&amp;nippen&#9;Ctrl+X</translation>
    </message>
    <message id="60114">
        <source>&amp;Copy&#9;Ctrl+C</source>
        <translation>&amp;Kopiëren&#9;Ctrl+C</translation>
    </message>
    <message id="60115">
        <source>&amp;Paste&#9;Ctrl+V</source>
        <translation>&amp;Plakken&#9;Ctrl+V</translation>
    </message>
    <message id="60116">
        <source>&amp;Delete&#9;Del</source>
        <translation>&amp;Verwijderen&#9;Del</translation>
    </message>
    <message id="60117">
        <source>Select &amp;All&#9;Ctrl+A</source>
        <translation>&amp;Alles selecteren&#9;Ctrl+A</translation>
    </message>
    <message id="60118">
        <source>&amp;Parts...&#9;Ctrl+T</source>
        <translation>Pa&amp;rtijen...&#9;Ctrl+T</translation>
    </message>
    <message id="60119">
        <source>Music &amp;elements...&#9;Ctrl+E</source>
        <translation>Muziek&amp;elementen...&#9;Ctrl+E</translation>
    </message>
    <message id="60120">
        <source>&amp;File toolbar</source>
        <translation>Werkbalk &amp;Bestand</translation>
    </message>
    <message id="60121">
        <source>&amp;Edit toolbar</source>
        <translation>Werkbalk Be&amp;werken</translation>
    </message>
    <message id="60122">
        <source>&amp;Views toolbar</source>
        <translation>Werkbalk Weer&amp;gaven</translation>
    </message>
    <message id="60123">
        <source>MIDI &amp;player and recorder</source>
        <translation>MIDI-s&amp;peler en -recorder</translation>
    </message>
    <message id="60124">
        <source>&amp;Rich editing</source>
        <translation>&amp;Tekstopmaak</translation>
    </message>
    <message id="60125">
        <source>&amp;Advanced editing</source>
        <translation>Ge&amp;avanceerd bewerken</translation>
    </message>
    <message id="60126">
        <source>&amp;Symbols</source>
        <translation>&amp;Symbolen</translation>
    </message>
    <message id="60127">
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusbalk</translation>
    </message>
    <message id="60128">
        <source>&amp;Next Page&#9;PgDn</source>
        <translation>&amp;Volgende pagina&#9;PgDn</translation>
    </message>
    <message id="60129">
        <source>&amp;Previous Page&#9;PgUp</source>
        <translation>Vo&amp;rige pagina&#9;PgUp</translation>
    </message>
    <message id="60130">
        <source>&amp;Goto...&#9;Ctrl+G</source>
        <translation>&amp;Ga naar...&#9;Ctrl+G</translation>
    </message>
    <message id="60131">
        <source>Zoom &amp;1:1</source>
        <translation>Zoom &amp;1:1</translation>
    </message>
    <message id="60132">
        <source>Zoom &amp;50%</source>
        <translation>Zoom &amp;50%</translation>
    </message>
    <message id="60133">
        <source>Zoom &amp;200%</source>
        <translation>Zoom &amp;200%</translation>
    </message>
    <message id="60134">
        <source>Zoom &amp;400%</source>
        <translation>Zoom &amp;400%</translation>
    </message>
    <message id="60135">
        <source>&amp;Select template...&#9;Ctrl+L</source>
        <translation>&amp;Sjabloon kiezen...&#9;Ctrl+L</translation>
    </message>
    <message id="60136">
        <source>&amp;Title and copyright...</source>
        <translation>&amp;Titel en copyright...</translation>
    </message>
    <message id="60137">
        <source>M&amp;eter and tempo...</source>
        <translation>&amp;Maatsoort en tempo...</translation>
    </message>
    <message id="60138">
        <source>&amp;Play&#9;F7</source>
        <translation>&amp;Afspelen&#9;F7</translation>
    </message>
    <message id="60139">
        <source>P&amp;ause&#9;Ctrl+F7</source>
        <translation>&amp;Pauze&#9;Ctrl+F7</translation>
    </message>
    <message id="60140">
        <source>&amp;Stop</source>
        <translation>&amp;Stoppen</translation>
    </message>
    <message id="60141">
        <source>&amp;Record</source>
        <translation>&amp;Opnemen</translation>
    </message>
    <message id="60142">
        <source>To the s&amp;tart&#9;Home</source>
        <translation>Naar het &amp;begin&#9;Home</translation>
    </message>
    <message id="60143">
        <source>To the &amp;last measure&#9;End</source>
        <translation>Naar de &amp;laatste maat&#9;End</translation>
    </message>
    <message id="60144">
        <source>One measure &amp;back</source>
        <translation>Eén maat &amp;terug</translation>
    </message>
    <message id="60145">
        <source>One measure &amp;forward</source>
        <translation>Eén maat &amp;vooruit</translation>
    </message>
    <message id="60146">
        <source>All &amp;notes off</source>
        <translation>Alle &amp;noten uit</translation>
    </message>
    <message id="60147">
        <source>&amp;Setup MIDI devices...</source>
        <translation>MIDI-apparaten &amp;instellen...</translation>
    </message>
    <message id="60148">
        <source>&amp;Options...</source>
        <translation>&amp;Opties...</translation>
    </message>
    <message id="60149">
        <source>&amp;Cascade</source>
        <translation>&amp;Trapsgewijs</translation>
    </message>
    <message id="60150">
        <source>&amp;Tile</source>
        <translation>&amp;Naast elkaar</translation>
    </message>
    <message id="60151">
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Pictogrammen schikken</translation>
    </message>
    <message id="60152">
        <source>&amp;About Tirvonote...</source>
        <translation>&amp;Info over Tirvonote...</translation>
    </message>
    <message id="60153">
        <source>Check for &amp;updates...</source>
        <translation>Controleren op &amp;updates...</translation>
    </message>
    <message id="60170">
        <source>Copy (as &amp;image)&#9;Ctrl+Shift+C</source>
        <translation>Kopiëren (als &amp;afbeelding)&#9;Ctrl+Shift+C</translation>
    </message>
    <message id="60171">
        <source>Measure &amp;numbers...</source>
        <translation>Maat&amp;nummers...</translation>
    </message>
    <message id="60180">
        <source>The picture could not be put on the clipboard.</source>
        <translation>De afbeelding kon niet op het klembord worden gezet.</translation>
    </message>
    <message id="60181">
        <source>Change note &amp;velocity...</source>
        <translation>Noot&amp;aanslag wijzigen...</translation>
    </message>
    <message id="60182">
        <source>T&amp;ranspose...</source>
        <translation>T&amp;ransponeren...</translation>
    </message>
    <message id="60183">
        <source>&amp;Merge</source>
        <translation>Samen&amp;voegen</translation>
    </message>
    <message id="60184">
        <source>&amp;Page numbers and margins...</source>
        <translation>&amp;Paginanummers en marges...</translation>
    </message>
    <message id="60185">
        <source>&amp;Measure distribution...</source>
        <translation>&amp;Maatverdeling...</translation>
    </message>
    <message id="60200">
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message id="60201">
        <source>Language after restart:</source>
        <translation>Taal na herstart:</translation>
    </message>
    <message id="60202">
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message id="60203">
        <source>Tirvonote and MIDI files (*.tnc;*.mid)|*.tnc;*.mid|MusicXML files (*.xml;*.musicxml;*.mxl)|*.xml;*.musicxml;*.mxl|All files (*.*)|*.*||</source>
        <translation>Tirvonote- en MIDI-bestanden (*.tnc;*.mid)|*.tnc;*.mid|MusicXML-bestanden (*.xml;*.musicxml;*.mxl)|*.xml;*.musicxml;*.mxl|Alle bestanden (*.*)|*.*||</translation>
    </message>
    <message id="60204">
        <source>Save changes to %1?</source>
        <translation>Wijzigingen in %1 opslaan?</translation>
    </message>
    <message id="60206">
        <source>%1 is not a file that can be opened.</source>
        <translation>%1 is geen bestand dat kan worden geopend.</translation>
    </message>
    <message id="63651">
        <source>A backup of %1 that is newer than the file was found:
%2

The program may have ended without saving. Open the backup?</source>
        <translation>Er is een reservekopie van %1 gevonden die nieuwer is dan het bestand:
%2

Het programma is misschien gestopt zonder op te slaan. De reservekopie openen?</translation>
    </message>
    <message id="63652">
        <source>A backup of a score that was never saved was found:
%1

The program may have ended without saving. Open the backup?</source>
        <translation>Er is een reservekopie gevonden van een partituur die nooit is opgeslagen:
%1

Het programma is misschien gestopt zonder op te slaan. De reservekopie openen?</translation>
    </message>
    <message id="60209">
        <source>Untitled</source>
        <translation>Naamloos</translation>
    </message>
    <message id="60210">
        <source>Tirvonote could not load the &quot;TirvonSymbols&quot; Font. This file has to be present in the Tirvonote installation directory. Please try re-installing Tirvonote. If you choose to continue, Tirvonote may not function properly

Continue ?</source>
        <translation>Tirvonote kon het lettertype &quot;TirvonSymbols&quot; niet laden. Dit bestand moet aanwezig zijn in de installatiemap van Tirvonote. Installeer Tirvonote opnieuw. Als u doorgaat, werkt Tirvonote mogelijk niet goed.

Doorgaan?</translation>
    </message>
    <message id="61450">
        <source>The document &quot;%1&quot; cannot be opened.

%2</source>
        <translation>Het document &quot;%1&quot; kan niet worden geopend.

%2</translation>
    </message>
    <message id="61451">
        <source>The document cannot be saved as &quot;%1&quot;: no file can be made there.

%2</source>
        <translation>Het document kan niet worden opgeslagen als &quot;%1&quot;: daar kan geen bestand worden gemaakt.

%2</translation>
    </message>
    <message id="61452">
        <source>The document cannot be saved as &quot;%1&quot;; the file on the disk is as it was.

%2</source>
        <translation>Het document kan niet worden opgeslagen als &quot;%1&quot;; het bestand op de schijf is ongewijzigd.

%2</translation>
    </message>
    <message id="61490">
        <source>The document cannot be saved as &quot;%1&quot;.

%2</source>
        <translation>Het document kan niet worden opgeslagen als &quot;%1&quot;.

%2</translation>
    </message>
    <message id="61491">
        <source>The file &quot;%1&quot; is read-only. Replace it with the document all the same?</source>
        <translation>Het bestand &quot;%1&quot; is alleen-lezen. Toch vervangen door het document?</translation>
    </message>
    <message id="61492">
        <source>The file &quot;%1&quot; has other names (hard links). Saving gives this name a file of its own, and the other names keep the file as it was. Save all the same?</source>
        <translation>Het bestand &quot;%1&quot; heeft nog andere namen (harde koppelingen). Opslaan geeft deze naam een eigen bestand, en de andere namen houden het bestand zoals het was. Toch opslaan?</translation>
    </message>
    <message id="61493">
        <source>The backup of the document cannot be written to &quot;%1&quot;: %2

It is tried again every minute; this message comes again only for another reason.</source>
        <translation>De reservekopie van het document kan niet worden geschreven naar &quot;%1&quot;: %2

Dit wordt elke minuut opnieuw geprobeerd; deze melding komt alleen terug bij een andere oorzaak.</translation>
    </message>
    <message id="61453">
        <source>The file &quot;%1&quot; ends early or is damaged: the document holds only what could be read.

So that the file stays as it is, saving will ask for a new name.</source>
        <translation>Het bestand &quot;%1&quot; houdt te vroeg op of is beschadigd: het document bevat alleen wat gelezen kon worden.

Opslaan vraagt om een nieuwe naam, zodat het bestand blijft zoals het is.</translation>
    </message>
    <message id="61454">
        <source>The earlier state kept in this document is damaged and cannot be restored; the document is unchanged.</source>
        <translation>De eerdere toestand die in dit document is bewaard, is beschadigd en kan niet worden hersteld; het document is ongewijzigd.</translation>
    </message>
    <message id="61455">
        <source>MusicXML files cannot be opened: the importer is missing.</source>
        <translation>MusicXML-bestanden kunnen niet worden geopend: de importfunctie ontbreekt.</translation>
    </message>
    <message id="61456">
        <source>The file &quot;%1&quot; is neither a MIDI file nor a MusicXML file, or its header is damaged: it opens as an empty score.

So that the file stays as it is, saving will ask for a new name.</source>
        <translation>Het bestand &quot;%1&quot; is geen MIDI-bestand en geen MusicXML-bestand, of de kop ervan is beschadigd: het wordt geopend als een lege partituur.

Opslaan vraagt om een nieuwe naam, zodat het bestand blijft zoals het is.</translation>
    </message>
    <message id="61457">
        <source>The earlier state cannot be restored: its template &quot;%1&quot; cannot be applied, nor the basic template. The document is unchanged.</source>
        <translation>De eerdere toestand kan niet worden hersteld: het sjabloon &quot;%1&quot; ervan kan niet worden toegepast, en het basissjabloon evenmin. Het document is ongewijzigd.</translation>
    </message>
    <message id="61469">
        <source>Export as MIDI</source>
        <translation>Exporteren als MIDI</translation>
    </message>
    <message id="61468">
        <source>The file &quot;%1&quot; is empty: it holds no score. It opens as an empty score.</source>
        <translation>Het bestand &quot;%1&quot; is leeg: het bevat geen partituur. Het wordt geopend als een lege partituur.</translation>
    </message>
    <message id="61705">
        <source>The command could not be carried out.</source>
        <translation>De opdracht kon niet worden uitgevoerd.</translation>
    </message>
    <message id="61750">
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Voer een geheel getal in tussen %1 en %2.</translation>
    </message>
    <message id="61751">
        <source>Please enter an integer.</source>
        <translation>Voer een geheel getal in.</translation>
    </message>
    <message id="61752">
        <source>Please enter a number between %1 and %2.</source>
        <translation>Voer een getal in tussen %1 en %2.</translation>
    </message>
    <message id="61753">
        <source>Please enter a number.</source>
        <translation>Voer een getal in.</translation>
    </message>
    <message id="45300">
        <source>Select template</source>
        <translation>Sjabloon kiezen</translation>
    </message>
    <message id="45301">
        <source>Set as default</source>
        <translation>Als standaard instellen</translation>
    </message>
    <message id="45302">
        <source>Edit...</source>
        <translation>Bewerken...</translation>
    </message>
    <message id="45303">
        <source>Copy...</source>
        <translation>Kopiëren...</translation>
    </message>
    <message id="45304">
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message id="45305">
        <source>Tracks:</source>
        <translation>Sporen:</translation>
    </message>
    <message id="45306">
        <source>Bars:</source>
        <translation>Balken:</translation>
    </message>
    <message id="45310">
        <source>Create new template</source>
        <translation>Nieuw sjabloon maken</translation>
    </message>
    <message id="45311">
        <source>Code:</source>
        <translation>Code:</translation>
    </message>
    <message id="45312">
        <source>Description:</source>
        <translation>Omschrijving:</translation>
    </message>
    <message id="45313">
        <source>Staff setup:</source>
        <translation>Balkindeling:</translation>
    </message>
    <message id="45314">
        <source>Modify...</source>
        <translation>Wijzigen...</translation>
    </message>
    <message id="51470">
        <source>Description:Staffs:Code:Based on</source>
        <translation>Omschrijving:Balken:Code:Gebaseerd op</translation>
    </message>
    <message id="51481">
        <source>Copying of the template failed. Maybe the template already exists or you specified an illegal code for the new template.</source>
        <translation>Het kopiëren van het sjabloon is mislukt. Misschien bestaat het sjabloon al of is de code voor het nieuwe sjabloon niet geldig.</translation>
    </message>
    <message id="51482">
        <source>You are about to delete template %1. This action cannot be undone.

Are you sure you want to delete this template?</source>
        <translation>U staat op het punt sjabloon %1 te verwijderen. Dit kan niet ongedaan worden gemaakt.

Weet u zeker dat u dit sjabloon wilt verwijderen?</translation>
    </message>
    <message id="42502">
        <source>Accordeon</source>
        <translation>Accordeon</translation>
    </message>
    <message id="42503">
        <source>Guitar</source>
        <translation>Gitaar</translation>
    </message>
    <message id="45320">
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message id="45321">
        <source>Show accordion chords as text</source>
        <translation>Accordeonakkoorden als tekst tonen</translation>
    </message>
    <message id="45322">
        <source>palet objects without dragging</source>
        <translation>paletobjecten zonder slepen</translation>
    </message>
    <message id="45323">
        <source>Suppress note beams in XML</source>
        <translation>Waardestrepen uit XML weglaten</translation>
    </message>
    <message id="45324">
        <source>Voice connection lines</source>
        <translation>Stemverbindingslijnen</translation>
    </message>
    <message id="45325">
        <source>Tirvon20</source>
        <translation>Tirvon20</translation>
    </message>
    <message id="45326">
        <source>Colorize voices</source>
        <translation>Stemmen kleuren</translation>
    </message>
    <message id="45327">
        <source>Show voices in noteheads</source>
        <translation>Stemmen in nootkoppen tonen</translation>
    </message>
    <message id="45328">
        <source>Mark alterations</source>
        <translation>Alteraties markeren</translation>
    </message>
    <message id="45329">
        <source>Continue voice numbering L/R</source>
        <translation>Stemnummering L/R doortellen</translation>
    </message>
    <message id="45330">
        <source>Extra sustain dots:</source>
        <translation>Extra aanhoudpunten:</translation>
    </message>
    <message id="45331">
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message id="45332">
        <source>Levels of &amp;Undo:</source>
        <translation>Niveaus van &amp;ongedaan maken:</translation>
    </message>
    <message id="45333">
        <source>&amp;Change line thickness:</source>
        <translation>&amp;Lijndikte wijzigen:</translation>
    </message>
    <message id="45334">
        <source>Change symbol size:</source>
        <translation>Symboolgrootte wijzigen:</translation>
    </message>
    <message id="45335">
        <source>Minimal beatline length between left/right notes</source>
        <translation>Minimale lengte van de tellijn tussen linker en rechter noten</translation>
    </message>
    <message id="45336">
        <source>staff lines</source>
        <translation>balklijnen</translation>
    </message>
    <message id="45337">
        <source>Language after restart:</source>
        <translation>Taal na herstart:</translation>
    </message>
    <message id="45338">
        <source>Setup MIDI devices...</source>
        <translation>MIDI-apparaten instellen...</translation>
    </message>
    <message id="45339">
        <source>Check for new version...</source>
        <translation>Op nieuwe versie controleren...</translation>
    </message>
    <message id="45340">
        <source>Dutch</source>
        <translation>Nederlands</translation>
    </message>
    <message id="45341">
        <source>English</source>
        <translation>Engels</translation>
    </message>
    <message id="51486">
        <source>None</source>
        <translation>Geen</translation>
    </message>
    <message id="51487">
        <source>At staff break</source>
        <translation>Bij balkovergang</translation>
    </message>
    <message id="51488">
        <source>At measure transition</source>
        <translation>Bij maatovergang</translation>
    </message>
    <message id="45350">
        <source>Write out chords</source>
        <translation>Akkoorden uitschrijven</translation>
    </message>
    <message id="45351">
        <source>Octave for bass part:</source>
        <translation>Octaaf voor de baspartij:</translation>
    </message>
    <message id="45352">
        <source>Octave for chords:</source>
        <translation>Octaaf voor de akkoorden:</translation>
    </message>
    <message id="45353">
        <source>Enter a bass octave from C-2 through G#7 (for example C1).</source>
        <translation>Geef een basoctaaf van C-2 tot en met G#7 (bijvoorbeeld C1).</translation>
    </message>
    <message id="45354">
        <source>Enter a chord octave from C-2 through G#7 (for example C2).</source>
        <translation>Geef een akkoordoctaaf van C-2 tot en met G#7 (bijvoorbeeld C2).</translation>
    </message>
    <message id="45355">
        <source>Internal Error: vm = NULL, timestamp = </source>
        <translation>Interne fout: vm = NULL, tijdstip = </translation>
    </message>
    <message id="45356">
        <source>expanded chords</source>
        <translation>uitgeschreven akkoorden</translation>
    </message>
    <message id="51472">
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message id="42520">
        <source>AND </source>
        <translation>EN </translation>
    </message>
    <message id="42521">
        <source>OR </source>
        <translation>OF </translation>
    </message>
    <message id="42522">
        <source>XOR </source>
        <translation>XOF </translation>
    </message>
    <message id="42523">
        <source>NOT </source>
        <translation>NIET </translation>
    </message>
    <message id="42525">
        <source>(Add selection)</source>
        <translation>(Selectie toevoegen)</translation>
    </message>
    <message id="42526">
        <source>From %1 to %2</source>
        <translation>Van %1 tot %2</translation>
    </message>
    <message id="45360">
        <source>Select notes</source>
        <translation>Noten selecteren</translation>
    </message>
    <message id="45361">
        <source>Staff:</source>
        <translation>Balk:</translation>
    </message>
    <message id="45362">
        <source>Part:</source>
        <translation>Partij:</translation>
    </message>
    <message id="45363">
        <source>MIDI channel:</source>
        <translation>MIDI-kanaal:</translation>
    </message>
    <message id="45364">
        <source>Voice:</source>
        <translation>Stem:</translation>
    </message>
    <message id="45365">
        <source>Advanced event selection</source>
        <translation>Uitgebreide selectie</translation>
    </message>
    <message id="45366">
        <source>&amp;Event</source>
        <translation>&amp;Element</translation>
    </message>
    <message id="45367">
        <source>&amp;Note</source>
        <translation>&amp;Noot</translation>
    </message>
    <message id="45368">
        <source>Note from:</source>
        <translation>Noot van:</translation>
    </message>
    <message id="45369">
        <source>Velocity from:</source>
        <translation>Aanslag van:</translation>
    </message>
    <message id="45370">
        <source>Duration from:</source>
        <translation>Duur van:</translation>
    </message>
    <message id="45371">
        <source>Time from:</source>
        <translation>Tijd van:</translation>
    </message>
    <message id="45372">
        <source>to</source>
        <translation>tot</translation>
    </message>
    <message id="45373">
        <source>(All parts)</source>
        <translation>(Alle partijen)</translation>
    </message>
    <message id="45374">
        <source>(All Channels)</source>
        <translation>(Alle kanalen)</translation>
    </message>
    <message id="45375">
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message id="45376">
        <source>Select...</source>
        <translation>Kiezen...</translation>
    </message>
    <message id="45377">
        <source>Channel:</source>
        <translation>Kanaal:</translation>
    </message>
    <message id="42472">
        <source>Change meter and tempo</source>
        <translation>Maatsoort en tempo wijzigen</translation>
    </message>
    <message id="45380">
        <source>Change time signature and tempo</source>
        <translation>Maatsoort en tempo wijzigen</translation>
    </message>
    <message id="45381">
        <source>Define values to change:</source>
        <translation>Te wijzigen waarden:</translation>
    </message>
    <message id="45382">
        <source>Change time &amp;signature:</source>
        <translation>&amp;Maatsoort wijzigen:</translation>
    </message>
    <message id="45383">
        <source>Change t&amp;empo:</source>
        <translation>T&amp;empo wijzigen:</translation>
    </message>
    <message id="45384">
        <source>Change &amp;key signature:</source>
        <translation>&amp;Toonsoort wijzigen:</translation>
    </message>
    <message id="45385">
        <source>&amp;Tick:</source>
        <translation>T&amp;ik:</translation>
    </message>
    <message id="45386">
        <source>&amp;Change most recent value</source>
        <translation>Laatste waarde &amp;wijzigen</translation>
    </message>
    <message id="45387">
        <source>&amp;Insert new value at tick</source>
        <translation>Nieuwe waarde &amp;invoegen op tik</translation>
    </message>
    <message id="45388">
        <source>Tempo sign</source>
        <translation>Tempoteken</translation>
    </message>
    <message id="45389">
        <source>Tempo:</source>
        <translation>Tempo:</translation>
    </message>
    <message id="45390">
        <source>bpm</source>
        <translation>slagen per minuut</translation>
    </message>
    <message id="45400">
        <source>Anti-metric figures</source>
        <translation>Antimetrische figuren</translation>
    </message>
    <message id="45401">
        <source>&amp;Add number</source>
        <translation>&amp;Getal toevoegen</translation>
    </message>
    <message id="45402">
        <source>&amp;Fix beam</source>
        <translation>&amp;Waardestreep vastzetten</translation>
    </message>
    <message id="45403">
        <source>Notes:</source>
        <translation>Noten:</translation>
    </message>
    <message id="45404">
        <source>Duration:</source>
        <translation>Duur:</translation>
    </message>
    <message id="45405">
        <source>6 beats
5 beats
4 beats
3 beats
2 beats
1½ beat
1 beat
half beat
quarter beat
eighth beat</source>
        <translation>6 tellen
5 tellen
4 tellen
3 tellen
2 tellen
1½ tel
1 tel
halve tel
kwart tel
achtste tel</translation>
    </message>
    <message id="45410">
        <source>Postprocessing</source>
        <translation>Nabewerking</translation>
    </message>
    <message id="45411">
        <source>Quantize</source>
        <translation>Kwantiseren</translation>
    </message>
    <message id="45412">
        <source>&amp;Start Time</source>
        <translation>&amp;Begintijd</translation>
    </message>
    <message id="45413">
        <source>&amp;Duration</source>
        <translation>&amp;Duur</translation>
    </message>
    <message id="45414">
        <source>&amp;Only notes and lyrics</source>
        <translation>&amp;Alleen noten en zangtekst</translation>
    </message>
    <message id="45415">
        <source>&amp;Duration:</source>
        <translation>D&amp;uur:</translation>
    </message>
    <message id="45416">
        <source>Trim notes</source>
        <translation>Noten bijwerken</translation>
    </message>
    <message id="45417">
        <source>R&amp;ests</source>
        <translation>R&amp;usten</translation>
    </message>
    <message id="45418">
        <source>Over&amp;lap</source>
        <translation>Over&amp;lap</translation>
    </message>
    <message id="45419">
        <source>&amp;Quantize remaining</source>
        <translation>&amp;Rest kwantiseren</translation>
    </message>
    <message id="45420">
        <source>D&amp;uration:</source>
        <translation>Duu&amp;r:</translation>
    </message>
    <message id="45421">
        <source>&amp;Quantize</source>
        <translation>&amp;Kwantiseren</translation>
    </message>
    <message id="45422">
        <source>Tri&amp;m</source>
        <translation>Bij&amp;werken</translation>
    </message>
    <message id="45423">
        <source>&amp;Close</source>
        <translation>&amp;Sluiten</translation>
    </message>
    <message id="45424">
        <source>Measure
Half measure
Beat
Half beat
Quarter beat
Eighth beat</source>
        <translation>Maat
Halve maat
Tel
Halve tel
Kwart tel
Achtste tel</translation>
    </message>
    <message id="45430">
        <source>Border and fill</source>
        <translation>Rand en vulling</translation>
    </message>
    <message id="45431">
        <source>Border</source>
        <translation>Rand</translation>
    </message>
    <message id="45432">
        <source>Color:</source>
        <translation>Kleur:</translation>
    </message>
    <message id="45433">
        <source>Pen Size:</source>
        <translation>Pendikte:</translation>
    </message>
    <message id="45434">
        <source>Fill</source>
        <translation>Vulling</translation>
    </message>
    <message id="45435">
        <source>Style:</source>
        <translation>Stijl:</translation>
    </message>
    <message id="45436">
        <source>(No fill)</source>
        <translation>(Geen vulling)</translation>
    </message>
    <message id="45437">
        <source>Solid</source>
        <translation>Effen</translation>
    </message>
    <message id="51491">
        <source>pedal</source>
        <translation>pedaal</translation>
    </message>
    <message id="51492">
        <source>keyboard</source>
        <translation>klavier</translation>
    </message>
    <message id="51493">
        <source>solo</source>
        <translation>solo</translation>
    </message>
    <message id="51494">
        <source>big</source>
        <translation>groot</translation>
    </message>
    <message id="51496">
        <source>stradella</source>
        <translation>stradella</translation>
    </message>
    <message id="51497">
        <source>new</source>
        <translation>nieuw</translation>
    </message>
    <message id="51498">
        <source>Pedal</source>
        <translation>Pedaal</translation>
    </message>
    <message id="45440">
        <source>New bar</source>
        <translation>Nieuwe balk</translation>
    </message>
    <message id="45441">
        <source>Type</source>
        <translation>Soort</translation>
    </message>
    <message id="45442">
        <source>Piano keyboard</source>
        <translation>Pianoklavier</translation>
    </message>
    <message id="45443">
        <source>Stradella</source>
        <translation>Stradella</translation>
    </message>
    <message id="45444">
        <source>Name:</source>
        <translation>Naam:</translation>
    </message>
    <message id="45445">
        <source>Party name:</source>
        <translation>Partijnaam:</translation>
    </message>
    <message id="45446">
        <source>Grid:</source>
        <translation>Raster:</translation>
    </message>
    <message id="45447">
        <source>Add</source>
        <translation>Toevoegen</translation>
    </message>
    <message id="45448">
        <source>Voer een geldige naam zonder komma of dubbele punt in.</source>
        <translation>Voer een geldige naam zonder komma of dubbele punt in.</translation>
    </message>
    <message id="45449">
        <source>Insert Chord</source>
        <translation>Akkoord invoegen</translation>
    </message>
    <message id="51462">
        <source>% grid</source>
        <translation>% raster</translation>
    </message>
    <message id="51463">
        <source>x 0.1mm</source>
        <translation>x 0,1 mm</translation>
    </message>
    <message id="45460">
        <source>Object position</source>
        <translation>Objectpositie</translation>
    </message>
    <message id="45461">
        <source>&amp;Automatic</source>
        <translation>&amp;Automatisch</translation>
    </message>
    <message id="45462">
        <source>Ab&amp;ove</source>
        <translation>Bo&amp;ven</translation>
    </message>
    <message id="45463">
        <source>&amp;Below</source>
        <translation>&amp;Onder</translation>
    </message>
    <message id="45464">
        <source>&amp;Flat</source>
        <translation>&amp;Plat</translation>
    </message>
    <message id="45465">
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message id="45466">
        <source>&amp;Right</source>
        <translation>&amp;Rechts</translation>
    </message>
    <message id="45467">
        <source>&amp;Stem direction</source>
        <translation>&amp;Stokrichting</translation>
    </message>
    <message id="45468">
        <source>&amp;Inner</source>
        <translation>&amp;Binnen</translation>
    </message>
    <message id="45469">
        <source>&amp;Outer</source>
        <translation>B&amp;uiten</translation>
    </message>
    <message id="45470">
        <source>&amp;Note:</source>
        <translation>&amp;Noot:</translation>
    </message>
    <message id="45471">
        <source>&amp;Horizontal:</source>
        <translation>&amp;Horizontaal:</translation>
    </message>
    <message id="45472">
        <source>&amp;Vertical:</source>
        <translation>&amp;Verticaal:</translation>
    </message>
    <message id="45473">
        <source>&amp;Page:</source>
        <translation>&amp;Pagina:</translation>
    </message>
    <message id="45474">
        <source>&amp;Mirror (odd and even pages)</source>
        <translation>&amp;Spiegelen (oneven en even pagina's)</translation>
    </message>
    <message id="45475">
        <source>&amp;Every other page</source>
        <translation>&amp;Om de andere pagina</translation>
    </message>
    <message id="45476">
        <source>&amp;till end</source>
        <translation>&amp;tot het einde</translation>
    </message>
    <message id="45477">
        <source>&amp;till</source>
        <translation>t&amp;ot</translation>
    </message>
    <message id="42483">
        <source>Part Name:MIDI Ch.:Ins:#Elements:Note+:Stem:Staff</source>
        <translation>Partijnaam:MIDI-kan.:Instr.:#Elementen:Noot+:Stok:Balk</translation>
    </message>
    <message id="42474">
        <source>Change part %1</source>
        <translation>Partij %1 wijzigen</translation>
    </message>
    <message id="42475">
        <source>Delete part %1</source>
        <translation>Partij %1 verwijderen</translation>
    </message>
    <message id="42477">
        <source>Move part %1</source>
        <translation>Partij %1 verplaatsen</translation>
    </message>
    <message id="42458">
        <source>Add</source>
        <translation>Toevoegen</translation>
    </message>
    <message id="42459">
        <source>Insert</source>
        <translation>Invoegen</translation>
    </message>
    <message id="42452">
        <source>You changed the MIDI channel assignment of this part. Do you want all existing elements in this part to meet this new assignment?</source>
        <translation>U hebt het MIDI-kanaal van deze partij gewijzigd. Wilt u dat alle bestaande elementen van deze partij dit nieuwe kanaal krijgen?</translation>
    </message>
    <message id="45480">
        <source>Part Overview</source>
        <translation>Partijoverzicht</translation>
    </message>
    <message id="45481">
        <source>&amp;Up</source>
        <translation>&amp;Omhoog</translation>
    </message>
    <message id="45482">
        <source>Do&amp;wn</source>
        <translation>Om&amp;laag</translation>
    </message>
    <message id="45483">
        <source>&amp;Modify...</source>
        <translation>&amp;Wijzigen...</translation>
    </message>
    <message id="45484">
        <source>&amp;Remove</source>
        <translation>&amp;Verwijderen</translation>
    </message>
    <message id="45485">
        <source>&amp;Merge</source>
        <translation>&amp;Samenvoegen</translation>
    </message>
    <message id="45486">
        <source>Modify part parameters</source>
        <translation>Partijinstellingen wijzigen</translation>
    </message>
    <message id="45487">
        <source>&amp;Part Name:</source>
        <translation>&amp;Partijnaam:</translation>
    </message>
    <message id="45488">
        <source>&amp;Key Offset:</source>
        <translation>&amp;Toonverschuiving:</translation>
    </message>
    <message id="45489">
        <source>Bar assignment:</source>
        <translation>Balktoewijzing:</translation>
    </message>
    <message id="45490">
        <source>&amp;Name:</source>
        <translation>&amp;Naam:</translation>
    </message>
    <message id="45491">
        <source>&amp;Instrument:</source>
        <translation>&amp;Instrument:</translation>
    </message>
    <message id="45492">
        <source>&amp;Channel:</source>
        <translation>&amp;Kanaal:</translation>
    </message>
    <message id="45493">
        <source>Force all notes to this channel</source>
        <translation>Alle noten op dit kanaal zetten</translation>
    </message>
    <message id="45494">
        <source>Stem direction:</source>
        <translation>Stokrichting:</translation>
    </message>
    <message id="45495">
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message id="45496">
        <source>&amp;Right</source>
        <translation>&amp;Rechts</translation>
    </message>
    <message id="45497">
        <source>Manual</source>
        <translation>Manuaal</translation>
    </message>
    <message id="60186">
        <source>Select...</source>
        <translation>Selecteren...</translation>
    </message>
    <message id="60187">
        <source>Clean &amp;up rests and stops...</source>
        <translation>Rusten en stops &amp;opschonen...</translation>
    </message>
    <message id="60188">
        <source>Write out chord symbols to part...</source>
        <translation>Akkoordsymbolen uitschrijven naar partij...</translation>
    </message>
    <message id="60189">
        <source>&amp;Settings...</source>
        <translation>&amp;Instellingen...</translation>
    </message>
    <message id="45800">
        <source>Modify music element</source>
        <translation>Muziekelement wijzigen</translation>
    </message>
    <message id="45801">
        <source>&amp;Tick:</source>
        <translation>&amp;Tick:</translation>
    </message>
    <message id="45802">
        <source>&amp;Profile:</source>
        <translation>&amp;Profiel:</translation>
    </message>
    <message id="45803">
        <source>...</source>
        <translation>...</translation>
    </message>
    <message id="45804">
        <source>Type:</source>
        <translation>Type:</translation>
    </message>
    <message id="45805">
        <source>&amp;Previous</source>
        <translation>&amp;Vorige</translation>
    </message>
    <message id="45806">
        <source>&amp;Next</source>
        <translation>V&amp;olgende</translation>
    </message>
    <message id="45807">
        <source>&amp;Delete</source>
        <translation>&amp;Verwijderen</translation>
    </message>
    <message id="45808">
        <source>%1 notes - Properties</source>
        <translation>%1 noten - Eigenschappen</translation>
    </message>
    <message id="45809">
        <source>(Standaard)</source>
        <translation>(Standaard)</translation>
    </message>
    <message id="51479">
        <source>Change %1 in part %2</source>
        <translation>%1 wijzigen in partij %2</translation>
    </message>
    <message id="42485">
        <source>You cannot edit elements of type %1 directly</source>
        <translation>Elementen van het type %1 kunnen niet direct worden bewerkt</translation>
    </message>
    <message id="45820">
        <source>&amp;Shape:</source>
        <translation>&amp;Vorm:</translation>
    </message>
    <message id="45821">
        <source>Normal
Grace note (small without stem)
Ossia (small with stem)
Large
Stem level
Continuation dot
0st row (minor third bass)
1st row (major third bass)
2nd row (base bass)
3rd row (major chord)
4th row (minor chord)
5th row (dom7 chord)
6th row (dim7 chord)</source>
        <translation>Normaal
Voorslag (klein zonder stok)
Ossia (klein met stok)
Groot
Stokniveau
Verlengingspunt
Rij 0 (kleine terts bas)
Rij 1 (grote terts bas)
Rij 2 (grondbas)
Rij 3 (majeurakkoord)
Rij 4 (mineurakkoord)
Rij 5 (dominant septiemakkoord)
Rij 6 (verminderd septiemakkoord)</translation>
    </message>
    <message id="45822">
        <source>&amp;Note:</source>
        <translation>&amp;Noot:</translation>
    </message>
    <message id="45823">
        <source>&amp;Channel:</source>
        <translation>&amp;Kanaal:</translation>
    </message>
    <message id="45824">
        <source>&amp;Duration:</source>
        <translation>&amp;Duur:</translation>
    </message>
    <message id="45825">
        <source>&amp;Velocity:</source>
        <translation>&amp;Aanslag:</translation>
    </message>
    <message id="45826">
        <source>&amp;Voice:</source>
        <translation>&amp;Stem:</translation>
    </message>
    <message id="45827">
        <source>Alteration:</source>
        <translation>Alteratie:</translation>
    </message>
    <message id="45828">
        <source>hide voice connections</source>
        <translation>stemverbindingen verbergen</translation>
    </message>
    <message id="45830">
        <source>&amp;Instrument:</source>
        <translation>&amp;Instrument:</translation>
    </message>
    <message id="45831">
        <source>&amp;Value:</source>
        <translation>&amp;Waarde:</translation>
    </message>
    <message id="45832">
        <source>V&amp;alue:</source>
        <translation>W&amp;aarde:</translation>
    </message>
    <message id="45833">
        <source>T&amp;empo:</source>
        <translation>T&amp;empo:</translation>
    </message>
    <message id="45834">
        <source>bpm</source>
        <translation>bpm</translation>
    </message>
    <message id="45840">
        <source>Meter:</source>
        <translation>Maatsoort:</translation>
    </message>
    <message id="45841">
        <source>&amp;Visible</source>
        <translation>&amp;Zichtbaar</translation>
    </message>
    <message id="45842">
        <source>&amp;Adapted:</source>
        <translation>&amp;Aangepast:</translation>
    </message>
    <message id="45843">
        <source>Automatic subdivision</source>
        <translation>Automatische onderverdeling</translation>
    </message>
    <message id="45844">
        <source>Subdivided:</source>
        <translation>Onderverdeeld:</translation>
    </message>
    <message id="45845">
        <source>&amp;Text:</source>
        <translation>&amp;Tekst:</translation>
    </message>
    <message id="45846">
        <source>&amp;Once</source>
        <translation>&amp;Eenmalig</translation>
    </message>
    <message id="45847">
        <source>T&amp;ext:</source>
        <translation>T&amp;ekst:</translation>
    </message>
    <message id="45848">
        <source>&amp;Position...</source>
        <translation>&amp;Positie...</translation>
    </message>
    <message id="45849">
        <source>Te&amp;xt:</source>
        <translation>Te&amp;kst:</translation>
    </message>
    <message id="45850">
        <source>Align:</source>
        <translation>Uitlijnen:</translation>
    </message>
    <message id="45851">
        <source>&amp;Left</source>
        <translation>&amp;Links</translation>
    </message>
    <message id="45852">
        <source>&amp;Right</source>
        <translation>&amp;Rechts</translation>
    </message>
    <message id="45853">
        <source>&amp;Centered</source>
        <translation>&amp;Gecentreerd</translation>
    </message>
    <message id="45860">
        <source>&amp;Do not stretch measures</source>
        <translation>&amp;Maten niet uitrekken</translation>
    </message>
    <message id="45861">
        <source>Stretch to create a full &amp;bar and the end</source>
        <translation>Uitrekken tot een volle &amp;balk aan het einde</translation>
    </message>
    <message id="45862">
        <source>Stretch to create a full &amp;page at the end</source>
        <translation>Uitrekken tot een volle &amp;pagina aan het einde</translation>
    </message>
    <message id="45863">
        <source>&amp;Minimal size:</source>
        <translation>&amp;Minimale grootte:</translation>
    </message>
    <message id="45864">
        <source>per beat</source>
        <translation>per tel</translation>
    </message>
    <message id="45865">
        <source>&amp;Stretch with max.</source>
        <translation>&amp;Uitrekken met max.</translation>
    </message>
    <message id="61760">
        <source>Insert stop</source>
        <translation>Stop invoegen</translation>
    </message>
    <message id="61761">
        <source>Insert continuation</source>
        <translation>Vervolg invoegen</translation>
    </message>
    <message id="61762">
        <source>Cut</source>
        <translation>Knippen</translation>
    </message>
    <message id="61763">
        <source>&amp;Copy</source>
        <translation>&amp;Kopiëren</translation>
    </message>
    <message id="61764">
        <source>&amp;Paste</source>
        <translation>&amp;Plakken</translation>
    </message>
    <message id="61765">
        <source>&amp;Delete</source>
        <translation>&amp;Verwijderen</translation>
    </message>
    <message id="61766">
        <source>Move to part</source>
        <translation>Verplaatsen naar partij</translation>
    </message>
    <message id="61767">
        <source>&amp;Insert symbol...</source>
        <translation>&amp;Symbool invoegen...</translation>
    </message>
    <message id="61768">
        <source>&amp;Goto...</source>
        <translation>&amp;Ga naar...</translation>
    </message>
    <message id="61769">
        <source>&amp;Zoom</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message id="61770">
        <source>&amp;1:1</source>
        <translation>&amp;1:1</translation>
    </message>
    <message id="61771">
        <source>&amp;50 %</source>
        <translation>&amp;50 %</translation>
    </message>
    <message id="61772">
        <source>&amp;200 %</source>
        <translation>&amp;200 %</translation>
    </message>
    <message id="61773">
        <source>&amp;400 %</source>
        <translation>&amp;400 %</translation>
    </message>
    <message id="61774">
        <source>Edit profile...</source>
        <translation>Profiel bewerken...</translation>
    </message>
    <message id="61775">
        <source>&amp;Properties...</source>
        <translation>&amp;Eigenschappen...</translation>
    </message>
    <message id="61800">
        <source>Selecteer systeem: %1 (%2)</source>
        <translation>Selecteer systeem: %1 (%2)</translation>
    </message>
    <message id="61801">
        <source>linker grens</source>
        <translation>linker grens</translation>
    </message>
    <message id="61802">
        <source>rechter grens</source>
        <translation>rechter grens</translation>
    </message>
    <message id="61803">
        <source>Selecteer systeem: ruimte na %1</source>
        <translation>Selecteer systeem: ruimte na %1</translation>
    </message>
    <message id="61804">
        <source>Part Overview: %1</source>
        <translation>Part Overview: %1</translation>
    </message>
    <message id="61805">
        <source>Nieuwe balk toevoegen aan de %1</source>
        <translation>Nieuwe balk toevoegen aan de %1</translation>
    </message>
    <message id="61806">
        <source>linkerkant</source>
        <translation>linkerkant</translation>
    </message>
    <message id="61807">
        <source>rechterkant</source>
        <translation>rechterkant</translation>
    </message>
    <message id="61808">
        <source>Balk wissen: %1</source>
        <translation>Balk wissen: %1</translation>
    </message>
    <message id="61809">
        <source>klik op &lt; voor een extra half octaaf links.</source>
        <translation>klik op &lt; voor een extra half octaaf links.</translation>
    </message>
    <message id="61810">
        <source>klik op &gt; voor een half octaaf minder links.</source>
        <translation>klik op &gt; voor een half octaaf minder links.</translation>
    </message>
    <message id="61811">
        <source>klik op &gt; voor een extra half octaaf rechts.</source>
        <translation>klik op &gt; voor een extra half octaaf rechts.</translation>
    </message>
    <message id="61812">
        <source>klik op &lt; voor een half octaaf minder rechts.</source>
        <translation>klik op &lt; voor een half octaaf minder rechts.</translation>
    </message>
    <message id="61813">
        <source>klik op &lt; om de afstand één stap kleiner te maken; klik op &gt; om de afstand te vergroten.</source>
        <translation>klik op &lt; om de afstand één stap kleiner te maken; klik op &gt; om de afstand te vergroten.</translation>
    </message>
    <message id="61814">
        <source>voeg balk toe</source>
        <translation>voeg balk toe</translation>
    </message>
    <message id="61815">
        <source>wis balk</source>
        <translation>wis balk</translation>
    </message>
    <message id="61816">
        <source>verander rastermaat van de balk</source>
        <translation>verander rastermaat van de balk</translation>
    </message>
    <message id="61817">
        <source>No free MIDI channel is available.</source>
        <translation>Er is geen vrij MIDI-kanaal beschikbaar.</translation>
    </message>
    <message id="61818">
        <source>grid:</source>
        <translation>raster:</translation>
    </message>
    <message id="61799">
        <source>Staff grid</source>
        <translation>Balkraster</translation>
    </message>
    <message id="42490">
        <source>Insert space</source>
        <translation>Ruimte invoegen</translation>
    </message>
    <message id="42527">
        <source>Move %1 to part %2</source>
        <translation>%1 naar partij %2 verplaatsen</translation>
    </message>
    <message id="42528">
        <source>Move selection to %2</source>
        <translation>Selectie naar %2 verplaatsen</translation>
    </message>
    <message id="61790">
        <source>Edit profile: %1...</source>
        <translation>Profiel bewerken: %1...</translation>
    </message>
    <message id="61791">
        <source>Tirvonote could not put the selection on the clipboard.</source>
        <translation>Tirvonote kon de selectie niet op het klembord zetten.</translation>
    </message>
    <message id="41504">
        <source>Selecting %1 to %2</source>
        <translation>%1 tot %2 selecteren</translation>
    </message>
    <message id="62410">
        <source>&amp;Size</source>
        <translation>&amp;Grootte</translation>
    </message>
    <message id="62411">
        <source>&amp;Time signature</source>
        <translation>&amp;Maatsoort</translation>
    </message>
    <message id="62412">
        <source>Tem&amp;po</source>
        <translation>Tem&amp;po</translation>
    </message>
    <message id="62413">
        <source>&amp;Measure feature</source>
        <translation>&amp;Maatkenmerk</translation>
    </message>
    <message id="62414">
        <source>&amp;Dialog...</source>
        <translation>&amp;Dialoogvenster...</translation>
    </message>
    <message id="62415">
        <source>5 mm per count</source>
        <translation>5 mm per tel</translation>
    </message>
    <message id="62416">
        <source>6 mm per count</source>
        <translation>6 mm per tel</translation>
    </message>
    <message id="62417">
        <source>7 mm per count</source>
        <translation>7 mm per tel</translation>
    </message>
    <message id="62418">
        <source>8 mm per count</source>
        <translation>8 mm per tel</translation>
    </message>
    <message id="62419">
        <source>9 mm per count</source>
        <translation>9 mm per tel</translation>
    </message>
    <message id="62420">
        <source>10 mm per count</source>
        <translation>10 mm per tel</translation>
    </message>
    <message id="62421">
        <source>12.5 mm per count</source>
        <translation>12,5 mm per tel</translation>
    </message>
    <message id="62422">
        <source>15 mm per count</source>
        <translation>15 mm per tel</translation>
    </message>
    <message id="62423">
        <source>4/4</source>
        <translation>4/4</translation>
    </message>
    <message id="62424">
        <source>3/4</source>
        <translation>3/4</translation>
    </message>
    <message id="62425">
        <source>6/8</source>
        <translation>6/8</translation>
    </message>
    <message id="62426">
        <source>12/8</source>
        <translation>12/8</translation>
    </message>
    <message id="62427">
        <source>&amp;No measures</source>
        <translation>&amp;Geen maten</translation>
    </message>
    <message id="62428">
        <source>60 bpm</source>
        <translation>60 bpm</translation>
    </message>
    <message id="62429">
        <source>80 bpm</source>
        <translation>80 bpm</translation>
    </message>
    <message id="62430">
        <source>100 bpm</source>
        <translation>100 bpm</translation>
    </message>
    <message id="62431">
        <source>120 bpm</source>
        <translation>120 bpm</translation>
    </message>
    <message id="62432">
        <source>140 bpm</source>
        <translation>140 bpm</translation>
    </message>
    <message id="62433">
        <source>160 bpm</source>
        <translation>160 bpm</translation>
    </message>
    <message id="62434">
        <source>&amp;Bar end</source>
        <translation>&amp;Balkeinde</translation>
    </message>
    <message id="62435">
        <source>&amp;Page end</source>
        <translation>&amp;Pagina-einde</translation>
    </message>
    <message id="62436">
        <source>&amp;Start repeat</source>
        <translation>&amp;Begin herhaling</translation>
    </message>
    <message id="62437">
        <source>&amp;End repeat</source>
        <translation>&amp;Einde herhaling</translation>
    </message>
    <message id="62438">
        <source>&amp;Marker</source>
        <translation>&amp;Markering</translation>
    </message>
    <message id="62439">
        <source>Start of &amp;1st repeat</source>
        <translation>Begin &amp;1e herhaling</translation>
    </message>
    <message id="62440">
        <source>Start of &amp;2nd repeat</source>
        <translation>Begin &amp;2e herhaling</translation>
    </message>
    <message id="62441">
        <source>&amp;Insert</source>
        <translation>&amp;Invoegen</translation>
    </message>
    <message id="62442">
        <source>Add tempo sign...</source>
        <translation>Tempoteken toevoegen...</translation>
    </message>
    <message id="62443">
        <source>P&amp;lay via MIDI</source>
        <translation>Afspe&amp;len via MIDI</translation>
    </message>
    <message id="61920">
        <source>Default grouping by</source>
        <translation>Standaardgroepering per</translation>
    </message>
    <message id="61921">
        <source>Each beat</source>
        <translation>Elke tel</translation>
    </message>
    <message id="61922">
        <source>Each half beat</source>
        <translation>Elke halve tel</translation>
    </message>
    <message id="61923">
        <source>No grouping</source>
        <translation>Geen groepering</translation>
    </message>
    <message id="61924">
        <source>Each half measure</source>
        <translation>Elke halve maat</translation>
    </message>
    <message id="61925">
        <source>Each measure</source>
        <translation>Elke maat</translation>
    </message>
    <message id="61926">
        <source>Dialog...</source>
        <translation>Dialoogvenster...</translation>
    </message>
    <message id="61927">
        <source>Group once by</source>
        <translation>Eenmalig groeperen per</translation>
    </message>
    <message id="61928">
        <source>Reset to default</source>
        <translation>Standaard herstellen</translation>
    </message>
    <message id="61929">
        <source>Disconnected stem</source>
        <translation>Losse stok</translation>
    </message>
    <message id="61930">
        <source>Stem shape</source>
        <translation>Stokvorm</translation>
    </message>
    <message id="61931">
        <source>Bended with end up</source>
        <translation>Aan het eind omhoog gebogen</translation>
    </message>
    <message id="61932">
        <source>Bended at center</source>
        <translation>In het midden gebogen</translation>
    </message>
    <message id="61933">
        <source>Short</source>
        <translation>Kort</translation>
    </message>
    <message id="41499">
        <source>Selected %1 %2, part &quot;%3&quot; at %4</source>
        <translation>Geselecteerd %1 %2, partij &quot;%3&quot; op %4</translation>
    </message>
    <message id="41500">
        <source>Modifying %1 %2, part &quot;%3&quot; at %4 - %5</source>
        <translation>Wijzigen %1 %2, partij &quot;%3&quot; op %4 - %5</translation>
    </message>
    <message id="41501">
        <source>Inserting %1 %2, part &quot;%3&quot; at %4 - %5</source>
        <translation>Invoegen %1 %2, partij &quot;%3&quot; op %4 - %5</translation>
    </message>
    <message id="41502">
        <source>%1 %2, part &quot;%3&quot; at %4</source>
        <translation>%1 %2, partij &quot;%3&quot; op %4</translation>
    </message>
    <message id="41446">
        <source>With the toggle function you can move notes between parts and thus change the stem direction from left to right or vice versa. However, this note is on a staff that has only one part assigned to it. Do you want Tirvonote to create a new part so you can toggle?</source>
        <translation>Met de wisselfunctie kunt u noten tussen partijen verplaatsen en zo de stokrichting van links naar rechts of andersom veranderen. Deze noot staat echter op een notenbalk waaraan maar één partij is toegewezen. Wilt u dat Tirvonote een nieuwe partij maakt zodat u kunt wisselen?</translation>
    </message>
    <message id="41447">
        <source>Cycle active part</source>
        <translation>Actieve partij wisselen</translation>
    </message>
    <message id="42479">
        <source>Input: %1</source>
        <translation>Invoer: %1</translation>
    </message>
    <message id="42481">
        <source>Automatic left / right</source>
        <translation>Automatisch links / rechts</translation>
    </message>
    <message id="42482">
        <source>Set split point to %1</source>
        <translation>Splitspunt op %1 zetten</translation>
    </message>
    <message id="42494">
        <source>%1 (Left)</source>
        <translation>%1 (Links)</translation>
    </message>
    <message id="42495">
        <source>%1 (Right)</source>
        <translation>%1 (Rechts)</translation>
    </message>
    <message id="41503">
        <source>Splitting into part &quot;%1&quot; and &quot;%2&quot;</source>
        <translation>Splitsen in partij &quot;%1&quot; en &quot;%2&quot;</translation>
    </message>
    <message id="42467">
        <source>Split left/right hand</source>
        <translation>Splitsen linker/rechter hand</translation>
    </message>
    <message id="45900">
        <source>&amp;Position:</source>
        <translation>&amp;Positie:</translation>
    </message>
    <message id="45901">
        <source>&amp;Symbol:</source>
        <translation>&amp;Symbool:</translation>
    </message>
    <message id="45902">
        <source>Preview:</source>
        <translation>Voorbeeld:</translation>
    </message>
    <message id="45903">
        <source>&amp;Via:</source>
        <translation>&amp;Via:</translation>
    </message>
    <message id="45904">
        <source>&amp;Dashed line</source>
        <translation>&amp;Gestreepte lijn</translation>
    </message>
    <message id="45905">
        <source>&amp;Crescendo</source>
        <translation>&amp;Crescendo</translation>
    </message>
    <message id="45906">
        <source>&amp;Diminuendo</source>
        <translation>&amp;Diminuendo</translation>
    </message>
    <message id="45907">
        <source>&amp;Start at...</source>
        <translation>&amp;Begin bij...</translation>
    </message>
    <message id="45908">
        <source>&amp;End at...</source>
        <translation>&amp;Einde bij...</translation>
    </message>
    <message id="45909">
        <source>Normal
Dashed
Double below
Double above</source>
        <translation>Normaal
Gestreept
Dubbel onder
Dubbel boven</translation>
    </message>
    <message id="45910">
        <source>Upper second
Lower second
Praller
Mordent</source>
        <translation>Bovensecunde
Ondersecunde
Praller
Mordent</translation>
    </message>
    <message id="45911">
        <source>Subdivision:</source>
        <translation>Onderverdeling:</translation>
    </message>
    <message id="45912">
        <source>&amp;Length</source>
        <translation>&amp;Lengte</translation>
    </message>
    <message id="45913">
        <source>Bended stem</source>
        <translation>Gebogen stok</translation>
    </message>
    <message id="45914">
        <source>Arpeggio highest</source>
        <translation>Arpeggio hoogste</translation>
    </message>
    <message id="45915">
        <source>lowest</source>
        <translation>laagste</translation>
    </message>
    <message id="45916">
        <source>Distance inner:</source>
        <translation>Afstand binnen:</translation>
    </message>
    <message id="45917">
        <source>Distance outer:</source>
        <translation>Afstand buiten:</translation>
    </message>
    <message id="45918">
        <source>Height middle:</source>
        <translation>Hoogte midden:</translation>
    </message>
    <message id="45919">
        <source>Height end:</source>
        <translation>Hoogte einde:</translation>
    </message>
    <message id="45920">
        <source>Length:</source>
        <translation>Lengte:</translation>
    </message>
    <message id="45921">
        <source>Attributes: bended at middle</source>
        <translation>Attributen: gebogen in het midden</translation>
    </message>
    <message id="45922">
        <source>Attributes: bended at end</source>
        <translation>Attributen: gebogen aan het einde</translation>
    </message>
    <message id="45923">
        <source>Bend attributes</source>
        <translation>Buigattributen</translation>
    </message>
    <message id="45924">
        <source>Bend 1 X:</source>
        <translation>Buiging 1 X:</translation>
    </message>
    <message id="45925">
        <source>Transition X:</source>
        <translation>Overgang X:</translation>
    </message>
    <message id="45926">
        <source>Bend 1 Y:</source>
        <translation>Buiging 1 Y:</translation>
    </message>
    <message id="45927">
        <source>End height:</source>
        <translation>Eindhoogte:</translation>
    </message>
    <message id="45928">
        <source>Bend 1 width:</source>
        <translation>Buiging 1 breedte:</translation>
    </message>
    <message id="45929">
        <source>Bend 2 X:</source>
        <translation>Buiging 2 X:</translation>
    </message>
    <message id="45930">
        <source>Bend 2 Y:</source>
        <translation>Buiging 2 Y:</translation>
    </message>
    <message id="45931">
        <source>Bend</source>
        <translation>Buiging</translation>
    </message>
    <message id="45932">
        <source>&amp;Shape</source>
        <translation>&amp;Vorm</translation>
    </message>
    <message id="45933">
        <source>Wrap music around text
Text through music
Text through music with solid background
Grouping line
Grouping line and solid background
Left grouping line
Left grouping line and solid background
Right grouping line
Right grouping line and solid background</source>
        <translation>Muziek om tekst heen
Tekst door muziek
Tekst door muziek met effen achtergrond
Groeperingslijn
Groeperingslijn en effen achtergrond
Linker groeperingslijn
Linker groeperingslijn en effen achtergrond
Rechter groeperingslijn
Rechter groeperingslijn en effen achtergrond</translation>
    </message>
    <message id="45934">
        <source>&amp;Width</source>
        <translation>&amp;Breedte</translation>
    </message>
    <message id="45935">
        <source>&amp;Height:</source>
        <translation>&amp;Hoogte:</translation>
    </message>
    <message id="45940">
        <source>Font...</source>
        <translation>Lettertype...</translation>
    </message>
    <message id="45941">
        <source>Border...</source>
        <translation>Rand...</translation>
    </message>
    <message id="45942">
        <source>Position...</source>
        <translation>Positie...</translation>
    </message>
    <message id="45943">
        <source>&amp;Code:</source>
        <translation>&amp;Code:</translation>
    </message>
    <message id="45944">
        <source>&amp;Description:</source>
        <translation>&amp;Omschrijving:</translation>
    </message>
    <message id="45945">
        <source>Font</source>
        <translation>Lettertype</translation>
    </message>
    <message id="45946">
        <source>&amp;Font:</source>
        <translation>&amp;Lettertype:</translation>
    </message>
    <message id="45947">
        <source>&amp;Size:</source>
        <translation>&amp;Grootte:</translation>
    </message>
    <message id="45948">
        <source>&amp;Bold</source>
        <translation>&amp;Vet</translation>
    </message>
    <message id="45949">
        <source>&amp;Italic</source>
        <translation>&amp;Cursief</translation>
    </message>
    <message id="45950">
        <source>&amp;Underline</source>
        <translation>&amp;Onderstrepen</translation>
    </message>
    <message id="45951">
        <source>Stri&amp;keout</source>
        <translation>&amp;Doorhalen</translation>
    </message>
    <message id="45952">
        <source>&amp;Colour:</source>
        <translation>&amp;Kleur:</translation>
    </message>
    <message id="45960">
        <source>Element list</source>
        <translation>Elementenlijst</translation>
    </message>
    <message id="45961">
        <source>Number of elements:</source>
        <translation>Aantal elementen:</translation>
    </message>
    <message id="45962">
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message id="45963">
        <source>&amp;Remove</source>
        <translation>&amp;Verwijderen</translation>
    </message>
    <message id="45964">
        <source>&amp;Modify...</source>
        <translation>&amp;Wijzigen...</translation>
    </message>
    <message id="45965">
        <source>&amp;Insert...</source>
        <translation>&amp;Invoegen...</translation>
    </message>
    <message id="45966">
        <source>Stem [attributes: %1]</source>
        <translation>Stok [attributen: %1]</translation>
    </message>
    <message id="45967">
        <source>Stem [old data]</source>
        <translation>Stok [oude gegevens]</translation>
    </message>
    <message id="45968">
        <source>, voice %1</source>
        <translation>, stem %1</translation>
    </message>
    <message id="42484">
        <source>Meas.Tick:Type:Part:MIDI Ch:Description</source>
        <translation>Maat.Tik:Type:Partij:MIDI-kan.:Omschrijving</translation>
    </message>
    <message id="51473">
        <source>All (including template)</source>
        <translation>Alle (inclusief sjabloon)</translation>
    </message>
    <message id="51474">
        <source>General / tempo</source>
        <translation>Algemeen / tempo</translation>
    </message>
    <message id="51475">
        <source>General / tempo (including template)</source>
        <translation>Algemeen / tempo (inclusief sjabloon)</translation>
    </message>
    <message id="51476">
        <source>Template</source>
        <translation>Sjabloon</translation>
    </message>
    <message id="51483">
        <source>Selection</source>
        <translation>Selectie</translation>
    </message>
    <message id="63410">
        <source>&amp;Edit...</source>
        <translation>&amp;Bewerken...</translation>
    </message>
    <message id="63411">
        <source>Wrapping mode</source>
        <translation>Omloop</translation>
    </message>
    <message id="63412">
        <source>&amp;Wrap measures around text</source>
        <translation>Maten &amp;om de tekst laten lopen</translation>
    </message>
    <message id="63413">
        <source>&amp;Float over text</source>
        <translation>&amp;Zwevend boven de tekst</translation>
    </message>
    <message id="63414">
        <source>Float over text with solid &amp;background</source>
        <translation>Zwevend met effen &amp;achtergrond</translation>
    </message>
    <message id="63415">
        <source>Stick to</source>
        <translation>Vastzetten op</translation>
    </message>
    <message id="63416">
        <source>Current page only</source>
        <translation>Alleen deze pagina</translation>
    </message>
    <message id="63417">
        <source>Every other page</source>
        <translation>Om de andere pagina</translation>
    </message>
    <message id="63418">
        <source>Every page</source>
        <translation>Elke pagina</translation>
    </message>
    <message id="63420">
        <source>Insert lyrics</source>
        <translation>Liedtekst invoegen</translation>
    </message>
    <message id="63421">
        <source>Use profile:</source>
        <translation>Profiel gebruiken:</translation>
    </message>
    <message id="63422">
        <source>(Default for lyrics)</source>
        <translation>(Standaard voor liedtekst)</translation>
    </message>
    <message id="63423">
        <source>Enter the lyrics with dash-es between the syllables. Then click at the music to place the lyrics.</source>
        <translation>Voer de liedtekst in met streepjes tussen de lettergrepen. Klik daarna in de muziek om de liedtekst te plaatsen.</translation>
    </message>
    <message id="32950">
        <source>Text blocks drawn next make the music wrap round them
Wrap music round text</source>
        <translation>Muziek loopt om de tekstblokken die u hierna tekent
Muziek om tekst laten lopen</translation>
    </message>
    <message id="32951">
        <source>Text blocks drawn next get a solid background
Set solid background to text</source>
        <translation>Tekstblokken die u hierna tekent krijgen een effen achtergrond
Effen achtergrond voor tekst</translation>
    </message>
    <message id="32952">
        <source>Text blocks drawn next float without a background
Remove background</source>
        <translation>Tekstblokken die u hierna tekent zweven zonder achtergrond
Achtergrond verwijderen</translation>
    </message>
</context>
</TS>
