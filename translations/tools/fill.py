#!/usr/bin/env python3
"""Fills translations/domicra_LANG.ts (made by lupdate) with the texts in this file's tables.

Used once to enter the first German and Spanish texts; Qt Linguist edits the .ts files from then
on. Run: python3 translations/tools/fill.py (after lupdate)."""
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

DE = {
 # Publish
 "Publish web site": "Website veröffentlichen",
 "sftp://host.example/var/www/house  or a folder": "sftp://host.example/var/www/haus  oder ein Ordner",
 "none: the ssh agent and the keys in ~/.ssh": "keine: der SSH-Agent und die Schlüssel in ~/.ssh",
 "only when the server asks; never stored": "nur wenn der Server fragt; nie gespeichert",
 "Only the files that changed since the last publish travel.": "Nur die seit der letzten Veröffentlichung geänderten Dateien werden übertragen.",
 "Publish": "Veröffentlichen",
 "Close": "Schließen",
 "Check": "Prüfen",
 "Lists what a publish would upload and remove, and changes nothing": "Zeigt, was eine Veröffentlichung hochladen und entfernen würde, und ändert nichts",
 "Site folder:": "Website-Ordner:",
 "Site folder": "Website-Ordner",
 "Destination:": "Ziel:",
 "User:": "Benutzer:",
 "Key file:": "Schlüsseldatei:",
 "Private key": "Privater Schlüssel",
 "Password:": "Passwort:",
 "Unknown server": "Unbekannter Server",
 "The server %1 is not known yet. Its key has the fingerprint\n\n%2\n\nCheck it with your web host. Trust this server and remember its key?":
   "Der Server %1 ist noch nicht bekannt. Sein Schlüssel hat den Fingerabdruck\n\n%2\n\nPrüfen Sie ihn bei Ihrem Webhoster. Diesem Server vertrauen und seinen Schlüssel merken?",
 "Files of someone else": "Fremde Dateien",
 "The destination has %1 with the names of site files that no publish put there. Replace them with the site's files?":
   "Das Ziel enthält %1 mit den Namen von Website-Dateien, die keine Veröffentlichung dort abgelegt hat. Durch die Dateien der Website ersetzen?",
 "a file": "eine Datei",
 "%1 files": "%1 Dateien",
 "This publish removes %1 files from the destination:\n\n%2\nPublish and remove them?":
   "Diese Veröffentlichung entfernt %1 Dateien vom Ziel:\n\n%2\nVeröffentlichen und sie entfernen?",
 "Cancelling...": "Wird abgebrochen …",
 "Cancel": "Abbrechen",
 "To remove:\n": "Zu entfernen:\n",
 "Name the site folder (F9 writes one) and the destination.": "Geben Sie den Website-Ordner (F9 erstellt einen) und das Ziel an.",
 "The destination %1 cannot be used: %2.": "Das Ziel %1 kann nicht verwendet werden: %2.",
 "The destination holds a character that the project file cannot hold.": "Das Ziel enthält ein Zeichen, das die Projektdatei nicht speichern kann.",
 "Connecting...": "Verbindung wird aufgebaut …",
 "%1 of %2 files, %3 of %4 MB  %5": "%1 von %2 Dateien, %3 von %4 MB  %5",
 "Check: %1 to upload (%2 MB), %3 to remove, %4 unchanged. Nothing was changed.":
   "Prüfung: %1 hochzuladen (%2 MB), %3 zu entfernen, %4 unverändert. Nichts wurde geändert.",
 "To upload:\n": "Hochzuladen:\n",
 "To replace, though no publish put them there (Publish asks first):\n": "Zu ersetzen, obwohl keine Veröffentlichung sie dort abgelegt hat (Veröffentlichen fragt zuerst):\n",
 "Not published: ": "Nicht veröffentlicht: ",
 "Published: %1 uploaded (%2 MB), %3 removed, %4 unchanged.": "Veröffentlicht: %1 hochgeladen (%2 MB), %3 entfernt, %4 unverändert.",
 " %1 kept: changed at the destination since published.": " %1 behalten: seit der Veröffentlichung am Ziel geändert.",
 "Not published: the removals were not confirmed; nothing was changed.": "Nicht veröffentlicht: Das Entfernen wurde nicht bestätigt; nichts wurde geändert.",
 "Cancelled after %1 files; the next Publish finishes the job.": "Nach %1 Dateien abgebrochen; die nächste Veröffentlichung schließt die Arbeit ab.",
 "Cannot be published: %1": "Kann nicht veröffentlicht werden: %1",
 "Not published: %1": "Nicht veröffentlicht: %1",
 "Browse...": "Durchsuchen …",
 # Site style
 "Site style and address": "Stil und Adresse der Website",
 "Style of the web site": "Stil der Website",
 "&Classic: the main page with its sub-pages, as always": "&Klassisch: die Hauptseite mit ihren Unterseiten, wie immer",
 "&Modern: one page for phones and desktops, light and shareable": "&Modern: eine Seite für Handy und Computer, leicht und teilbar",
 "Site &address:": "&Adresse der Website:",
 "Where the site will be published. The modern page uses it for links that are shared and found by search engines; leave it empty when you do not know it yet.":
   "Wo die Website veröffentlicht wird. Die moderne Seite nutzt sie für Links, die geteilt und von Suchmaschinen gefunden werden; lassen Sie das Feld leer, solange Sie sie nicht kennen.",
 "From the system (%1)": "Vom System (%1)",
 "&Currency of the price:": "&Währung des Preises:",
 "&Unbranded: leave out the agent's details": "&Neutral: ohne die Angaben des Maklers",
 "The site address must begin with https:// or http:// and hold no spaces.\n\n%1: %2.":
   "Die Adresse der Website muss mit https:// oder http:// beginnen und darf keine Leerzeichen enthalten.\n\n%1: %2.",
 # Window
 "The file holds %1 listings. Choose the one to open:": "Die Datei enthält %1 Angebote. Wählen Sie das zu öffnende:",
 "File": "Datei",
 "Edit": "Bearbeiten",
 "Html BgColor": "HTML-Hintergrundfarbe",
 "Site style and address…": "Stil und Adresse der Website …",
 "Help": "Hilfe",
 "Import listing": "Angebot importieren",
 "&New Project\tCtrl+N": "&Neues Projekt\tCtrl+N",
 "Open Project\tCtrl+O": "Projekt öffnen\tCtrl+O",
 "Import listing…": "Angebot importieren …",
 "&Create Html Web Page\tF9": "HTML-&Webseite erstellen\tF9",
 "&Publish web site…": "Website &veröffentlichen …",
 "Create flyer (PDF)…": "Exposé erstellen (PDF) …",
 "&Save Project\tCtrl+S": "Projekt &speichern\tCtrl+S",
 "Save Project As": "Projekt speichern unter",
 "Exit\tAlt+F4": "Beenden\tAlt+F4",
 "Reset Domicra fields\tCtrl+R": "Domicra-Felder leeren\tCtrl+R",
 "Reset names of Domicra fields": "Namen der Domicra-Felder zurücksetzen",
 "Standard": "Standard",
 "White": "Weiß",
 "Light Silver": "Hellsilber",
 "Light Orange": "Hellorange",
 "Light Green": "Hellgrün",
 "Light Blue": "Hellblau",
 "Light Gray": "Hellgrau",
 "Help\tF1": "Hilfe\tF1",
 "Quorvella on the Net": "Quorvella im Netz",
 "About QV_Domicra": "Über QV_Domicra",
 "Modern web site": "Moderne Website",
 "Making the web pictures…": "Die Webbilder werden erstellt …",
 "Making the flyer…": "Das Exposé wird erstellt …",
 "Downloading the pictures…": "Die Bilder werden heruntergeladen …",
 # Messages
 "Error": "Fehler",
 "Warning": "Warnung",
 "Exit": "Beenden",
 "Exit Domicra IDE": "Domicra beenden",
 "Create flyer": "Exposé erstellen",
 "Are you sure?": "Sind Sie sicher?",
 "Do you will save current changes ?": "Möchten Sie die aktuellen Änderungen speichern?",
 "Save current changes?": "Aktuelle Änderungen speichern?",
 "The project cannot be opened:": "Das Projekt kann nicht geöffnet werden:",
 "The main page cannot be written to": "Die Hauptseite kann nicht geschrieben werden nach",
 "The listings cannot be read:": "Die Angebote können nicht gelesen werden:",
 "The listing cannot be opened: these values cannot be held by a project.": "Das Angebot kann nicht geöffnet werden: Ein Projekt kann diese Werte nicht speichern.",
 "Some pictures of the listing could not be fetched and are left out.": "Einige Bilder des Angebots konnten nicht geladen werden und fehlen.",
 "The flyer was made without these pictures:": "Das Exposé wurde ohne diese Bilder erstellt:",
}

