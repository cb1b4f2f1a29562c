<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="tr_TR">
<context>
    <name>sev::AppSetup</name>
    <message>
        <source>Programın görünümü yüklenemedi: %1</source>
        <translation>The program&apos;s look could not be loaded: %1</translation>
    </message>
</context>
<context>
    <name>sev::ChangePanel</name>
    <message>
        <source>NOTA DEĞİŞTİR</source>
        <translation>CHANGE NOTE</translation>
    </message>
    <message>
        <source>Değişecek Nota:</source>
        <translation>Note to change:</translation>
    </message>
    <message>
        <source>Yeni Nota</source>
        <translation>New note</translation>
    </message>
    <message>
        <source>Di&amp;nle</source>
        <extracomment>Plays the note that is to be changed; the two listen buttons differ in their accelerator.</extracomment>
        <translation>&amp;Listen</translation>
    </message>
    <message>
        <source>Dinl&amp;e</source>
        <extracomment>Plays the note chosen to replace it.</extracomment>
        <translation>Li&amp;sten</translation>
    </message>
    <message>
        <source>&amp;DEĞİŞTİR</source>
        <translation>C&amp;HANGE</translation>
    </message>
    <message>
        <source>&amp;VAZGEÇ</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>sev::CommandLine</name>
    <message>
        <source>Kullanım: sevrinto [DOSYA]
          sevrinto --export [--no-fit] LİSTE ÇIKTI

Bilgisayar klavyesiyle çalınan bir saz.

DOSYA bir nota listesi (*.znl), bir MIDI dosyası (*.mid, *.midi) ya da bir MusicXML
dosyası (*.musicxml, *.xml, *.mxl) olabilir;
pencere onu açarak başlar.

  --export LİSTE ÇIKTI  pencere açmadan LİSTE&apos;yi (nota listesi, MIDI ya da MusicXML)
                        ÇIKTI&apos;ya yazar; türü ÇIKTI&apos;nın uzantısından anlaşılır:
                        .wav ya da .flac (ses, 48 kHz, 16 bit, stereo), .mid (MIDI),
                        .znl (nota listesi). MIDI ve MusicXML ezgileri sazın
                        perdelerine uydurulur (aktarım, ahenk, notaların koma
                        ayarları) ve nasıl uydurulduğu yazılır; bir MIDI çıktısı
                        uydurulmuş perdeleri taşır.
  --no-fit              --export ile: uydurmadan, her notayı ayarlardaki akortla
                        tablodaki en yakın notaya taşır
  --help                bu yardımı gösterir
  --version             sürümü gösterir

Çıkış kodu: başarıda 0, hatada 1 (hata iletisi standart hata çıkışına yazılır;
yarım bir dosya bırakılmaz).
</source>
        <extracomment>The command line&apos;s --help. Keep the option names; the words in capitals name the arguments.</extracomment>
        <translation>Usage: sevrinto [FILE]
       sevrinto --export [--no-fit] LIST OUTPUT

A saz played on the computer keyboard.

FILE can be a note list (*.znl), a MIDI file (*.mid, *.midi) or a MusicXML
file (*.musicxml, *.xml, *.mxl);
the window starts with it open.

  --export LIST OUTPUT  writes LIST (a note list, MIDI or MusicXML) to OUTPUT
                        without opening a window; the kind follows OUTPUT&apos;s
                        extension: .wav or .flac (sound, 48 kHz, 16 bit,
                        stereo), .mid (MIDI), .znl (note list). MIDI and
                        MusicXML tunes are fitted to the frets of the saz
                        (transposition, ahenk, the notes&apos; koma settings) and
                        how they were fitted is printed; a MIDI output carries
                        the fitted frets.
  --no-fit              with --export: no fitting; each note goes to the
                        nearest note of the table, in the tuning of the settings
  --help                shows this help
  --version             shows the version

Exit code: 0 on success, 1 on error (the error message goes to standard error;
no half-written file is left behind).
</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: bilinmeyen çıktı türü; ÇIKTI .wav, .flac, .mid ya da .znl ile bitmeli.</source>
        <translation>&quot;%1&quot;: unknown output type; OUTPUT must end in .wav, .flac, .mid or .znl.</translation>
    </message>
    <message>
        <source>%1 nota, tablodaki en yakın notaya taşındı.</source>
        <translation>%1 notes moved to the nearest note of the table.</translation>
    </message>
    <message>
        <source>Bellek yetersiz.</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>--export iki dosya adı ister: --export [--no-fit] LİSTE ÇIKTI (bkz. sevrinto --help)</source>
        <translation>--export needs two file names: --export [--no-fit] LIST OUTPUT (see sevrinto --help)</translation>
    </message>
    <message>
        <source>bilinmeyen seçenek &quot;%1&quot; (bkz. sevrinto --help)</source>
        <translation>unknown option &quot;%1&quot; (see sevrinto --help)</translation>
    </message>
