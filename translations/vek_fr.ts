<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>vek::Refusal</name>
    <message>
        <source>                   please input all data                  </source>
        <translation>                   veuillez saisir toutes les valeurs                  </translation>
    </message>
    <message>
        <source>the total length of the beam must be more than 0 cm</source>
        <translation>la longueur totale de la poutre doit dépasser 0 cm</translation>
    </message>
    <message>
        <source>a value or a computed length is not a finite number</source>
        <translation>une valeur ou une longueur calculée n&apos;est pas un nombre fini</translation>
    </message>
    <message>
        <source>a length is too large: whole centimetres must lie between -2147483648 and 2147483647</source>
        <translation>une longueur est trop grande : les centimètres entiers doivent être compris entre -2147483648 et 2147483647</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailPicture</name>
    <message>
        <source>max(L1, L2)/4 + splice/2</source>
        <translation>max(L1, L2)/4 + recouvr./2</translation>
    </message>
    <message>
        <source>(top steel past each face of a support)</source>
        <translation>(armatures supérieures au-delà de chaque nu d&apos;appui)</translation>
    </message>
    <message>
        <source>splice</source>
        <translation>recouvrement</translation>
    </message>
    <message>
        <source>L1/7 (at least m)</source>
        <translation>L1/7 (au moins m)</translation>
    </message>
    <message>
        <source>L1/5 (at least m)</source>
        <translation>L1/5 (au moins m)</translation>
    </message>
    <message>
        <source>m = Int(run) + rise/2, rise = depth - 5, hook = depth - 10</source>
        <translation>m = Int(projection) + montée/2, montée = hauteur - 5, crochet = hauteur - 10</translation>
    </message>
    <message>
        <source>bottom bars lap 10 cm past the support faces; top bars keep 5 cm from the beam ends</source>
        <translation>barres inférieures 10 cm au-delà des nus d&apos;appui ; barres supérieures à 5 cm des abouts</translation>
    </message>
    <message>
        <source>DETAIL %1</source>
        <translation>DÉTAIL %1</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailsForm</name>
    <message>
        <source>details Can vek solve it</source>
        <translation>Détails que Vek calcule</translation>
    </message>
    <message>
        <source>Vek details</source>
        <translation>Détails Vek</translation>
    </message>
    <message>
        <source>SHOW DETAIL %1</source>
        <translation>AFFICHER DÉTAIL %1</translation>
    </message>
    <message>
        <source>bent angle = 45 if beam depth &lt; or = 60 cm</source>
        <translation>angle de relevage = 45 si hauteur de poutre ≤ 60 cm</translation>
    </message>
    <message>
        <source>bent angle = 60 if beam depth &gt;  60 cm</source>
        <translation>angle de relevage = 60 si hauteur de poutre &gt; 60 cm</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>ran program</source>
        <translation>lancer le programme</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Quitter le programme</translation>
    </message>
</context>
<context>
    <name>vek::app::MainForm</name>
    <message>
        <source>Vek  program</source>
        <translation>Vek  programme</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Voir les détails</translation>
    </message>
    <message>
        <source>you can show all details can vek solve it .</source>
        <translation>voir tous les détails que Vek calcule</translation>
    </message>
    <message>
        <source>run program</source>
        <translation>lancer le programme</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>version </source>
        <translation>version </translation>
    </message>
    <message>
        <source>+ Vek is useful for cuting beams steel</source>
        <translation>+ Vek calcule les longueurs de coupe des</translation>
    </message>
    <message>
        <source>bars in most Reinforcement details .</source>
        <translation>barres de poutres dans les détails courants.</translation>
    </message>
    <message>
        <source>(difference between beams spans shoud not be</source>
        <translation>(l&apos;écart entre les portées ne doit pas</translation>
    </message>
    <message>
        <source>more than 40% )</source>
        <translation>dépasser 40 %)</translation>
    </message>
    <message>
        <source>+ it is preferred to adjust screen </source>
        <translation>+ il est conseillé de régler l&apos;écran</translation>
    </message>
    <message>
        <source>resolution to</source>
        <translation>à une résolution de</translation>
    </message>
    <message>
        <source>(1024 *768</source>
        <translation>(1024 *768</translation>
    </message>
    <message>
        <source>pixels )</source>
        <translation>pixels)</translation>
    </message>
    <message>
        <source> you can see all vek front .</source>
        <translation> pour voir Vek en entier.</translation>
    </message>
    <message>
        <source>Vek cutting lists for reinforced-concrete continuous beams</source>
        <translation>Vek – listes de coupe pour poutres continues en béton armé</translation>
    </message>
    <message>
        <source>questions and notes: the Vek team</source>
        <translation>questions et remarques : l&apos;équipe Vek</translation>
    </message>
    <message>
        <source>December 2026</source>
        <translation>décembre 2026</translation>
    </message>
