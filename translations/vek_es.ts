<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>vek::Refusal</name>
    <message>
        <source>                   please input all data                  </source>
        <translation>                   introduzca todos los datos                  </translation>
    </message>
    <message>
        <source>the total length of the beam must be more than 0 cm</source>
        <translation>la longitud total de la viga debe ser mayor que 0 cm</translation>
    </message>
    <message>
        <source>a value or a computed length is not a finite number</source>
        <translation>un valor o una longitud calculada no es un número finito</translation>
    </message>
    <message>
        <source>a length is too large: whole centimetres must lie between -2147483648 and 2147483647</source>
        <translation>una longitud es demasiado grande: los centímetros enteros deben estar entre -2147483648 y 2147483647</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailPicture</name>
    <message>
        <source>max(L1, L2)/4 + splice/2</source>
        <translation>max(L1, L2)/4 + solape/2</translation>
    </message>
    <message>
        <source>(top steel past each face of a support)</source>
        <translation>(armadura superior más allá de cada cara del apoyo)</translation>
    </message>
    <message>
        <source>splice</source>
        <translation>solape</translation>
    </message>
    <message>
        <source>L1/7 (at least m)</source>
        <translation>L1/7 (al menos m)</translation>
    </message>
    <message>
        <source>L1/5 (at least m)</source>
        <translation>L1/5 (al menos m)</translation>
    </message>
    <message>
        <source>m = Int(run) + rise/2, rise = depth - 5, hook = depth - 10</source>
        <translation>m = Int(avance) + subida/2, subida = canto - 5, gancho = canto - 10</translation>
    </message>
    <message>
        <source>bottom bars lap 10 cm past the support faces; top bars keep 5 cm from the beam ends</source>
        <translation>barras inferiores 10 cm más allá de las caras de apoyo; superiores a 5 cm de los extremos</translation>
    </message>
    <message>
        <source>DETAIL %1</source>
        <translation>DETALLE %1</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailsForm</name>
    <message>
        <source>details Can vek solve it</source>
        <translation>Detalles que Vek resuelve</translation>
    </message>
    <message>
        <source>Vek details</source>
        <translation>Detalles de Vek</translation>
    </message>
    <message>
        <source>SHOW DETAIL %1</source>
        <translation>VER DETALLE %1</translation>
    </message>
    <message>
        <source>bent angle = 45 if beam depth &lt; or = 60 cm</source>
        <translation>ángulo de doblado = 45 si canto de viga ≤ 60 cm</translation>
    </message>
    <message>
        <source>bent angle = 60 if beam depth &gt;  60 cm</source>
        <translation>ángulo de doblado = 60 si canto de viga &gt; 60 cm</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Menú</translation>
    </message>
    <message>
        <source>ran program</source>
        <translation>iniciar el programa</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Salir del programa</translation>
    </message>
</context>
<context>
    <name>vek::app::MainForm</name>
    <message>
        <source>Vek  program</source>
        <translation>Vek  programa</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Ver detalles</translation>
    </message>
    <message>
        <source>you can show all details can vek solve it .</source>
        <translation>ver todos los detalles que Vek resuelve</translation>
    </message>
    <message>
        <source>run program</source>
        <translation>iniciar el programa</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Salir del programa</translation>
    </message>
    <message>
        <source>version </source>
        <translation>versión </translation>
    </message>
    <message>
        <source>+ Vek is useful for cuting beams steel</source>
        <translation>+ Vek calcula la longitud de corte de las</translation>
    </message>
    <message>
        <source>bars in most Reinforcement details .</source>
        <translation>barras de vigas en los detalles habituales.</translation>
    </message>
    <message>
        <source>(difference between beams spans shoud not be</source>
        <translation>(la diferencia entre vanos no debe</translation>
    </message>
    <message>
        <source>more than 40% )</source>
        <translation>superar el 40 %)</translation>
    </message>
    <message>
        <source>+ it is preferred to adjust screen </source>
        <translation>+ conviene ajustar la pantalla</translation>
    </message>
    <message>
        <source>resolution to</source>
        <translation>a una resolución de</translation>
    </message>
    <message>
        <source>(1024 *768</source>
        <translation>(1024 *768</translation>
    </message>
    <message>
        <source>pixels )</source>
        <translation>píxeles)</translation>
    </message>
    <message>
        <source> you can see all vek front .</source>
        <translation> para ver Vek completo.</translation>
    </message>
    <message>
        <source>Vek cutting lists for reinforced-concrete continuous beams</source>
        <translation>Vek – listas de corte para vigas continuas de hormigón armado</translation>
    </message>
    <message>
        <source>questions and notes: the Vek team</source>
        <translation>preguntas y notas: el equipo de Vek</translation>
    </message>
    <message>
        <source>December 2026</source>
        <translation>diciembre de 2026</translation>
    </message>