</context>
<context>
    <name>sev::DocumentCommands</name>
    <message>
        <source>Sevrinto Nota Listesi (*.Znl *.znl)</source>
        <translation>Sevrinto Note List (*.Znl *.znl)</translation>
    </message>
    <message>
        <source>MIDI Dosyası (*.mid *.midi)</source>
        <translation>MIDI File (*.mid *.midi)</translation>
    </message>
    <message>
        <source>MusicXML Dosyası (*.musicxml *.xml *.mxl)</source>
        <translation>MusicXML File (*.musicxml *.xml *.mxl)</translation>
    </message>
    <message>
        <source>WAV Ses Dosyası (*.wav);;FLAC Ses Dosyası (*.flac)</source>
        <translation>WAV Sound File (*.wav);;FLAC Sound File (*.flac)</translation>
    </message>
    <message>
        <source>Metin Belgesi (*.txt)</source>
        <translation>Text Document (*.txt)</translation>
    </message>
    <message>
        <source>Listede Değiştirilecek Nota Bulunamadı...</source>
        <translation>There is no note in the list to change...</translation>
    </message>
    <message>
        <source>%1 Açıldı... Taşınan Nota: %2</source>
        <extracomment>%1 is the file&apos;s kind (MIDI, MusicXML), %2 how many notes moved to the nearest note of the pad.</extracomment>
        <translation>%1 opened... Notes moved: %2</translation>
    </message>
    <message>
        <source>Listedeki Notalar Temizlenecek. Devam mı?</source>
        <translation>The notes in the list will be cleared. Go on?</translation>
    </message>
    <message>
        <source>Yeni</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Aç</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Notada birden çok bölüm var. Hangisi açılsın?</source>
        <translation>The score has more than one part. Which one should open?</translation>
    </message>
    <message>
        <source>Ezgi sazın perdelerine uyduruldu:<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Uydurulan akort (ahenk ve perdeler) alınsın mı? Hayır derseniz her nota bugünkü akortta en yakın notaya taşınır.</source>
        <translation>The tune was fitted to the saz&apos;s frets:<byte value="xd"/>%1<byte value="xd"/><byte value="xd"/>Take the fitted tuning (ahenk and frets)? If you say no, every note moves to the nearest note of the current tuning.</translation>
    </message>
    <message>
        <source>UYARI</source>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>Kaydet</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Ses Dosyası Olarak Kaydet</source>
        <translation>Save as Sound File</translation>
    </message>
    <message>
        <source>MIDI Olarak Kaydet</source>
        <translation>Save as MIDI</translation>
    </message>
    <message>
        <source>MIDI Dosyası (*.mid)</source>
        <translation>MIDI File (*.mid)</translation>
    </message>
    <message>
        <source>Nota Göründüğü Gibi Kaydet</source>
        <translation>Save Notes as Shown</translation>
    </message>
    <message>
        <source>Seçili Nota Bulunamadı...</source>
        <translation>No note is selected...</translation>
    </message>
    <message>
        <source>Listede Hiçbir Nota Bulunamadı...</source>
        <translation>There are no notes in the list...</translation>
    </message>
    <message>
        <source>Silinecek Notayı Seçmelisiniz...</source>
        <translation>Select the note to delete...</translation>
    </message>
    <message>
        <source>SABİT DEĞİŞİMİ</source>
        <translation>TIME STEP</translation>
    </message>
    <message>
        <source>Sabit Artırma-Azaltma Sayısını 1 - 1000 Arası Giriniz.</source>
        <translation>Enter the step to add or take away, from 1 to 1000.</translation>
    </message>
</context>
<context>
    <name>sev::ErrorText</name>
    <message>
        <source>Diskte yer kalmadı</source>
        <translation>No space left on the disk</translation>
    </message>
    <message>
        <source>Disk kotası doldu</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Dosya boyutu sınırı aşıldı</source>
        <translation>File size limit exceeded</translation>
    </message>
    <message>
        <source>Erişim izni yok</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Dosya sistemi salt okunur</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Böyle bir dosya ya da klasör yok</source>
        <translation>No such file or folder</translation>
    </message>
    <message>
        <source>Yolun bir parçası klasör değil</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>Bu bir klasör</source>
        <translation>This is a folder</translation>
    </message>
    <message>
        <source>Giriş/çıkış hatası</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Dosya adı çok uzun</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Açık dosya sınırına ulaşıldı</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Bellek yetersiz</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Dosya kullanımda</source>
        <translation>File in use</translation>
    </message>
    <message>
        <source>Sistem hatası %1 (%2)</source>
        <translation>System error %1 (%2)</translation>
    </message>
    <message>
        <source>. Eski dosya olduğu gibi duruyor</source>
        <translation>. The old file is as it was</translation>
    </message>
    <message>
        <source>Sıradan bir dosya değil</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>Klasöre yazılamıyor (%1)</source>
        <translation>The folder cannot be written to (%1)</translation>
    </message>
    <message>
        <source>. Eski dosya, bozulmasın diye yerinde değiştirilmedi</source>
        <translation>. The old file was not changed in place, so that it would not be damaged</translation>
    </message>
    <message>
        <source>%1 (veriler diske yazılamadı)</source>
        <translation>%1 (the data could not be written to the disk)</translation>
    </message>
    <message>
        <source>%1 (yeni dosya yerine konamadı)</source>
        <translation>%1 (the new file could not be put in place)</translation>
    </message>
    <message>
        <source>%1 (dosya yazıldı, ancak klasördeki değişiklik diske işlenemedi)</source>
        <translation>%1 (the file was written, but the change to its folder could not be written to the disk)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; dosyası oluşturulamıyor. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; geçerli bir tamsayı değeri değil</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Liste dizini sınırların dışında (%1)</source>
        <translation>List index out of bounds (%1)</translation>
    </message>
    <message>
        <source>&apos;%1&apos; geçerli bir renk değeri değil</source>
        <translation>&apos;%1&apos; is not a valid colour value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; için geçersiz veri türü</source>
        <translation>Invalid data type for &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; dosyası açılamıyor. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; okunabilir bir MIDI dosyası değil. %2</source>
        <translation>&quot;%1&quot; is not a MIDI file that can be read. %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; okunabilir bir MusicXML dosyası değil. %2</source>
        <translation>&quot;%1&quot; is not a MusicXML file that can be read. %2</translation>
    </message>
    <message>
        <source>Ses dosyası yazılamıyor. %1</source>
        <translation>The sound file cannot be written. %1</translation>
    </message>
    <message>
        <source>Ayarlar kaydedilemedi. %1</source>
        <translation>The settings could not be saved. %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>sev::Exports</name>
    <message>
        <source>Bellek yetersiz</source>
        <translation>Out of memory</translation>
    </message>
