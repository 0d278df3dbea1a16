<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="tr">
<context>
    <name>vek::Refusal</name>
    <message>
        <source>                   please input all data                  </source>
        <translation>                   lütfen tüm değerleri girin                  </translation>
    </message>
    <message>
        <source>the total length of the beam must be more than 0 cm</source>
        <translation>kirişin toplam uzunluğu 0 cm&apos;den büyük olmalıdır</translation>
    </message>
    <message>
        <source>a value or a computed length is not a finite number</source>
        <translation>bir değer ya da hesaplanan bir uzunluk sonlu bir sayı değil</translation>
    </message>
    <message>
        <source>a length is too large: whole centimetres must lie between -2147483648 and 2147483647</source>
        <translation>bir uzunluk çok büyük: tam santimetre değeri -2147483648 ile 2147483647 arasında olmalıdır</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailPicture</name>
    <message>
        <source>max(L1, L2)/4 + splice/2</source>
        <translation>max(L1, L2)/4 + bindirme/2</translation>
    </message>
    <message>
        <source>(top steel past each face of a support)</source>
        <translation>(üst donatı her mesnet yüzünden öteye)</translation>
    </message>
    <message>
        <source>splice</source>
        <translation>bindirme</translation>
    </message>
    <message>
        <source>L1/7 (at least m)</source>
        <translation>L1/7 (en az m)</translation>
    </message>
    <message>
        <source>L1/5 (at least m)</source>
        <translation>L1/5 (en az m)</translation>
    </message>
    <message>
        <source>m = Int(run) + rise/2, rise = depth - 5, hook = depth - 10</source>
        <translation>m = Int(yatay) + yükseliş/2, yükseliş = yükseklik - 5, kanca = yükseklik - 10</translation>
    </message>
    <message>
        <source>bottom bars lap 10 cm past the support faces; top bars keep 5 cm from the beam ends</source>
        <translation>alt çubuklar mesnet yüzlerini 10 cm geçer; üst çubuklar kiriş uçlarından 5 cm içeride</translation>
    </message>
    <message>
        <source>DETAIL %1</source>
        <translation>DETAY %1</translation>
    </message>
</context>
<context>
    <name>vek::app::DetailsForm</name>
    <message>
        <source>details Can vek solve it</source>
        <translation>Vek&apos;in çözdüğü detaylar</translation>
    </message>
    <message>
        <source>Vek details</source>
        <translation>Vek detayları</translation>
    </message>
    <message>
        <source>SHOW DETAIL %1</source>
        <translation>DETAY %1 GÖSTER</translation>
    </message>
    <message>
        <source>bent angle = 45 if beam depth &lt; or = 60 cm</source>
        <translation>pilye açısı = 45, kiriş yüksekliği ≤ 60 cm ise</translation>
    </message>
    <message>
        <source>bent angle = 60 if beam depth &gt;  60 cm</source>
        <translation>pilye açısı = 60, kiriş yüksekliği &gt; 60 cm ise</translation>
    </message>
    <message>
        <source>Main menu</source>
        <translation>Ana menü</translation>
    </message>
    <message>
        <source>ran program</source>
        <translation>programı çalıştır</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Çıkış</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Programdan çık</translation>
    </message>
</context>
<context>
    <name>vek::app::MainForm</name>
    <message>
        <source>Vek  program</source>
        <translation>Vek  programı</translation>
    </message>
    <message>
        <source>Show details</source>
        <translation>Detaylar</translation>
    </message>
    <message>
        <source>you can show all details can vek solve it .</source>
        <translation>Vek&apos;in çözdüğü tüm detayları göster</translation>
    </message>
    <message>
        <source>run program</source>
        <translation>programı çalıştır</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Çıkış</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Programdan çık</translation>
    </message>
    <message>
        <source>version </source>
        <translation>sürüm </translation>
    </message>
    <message>
        <source>+ Vek is useful for cuting beams steel</source>
        <translation>+ Vek, kiriş donatısının kesim boylarını</translation>
    </message>
    <message>
        <source>bars in most Reinforcement details .</source>
        <translation>yaygın donatı detaylarında hesaplar.</translation>
    </message>
    <message>
        <source>(difference between beams spans shoud not be</source>
        <translation>(açıklıklar arasındaki fark en fazla</translation>
    </message>
    <message>
        <source>more than 40% )</source>
        <translation>%40 olmalıdır)</translation>
    </message>
    <message>
        <source>+ it is preferred to adjust screen </source>
        <translation>+ ekran çözünürlüğünü</translation>
    </message>
    <message>
        <source>resolution to</source>
        <translation>şuna ayarlayın:</translation>
    </message>
    <message>
        <source>(1024 *768</source>
        <translation>(1024 *768</translation>
    </message>
    <message>
        <source>pixels )</source>
        <translation>piksel)</translation>
    </message>
    <message>
        <source> you can see all vek front .</source>
        <translation> böylece Vek tam görünür.</translation>
    </message>
    <message>
        <source>Vek cutting lists for reinforced-concrete continuous beams</source>
        <translation>Vek – betonarme sürekli kirişler için kesim listeleri</translation>
    </message>
    <message>
        <source>questions and notes: the Vek team</source>
        <translation>soru ve notlar: Vek ekibi</translation>
    </message>
    <message>
        <source>December 2026</source>
        <translation>Aralık 2026</translation>
    </message>
