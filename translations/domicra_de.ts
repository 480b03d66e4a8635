<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>domicra::ArrangePicturesDialog</name>
    <message>
        <source>Arrange pictures</source>
        <translation>Bilder anordnen</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Make &amp;title picture</source>
        <translation>Als &amp;Titelbild</translation>
    </message>
    <message>
        <source>&amp;Pictures:</source>
        <translation>&amp;Bilder:</translation>
    </message>
    <message>
        <source>Title picture</source>
        <translation>Titelbild</translation>
    </message>
    <message>
        <source>Add.%1</source>
        <translation>Add.%1</translation>
    </message>
    <message>
        <source>(no picture)</source>
        <translation>(kein Bild)</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>Comment: %1</source>
        <translation>Kommentar: %1</translation>
    </message>
    <message>
        <source>The new title picture&apos;s name and comment are left out: the title picture has neither.</source>
        <translation>Name und Kommentar des neuen Titelbilds entfallen: Das Titelbild hat keine.</translation>
    </message>
</context>
<context>
    <name>domicra::DropHandler</name>
    <message>
        <source>This is not a picture that Domicra can use, or the file is missing:</source>
        <translation>Dies ist kein Bild, das Domicra verwenden kann, oder die Datei fehlt:</translation>
    </message>
    <message>
        <source>Use a .jpg, .jpeg, .gif or .bmp file.</source>
        <translation>Verwenden Sie eine .jpg-, .jpeg-, .gif- oder .bmp-Datei.</translation>
    </message>
</context>
<context>
    <name>domicra::Form</name>
    <message>
        <source>Load %1</source>
        <translation>%1 laden</translation>
    </message>
    <message>
        <source> Company</source>
        <translation> Firma</translation>
    </message>
    <message>
        <source> Realtor</source>
        <translation> Makler</translation>
    </message>
    <message>
        <source>Realtor&apos;s photo</source>
        <translation>Maklerfoto</translation>
    </message>
    <message>
        <source> Web page</source>
        <translation> Webseite</translation>
    </message>
    <message>
        <source> Email</source>
        <translation> E-Mail</translation>
    </message>
    <message>
        <source> Direct phone</source>
        <translation> Durchwahl</translation>
    </message>
    <message>
        <source> Office Phone</source>
        <translation> Tel. Büro</translation>
    </message>
    <message>
        <source> Realtor&apos;s Fax</source>
        <translation> Fax Makler</translation>
    </message>
    <message>
        <source> Title of the resume</source>
        <translation> Titel des Profils</translation>
    </message>
    <message>
        <source> Realtor&apos;s resume</source>
        <translation> Profil des Maklers</translation>
    </message>
    <message>
        <source> Object name</source>
        <translation> Objektname</translation>
    </message>
    <message>
        <source> Address</source>
        <translation> Adresse</translation>
    </message>
    <message>
        <source> Type of the object</source>
        <translation> Objektart</translation>
    </message>
    <message>
        <source> Prace</source>
        <translation> Preis</translation>
    </message>
    <message>
        <source> Interes Rate %</source>
        <translation> Zinssatz %</translation>
    </message>
    <message>
        <source> Down Payment %</source>
        <translation> Anzahlung %</translation>
    </message>
    <message>
        <source> Taxes</source>
        <translation> Steuern</translation>
    </message>
    <message>
        <source> Year built</source>
        <translation> Baujahr</translation>
    </message>
    <message>
        <source> Views</source>
        <translation> Aussicht</translation>
    </message>
    <message>
        <source> * Interior</source>
        <translation> * Innen</translation>
    </message>
    <message>
        <source> * Site</source>
        <translation> * Grundstück</translation>
    </message>
    <message>
        <source> Real Estate comments</source>
        <translation> Anmerkungen zum Objekt</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Umgebung</translation>
    </message>
    <message>
        <source>General view</source>
        <translation>Gesamtansicht</translation>
    </message>
    <message>
        <source>Object Plan</source>
        <translation>Grundriss</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Wählen</translation>
    </message>
    <message>
        <source>Add the link of Virtual tour</source>
        <translation>Link zum virtuellen Rundgang</translation>
    </message>
    <message>
        <source>Rialtor</source>
        <translation>Makler</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>Objekt</translation>
    </message>
    <message>
        <source>Add additional image of the object, #1</source>
        <translation>Weiteres Bild des Objekts hinzufügen, #1</translation>
    </message>
    <message>
        <source>Add additional image of the object, #2</source>
        <translation>Weiteres Bild des Objekts hinzufügen, #2</translation>
    </message>
    <message>
        <source>Add additional image of the object, #3</source>
        <translation>Weiteres Bild des Objekts hinzufügen, #3</translation>
    </message>
    <message>
        <source>Add additional image of the object, #4</source>
        <translation>Weiteres Bild des Objekts hinzufügen, #4</translation>
    </message>
    <message>
        <source>Add additional image of the object, #5</source>
        <translation>Weiteres Bild des Objekts hinzufügen, #5</translation>
    </message>
    <message>
        <source>Add an image of General Plan of the object</source>
        <translation>Grundriss des Objekts hinzufügen</translation>
    </message>
    <message>
        <source>Add a photo of General View</source>
        <translation>Foto der Gesamtansicht hinzufügen</translation>
    </message>
    <message>
        <source>Add an image of the Area</source>
        <translation>Bild der Umgebung hinzufügen</translation>
    </message>
    <message>
        <source>Add a photo of the Realtor</source>
        <translation>Foto des Maklers hinzufügen</translation>
    </message>
    <message>
        <source>Add the link of virtual tour as: _virtual_tour.html</source>
        <translation>Link zum virtuellen Rundgang als: _virtual_tour.html</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Projekt öffnen</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>&amp;Create Html Web Page</source>
        <translation>HTML-&amp;Webseite erstellen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Reset names of Domicra fields</source>
        <translation>Namen der Domicra-Felder zurücksetzen</translation>
    </message>
    <message>
        <source>Reset Domicra fields</source>
        <translation>Domicra-Felder leeren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Load photo of a realtor</source>
        <translation>Foto des Maklers laden</translation>
    </message>
    <message>
        <source>Load Area Image</source>
        <translation>Bild der Umgebung laden</translation>
    </message>
    <message>
        <source>Load Title Image</source>
        <translation>Titelbild laden</translation>
    </message>
    <message>
        <source>Load Plan Image</source>
        <translation>Grundriss laden</translation>
    </message>