</context>
<context>
    <name>sev::FileType</name>
    <message>
        <source>Sevrinto Nota Listesi</source>
        <translation>Sevrinto note list</translation>
    </message>
</context>
<context>
    <name>sev::FileTypeCommand</name>
    <message>
        <source>
İŞLEM TAMAMLANDI. 

Simgelerin Görüntülerinin Güncellenmesi için 
Bilgisayarınızı Yeniden başlatmanız yeterli olacaktır.</source>
        <translation>
DONE. 

To see the icons updated, 
restarting your computer is enough.</translation>
    </message>
    <message>
        <source>Dosya türü tanıtılamadı. Yazılamayanlar:</source>
        <translation>The file type could not be registered. Not written:</translation>
    </message>
</context>
<context>
    <name>sev::FileTypeRegistration</name>
    <message>
        <source>geçersiz dosya türü</source>
        <translation>invalid file type</translation>
    </message>
    <message>
        <source>%1 kaynağı okunamadı</source>
        <translation>the resource %1 could not be read</translation>
    </message>
    <message>
        <source>süre aşımı</source>
        <translation>timed out</translation>
    </message>
    <message>
        <source>çıkış kodu %1</source>
        <translation>exit code %1</translation>
    </message>
    <message>
        <source>%1 klasörü oluşturulamadı</source>
        <translation>the folder %1 could not be created</translation>
    </message>
    <message>
        <source>değiştirilmedi, çünkü yukarıdaki dosyalar yazılamadı</source>
        <translation>not changed, as the files above could not be written</translation>
    </message>
</context>
<context>
    <name>sev::KeyDialog</name>
    <message>
        <source>Tuş Kısayol Atamaları</source>
        <translation>Key Assignments</translation>
    </message>
    <message>
        <source>Bitiş</source>
        <extracomment>The key that ends a recording; the pad names it BİTİŞ in every language.</extracomment>
        <translation>BİTİŞ</translation>
    </message>
    <message>
        <source>&amp;Kaydet</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Varsayılan</source>
        <translation>&amp;Defaults</translation>
    </message>
    <message>
        <source>Çı&amp;kış</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Not: F1, F2, F3....... Tuş Sıralamasına
atama yapmayınız. Bu kısımlar
kullanılmaktadır.</source>
        <translation>Note: do not assign F1, F2, F3.......
to the notes. These keys
are in use.</translation>
    </message>
    <message>
        <source>Dikkat: Windows 7 ve üzeri işletim sistemlerinde, program YÖNETİCİ OLARAK çalıştırılmadığında, ayarlar kayıt edilemeyebilir !</source>
        <translation>Caution: on Windows 7 and later, the settings may not be saved when the program is not run AS ADMINISTRATOR!</translation>
    </message>
</context>
<context>
    <name>sev::LearningCommands</name>
    <message>
        <source>Yok</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Her Turda %1</source>
        <translation>%1 Each Round</translation>
    </message>
    <message>
        <source>Listede Hiçbir Nota Bulunamadı...</source>
        <translation>No Notes Found in the List...</translation>
    </message>
    <message>
        <source>Birlikte Çal: hazır ol...</source>
        <translation>Play Along: get ready...</translation>
    </message>
    <message>
        <source>Yanlış: %1 · sıradaki %2</source>
        <translation>Wrong: %1 · next %2</translation>
    </message>
    <message>
        <source>Yanlış nota</source>
        <translation>Wrong note</translation>
    </message>
    <message>
        <source>Adım Adım Öğren: %1</source>
        <translation>Learn Step by Step: %1</translation>
    </message>
