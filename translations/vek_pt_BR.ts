<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>vek::Refusal</name>
    <message>
        <source>                   please input all data                  </source>
        <translation>                   preencha todos os dados                  </translation>
    </message>
    <message>
        <source>the total length of the beam must be more than 0 cm</source>
        <translation>o comprimento total da viga deve ser maior que 0 cm</translation>
    </message>
    <message>
        <source>a value or a computed length is not a finite number</source>
        <translation>um valor ou um comprimento calculado não é um número finito</translation>
    </message>
    <message>
        <source>a length is too large: whole centimetres must lie between -2147483648 and 2147483647</source>
        <translation>um comprimento é grande demais: os centímetros inteiros devem estar entre -2147483648 e 2147483647</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailPicture</name>
    <message>
        <source>max(L1, L2)/4 + splice/2</source>
        <translation>max(L1, L2)/4 + traspasse/2</translation>
    </message>
    <message>
        <source>(top steel past each face of a support)</source>
        <translation>(armadura superior além de cada face do apoio)</translation>
    </message>
    <message>
        <source>splice</source>
        <translation>traspasse</translation>
    </message>
    <message>
        <source>L1/7 (at least m)</source>
        <translation>L1/7 (no mínimo m)</translation>
    </message>
    <message>
        <source>L1/5 (at least m)</source>
        <translation>L1/5 (no mínimo m)</translation>
    </message>
    <message>
        <source>m = Int(run) + rise/2, rise = depth - 5, hook = depth - 10</source>
        <translation>m = Int(avanço) + subida/2, subida = altura - 5, gancho = altura - 10</translation>
    </message>
    <message>
        <source>bottom bars lap 10 cm past the support faces; top bars keep 5 cm from the beam ends</source>
        <translation>barras inferiores 10 cm além das faces dos apoios; superiores a 5 cm das extremidades</translation>
    </message>
    <message>
        <source>DETAIL %1</source>
        <translation>DETALHE %1</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailsForm</name>
    <message>
        <source>details Can vek solve it</source>
        <translation>Detalhes que o Vek resolve</translation>
    </message>
    <message>
        <source>Vek details</source>
        <translation>Detalhes do Vek</translation>
    </message>
    <message>
        <source>SHOW DETAIL %1</source>
        <translation>VER DETALHE %1</translation>
    </message>
    <message>
        <source>bent angle = 45 if beam depth &lt; or = 60 cm</source>
        <translation>ângulo de dobra = 45 se altura da viga ≤ 60 cm</translation>
    </message>
    <message>
        <source>bent angle = 60 if beam depth &gt;  60 cm</source>
        <translation>ângulo de dobra = 60 se altura da viga &gt; 60 cm</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>ran program</source>
        <translation>iniciar o programa</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Sair do programa</translation>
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
        <translation>Ver detalhes</translation>
    </message>
    <message>
        <source>you can show all details can vek solve it .</source>
        <translation>ver todos os detalhes que o Vek resolve</translation>
    </message>
    <message>
        <source>run program</source>
        <translation>iniciar o programa</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Sair do programa</translation>
    </message>
    <message>
        <source>version </source>
        <translation>versão </translation>
    </message>
    <message>
        <source>+ Vek is useful for cuting beams steel</source>
        <translation>+ o Vek calcula o comprimento de corte das</translation>
    </message>
    <message>
        <source>bars in most Reinforcement details .</source>
        <translation>barras de vigas nos detalhes usuais.</translation>
    </message>
    <message>
        <source>(difference between beams spans shoud not be</source>
        <translation>(a diferença entre os vãos não deve</translation>
    </message>
    <message>
        <source>more than 40% )</source>
        <translation>passar de 40%)</translation>
    </message>
    <message>
        <source>+ it is preferred to adjust screen </source>
        <translation>+ recomenda-se ajustar a tela</translation>
    </message>
    <message>
        <source>resolution to</source>
        <translation>para a resolução de</translation>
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
        <translation> para ver o Vek inteiro.</translation>
    </message>
    <message>
        <source>Vek cutting lists for reinforced-concrete continuous beams</source>
        <translation>Vek – listas de corte para vigas contínuas de concreto armado</translation>
    </message>
    <message>
        <source>questions and notes: the Vek team</source>
        <translation>dúvidas e sugestões: a equipe Vek</translation>
    </message>
    <message>
        <source>December 2026</source>
        <translation>dezembro de 2026</translation>
    </message>
