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
    <name>sev::FileType</name>
    <message>
        <source>Sevrinto Nota Listesi</source>
        <translation>Sevrinto note list</translation>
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
        <source>%80</source>
        <translation>80%</translation>
    </message>
    <message>
        <source>%90</source>
        <translation>90%</translation>
    </message>
    <message>
        <source>%100</source>
        <translation>100%</translation>
    </message>
    <message>
        <source>%110</source>
        <translation>110%</translation>
    </message>
    <message>
        <source>%125</source>
        <translation>125%</translation>
    </message>
    <message>
        <source>%150</source>
        <translation>150%</translation>
    </message>
    <message>
        <source>%200</source>
        <translation>200%</translation>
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
</TS>