ES = {
 "Publish web site": "Publicar el sitio web",
 "sftp://host.example/var/www/house  or a folder": "sftp://host.example/var/www/casa  o una carpeta",
 "none: the ssh agent and the keys in ~/.ssh": "ninguno: el agente ssh y las claves de ~/.ssh",
 "only when the server asks; never stored": "solo si el servidor la pide; nunca se guarda",
 "Only the files that changed since the last publish travel.": "Solo se envían los archivos que cambiaron desde la última publicación.",
 "Publish": "Publicar",
 "Close": "Cerrar",
 "Check": "Comprobar",
 "Lists what a publish would upload and remove, and changes nothing": "Muestra lo que una publicación subiría y eliminaría, sin cambiar nada",
 "Site folder:": "Carpeta del sitio:",
 "Site folder": "Carpeta del sitio",
 "Destination:": "Destino:",
 "User:": "Usuario:",
 "Key file:": "Archivo de clave:",
 "Private key": "Clave privada",
 "Password:": "Contraseña:",
 "Unknown server": "Servidor desconocido",
 "The server %1 is not known yet. Its key has the fingerprint\n\n%2\n\nCheck it with your web host. Trust this server and remember its key?":
   "El servidor %1 aún no es conocido. Su clave tiene la huella\n\n%2\n\nCompruébela con su proveedor de alojamiento. ¿Confiar en este servidor y recordar su clave?",
 "Files of someone else": "Archivos ajenos",
 "The destination has %1 with the names of site files that no publish put there. Replace them with the site's files?":
   "El destino tiene %1 con nombres de archivos del sitio que ninguna publicación puso allí. ¿Reemplazarlos por los archivos del sitio?",
 "a file": "un archivo",
 "%1 files": "%1 archivos",
 "This publish removes %1 files from the destination:\n\n%2\nPublish and remove them?":
   "Esta publicación elimina %1 archivos del destino:\n\n%2\n¿Publicar y eliminarlos?",
 "Cancelling...": "Cancelando…",
 "Cancel": "Cancelar",
 "To remove:\n": "Para eliminar:\n",
 "Name the site folder (F9 writes one) and the destination.": "Indique la carpeta del sitio (F9 crea una) y el destino.",
 "The destination %1 cannot be used: %2.": "El destino %1 no se puede usar: %2.",
 "The destination holds a character that the project file cannot hold.": "El destino contiene un carácter que el archivo del proyecto no puede guardar.",
 "Connecting...": "Conectando…",
 "%1 of %2 files, %3 of %4 MB  %5": "%1 de %2 archivos, %3 de %4 MB  %5",
 "Check: %1 to upload (%2 MB), %3 to remove, %4 unchanged. Nothing was changed.":
   "Comprobación: %1 para subir (%2 MB), %3 para eliminar, %4 sin cambios. No se cambió nada.",
 "To upload:\n": "Para subir:\n",
 "To replace, though no publish put them there (Publish asks first):\n": "Para reemplazar, aunque ninguna publicación los puso allí (Publicar pregunta antes):\n",
 "Not published: ": "No publicado: ",
 "Published: %1 uploaded (%2 MB), %3 removed, %4 unchanged.": "Publicado: %1 subidos (%2 MB), %3 eliminados, %4 sin cambios.",
 " %1 kept: changed at the destination since published.": " %1 conservados: cambiaron en el destino después de publicarse.",
 "Not published: the removals were not confirmed; nothing was changed.": "No publicado: no se confirmaron las eliminaciones; no se cambió nada.",
 "Cancelled after %1 files; the next Publish finishes the job.": "Cancelado tras %1 archivos; la próxima publicación termina el trabajo.",
 "Cannot be published: %1": "No se puede publicar: %1",
 "Not published: %1": "No publicado: %1",
 "Browse...": "Examinar…",
 "Site style and address": "Estilo y dirección del sitio",
 "Style of the web site": "Estilo del sitio web",
 "&Classic: the main page with its sub-pages, as always": "&Clásico: la página principal con sus subpáginas, como siempre",
 "&Modern: one page for phones and desktops, light and shareable": "&Moderno: una página para móviles y ordenadores, ligera y fácil de compartir",
 "Site &address:": "&Dirección del sitio:",
 "Where the site will be published. The modern page uses it for links that are shared and found by search engines; leave it empty when you do not know it yet.":
   "Dónde se publicará el sitio. La página moderna la usa para los enlaces que se comparten y que encuentran los buscadores; déjela vacía si aún no la conoce.",
 "From the system (%1)": "Del sistema (%1)",
 "&Currency of the price:": "&Moneda del precio:",
 "&Unbranded: leave out the agent's details": "&Sin marca: sin los datos del agente",
 "The site address must begin with https:// or http:// and hold no spaces.\n\n%1: %2.":
   "La dirección del sitio debe empezar por https:// o http:// y no tener espacios.\n\n%1: %2.",
 "The file holds %1 listings. Choose the one to open:": "El archivo contiene %1 inmuebles. Elija el que desea abrir:",
 "File": "Archivo",
 "Edit": "Editar",
 "Html BgColor": "Color de fondo HTML",
 "Site style and address…": "Estilo y dirección del sitio…",
 "Help": "Ayuda",
 "Import listing": "Importar inmueble",
 "&New Project\tCtrl+N": "&Nuevo proyecto\tCtrl+N",
 "Open Project\tCtrl+O": "Abrir proyecto\tCtrl+O",
 "Import listing…": "Importar inmueble…",
 "&Create Html Web Page\tF9": "&Crear página web HTML\tF9",
 "&Publish web site…": "&Publicar el sitio web…",
 "Create flyer (PDF)…": "Crear folleto (PDF)…",
 "&Save Project\tCtrl+S": "&Guardar proyecto\tCtrl+S",
 "Save Project As": "Guardar proyecto como",
 "Exit\tAlt+F4": "Salir\tAlt+F4",
 "Reset Domicra fields\tCtrl+R": "Vaciar los campos de Domicra\tCtrl+R",
 "Reset names of Domicra fields": "Restablecer los nombres de los campos de Domicra",
 "Standard": "Estándar",
 "White": "Blanco",
 "Light Silver": "Plata claro",
 "Light Orange": "Naranja claro",
 "Light Green": "Verde claro",
 "Light Blue": "Azul claro",
 "Light Gray": "Gris claro",
 "Help\tF1": "Ayuda\tF1",
 "Quorvella on the Net": "Quorvella en la red",
 "About QV_Domicra": "Acerca de QV_Domicra",
 "Modern web site": "Sitio web moderno",
 "Making the web pictures…": "Creando las imágenes web…",
 "Making the flyer…": "Creando el folleto…",
 "Downloading the pictures…": "Descargando las imágenes…",
 "Error": "Error",
 "Warning": "Advertencia",
 "Exit": "Salir",
 "Exit Domicra IDE": "Salir de Domicra",
 "Create flyer": "Crear folleto",
 "Are you sure?": "¿Está seguro?",
 "Do you will save current changes ?": "¿Desea guardar los cambios actuales?",
 "Save current changes?": "¿Guardar los cambios actuales?",
 "The project cannot be opened:": "No se puede abrir el proyecto:",
 "The main page cannot be written to": "No se puede escribir la página principal en",
 "The listings cannot be read:": "No se pueden leer los inmuebles:",
 "The listing cannot be opened: these values cannot be held by a project.": "No se puede abrir el inmueble: un proyecto no puede guardar estos valores.",
 "Some pictures of the listing could not be fetched and are left out.": "Algunas imágenes del inmueble no se pudieron descargar y se omiten.",
 "The flyer was made without these pictures:": "El folleto se creó sin estas imágenes:",
}

def fill(path, table):
    tree = ET.parse(path)
    missing = []
    for message in tree.getroot().iter("message"):
        source = message.find("source").text
        translation = message.find("translation")
        if source in table:
            translation.text = table[source]
            translation.attrib.pop("type", None)
        else:
            missing.append(source)
    tree.write(path, encoding="utf-8", xml_declaration=True)
    return missing

root = Path(__file__).resolve().parents[1]
bad = False
for lang, table in (("de", DE), ("es", ES)):
    missing = fill(root / f"domicra_{lang}.ts", table)
    for m in missing:
        print(f"{lang}: no translation for {m!r}", file=sys.stderr)
        bad = True
sys.exit(1 if bad else 0)