</context>
<context>
    <name>vek::app::VekApp</name>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>  Thank u 4 use my program , Are you Sure you Want to Exit ? </source>
        <translation>  Gracias por usar Vek. ¿Seguro que desea salir? </translation>
    </message>
    <message>
        <source>  Thank u 4 use my program </source>
        <translation>  Gracias por usar Vek </translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>Memoria insuficiente</translation>
    </message>
    <message>
        <source>There was not enough memory to finish what you asked, so it was not done. Your project is as it was: save it, close other programs and try again.</source>
        <translation>No hubo memoria suficiente para terminar lo pedido, así que no se hizo. Su proyecto sigue como estaba: guárdelo, cierre otros programas y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>calculator</source>
        <translation>calculadora</translation>
    </message>
    <message>
        <source>No calculator program could be started. Install one of: %1.</source>
        <translation>No se pudo iniciar ninguna calculadora. Instale uno de estos programas: %1.</translation>
    </message>
    <message>
        <source>back to vek</source>
        <translation>volver a Vek</translation>
    </message>
</context>
<context>
    <name>vek::app::WelcomeForm</name>
    <message>
        <source>cutting and bending the steel of continuous beams</source>
        <translation>corte y doblado de la armadura de vigas continuas</translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Versión 1</translation>
    </message>
</context>
<context>
    <name>vek::ui::Drawing</name>
    <message>
        <source>Bay %1</source>
        <translation>Vano %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::FrenchBarForm</name>
    <message>
        <source>ONE SPAN</source>
        <translation>1 VANO</translation>
    </message>
    <message>
        <source>TWO SPAN</source>
        <translation>2 VANOS</translation>
    </message>
    <message>
        <source>THREE SPAN</source>
        <translation>3 VANOS</translation>
    </message>
    <message>
        <source>FOUR SPAN</source>
        <translation>4 VANOS</translation>
    </message>
    <message>
        <source>FIVE SPAN</source>
        <translation>5 VANOS</translation>
    </message>
    <message>
        <source>SIX SPAN</source>
        <translation>6 VANOS</translation>
    </message>
    <message>
        <source>SEVEN SPAN</source>
        <translation>7 VANOS</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memoria agotada</translation>
    </message>
    <message>
        <source> scale is out of memory </source>
        <translation> memoria insuficiente para esta escala </translation>
    </message>
    <message>
        <source>Length of Splice (cm)</source>
        <translation>Long. de solape (cm)</translation>
    </message>
    <message>
        <source>Beam depth (cm)</source>
        <translation>Canto de viga (cm)</translation>
    </message>
    <message>
        <source>all dimension in (cm). </source>
        <translation>cotas en (cm). </translation>
    </message>
    <message>
        <source>all dimension in   cm </source>
        <translation>cotas en   cm </translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>back to show all details can vek solve it .</source>
        <translation>volver a todos los detalles que Vek resuelve</translation>
    </message>
    <message>
        <source>Cleer Screen</source>
        <translation>Borrar pantalla</translation>
    </message>
    <message>
        <source>delete all drawing</source>
        <translation>borrar todo el dibujo</translation>
    </message>
    <message>
        <source>Real Length</source>
        <translation>L. real</translation>
    </message>
    <message>
        <source>SHOW DETAILS</source>
        <translation>VER DETALLES</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Salir del programa</translation>
    </message>
    <message>
        <source>checked meening you can know  real calculate length .</source>
        <translation>marcado: se muestra la longitud calculada real</translation>
    </message>
    <message>
        <source>Total length for bent bar in bay no. </source>
        <translation>Long. total barra doblada vano n.º </translation>
    </message>
    <message>
        <source>no.</source>
        <translation>n.º</translation>
    </message>
    <message>
        <source>SOLVE AS DETAIL %1</source>
        <translation>RESOLVER COMO DETALLE %1</translation>
    </message>
    <message>
        <source>Copy cutting list</source>
        <translation>Copiar la lista de corte</translation>
    </message>
    <message>
        <source>Export drawing…</source>
        <translation>Exportar dibujo…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimir…</translation>
    </message>
    <message>
        <source>Add to schedule</source>
        <translation>Añadir a la planilla</translation>
    </message>
    <message>
        <source>Drawings</source>
        <translation>Dibujos</translation>
    </message>
    <message>
        <source>Export drawing</source>
        <translation>Exportar dibujo</translation>
    </message>
    <message>
        <source>The file name must end in %1.</source>
        <translation>El nombre del archivo debe terminar en %1.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>As detail %1</source>
        <translation>Como detalle %1</translation>
    </message>
    <message>
        <source>read as %1</source>
        <translation>leído como %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::StatusBar</name>
    <message>
        <source> Vek: cutting lists for continuous beams </source>
        <translation> Vek: listas de corte de vigas continuas </translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Versión 1</translation>
    </message>
</context>
</TS>
