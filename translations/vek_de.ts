<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>vek::Refusal</name>
    <message>
        <source>                   please input all data                  </source>
        <translation>                   bitte alle Werte eingeben                  </translation>
    </message>
    <message>
        <source>the total length of the beam must be more than 0 cm</source>
        <translation>die Gesamtlänge des Balkens muss größer als 0 cm sein</translation>
    </message>
    <message>
        <source>a value or a computed length is not a finite number</source>
        <translation>ein Wert oder eine berechnete Länge ist keine endliche Zahl</translation>
    </message>
    <message>
        <source>a length is too large: whole centimetres must lie between -2147483648 and 2147483647</source>
        <translation>eine Länge ist zu groß: ganze Zentimeter müssen zwischen -2147483648 und 2147483647 liegen</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailPicture</name>
    <message>
        <source>max(L1, L2)/4 + splice/2</source>
        <translation>max(L1, L2)/4 + Stoß/2</translation>
    </message>
    <message>
        <source>(top steel past each face of a support)</source>
        <translation>(obere Bewehrung über jede Auflagerkante hinaus)</translation>
    </message>
    <message>
        <source>splice</source>
        <translation>Stoß</translation>
    </message>
    <message>
        <source>L1/7 (at least m)</source>
        <translation>L1/7 (mindestens m)</translation>
    </message>
    <message>
        <source>L1/5 (at least m)</source>
        <translation>L1/5 (mindestens m)</translation>
    </message>
    <message>
        <source>m = Int(run) + rise/2, rise = depth - 5, hook = depth - 10</source>
        <translation>m = Int(Lauf) + Steigung/2, Steigung = Höhe - 5, Haken = Höhe - 10</translation>
    </message>
    <message>
        <source>bottom bars lap 10 cm past the support faces; top bars keep 5 cm from the beam ends</source>
        <translation>untere Stäbe 10 cm über die Auflagerkanten hinaus; obere Stäbe 5 cm vor den Balkenenden</translation>
    </message>
    <message>
        <source>DETAIL %1</source>
        <translation>DETAIL %1</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailsForm</name>
    <message>
        <source>details Can vek solve it</source>
        <translation>Details, die Vek berechnet</translation>
    </message>
    <message>
        <source>Vek details</source>
        <translation>Vek-Details</translation>
    </message>
    <message>
        <source>SHOW DETAIL %1</source>
        <translation>DETAIL %1 ZEIGEN</translation>
    </message>
    <message>
        <source>bent angle = 45 if beam depth &lt; or = 60 cm</source>
        <translation>Aufbiegewinkel = 45, wenn Balkenhöhe ≤ 60 cm</translation>
    </message>
    <message>
        <source>bent angle = 60 if beam depth &gt;  60 cm</source>
        <translation>Aufbiegewinkel = 60, wenn Balkenhöhe &gt; 60 cm</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Hauptmenü</translation>
    </message>
    <message>
        <source>ran program</source>
        <translation>Programm starten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Programm beenden</translation>
    </message>
</context>
<context>
    <name>vek::app::MainForm</name>
    <message>
        <source>Vek  program</source>
        <translation>Vek  Programm</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Details zeigen</translation>
    </message>
    <message>
        <source>you can show all details can vek solve it .</source>
        <translation>alle Details zeigen, die Vek berechnet</translation>
    </message>
    <message>
        <source>run program</source>
        <translation>Programm starten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>+ Vek is useful for cuting beams steel</source>
        <translation>+ Vek berechnet die Schnittlängen der Stäbe</translation>
    </message>
    <message>
        <source>bars in most Reinforcement details .</source>
        <translation>von Balken in den gängigen Bewehrungsdetails.</translation>
    </message>
    <message>
        <source>(difference between beams spans shoud not be</source>
        <translation>(die Feldlängen sollten sich um nicht mehr</translation>
    </message>
    <message>
        <source>more than 40% )</source>
        <translation>als 40 % unterscheiden)</translation>
    </message>
    <message>
        <source>+ it is preferred to adjust screen </source>
        <translation>+ am besten stellen Sie den Bildschirm</translation>
    </message>
    <message>
        <source>resolution to</source>
        <translation>auf eine Auflösung von</translation>
    </message>
    <message>
        <source>(1024 *768</source>
        <translation>(1024 *768</translation>
    </message>
    <message>
        <source>pixels )</source>
        <translation>Pixeln)</translation>
    </message>
    <message>
        <source> you can see all vek front .</source>
        <translation> ein, dann sehen Sie Vek ganz.</translation>
    </message>
    <message>
        <source>Vek cutting lists for reinforced-concrete continuous beams</source>
        <translation>Vek – Schnittlisten für Durchlaufträger aus Stahlbeton</translation>
    </message>
    <message>
        <source>questions and notes: the Vek team</source>
        <translation>Fragen und Hinweise: das Vek-Team</translation>
    </message>
    <message>
        <source>December 2026</source>
        <translation>Dezember 2026</translation>
    </message>