</context>
<context>
    <name>domicra::Handoff</name>
    <message>
        <source>Domicra already runs and did not take the project:
%1

Open it there with File &gt; Open Project.</source>
        <translation>Domicra läuft bereits und hat das Projekt nicht übernommen:
%1

Öffnen Sie es dort mit Datei &gt; Projekt öffnen.</translation>
    </message>
    <message>
        <source>Domicra already runs but does not answer, so it did not open the project:
%1

Open it there with File &gt; Open Project.</source>
        <translation>Domicra läuft bereits, antwortet aber nicht und hat das Projekt daher nicht geöffnet:
%1

Öffnen Sie es dort mit Datei &gt; Projekt öffnen.</translation>
    </message>
</context>
<context>
    <name>domicra::ImageSlotDialog</name>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Comment for the image</source>
        <translation>Kommentar zum Bild</translation>
    </message>
    <message>
        <source>Clearing the comment</source>
        <translation>Kommentar löschen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be kept in a comment</source>
        <translation>„%1“ kann nicht in einem Kommentar stehen</translation>
    </message>
    <message>
        <source>A comment holds at most %1 characters</source>
        <translation>Ein Kommentar fasst höchstens %1 Zeichen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>domicra::InfoWindow</name>
    <message>
        <source>contact info:</source>
        <translation>Kontakt:</translation>
    </message>
    <message>
        <source>email:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>web page:</source>
        <translation>Webseite:</translation>
    </message>
</context>
<context>
    <name>domicra::MainWindow</name>
    <message>
        <source>The file holds %1 listings. Choose the one to open:</source>
        <translation>Die Datei enthält %1 Angebote. Wählen Sie das zu öffnende:</translation>
    </message>