</context>
<context>
    <name>vek::app::VekApp</name>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>  Thank u 4 use my program , Are you Sure you Want to Exit ? </source>
        <translation>  Merci d&apos;utiliser Vek. Voulez-vous vraiment quitter ? </translation>
    </message>
    <message>
        <source>  Thank u 4 use my program </source>
        <translation>  Merci d&apos;utiliser Vek </translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>There was not enough memory to finish what you asked, so it was not done. Your project is as it was: save it, close other programs and try again.</source>
        <translation>La mémoire n&apos;a pas suffi pour terminer ce que vous avez demandé ; rien n&apos;a été fait. Votre projet est inchangé : enregistrez-le, fermez d&apos;autres programmes et réessayez.</translation>
    </message>
    <message>
        <source>calculator</source>
        <translation>calculatrice</translation>
    </message>
    <message>
        <source>No calculator program could be started. Install one of: %1.</source>
        <translation>Aucune calculatrice n&apos;a pu être lancée. Installez l&apos;un de ces programmes : %1.</translation>
    </message>
    <message>
        <source>back to vek</source>
        <translation>retour à Vek</translation>
    </message>
</context>
<context>
    <name>vek::app::WelcomeForm</name>
    <message>
        <source>cutting and bending the steel of continuous beams</source>
        <translation>coupe et façonnage des armatures de poutres continues</translation>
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
        <translation>Travée %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::FrenchBarForm</name>
    <message>
        <source>ONE SPAN</source>
        <translation>1 TRAVÉE</translation>
    </message>
    <message>
        <source>TWO SPAN</source>
        <translation>2 TRAVÉES</translation>
    </message>
    <message>
        <source>THREE SPAN</source>
        <translation>3 TRAVÉES</translation>
    </message>
    <message>
        <source>FOUR SPAN</source>
        <translation>4 TRAVÉES</translation>
    </message>
    <message>
        <source>FIVE SPAN</source>
        <translation>5 TRAVÉES</translation>
    </message>
    <message>
        <source>SIX SPAN</source>
        <translation>6 TRAVÉES</translation>
    </message>
    <message>
        <source>SEVEN SPAN</source>
        <translation>7 TRAVÉES</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>mémoire épuisée</translation>
    </message>
    <message>
        <source> scale is out of memory </source>
        <translation> mémoire insuffisante pour cette échelle </translation>
    </message>
    <message>
        <source>Length of Splice (cm)</source>
        <translation>Recouvrement (cm)</translation>
    </message>
    <message>
        <source>Beam depth (cm)</source>
        <translation>Hauteur poutre (cm)</translation>
    </message>
    <message>
        <source>all dimension in (cm). </source>
        <translation>cotes en (cm). </translation>
    </message>
    <message>
        <source>all dimension in   cm </source>
        <translation>cotes en   cm </translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>back to show all details can vek solve it .</source>
        <translation>retour à tous les détails que Vek calcule</translation>
    </message>
    <message>
        <source>Cleer Screen</source>
        <translation>Effacer l&apos;écran</translation>
    </message>
    <message>
        <source>delete all drawing</source>
        <translation>effacer tout le dessin</translation>
    </message>
    <message>
        <source>Real Length</source>
        <translation>L. réelle</translation>
    </message>
    <message>
        <source>SHOW DETAILS</source>
        <translation>AFFICHER LES DÉTAILS</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Quitter le programme</translation>
    </message>
    <message>
        <source>checked meening you can know  real calculate length .</source>
        <translation>coché : la longueur réellement calculée est affichée</translation>
    </message>
    <message>
        <source>Total length for bent bar in bay no. </source>
        <translation>Longueur totale barre relevée travée n° </translation>
    </message>
    <message>
        <source>no.</source>
        <translation>n°</translation>
    </message>
    <message>
        <source>SOLVE AS DETAIL %1</source>
        <translation>CALCULER COMME DÉTAIL %1</translation>
    </message>
    <message>
        <source>Copy cutting list</source>
        <translation>Copier la liste de coupe</translation>
    </message>
    <message>
        <source>Export drawing…</source>
        <translation>Exporter le dessin…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimer…</translation>
    </message>
    <message>
        <source>Add to schedule</source>
        <translation>Ajouter à la nomenclature</translation>
    </message>
    <message>
        <source>Drawings</source>
        <translation>Dessins</translation>
    </message>
    <message>
        <source>Export drawing</source>
        <translation>Exporter le dessin</translation>
    </message>
    <message>
        <source>The file name must end in %1.</source>
        <translation>Le nom du fichier doit se terminer par %1.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>As detail %1</source>
        <translation>Comme détail %1</translation>
    </message>
    <message>
        <source>read as %1</source>
        <translation>lu comme %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::StatusBar</name>
    <message>
        <source> Vek: cutting lists for continuous beams </source>
        <translation> Vek : listes de coupe des poutres continues </translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Version 1</translation>
    </message>
</context>
</TS>