</context>
<context>
    <name>sev::MainWindow</name>
    <message>
        <source>&amp;Otomatik Kayıt Yap</source>
        <translation>&amp;Auto Record</translation>
    </message>
    <message>
        <source>Durum :</source>
        <extracomment>The status line&apos;s caption before anything has happened.</extracomment>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Toplam nota Sayısı :</source>
        <translation>Total notes:</translation>
    </message>
    <message>
        <source>Menü</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Çal</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Dur</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Liste</source>
        <translation>List</translation>
    </message>
    <message>
        <source>Çalınan nota listesi</source>
        <translation>List of the played notes</translation>
    </message>
    <message>
        <source>Yeni</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Aç</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Kaydet</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>ZV</source>
        <extracomment>The about button&apos;s short caption, the program&apos;s initials.</extracomment>
        <translation>ZV</translation>
    </message>
    <message>
        <source>(%1)Dosyası bulunamıyor..!</source>
        <extracomment>A file named on the command line is missing; %1 is its name.</extracomment>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>DUR</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Şu An Kayıt Modundasınız.<byte value="xd"/><byte value="xd"/>Çıkmak istediğinizden emin misiniz?</source>
        <translation>You are recording.<byte value="xd"/><byte value="xd"/>Do you really want to quit?</translation>
    </message>
    <message>
        <source>UYARI</source>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>Toplam Nota Sayısı : %1</source>
        <translation>Total notes: %1</translation>
    </message>
    <message>
        <source>Hata</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1
Kısayol -&gt; %2 (%3)</source>
        <extracomment>A note button&apos;s hint: %1 the note&apos;s pitch, %2 the stored key value, %3 the key&apos;s name.</extracomment>
        <translation>%1
Shortcut -&gt; %2 (%3)</translation>
    </message>
</context>
<context>
    <name>sev::Menu</name>
    <message>
        <source>%%1</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>Geri Al</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Yinele</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Öğren</source>
        <translation>Learn</translation>
    </message>
    <message>
        <source>Öğrenmeyi Bitir</source>
        <translation>End the Lesson</translation>
    </message>
    <message>
        <source>Döngüde Hızlan</source>
        <translation>Speed Up in the Loop</translation>
    </message>
    <message>
        <source>Metronom</source>
        <translation>Metronome</translation>
    </message>
    <message>
        <source>Usul</source>
        <translation>Usul</translation>
    </message>
    <message>
        <source>Tempo...</source>
        <translation>Tempo...</translation>
    </message>
    <message>
        <source>Tempo Yavaşlat</source>
        <translation>Slower Tempo</translation>
    </message>
    <message>
        <source>Tempo Hızlandır</source>
        <translation>Faster Tempo</translation>
    </message>
    <message>
        <source>Metronom Sesi</source>
        <translation>Metronome Volume</translation>
    </message>
    <message>
        <source>Sayım Öncesi</source>
        <translation>Count-In</translation>
    </message>
    <message>
        <source>Sayarak Kayda Başla</source>
        <translation>Record After a Count-In</translation>
    </message>
    <message>
        <source>Çalma Hızı</source>
        <translation>Playback Speed</translation>
    </message>
    <message>
        <source>Yavaşlat</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>Hızlandır</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>Döngü</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Döngü Başını İşaretle</source>
        <translation>Mark the Loop&apos;s Start</translation>
    </message>
    <message>
        <source>Döngü Sonunu İşaretle</source>
        <translation>Mark the Loop&apos;s End</translation>
    </message>
    <message>
        <source>Döngü İşaretlerini Kaldır</source>
        <translation>Clear the Loop Marks</translation>
    </message>
    <message>
        <source>Aç</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Durdur</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Klavye Tuş Ayarlaması...</source>
        <translation>Keyboard Keys...</translation>
    </message>
    <message>
        <source>Ses Ayarları...</source>
        <translation>Sound Settings...</translation>
    </message>
    <message>
        <source>Akort Ayarları...</source>
        <translation>Tuning Settings...</translation>
    </message>
    <message>
        <source>Yeni Sürüm Kontrolü Yap...</source>
        <translation>Check for a New Version...</translation>
    </message>
    <message>
        <source>Programcı...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Yardım...</source>
        <translation>Help...</translation>
    </message>
    <message>
        <source>Çıkış</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Liste Gizle / Göster</source>
        <translation>Hide / Show the List</translation>
    </message>
    <message>
        <source>Değiştir</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Araya Ekle</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Seçili Nota Sil</source>
        <translation>Delete the Selected Note</translation>
    </message>
    <message>
        <source>Nota Dönüştür</source>
        <translation>Convert Notes</translation>
    </message>
    <message>
        <source>Zaman + 500</source>
        <translation>Time + 500</translation>
    </message>
    <message>
        <source>Zaman - 500</source>
        <translation>Time - 500</translation>
    </message>
    <message>
        <source>Tüm Nota + 500</source>
        <translation>All Notes + 500</translation>
    </message>
    <message>
        <source>Tüm Nota - 500</source>
        <translation>All Notes - 500</translation>
    </message>
    <message>
        <source>Tüm Zamanları Sıfırla</source>
        <translation>Reset All Times</translation>
    </message>
    <message>
        <source>Ayarlar</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Kenar Çizgileri</source>
        <translation>Frame Lines</translation>
    </message>
    <message>
        <source>İleti Renkleri</source>
        <translation>Message Colours</translation>
    </message>
    <message>
        <source>Zemin Rengi</source>
        <translation>Background Colour</translation>
    </message>
    <message>
        <source>Buton Yazı Rengi</source>
        <translation>Button Text Colour</translation>
    </message>
    <message>
        <source>Buton Zemin Rengi</source>
        <translation>Button Face Colour</translation>
    </message>
    <message>
        <source>Liste Zemin Rengi</source>
        <translation>List Background Colour</translation>
    </message>
    <message>
        <source>Liste Yazı Rengi</source>
        <translation>List Text Colour</translation>
    </message>
    <message>
        <source>Varsayılan Renk Ayarları</source>
        <translation>Default Colours</translation>
    </message>
    <message>
        <source>Form B/K</source>
        <translation>Window Taller / Shorter</translation>
    </message>
    <message>
        <source>Dosya Türü Tanıt (*.znl)</source>
        <translation>Register the File Type (*.znl)</translation>
    </message>
    <message>
        <source>Yürüt</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Notaları Çal</source>
        <translation>Play the Notes</translation>
    </message>
    <message>
        <source>Çalma İşlemini Bitir</source>
        <translation>End Playback</translation>
    </message>
    <message>
        <source>Kayıt İşlemini Durdur</source>
        <translation>Stop Recording</translation>
    </message>
    <message>
        <source>Dosya</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Yeni</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Aç...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>Kaydet...</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>Nota Göründüğü Gibi Kaydet</source>
        <translation>Save the Notes as Shown</translation>
    </message>
    <message>
        <source>Ses Dosyası Olarak Kaydet...</source>
        <translation>Save as a Sound File...</translation>
    </message>
    <message>
        <source>MIDI Olarak Kaydet...</source>
        <translation>Save as MIDI...</translation>
    </message>
    <message>
        <source>Nota İşlemleri</source>
        <translation>Note Edits</translation>
    </message>
    <message>
        <source>Nota Zaman İşlemleri</source>
        <translation>Note Times</translation>
    </message>
    <message>
        <source>Renk Ayarları</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Form Görünümü</source>
        <translation>Window View</translation>
    </message>
    <message>
        <source>Adım Adım Öğren</source>
        <translation>Learn Step by Step</translation>
    </message>
    <message>
        <source>Birlikte Çal</source>
        <translation>Play Along</translation>
    </message>
    <message>
        <source>Birlikte Çalarken Notalar</source>
        <translation>Notes While Playing Along</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Kısık</source>
        <translation>Quiet</translation>
    </message>
    <message>
        <source>Sessiz</source>
        <translation>Silent</translation>
    </message>
