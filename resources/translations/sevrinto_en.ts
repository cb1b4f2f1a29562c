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
    <name>sev::FileType</name>
    <message>
        <source>Sevrinto Nota Listesi</source>
        <translation>Sevrinto note list</translation>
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
        <source>Birlikte Çalarken Notaları Çal</source>
        <translation>Play the Tune&apos;s Notes While Playing Along</translation>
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
    <name>sev::Program</name>
    <message>
        <source>Web sayfası açılamadı: %1
Adresi tarayıcınıza kendiniz yazabilirsiniz.</source>
        <translation>The web page could not be opened: %1
You can type the address into your browser yourself.</translation>
    </message>
</context>
<context>
    <name>sev::Settings</name>
    <message>
        <source>Geçici klasör oluşturulamadı (%1)</source>
        <translation>The temporary folder could not be made (%1)</translation>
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
        <translation>The registry could not be written</translation>
    </message>
    <message>
        <source>%1 klasörü oluşturulamadı</source>
        <translation>The folder %1 could not be made</translation>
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
    <name>sev::VirtualKeys</name>
    <message>
        <source>Yok</source>
        <extracomment>No key is set for the command.</extracomment>
        <translation>None</translation>
    </message>
</context>
</TS>