</context>
<context>
    <name>vek::app::VekApp</name>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>  Thank u 4 use my program , Are you Sure you Want to Exit ? </source>
        <translation>  Danke, dass Sie Vek benutzen. Wollen Sie das Programm wirklich beenden? </translation>
    </message>
    <message>
        <source>  Thank u 4 use my program </source>
        <translation>  Danke, dass Sie Vek benutzen </translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>Nicht genug Speicher</translation>
    </message>
    <message>
        <source>There was not enough memory to finish what you asked, so it was not done. Your project is as it was: save it, close other programs and try again.</source>
        <translation>Der Speicher reichte nicht aus, um den Auftrag zu beenden; er wurde nicht ausgeführt. Ihr Projekt ist unverändert: Speichern Sie es, schließen Sie andere Programme und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>calculator</source>
        <translation>Taschenrechner</translation>
    </message>
    <message>
        <source>No calculator program could be started. Install one of: %1.</source>
        <translation>Es konnte kein Taschenrechner gestartet werden. Installieren Sie eines dieser Programme: %1.</translation>
    </message>
    <message>
        <source>back to vek</source>
        <translation>zurück zu Vek</translation>
    </message>
</context>
<context>
    <name>vek::app::WelcomeForm</name>
    <message>
        <source>cutting and bending the steel of continuous beams</source>
        <translation>Schneiden und Biegen der Bewehrung von Durchlaufträgern</translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Version 1</translation>
    </message>
</context>
<context>
    <name>vek::ui::Drawing</name>
    <message>
        <source>Bay %1</source>
        <translation>Feld %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::FrenchBarForm</name>
    <message>
        <source>ONE SPAN</source>
        <translation>1 FELD</translation>
    </message>
    <message>
        <source>TWO SPAN</source>
        <translation>2 FELDER</translation>
    </message>
    <message>
        <source>THREE SPAN</source>
        <translation>3 FELDER</translation>
    </message>
    <message>
        <source>FOUR SPAN</source>
        <translation>4 FELDER</translation>
    </message>
    <message>
        <source>FIVE SPAN</source>
        <translation>5 FELDER</translation>
    </message>
    <message>
        <source>SIX SPAN</source>
        <translation>6 FELDER</translation>
    </message>
    <message>
        <source>SEVEN SPAN</source>
        <translation>7 FELDER</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>Speicher erschöpft</translation>
    </message>
    <message>
        <source> scale is out of memory </source>
        <translation> für diesen Maßstab reicht der Speicher nicht </translation>
    </message>
    <message>
        <source>Length of Splice (cm)</source>
        <translation>Stoßlänge (cm)</translation>
    </message>
    <message>
        <source>Beam depth (cm)</source>
        <translation>Balkenhöhe (cm)</translation>
    </message>
    <message>
        <source>all dimension in (cm). </source>
        <translation>alle Maße in (cm). </translation>
    </message>
    <message>
        <source>all dimension in   cm </source>
        <translation>alle Maße in   cm </translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>back to show all details can vek solve it .</source>
        <translation>zurück zu allen Details, die Vek berechnet</translation>
    </message>
    <message>
        <source>Cleer Screen</source>
        <translation>Bild löschen</translation>
    </message>
    <message>
        <source>delete all drawing</source>
        <translation>ganze Zeichnung löschen</translation>
    </message>
    <message>
        <source>Real Length</source>
        <translation>Echtlänge</translation>
    </message>
    <message>
        <source>SHOW DETAILS</source>
        <translation>DETAILS ZEIGEN</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>checked meening you can know  real calculate length .</source>
        <translation>angekreuzt: die wirklich berechnete Länge wird gezeigt</translation>
    </message>
    <message>
        <source>Total length for bent bar in bay no. </source>
        <translation>Gesamtlänge Aufbiegung in Feld Nr. </translation>
    </message>
    <message>
        <source>no.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>SOLVE AS DETAIL %1</source>
        <translation>ALS DETAIL %1 RECHNEN</translation>
    </message>
    <message>
        <source>Copy cutting list</source>
        <translation>Schnittliste kopieren</translation>
    </message>
    <message>
        <source>Export drawing…</source>
        <translation>Zeichnung exportieren…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
    <message>
        <source>Add to schedule</source>
        <translation>Zur Biegeliste hinzufügen</translation>
    </message>
    <message>
        <source>Drawings</source>
        <translation>Zeichnungen</translation>
    </message>
    <message>
        <source>Export drawing</source>
        <translation>Zeichnung exportieren</translation>
    </message>
    <message>
        <source>The file name must end in %1.</source>
        <translation>Der Dateiname muss auf %1 enden.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>As detail %1</source>
        <translation>Als Detail %1</translation>
    </message>
    <message>
        <source>read as %1</source>
        <translation>gelesen als %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::StatusBar</name>
    <message>
        <source> Vek: cutting lists for continuous beams </source>
        <translation> Vek: Schnittlisten für Durchlaufträger </translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Version 1</translation>
    </message>
</context>
</TS>