</context>
<context>
    <name>sev::MetronomeCommands</name>
    <message>
        <source>Yok</source>
        <extracomment>Cycles of the usul counted before a recording.</extracomment>
        <translation>None</translation>
    </message>
    <message>
        <source>1 Devir</source>
        <translation>1 Cycle</translation>
    </message>
    <message>
        <source>%1 Devir</source>
        <translation>%1 Cycles</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Dakikada vuruş (%1–%2):</source>
        <translation>Beats a minute (%1–%2):</translation>
    </message>
    <message>
        <source>Tempo %1 ile %2 arasında olmalı.</source>
        <translation>The tempo must be between %1 and %2.</translation>
    </message>
    <message>
        <source>Sayım: %1 devir, sonra kayıt...</source>
        <translation>Counting in: %1 cycles, then recording...</translation>
    </message>
    <message>
        <source>Kayıt yapılıyor... DUR</source>
        <translation>Recording... STOP</translation>
    </message>
</context>
<context>
    <name>sev::MidiFile</name>
    <message>
        <source>Bellek yetersiz</source>
        <translation>Out of memory</translation>
    </message>
</context>
<context>
    <name>sev::MusicXml</name>
    <message>
        <source>İçinde bir partisyon yok.</source>
        <translation>It holds no score.</translation>
    </message>
    <message>
        <source>Zamana göre (timewise) yazılmış partisyonlar okunmaz; partisyonu partilere göre (partwise) kaydedin.</source>
        <translation>Timewise scores are not read; save the score as partwise.</translation>
    </message>
    <message>
        <source>Bir MusicXML partisyonu değil.</source>
        <translation>It is not a MusicXML score.</translation>
    </message>
    <message>
        <source>%1 (satır %2)</source>
        <translation>%1 (line %2)</translation>
    </message>
    <message>
        <source>Hiç partisi yok.</source>
        <translation>It has no part.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; adlı bir partisi yok.</source>
        <translation>It has no part &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Tekrarları hiç bitmiyor.</source>
        <translation>Its repeats never end.</translation>
    </message>
    <message>
        <source>Bir yıldan uzun sürüyor.</source>
        <translation>It lasts longer than a year.</translation>
    </message>
    <message>
        <source>Bellek yetersiz.</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>Sıkıştırılmış bir MusicXML dosyası değil (%1).</source>
        <translation>It is not a compressed MusicXML file (%1).</translation>
    </message>
    <message>
        <source>Partisyonu çok büyük.</source>
        <translation>Its score is too large.</translation>
    </message>
    <message>
        <source>Partisyonu açılamıyor.</source>
        <translation>Its score cannot be unpacked.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; partisyonu eksik.</source>
        <translation>Its score &quot;%1&quot; is missing.</translation>
    </message>