</context>
<context>
    <name>domicra::Menu</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Html BgColor</source>
        <translation>HTML-Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Import listing</source>
        <translation>Angebot importieren</translation>
    </message>
    <message>
        <source>&amp;New Project	Ctrl+N</source>
        <translation>&amp;Neues Projekt	Ctrl+N</translation>
    </message>
    <message>
        <source>Open Project	Ctrl+O</source>
        <translation>Projekt öffnen	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Create Html Web Page	F9</source>
        <translation>HTML-&amp;Webseite erstellen	F9</translation>
    </message>
    <message>
        <source>&amp;Save Project	Ctrl+S</source>
        <translation>Projekt &amp;speichern	Ctrl+S</translation>
    </message>
    <message>
        <source>Save Project As</source>
        <translation>Projekt speichern unter</translation>
    </message>
    <message>
        <source>Exit	Alt+F4</source>
        <translation>Beenden	Alt+F4</translation>
    </message>
    <message>
        <source>Reset Domicra fields	Ctrl+R</source>
        <translation>Domicra-Felder leeren	Ctrl+R</translation>
    </message>
    <message>
        <source>Reset names of Domicra fields</source>
        <translation>Namen der Domicra-Felder zurücksetzen</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Light Silver</source>
        <translation>Hellsilber</translation>
    </message>
    <message>
        <source>Light Orange</source>
        <translation>Hellorange</translation>
    </message>
    <message>
        <source>Light Green</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Light Blue</source>
        <translation>Hellblau</translation>
    </message>
    <message>
        <source>Light Gray</source>
        <translation>Hellgrau</translation>
    </message>
    <message>
        <source>Help	F1</source>
        <translation>Hilfe	F1</translation>
    </message>
    <message>
        <source>Quorvella on the Net</source>
        <translation>Quorvella im Netz</translation>
    </message>
    <message>
        <source>About QV_Domicra</source>
        <translation>Über QV_Domicra</translation>
    </message>
    <message>
        <source>&amp;Site style and address…</source>
        <translation>Stil und &amp;Adresse der Website …</translation>
    </message>
    <message>
        <source>picture change</source>
        <translation>Bildänderung</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Reset Domicra fields</source>
        <translation>Domicra-Felder leeren</translation>
    </message>
    <message>
        <source>&amp;Recent projects</source>
        <translation>&amp;Zuletzt geöffnete Projekte</translation>
    </message>
    <message>
        <source>&amp;Arrange pictures…</source>
        <translation>Bilder &amp;anordnen …</translation>
    </message>
    <message>
        <source>Arrange pictures</source>
        <translation>Bilder anordnen</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>&amp;Rückgängig	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Undo %1	Ctrl+Z</source>
        <translation>&amp;Rückgängig: %1	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Import listing…</source>
        <translation>Angebot &amp;importieren …</translation>
    </message>
    <message>
        <source>&amp;Publish web site…	Ctrl+Shift+P</source>
        <translation>Website &amp;veröffentlichen …	Ctrl+Shift+P</translation>
    </message>
    <message>
        <source>Create &amp;flyer (PDF)…	Ctrl+Shift+F</source>
        <translation>&amp;Exposé erstellen (PDF) …	Ctrl+Shift+F</translation>
    </message>