</context>
<context>
    <name>vek::app::VekApp</name>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>  Thank u 4 use my program , Are you Sure you Want to Exit ? </source>
        <translation>  Obrigado por usar o Vek. Deseja mesmo sair? </translation>
    </message>
    <message>
        <source>  Thank u 4 use my program </source>
        <translation>  Obrigado por usar o Vek </translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>Memória insuficiente</translation>
    </message>
    <message>
        <source>There was not enough memory to finish what you asked, so it was not done. Your project is as it was: save it, close other programs and try again.</source>
        <translation>Não houve memória suficiente para concluir o pedido, então nada foi feito. Seu projeto está como estava: salve-o, feche outros programas e tente de novo.</translation>
    </message>
    <message>
        <source>calculator</source>
        <translation>calculadora</translation>
    </message>
    <message>
        <source>No calculator program could be started. Install one of: %1.</source>
        <translation>Nenhuma calculadora pôde ser iniciada. Instale um destes programas: %1.</translation>
    </message>
    <message>
        <source>back to vek</source>
        <translation>voltar ao Vek</translation>
    </message>
</context>
<context>
    <name>vek::app::WelcomeForm</name>
    <message>
        <source>cutting and bending the steel of continuous beams</source>
        <translation>corte e dobra do aço de vigas contínuas</translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Versão 1</translation>
    </message>
</context>
<context>
    <name>vek::ui::Drawing</name>
    <message>
        <source>Bay %1</source>
        <translation>Vão %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::FrenchBarForm</name>
    <message>
        <source>ONE SPAN</source>
        <translation>1 VÃO</translation>
    </message>
    <message>
        <source>TWO SPAN</source>
        <translation>2 VÃOS</translation>
    </message>
    <message>
        <source>THREE SPAN</source>
        <translation>3 VÃOS</translation>
    </message>
    <message>
        <source>FOUR SPAN</source>
        <translation>4 VÃOS</translation>
    </message>
    <message>
        <source>FIVE SPAN</source>
        <translation>5 VÃOS</translation>
    </message>
    <message>
        <source>SIX SPAN</source>
        <translation>6 VÃOS</translation>
    </message>
    <message>
        <source>SEVEN SPAN</source>
        <translation>7 VÃOS</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erro</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memória esgotada</translation>
    </message>
    <message>
        <source> scale is out of memory </source>
        <translation> memória insuficiente para esta escala </translation>
    </message>
    <message>
        <source>Length of Splice (cm)</source>
        <translation>Traspasse (cm)</translation>
    </message>
    <message>
        <source>Beam depth (cm)</source>
        <translation>Altura da viga (cm)</translation>
    </message>
    <message>
        <source>all dimension in (cm). </source>
        <translation>medidas em (cm). </translation>
    </message>
    <message>
        <source>all dimension in   cm </source>
        <translation>medidas em   cm </translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Reduzir</translation>
    </message>
    <message>
        <source>back to show all details can vek solve it .</source>
        <translation>voltar a todos os detalhes que o Vek resolve</translation>
    </message>
    <message>
        <source>Cleer Screen</source>
        <translation>Limpar tela</translation>
    </message>
    <message>
        <source>delete all drawing</source>
        <translation>apagar todo o desenho</translation>
    </message>
    <message>
        <source>Real Length</source>
        <translation>C. real</translation>
    </message>
    <message>
        <source>SHOW DETAILS</source>
        <translation>MOSTRAR DETALHES</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Sair do programa</translation>
    </message>
    <message>
        <source>checked meening you can know  real calculate length .</source>
        <translation>marcado: mostra o comprimento calculado real</translation>
    </message>
    <message>
        <source>Total length for bent bar in bay no. </source>
        <translation>Compr. total barra dobrada vão nº </translation>
    </message>
    <message>
        <source>no.</source>
        <translation>nº</translation>
    </message>
    <message>
        <source>SOLVE AS DETAIL %1</source>
        <translation>RESOLVER COMO DETALHE %1</translation>
    </message>
    <message>
        <source>Copy cutting list</source>
        <translation>Copiar a lista de corte</translation>
    </message>
    <message>
        <source>Export drawing…</source>
        <translation>Exportar desenho…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimir…</translation>
    </message>
    <message>
        <source>Add to schedule</source>
        <translation>Adicionar à tabela de aço</translation>
    </message>
    <message>
        <source>Drawings</source>
        <translation>Desenhos</translation>
    </message>
    <message>
        <source>Export drawing</source>
        <translation>Exportar desenho</translation>
    </message>
    <message>
        <source>The file name must end in %1.</source>
        <translation>O nome do arquivo deve terminar em %1.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Não é possível gravar %1: %2</translation>
    </message>
    <message>
        <source>As detail %1</source>
        <translation>Como detalhe %1</translation>
    </message>
    <message>
        <source>read as %1</source>
        <translation>lido como %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::StatusBar</name>
    <message>
        <source> Vek: cutting lists for continuous beams </source>
        <translation> Vek: listas de corte de vigas contínuas </translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Versão 1</translation>
    </message>
</context>
</TS>