</context>
<context>
    <name>sev::PlaybackCommands</name>
    <message>
        <source>Kayıt yapılıyor... DUR</source>
        <extracomment>The status while notes are recorded; clicking the status stops it.</extracomment>
        <translation>Recording... STOP</translation>
    </message>
    <message>
        <source>Serbest...(Kayıt Yok)</source>
        <translation>Free play (not recording)</translation>
    </message>
    <message>
        <source>Kayıt İşlemi Tamamlandı</source>
        <translation>Recording finished</translation>
    </message>
    <message>
        <source>İşlem Durduruldu...</source>
        <translation>Stopped...</translation>
    </message>
    <message>
        <source>İşlem Tamamlandı...</source>
        <translation>Done...</translation>
    </message>
    <message>
        <source>Şu An Kayıt Modundasınız.<byte value="xd"/><byte value="xd"/>Kayıt İşlemini Otomatik Durdurmak ve İşleme Devam Etmek İstiyormusunuz.</source>
        <translation>You are recording.<byte value="xd"/><byte value="xd"/>Stop the recording and go on?</translation>
    </message>
    <message>
        <source>UYARI</source>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>Notalar Çalınıyor...</source>
        <translation>Playing the notes...</translation>
    </message>
    <message>
        <source>Notalar Çalınıyor... (%%1, Döngü)</source>
        <extracomment>%1 is the playing speed in percent, shown as %100</extracomment>
        <translation>Playing the notes... (%1%, loop)</translation>
    </message>
    <message>
        <source>Notalar Çalınıyor... (%%1)</source>
        <translation>Playing the notes... (%1%)</translation>
    </message>
    <message>
        <source>Listede Hiçbir Nota Bulunamadı...</source>
        <translation>There are no notes in the list...</translation>
    </message>
    <message>
        <source>Seçili Nota Bulunamadı...</source>
        <translation>No note is selected...</translation>
    </message>
</context>
<context>
    <name>sev::PracticeTexts</name>
    <message>
        <source>Hız %1</source>
        <translation>Speed %1</translation>
    </message>
    <message>
        <source>Döngü</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>son</source>
        <extracomment>The last line of the list, as the end of a loop.</extracomment>
        <translation>end</translation>
    </message>
    <message>
        <source>Döngü %1–%2</source>
        <translation>Loop %1–%2</translation>
    </message>
    <message>
        <source> (+%1/tur)</source>
        <translation> (+%1/round)</translation>
    </message>
    <message>
        <source>Usul: %1</source>
        <translation>Usul: %1</translation>
    </message>
    <message>
        <source>%1 sn</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 dk %2 sn</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>tam zamanında</source>
        <translation>on time</translation>
    </message>
    <message>
        <source>+%1 ms geç</source>
        <translation>+%1 ms late</translation>
    </message>
    <message>
        <source>%1 ms erken</source>
        <translation>%1 ms early</translation>
    </message>
    <message>
        <source>bitti</source>
        <translation>finished</translation>
    </message>
    <message>
        <source>durduruldu</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>Adım Adım Öğren %1: %2 nota, yanlış basış %3, süre %4</source>
        <translation>Learn Step by Step %1: %2 notes, wrong presses: %3, time %4</translation>
    </message>
    <message>
        <source>Birlikte Çal: %1 nota · tutan %2, kaçan %3, yanlış basış %4</source>
        <translation>Play Along: %1 notes · hit %2, missed %3, wrong presses: %4</translation>
    </message>
    <message>
        <source> · ortalama %1 ms, sapma %2 ms</source>
        <translation> · mean %1 ms, spread %2 ms</translation>
    </message>
</context>
<context>
    <name>sev::Program</name>
    <message>
        <source>Web sayfası açılamadı: %1
Adresi tarayıcınıza kendiniz yazabilirsiniz.</source>
        <translation>The web page could not be opened: %1
You can type the address into your browser yourself.</translation>
    </message>
</context>
<context>
    <name>sev::SettingsStore</name>
    <message>
        <source>Geçici klasör oluşturulamadı (%1)</source>
        <translation>The temporary folder could not be created (%1)</translation>
    </message>
    <message>
        <source>Geçici dosya yazılamadı</source>
        <translation>The temporary file could not be written</translation>
    </message>
    <message>
        <source>Geçici dosya eksik yazıldı</source>
        <translation>The temporary file was written incompletely</translation>
    </message>
    <message>
        <source>Kayıt defterine yazılamadı</source>
        <translation>The registry could not be written to</translation>
    </message>
    <message>
        <source>%1 klasörü oluşturulamadı</source>
        <translation>The folder %1 could not be created</translation>
    </message>