</context>
<context>
    <name>vek::app::VekApp</name>
    <message>
        <source>Exit</source>
        <translation>Çıkış</translation>
    </message>
    <message>
        <source>  Thank u 4 use my program , Are you Sure you Want to Exit ? </source>
        <translation>  Vek&apos;i kullandığınız için teşekkürler. Çıkmak istediğinizden emin misiniz? </translation>
    </message>
    <message>
        <source>  Thank u 4 use my program </source>
        <translation>  Vek&apos;i kullandığınız için teşekkürler </translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>Yetersiz bellek</translation>
    </message>
    <message>
        <source>There was not enough memory to finish what you asked, so it was not done. Your project is as it was: save it, close other programs and try again.</source>
        <translation>İstediğinizi bitirmeye yetecek bellek yoktu, bu yüzden yapılmadı. Projeniz olduğu gibi duruyor: kaydedin, başka programları kapatın ve yeniden deneyin.</translation>
    </message>
    <message>
        <source>calculator</source>
        <translation>hesap makinesi</translation>
    </message>
    <message>
        <source>No calculator program could be started. Install one of: %1.</source>
        <translation>Hiçbir hesap makinesi programı başlatılamadı. Şunlardan birini kurun: %1.</translation>
    </message>
    <message>
        <source>back to vek</source>
        <translation>Vek&apos;e dön</translation>
    </message>
</context>
<context>
    <name>vek::app::WelcomeForm</name>
    <message>
        <source>cutting and bending the steel of continuous beams</source>
        <translation>sürekli kirişlerin donatısını kesme ve bükme</translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Sürüm 1</translation>
    </message>
</context>
<context>
    <name>vek::ui::Drawing</name>
    <message>
        <source>Bay %1</source>
        <translation>Açıklık %1</translation>
    </message>
</context>
<context>
    <name>vek::ui::FrenchBarForm</name>
    <message>
        <source>ONE SPAN</source>
        <translation>1 AÇIKLIK</translation>
    </message>
    <message>
        <source>TWO SPAN</source>
        <translation>2 AÇIKLIK</translation>
    </message>
    <message>
        <source>THREE SPAN</source>
        <translation>3 AÇIKLIK</translation>
    </message>
    <message>
        <source>FOUR SPAN</source>
        <translation>4 AÇIKLIK</translation>
    </message>
    <message>
        <source>FIVE SPAN</source>
        <translation>5 AÇIKLIK</translation>
    </message>
    <message>
        <source>SIX SPAN</source>
        <translation>6 AÇIKLIK</translation>
    </message>
    <message>
        <source>SEVEN SPAN</source>
        <translation>7 AÇIKLIK</translation>
    </message>
    <message>
        <source>error</source>
        <translation>hata</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>bellek yetersiz</translation>
    </message>
    <message>
        <source> scale is out of memory </source>
        <translation> bu ölçek için bellek yetersiz </translation>
    </message>
    <message>
        <source>Length of Splice (cm)</source>
        <translation>Bindirme boyu (cm)</translation>
    </message>
    <message>
        <source>Beam depth (cm)</source>
        <translation>Kiriş yüksekliği (cm)</translation>
    </message>
    <message>
        <source>all dimension in (cm). </source>
        <translation>tüm ölçüler (cm). </translation>
    </message>
    <message>
        <source>all dimension in   cm </source>
        <translation>tüm ölçüler   cm </translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Yakınlaştır</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Uzaklaştır</translation>
    </message>
    <message>
        <source>back to show all details can vek solve it .</source>
        <translation>Vek&apos;in çözdüğü tüm detaylara dön</translation>
    </message>
    <message>
        <source>Cleer Screen</source>
        <translation>Ekranı temizle</translation>
    </message>
    <message>
        <source>delete all drawing</source>
        <translation>tüm çizimi sil</translation>
    </message>
    <message>
        <source>Real Length</source>
        <translation>Gerçek boy</translation>
    </message>
    <message>
        <source>SHOW DETAILS</source>
        <translation>DETAYLARI GÖSTER</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Çıkış</translation>
    </message>
    <message>
        <source>Exit program</source>
        <translation>Programdan çık</translation>
    </message>
    <message>
        <source>checked meening you can know  real calculate length .</source>
        <translation>işaretliyse gerçek hesaplanan boy gösterilir</translation>
    </message>
    <message>
        <source>Total length for bent bar in bay no. </source>
        <translation>Açıklıktaki pilyenin toplam boyu, no. </translation>
    </message>
    <message>
        <source>no.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>SOLVE AS DETAIL %1</source>
        <translation>DETAY %1 OLARAK ÇÖZ</translation>
    </message>
    <message>
        <source>Copy cutting list</source>
        <translation>Kesim listesini kopyala</translation>
    </message>
    <message>
        <source>Export drawing…</source>
        <translation>Çizimi dışa aktar…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Yazdır…</translation>
    </message>
    <message>
        <source>Add to schedule</source>
        <translation>Donatı listesine ekle</translation>
    </message>
    <message>
        <source>Drawings</source>
        <translation>Çizimler</translation>
    </message>
    <message>
        <source>Export drawing</source>
        <translation>Çizimi dışa aktar</translation>
    </message>
    <message>
        <source>The file name must end in %1.</source>
        <translation>Dosya adı %1 ile bitmelidir.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 yazılamıyor: %2</translation>
    </message>
    <message>
        <source>As detail %1</source>
        <translation>Detay %1 olarak</translation>
    </message>
    <message>
        <source>read as %1</source>
        <translation>%1 olarak okundu</translation>
    </message>
</context>
<context>
    <name>vek::ui::StatusBar</name>
    <message>
        <source> Vek: cutting lists for continuous beams </source>
        <translation> Vek: sürekli kirişler için kesim listeleri </translation>
    </message>
    <message>
        <source>Vertion 1</source>
        <translation>Sürüm 1</translation>
    </message>
</context>
</TS>