</context>
<context>
    <name>domicra::Messages</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Exit Domicra IDE</source>
        <translation>Domicra beenden</translation>
    </message>
    <message>
        <source>Create flyer</source>
        <translation>Exposé erstellen</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>Sind Sie sicher?</translation>
    </message>
    <message>
        <source>Do you will save current changes ?</source>
        <translation>Möchten Sie die aktuellen Änderungen speichern?</translation>
    </message>
    <message>
        <source>Save current changes?</source>
        <translation>Aktuelle Änderungen speichern?</translation>
    </message>
    <message>
        <source>The project cannot be opened:</source>
        <translation>Das Projekt kann nicht geöffnet werden:</translation>
    </message>
    <message>
        <source>The main page cannot be written to</source>
        <translation>Die Hauptseite kann nicht geschrieben werden nach</translation>
    </message>
    <message>
        <source>The listings cannot be read:</source>
        <translation>Die Angebote können nicht gelesen werden:</translation>
    </message>
    <message>
        <source>The listing cannot be opened: these values cannot be held by a project.</source>
        <translation>Das Angebot kann nicht geöffnet werden: Ein Projekt kann diese Werte nicht speichern.</translation>
    </message>
    <message>
        <source>Some pictures of the listing could not be fetched and are left out.</source>
        <translation>Einige Bilder des Angebots konnten nicht geladen werden und fehlen.</translation>
    </message>
    <message>
        <source>The flyer was made without these pictures:</source>
        <translation>Das Exposé wurde ohne diese Bilder erstellt:</translation>
    </message>
    <message>
        <source>Bad file mode</source>
        <translation>Ungültige Datei</translation>
    </message>
    <message>
        <source>Virtual tour</source>
        <translation>Virtueller Rundgang</translation>
    </message>
    <message>
        <source>You need to copy all items of virtual tour</source>
        <translation>Kopieren Sie alle Teile des virtuellen Rundgangs</translation>
    </message>
    <message>
        <source>to root folder of your web page project.</source>
        <translation>in den Hauptordner Ihres Webseiten-Projekts.</translation>
    </message>
    <message>
        <source>The name of main link of your virtual tour must be:</source>
        <translation>Der Hauptlink Ihres virtuellen Rundgangs muss so heißen:</translation>
    </message>
    <message>
        <source>Folder not found!</source>
        <translation>Ordner nicht gefunden!</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>Datei nicht gefunden!</translation>
    </message>
    <message>
        <source>Realtor image</source>
        <translation>Maklerbild</translation>
    </message>
    <message>
        <source>Title image</source>
        <translation>Titelbild</translation>
    </message>
    <message>
        <source>Map image</source>
        <translation>Umgebungsbild</translation>
    </message>
    <message>
        <source>Plan image</source>
        <translation>Grundriss</translation>
    </message>
    <message>
        <source>See the full package at:</source>
        <translation>Die vollständige Website liegt in:</translation>
    </message>
    <message>
        <source>Web cite is created successfully !</source>
        <translation>Die Website wurde erstellt!</translation>
    </message>
    <message>
        <source>The folder</source>
        <translation>Der Ordner</translation>
    </message>
    <message>
        <source>does not exist. Choose an existing folder for the web site.</source>
        <translation>existiert nicht. Wählen Sie einen vorhandenen Ordner für die Website.</translation>
    </message>
    <message>
        <source>Save Domicra project</source>
        <translation>Domicra-Projekt speichern</translation>
    </message>
    <message>
        <source>Load Domicra project</source>
        <translation>Domicra-Projekt laden</translation>
    </message>
    <message>
        <source>Create flyer (PDF)</source>
        <translation>Exposé erstellen (PDF)</translation>
    </message>
    <message>
        <source>Import listing</source>
        <translation>Angebot importieren</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
</context>
<context>
    <name>domicra::Progress</name>
    <message>
        <source>Modern web site</source>
        <translation>Moderne Website</translation>
    </message>
    <message>
        <source>Making the web pictures…</source>
        <translation>Die Webbilder werden erstellt …</translation>
    </message>
    <message>
        <source>Making the flyer…</source>
        <translation>Das Exposé wird erstellt …</translation>
    </message>
    <message>
        <source>Downloading the pictures…</source>
        <translation>Die Bilder werden heruntergeladen …</translation>
    </message>
</context>
<context>
    <name>domicra::PublishDialog</name>
    <message>
        <source>Publish web site</source>
        <translation>Website veröffentlichen</translation>
    </message>
    <message>
        <source>sftp://host.example/var/www/house  or a folder</source>
        <translation>sftp://host.example/var/www/haus  oder ein Ordner</translation>
    </message>
    <message>
        <source>none: the ssh agent and the keys in ~/.ssh</source>
        <translation>keine: der SSH-Agent und die Schlüssel in ~/.ssh</translation>
    </message>
    <message>
        <source>only when the server asks; never stored</source>
        <translation>nur wenn der Server fragt; nie gespeichert</translation>
    </message>
    <message>
        <source>Only the files that changed since the last publish travel.</source>
        <translation>Nur die seit der letzten Veröffentlichung geänderten Dateien werden übertragen.</translation>
    </message>
    <message>
        <source>Lists what a publish would upload and remove, and changes nothing</source>
        <translation>Zeigt, was eine Veröffentlichung hochladen und entfernen würde, und ändert nichts</translation>
    </message>
    <message>
        <source>Site folder</source>
        <translation>Website-Ordner</translation>
    </message>
    <message>
        <source>Private key</source>
        <translation>Privater Schlüssel</translation>
    </message>
    <message>
        <source>Unknown server</source>
        <translation>Unbekannter Server</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its key has the fingerprint

%2

Check it with your web host. Trust this server and remember its key?</source>
        <translation>Der Server %1 ist noch nicht bekannt. Sein Schlüssel hat den Fingerabdruck

%2

Prüfen Sie ihn bei Ihrem Webhoster. Diesem Server vertrauen und seinen Schlüssel merken?</translation>
    </message>
    <message>
        <source>Files of someone else</source>
        <translation>Fremde Dateien</translation>
    </message>
    <message>
        <source>The destination has %1 with the names of site files that no publish put there. Replace them with the site&apos;s files?</source>
        <translation>Das Ziel enthält %1 mit den Namen von Website-Dateien, die keine Veröffentlichung dort abgelegt hat. Durch die Dateien der Website ersetzen?</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>eine Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>This publish removes %1 files from the destination:

%2
Publish and remove them?</source>
        <translation>Diese Veröffentlichung entfernt %1 Dateien vom Ziel:

%2
Veröffentlichen und sie entfernen?</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Wird abgebrochen …</translation>
    </message>
    <message>
        <source>To remove:
</source>
        <translation>Zu entfernen:
</translation>
    </message>
    <message>
        <source>Name the site folder (F9 writes one) and the destination.</source>
        <translation>Geben Sie den Website-Ordner (F9 erstellt einen) und das Ziel an.</translation>
    </message>
    <message>
        <source>The destination %1 cannot be used: %2.</source>
        <translation>Das Ziel %1 kann nicht verwendet werden: %2.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird aufgebaut …</translation>
    </message>
    <message>
        <source>%1 of %2 files, %3 of %4 MB  %5</source>
        <translation>%1 von %2 Dateien, %3 von %4 MB  %5</translation>
    </message>
    <message>
        <source>Check: %1 to upload (%2 MB), %3 to remove, %4 unchanged. Nothing was changed.</source>
        <translation>Prüfung: %1 hochzuladen (%2 MB), %3 zu entfernen, %4 unverändert. Nichts wurde geändert.</translation>
    </message>
    <message>
        <source>To upload:
</source>
        <translation>Hochzuladen:
</translation>
    </message>
    <message>
        <source>To replace, though no publish put them there (Publish asks first):
</source>
        <translation>Zu ersetzen, obwohl keine Veröffentlichung sie dort abgelegt hat (Veröffentlichen fragt zuerst):
</translation>
    </message>
    <message>
        <source>Not published: </source>
        <translation>Nicht veröffentlicht: </translation>
    </message>
    <message>
        <source>Published: %1 uploaded (%2 MB), %3 removed, %4 unchanged.</source>
        <translation>Veröffentlicht: %1 hochgeladen (%2 MB), %3 entfernt, %4 unverändert.</translation>
    </message>
    <message>
        <source> %1 kept: changed at the destination since published.</source>
        <translation> %1 behalten: seit der Veröffentlichung am Ziel geändert.</translation>
    </message>
    <message>
        <source>Not published: the removals were not confirmed; nothing was changed.</source>
        <translation>Nicht veröffentlicht: Das Entfernen wurde nicht bestätigt; nichts wurde geändert.</translation>
    </message>
    <message>
        <source>Cancelled after %1 files; the next Publish finishes the job.</source>
        <translation>Nach %1 Dateien abgebrochen; die nächste Veröffentlichung schließt die Arbeit ab.</translation>
    </message>
    <message>
        <source>Cannot be published: %1</source>
        <translation>Kann nicht veröffentlicht werden: %1</translation>
    </message>
    <message>
        <source>Not published: %1</source>
        <translation>Nicht veröffentlicht: %1</translation>
    </message>
    <message>
        <source>&amp;Publish</source>
        <translation>&amp;Veröffentlichen</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>Sch&amp;ließen</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>&amp;Prüfen</translation>
    </message>
    <message>
        <source>&amp;Site folder:</source>
        <translation>Website-&amp;Ordner:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen …</translation>
    </message>
    <message>
        <source>&amp;Destination:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>&amp;User:</source>
        <translation>&amp;Benutzer:</translation>
    </message>
    <message>
        <source>&amp;Key file:</source>
        <translation>&amp;Schlüsseldatei:</translation>
    </message>
    <message>
        <source>B&amp;rowse...</source>
        <translation>D&amp;urchsuchen …</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>Pass&amp;wort:</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>a user name holds no &apos;:&apos; (the password goes in the Password box)</source>
        <translation>ein Benutzername enthält kein „:“ (das Passwort gehört in das Feld Passwort)</translation>
    </message>
</context>
<context>
    <name>domicra::RecentProjects</name>
    <message>
        <source>The project is no longer there:</source>
        <translation>Das Projekt ist nicht mehr vorhanden:</translation>
    </message>
    <message>
        <source>It has been taken off the list of recent projects.</source>
        <translation>Es wurde aus der Liste der zuletzt geöffneten Projekte entfernt.</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Zuletzt geöffnete Projekte</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine)</translation>
    </message>