</context>
<context>
    <name>sev::Smf</name>
    <message>
        <source>bir olayın zaman aralığı</source>
        <translation>an event&apos;s delta time</translation>
    </message>
    <message>
        <source>Bir olayın durum baytının yerinde 0x%1 veri baytı duruyor.</source>
        <translation>A data byte 0x%1 stands where an event&apos;s status belongs.</translation>
    </message>
    <message>
        <source>Bir kanal iletisi 0x%1 durum baytıyla yarıda kesiliyor.</source>
        <translation>A channel message is cut short by the status byte 0x%1.</translation>
    </message>
    <message>
        <source>bir meta olayı</source>
        <translation>a meta event</translation>
    </message>
    <message>
        <source>bir sisteme özel (SysEx) olay</source>
        <translation>a system-exclusive event</translation>
    </message>
    <message>
        <source>0x%1 durum baytı bir MIDI dosyasında bulunmaz.</source>
        <translation>The status byte 0x%1 does not belong in a MIDI file.</translation>
    </message>
    <message>
        <source>Bu bir MIDI dosyası değil: bir MIDI başlığıyla başlamıyor.</source>
        <translation>This is not a MIDI file: it does not begin with a MIDI header.</translation>
    </message>
    <message>
        <source>MIDI başlığı</source>
        <translation>the MIDI header</translation>
    </message>
    <message>
        <source>MIDI başlığı %1 bayt uzunluğunda; 6 olmalı.</source>
        <translation>The MIDI header is %1 bytes long; it needs 6.</translation>
    </message>
    <message>
        <source>Dosya, MIDI başlığı bitmeden sona eriyor.</source>
        <translation>The file ends inside the MIDI header.</translation>
    </message>
    <message>
        <source>%1 MIDI dosya türü bilinmiyor (0, 1 ve 2 vardır).</source>
        <translation>The MIDI file type %1 is unknown (0, 1 and 2 exist).</translation>
    </message>
    <message>
        <source>MIDI başlığındaki zaman kodu bölümü geçersiz.</source>
        <translation>The MIDI header&apos;s time code division is not valid.</translation>
    </message>
    <message>
        <source>MIDI başlığı dörtlük nota başına 0 tık veriyor.</source>
        <translation>The MIDI header gives 0 ticks per quarter note.</translation>
    </message>
    <message>
        <source>bir bölüm başlığı</source>
        <translation>a chunk header</translation>
    </message>
    <message>
        <source>Dosya, ilk izi başlamadan sona eriyor.</source>
        <translation>The file ends before its first track.</translation>
    </message>
    <message>
        <source>MIDI dosyasında hiç iz yok.</source>
        <translation>The MIDI file holds no track.</translation>
    </message>
    <message>
        <source>Dosya, %1 bitmeden sona eriyor.</source>
        <translation>The file ends inside %1.</translation>
    </message>
    <message>
        <source>%1 içindeki değişken uzunluklu bir sayı dört bayttan uzun.</source>
        <translation>A variable-length number in %1 is longer than four bytes.</translation>
    </message>
</context>
<context>
    <name>sev::SoundFile</name>
    <message>
        <source>Ezgi %1 saatten uzun sürüyor.</source>
        <translation>The tune lasts longer than %1 hours.</translation>
    </message>
</context>
<context>
    <name>sev::SoundSettingsDialog</name>
    <message>
        <source>Ses Ayarları</source>
        <translation>Sound Settings</translation>
    </message>
    <message>
        <source>Varsayılan aygıt</source>
        <translation>Default device</translation>
    </message>
    <message>
        <source>Otomatik</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Otomatik: aygıtın boşluksuz çalabildiği en düşük gecikme</source>
        <translation>Automatic: the lowest latency the device plays at without gaps</translation>
    </message>
    <message>
        <source>Çıkış aygıtı:</source>
        <translation>Output device:</translation>
    </message>
    <message>
        <source>Gecikme:</source>
        <translation>Latency:</translation>
    </message>
    <message>
        <source>Aygıtlar okunuyor...</source>
        <translation>Reading the devices...</translation>
    </message>
    <message>
        <source>%1 (şu an yok)</source>
        <extracomment>A chosen sound device the server does not list now.</extracomment>
        <translation>%1 (not present now)</translation>
    </message>
    <message>
        <source>Ses sunucusu aygıt listesi vermedi.</source>
        <translation>The sound server gave no list of devices.</translation>
    </message>
</context>
<context>
    <name>sev::SoundStatus</name>
    <message>
        <source>Ses: %1, gecikme %2 ms</source>
        <extracomment>%1 the sound system (PipeWire, PulseAudio...), %2 the delay in milliseconds.</extracomment>
        <translation>Sound: %1, delay %2 ms</translation>
    </message>
    <message>
        <source>Ses aygıtı bulunamadı: program sessiz çalışıyor.</source>
        <translation>No sound device found: the program runs silent.</translation>
    </message>
    <message>
        <source>Ses aygıtı kayboldu: program sessiz çalışıyor, aygıt dönünce ses kendiliğinden gelir.</source>
        <translation>The sound device was lost: the program runs silent, and the sound comes back by itself with the device.</translation>
    </message>
    <message>
        <source>Seçilen ses aygıtı açılamadı: varsayılan aygıt çalıyor.</source>
        <translation>The chosen sound device could not be opened: the default device plays.</translation>
    </message>
    <message>
        <source>Ses yok</source>
        <extracomment>The sound corner when nothing plays the sound.</extracomment>
        <translation>No sound</translation>
    </message>
</context>
<context>
    <name>sev::TimeCaptions</name>
    <message>
        <source>Zaman + %1</source>
        <translation>Time + %1</translation>
    </message>
    <message>
        <source>Zaman - %1</source>
        <translation>Time - %1</translation>
    </message>
    <message>
        <source>Tüm Nota  + %1</source>
        <translation>All notes + %1</translation>
    </message>
    <message>
        <source>Tüm Nota  - %1</source>
        <translation>All notes - %1</translation>
    </message>
</context>
<context>
    <name>sev::TuneFit</name>
    <message>
        <source>TURKISH_CASE_ENDINGS</source>
        <extracomment>Translate as &quot;no&quot; unless counts in the language take the Turkish case endings (&quot;15&apos;i&quot;, &quot;2&apos;si&quot;).</extracomment>
        <translation>no</translation>
    </message>
    <message>
        <source>%1 nota: hepsi yerinde</source>
        <translation>%1 notes: all in place</translation>
    </message>
    <message>
        <source>%1 nota: %2 yerinde, %3 taşındı</source>
        <translation>%1 notes: %2 in place, %3 moved</translation>
    </message>
    <message>
        <source>ahenk %1</source>
        <extracomment>The ahenk: the pitch of the whole saz, moved by semitones.</extracomment>
        <translation>ahenk %1</translation>
    </message>
    <message>
        <source>%1 koma</source>
        <translation>%1 comma</translation>
    </message>
</context>
<context>
    <name>sev::Tuning</name>
    <message>
        <source>%1 koma bemol</source>
        <translation>%1 koma flat</translation>
    </message>
    <message>
        <source>%1 koma diyez</source>
        <translation>%1 koma sharp</translation>
    </message>
    <message>
        <source>%1 sent</source>
        <translation>%1 cents</translation>
    </message>
</context>
<context>
    <name>sev::TuningDialog</name>
    <message>
        <source>Eşit Aralıklı</source>
        <translation>Equal temperament</translation>
    </message>
    <message>
        <source>Uşşak (Si bemol 2)</source>
        <extracomment>A tuning of the saz: the makam Uşşak, with the B flat of the second octave.</extracomment>
        <translation>Ussak (B flat 2)</translation>
    </message>
    <message>
        <source>Akort Ayarları</source>
        <translation>Tuning</translation>
    </message>
    <message>
        <source>Hazır akort:</source>
        <translation>Preset tuning:</translation>
    </message>
    <message>
        <source>Adla Kaydet...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Sil</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Nota</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Koma</source>
        <translation>Comma</translation>
    </message>
    <message>
        <source>İnce ayar</source>
        <translation>Fine tuning</translation>
    </message>
    <message>
        <source>Frekans</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source> koma</source>
        <translation> comma</translation>
    </message>
    <message>
        <source> sent</source>
        <extracomment>Cents, the hundredths of a semitone.</extracomment>
        <translation> cents</translation>
    </message>
    <message>
        <source>Dinle</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>Ahenk (bütün saz):</source>
        <extracomment>Ahenk: the pitch of the whole saz, moved together.</extracomment>
        <translation>Ahenk (whole saz):</translation>
    </message>
    <message>
        <source> yarım ses</source>
        <translation> semitones</translation>
    </message>
    <message>
        <source>Tamam</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>İptal</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Akordu Kaydet</source>
        <translation>Save the Tuning</translation>
    </message>
    <message>
        <source>Akordun adı:</source>
        <translation>Name of the tuning:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; bir akort adı olamaz.</source>
        <translation>&quot;%1&quot; cannot be the name of a tuning.</translation>
    </message>
    <message>
        <source>Hata</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>&quot;%1&quot; adlı akort var. Yenisiyle değiştirilsin mi?</source>
        <translation>There is a tuning named &quot;%1&quot;. Replace it with this one?</translation>
    </message>
    <message>
        <source>UYARI</source>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>&quot;%1&quot; adlı akort silinsin mi?</source>
        <translation>Delete the tuning named &quot;%1&quot;?</translation>
    </message>
</context>
<context>
    <name>sev::TuningText</name>
    <message>
        <source>%1 klasörü oluşturulamadı</source>
        <translation>The folder %1 could not be created</translation>
    </message>
</context>
<context>
    <name>sev::VirtualKeys</name>
    <message>
        <source>Yok</source>
        <extracomment>No key is set for the command.</extracomment>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>sev::WorkKeeper</name>
    <message>
        <source>Kaydedilmemiş bir çalışma bulundu (%1 nota, %2 tarihli). Geri yüklensin mi?</source>
        <translation>Unsaved work was found (%1 notes, from %2). Restore it?</translation>
    </message>
    <message>
        <source>Değişiklikler kaydedilsin mi?</source>
        <translation>Save the changes?</translation>
    </message>
    <message>
        <source>UYARI</source>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>Geri Yükle</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Sil</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Sonra Sor</source>
        <translation>Ask Later</translation>
    </message>
    <message>
        <source>Çalışma geri yüklendi; kaydın son %1 baytı yarım kaldığından okunamadı.</source>
        <translation>The work was restored; the last %1 bytes of the record were incomplete and could not be read.</translation>
    </message>
    <message>
        <source>Kaydet</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Kaydetme</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>İptal</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kaydedilmemiş çalışma korunamıyor: %1 (%2).
Çalmaya ve kayda devam edebilirsiniz; ancak program beklenmedik biçimde kapanırsa kaydedilmemiş notalar geri gelmez.</source>
        <translation>Unsaved work cannot be protected: %1 (%2).
You can go on playing and recording, but if the program closes unexpectedly, unsaved notes will not come back.</translation>
    </message>
</context>
</TS>