</context>
<context>
    <name>domicra::Recovery</name>
    <message>
        <source>a listing not yet saved</source>
        <translation>einem noch nicht gespeicherten Angebot</translation>
    </message>
    <message>
        <source>Domicra did not end normally last time. At %1 it kept a copy of the unsaved changes of %2.</source>
        <translation>Domicra wurde beim letzten Mal nicht normal beendet. Am %1 wurde eine Kopie der ungespeicherten Änderungen an %2 angelegt.</translation>
    </message>
    <message>
        <source>Restore them?</source>
        <translation>Wiederherstellen?</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Wiederherstellung</translation>
    </message>
</context>
<context>
    <name>domicra::SiteStyleDialog</name>
    <message>
        <source>Site style and address</source>
        <translation>Stil und Adresse der Website</translation>
    </message>
    <message>
        <source>Style of the web site</source>
        <translation>Stil der Website</translation>
    </message>
    <message>
        <source>&amp;Classic: the main page with its sub-pages, as always</source>
        <translation>&amp;Klassisch: die Hauptseite mit ihren Unterseiten, wie immer</translation>
    </message>
    <message>
        <source>&amp;Modern: one page for phones and desktops, light and shareable</source>
        <translation>&amp;Modern: eine Seite für Handy und Computer, leicht und teilbar</translation>
    </message>
    <message>
        <source>Site &amp;address:</source>
        <translation>&amp;Adresse der Website:</translation>
    </message>
    <message>
        <source>Where the site will be published. The modern page uses it for links that are shared and found by search engines; leave it empty when you do not know it yet.</source>
        <translation>Wo die Website veröffentlicht wird. Die moderne Seite nutzt sie für Links, die geteilt und von Suchmaschinen gefunden werden; lassen Sie das Feld leer, solange Sie sie nicht kennen.</translation>
    </message>
    <message>
        <source>From the system (%1)</source>
        <translation>Vom System (%1)</translation>
    </message>
    <message>
        <source>&amp;Currency of the price:</source>
        <translation>&amp;Währung des Preises:</translation>
    </message>
    <message>
        <source>&amp;Unbranded: leave out the agent&apos;s details</source>
        <translation>&amp;Neutral: ohne die Angaben des Maklers</translation>
    </message>
    <message>
        <source>The site address must begin with https:// or http:// and hold no spaces.

%1: %2.</source>
        <translation>Die Adresse der Website muss mit https:// oder http:// beginnen und darf keine Leerzeichen enthalten.

%1: %2.</translation>
    </message>
    <message>
        <source>Modern page</source>
        <translation>Moderne Seite</translation>
    </message>
    <message>
        <source>Page &amp;language:</source>
        <translation>&amp;Sprache der Seite:</translation>
    </message>
    <message>
        <source>Open house &amp;%1</source>
        <translation>Besichtigung &amp;%1</translation>
    </message>
    <message>
        <source>Day of open house %1</source>
        <translation>Tag der Besichtigung %1</translation>
    </message>
    <message>
        <source>Start of open house %1</source>
        <translation>Beginn der Besichtigung %1</translation>
    </message>
    <message>
        <source>End of open house %1</source>
        <translation>Ende der Besichtigung %1</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>https://my.matterport.com/show/... or https://youtu.be/...</source>
        <translation>https://my.matterport.com/show/... oder https://youtu.be/...</translation>
    </message>
    <message>
        <source>&amp;Tour or video:</source>
        <translation>&amp;Rundgang oder Video:</translation>
    </message>
    <message>
        <source>latitude,longitude, e.g. 39.7817,-89.6501 (empty: the address)</source>
        <translation>Breite,Länge, z. B. 39.7817,-89.6501 (leer: die Adresse)</translation>
    </message>
    <message>
        <source>&amp;Map point:</source>
        <translation>Karten&amp;punkt:</translation>
    </message>
    <message>
        <source>An open house</source>
        <translation>Eine Besichtigung</translation>
    </message>
    <message>
        <source>The tour or video address</source>
        <translation>Die Adresse des Rundgangs oder Videos</translation>
    </message>
    <message>
        <source>The map point</source>
        <translation>Der Kartenpunkt</translation>
    </message>
    <message>
        <source>%1 cannot be used: %2.</source>
        <translation>%1 kann nicht verwendet werden: %2.</translation>
    </message>
    <message>
        <source>it holds a character that Windows-1252 cannot hold</source>
        <translation>es enthält ein Zeichen, das Windows-1252 nicht darstellen kann</translation>
    </message>
</context>
</TS>
