<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>domicra::ArrangePicturesDialog</name>
    <message>
        <source>Arrange pictures</source>
        <translation>Ordenar imágenes</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>&amp;Subir</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>&amp;Bajar</translation>
    </message>
    <message>
        <source>Make &amp;title picture</source>
        <translation>Hacer imagen de &amp;título</translation>
    </message>
    <message>
        <source>&amp;Pictures:</source>
        <translation>&amp;Imágenes:</translation>
    </message>
    <message>
        <source>Title picture</source>
        <translation>Imagen de título</translation>
    </message>
    <message>
        <source>Add.%1</source>
        <translation>Add.%1</translation>
    </message>
    <message>
        <source>(no picture)</source>
        <translation>(sin imagen)</translation>
    </message>
    <message>
        <source>Name: %1</source>
        <translation>Nombre: %1</translation>
    </message>
    <message>
        <source>Comment: %1</source>
        <translation>Comentario: %1</translation>
    </message>
    <message>
        <source>The new title picture&apos;s name and comment are left out: the title picture has neither.</source>
        <translation>El nombre y el comentario de la nueva imagen de título se omiten: la imagen de título no tiene ninguno de los dos.</translation>
    </message>
</context>
<context>
    <name>domicra::DropHandler</name>
    <message>
        <source>This is not a picture that Domicra can use, or the file is missing:</source>
        <translation>No es una imagen que Domicra pueda usar, o falta el archivo:</translation>
    </message>
    <message>
        <source>Use a .jpg, .jpeg, .gif or .bmp file.</source>
        <translation>Use un archivo .jpg, .jpeg, .gif o .bmp.</translation>
    </message>
</context>
<context>
    <name>domicra::Form</name>
    <message>
        <source>Load %1</source>
        <translation>Cargar %1</translation>
    </message>
    <message>
        <source> Company</source>
        <translation> Empresa</translation>
    </message>
    <message>
        <source> Realtor</source>
        <translation> Agente</translation>
    </message>
    <message>
        <source>Realtor&apos;s photo</source>
        <translation>Foto del agente</translation>
    </message>
    <message>
        <source> Web page</source>
        <translation> Página web</translation>
    </message>
    <message>
        <source> Email</source>
        <translation> Correo</translation>
    </message>
    <message>
        <source> Direct phone</source>
        <translation> Tel. directo</translation>
    </message>
    <message>
        <source> Office Phone</source>
        <translation> Tel. oficina</translation>
    </message>
    <message>
        <source> Realtor&apos;s Fax</source>
        <translation> Fax agente</translation>
    </message>
    <message>
        <source> Title of the resume</source>
        <translation> Título del perfil</translation>
    </message>
    <message>
        <source> Realtor&apos;s resume</source>
        <translation> Perfil del agente</translation>
    </message>
    <message>
        <source> Object name</source>
        <translation> Nombre</translation>
    </message>
    <message>
        <source> Address</source>
        <translation> Dirección</translation>
    </message>
    <message>
        <source> Type of the object</source>
        <translation> Tipo</translation>
    </message>
    <message>
        <source> Prace</source>
        <translation> Precio</translation>
    </message>
    <message>
        <source> Interes Rate %</source>
        <translation> Interés %</translation>
    </message>
    <message>
        <source> Down Payment %</source>
        <translation> Entrada %</translation>
    </message>
    <message>
        <source> Taxes</source>
        <translation> Impuestos</translation>
    </message>
    <message>
        <source> Year built</source>
        <translation> Año constr.</translation>
    </message>
    <message>
        <source> Views</source>
        <translation> Vistas</translation>
    </message>
    <message>
        <source> * Interior</source>
        <translation> * Interior</translation>
    </message>
    <message>
        <source> * Site</source>
        <translation> * Parcela</translation>
    </message>
    <message>
        <source> Real Estate comments</source>
        <translation> Comentarios del inmueble</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Zona</translation>
    </message>
    <message>
        <source>General view</source>
        <translation>Vista general</translation>
    </message>
    <message>
        <source>Object Plan</source>
        <translation>Plano</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Elegir</translation>
    </message>
    <message>
        <source>Add the link of Virtual tour</source>
        <translation>Enlace a la visita virtual</translation>
    </message>
    <message>
        <source>Rialtor</source>
        <translation>Agente</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>Inmueble</translation>
    </message>
    <message>
        <source>Add additional image of the object, #1</source>
        <translation>Añadir otra imagen del inmueble, n.º 1</translation>
    </message>
    <message>
        <source>Add additional image of the object, #2</source>
        <translation>Añadir otra imagen del inmueble, n.º 2</translation>
    </message>
    <message>
        <source>Add additional image of the object, #3</source>
        <translation>Añadir otra imagen del inmueble, n.º 3</translation>
    </message>
    <message>
        <source>Add additional image of the object, #4</source>
        <translation>Añadir otra imagen del inmueble, n.º 4</translation>
    </message>
    <message>
        <source>Add additional image of the object, #5</source>
        <translation>Añadir otra imagen del inmueble, n.º 5</translation>
    </message>
    <message>
        <source>Add an image of General Plan of the object</source>
        <translation>Añadir el plano del inmueble</translation>
    </message>
    <message>
        <source>Add a photo of General View</source>
        <translation>Añadir una foto de la vista general</translation>
    </message>
    <message>
        <source>Add an image of the Area</source>
        <translation>Añadir una imagen de la zona</translation>
    </message>
    <message>
        <source>Add a photo of the Realtor</source>
        <translation>Añadir una foto del agente</translation>
    </message>
    <message>
        <source>Add the link of virtual tour as: _virtual_tour.html</source>
        <translation>Añadir el enlace de la visita virtual como: _virtual_tour.html</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nuevo proyecto</translation>
    </message>
    <message>
        <source>Open Project</source>
        <translation>Abrir proyecto</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>Guardar proyecto</translation>
    </message>
    <message>
        <source>&amp;Create Html Web Page</source>
        <translation>&amp;Crear página web HTML</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Reset names of Domicra fields</source>
        <translation>Restablecer los nombres de los campos de Domicra</translation>
    </message>
    <message>
        <source>Reset Domicra fields</source>
        <translation>Vaciar los campos de Domicra</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Load photo of a realtor</source>
        <translation>Cargar la foto del agente</translation>
    </message>
    <message>
        <source>Load Area Image</source>
        <translation>Cargar la imagen de la zona</translation>
    </message>
    <message>
        <source>Load Title Image</source>
        <translation>Cargar la imagen principal</translation>
    </message>
    <message>
        <source>Load Plan Image</source>
        <translation>Cargar el plano</translation>
    </message>
</context>
<context>
    <name>domicra::Handoff</name>
    <message>
        <source>Domicra already runs and did not take the project:
%1

Open it there with File &gt; Open Project.</source>
        <translation>Domicra ya está abierto y no ha aceptado el proyecto:
%1

Ábralo allí con Archivo &gt; Abrir proyecto.</translation>
    </message>
    <message>
        <source>Domicra already runs but does not answer, so it did not open the project:
%1

Open it there with File &gt; Open Project.</source>
        <translation>Domicra ya está abierto pero no responde, así que no ha abierto el proyecto:
%1

Ábralo allí con Archivo &gt; Abrir proyecto.</translation>
    </message>
</context>
<context>
    <name>domicra::ImageSlotDialog</name>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Comment for the image</source>
        <translation>Comentario de la imagen</translation>
    </message>
    <message>
        <source>Clearing the comment</source>
        <translation>Borrar el comentario</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be kept in a comment</source>
        <translation>«%1» no se puede guardar en un comentario</translation>
    </message>
    <message>
        <source>A comment holds at most %1 characters</source>
        <translation>Un comentario admite como máximo %1 caracteres</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>domicra::InfoWindow</name>
    <message>
        <source>contact info:</source>
        <translation>Contacto:</translation>
    </message>
    <message>
        <source>email:</source>
        <translation>Correo:</translation>
    </message>
    <message>
        <source>web page:</source>
        <translation>Web:</translation>
    </message>
</context>
<context>
    <name>domicra::MainWindow</name>
    <message>
        <source>The file holds %1 listings. Choose the one to open:</source>
        <translation>El archivo contiene %1 inmuebles. Elija el que desea abrir:</translation>
    </message>
</context>
<context>
    <name>domicra::Menu</name>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Html BgColor</source>
        <translation>Color de fondo HTML</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Import listing</source>
        <translation>Importar inmueble</translation>
    </message>
    <message>
        <source>&amp;New Project	Ctrl+N</source>
        <translation>&amp;Nuevo proyecto	Ctrl+N</translation>
    </message>
    <message>
        <source>Open Project	Ctrl+O</source>
        <translation>Abrir proyecto	Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Create Html Web Page	F9</source>
        <translation>&amp;Crear página web HTML	F9</translation>
    </message>
    <message>
        <source>&amp;Save Project	Ctrl+S</source>
        <translation>&amp;Guardar proyecto	Ctrl+S</translation>
    </message>
    <message>
        <source>Save Project As</source>
        <translation>Guardar proyecto como</translation>
    </message>
    <message>
        <source>Exit	Alt+F4</source>
        <translation>Salir	Alt+F4</translation>
    </message>
    <message>
        <source>Reset Domicra fields	Ctrl+R</source>
        <translation>Vaciar los campos de Domicra	Ctrl+R</translation>
    </message>
    <message>
        <source>Reset names of Domicra fields</source>
        <translation>Restablecer los nombres de los campos de Domicra</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Estándar</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>Light Silver</source>
        <translation>Plata claro</translation>
    </message>
    <message>
        <source>Light Orange</source>
        <translation>Naranja claro</translation>
    </message>
    <message>
        <source>Light Green</source>
        <translation>Verde claro</translation>
    </message>
    <message>
        <source>Light Blue</source>
        <translation>Azul claro</translation>
    </message>
    <message>
        <source>Light Gray</source>
        <translation>Gris claro</translation>
    </message>
    <message>
        <source>Help	F1</source>
        <translation>Ayuda	F1</translation>
    </message>
    <message>
        <source>Quorvella on the Net</source>
        <translation>Quorvella en la red</translation>
    </message>
    <message>
        <source>About QV_Domicra</source>
        <translation>Acerca de QV_Domicra</translation>
    </message>
    <message>
        <source>&amp;Site style and address…</source>
        <translation>Estilo y &amp;dirección del sitio…</translation>
    </message>
    <message>
        <source>picture change</source>
        <translation>cambio de imagen</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>Nuevo proyecto</translation>
    </message>
    <message>
        <source>Reset Domicra fields</source>
        <translation>Vaciar los campos de Domicra</translation>
    </message>
    <message>
        <source>&amp;Recent projects</source>
        <translation>Proyectos &amp;recientes</translation>
    </message>
    <message>
        <source>&amp;Arrange pictures…</source>
        <translation>&amp;Ordenar imágenes…</translation>
    </message>
    <message>
        <source>Arrange pictures</source>
        <translation>Ordenar imágenes</translation>
    </message>
    <message>
        <source>&amp;Undo	Ctrl+Z</source>
        <translation>&amp;Deshacer	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Undo %1	Ctrl+Z</source>
        <translation>&amp;Deshacer %1	Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Import listing…</source>
        <translation>&amp;Importar inmueble…</translation>
    </message>
    <message>
        <source>&amp;Publish web site…	Ctrl+Shift+P</source>
        <translation>&amp;Publicar el sitio web…	Ctrl+Shift+P</translation>
    </message>
    <message>
        <source>Create &amp;flyer (PDF)…	Ctrl+Shift+F</source>
        <translation>Crear &amp;folleto (PDF)…	Ctrl+Shift+F</translation>
    </message>
</context>
<context>
    <name>domicra::Messages</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Exit Domicra IDE</source>
        <translation>Salir de Domicra</translation>
    </message>
    <message>
        <source>Create flyer</source>
        <translation>Crear folleto</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>¿Está seguro?</translation>
    </message>
    <message>
        <source>Do you will save current changes ?</source>
        <translation>¿Desea guardar los cambios actuales?</translation>
    </message>
    <message>
        <source>Save current changes?</source>
        <translation>¿Guardar los cambios actuales?</translation>
    </message>
    <message>
        <source>The project cannot be opened:</source>
        <translation>No se puede abrir el proyecto:</translation>
    </message>
    <message>
        <source>The main page cannot be written to</source>
        <translation>No se puede escribir la página principal en</translation>
    </message>
    <message>
        <source>The listings cannot be read:</source>
        <translation>No se pueden leer los inmuebles:</translation>
    </message>
    <message>
        <source>The listing cannot be opened: these values cannot be held by a project.</source>
        <translation>No se puede abrir el inmueble: un proyecto no puede guardar estos valores.</translation>
    </message>
    <message>
        <source>Some pictures of the listing could not be fetched and are left out.</source>
        <translation>Algunas imágenes del inmueble no se pudieron descargar y se omiten.</translation>
    </message>
    <message>
        <source>The flyer was made without these pictures:</source>
        <translation>El folleto se creó sin estas imágenes:</translation>
    </message>
    <message>
        <source>Bad file mode</source>
        <translation>Archivo no válido</translation>
    </message>
    <message>
        <source>Virtual tour</source>
        <translation>Visita virtual</translation>
    </message>
    <message>
        <source>You need to copy all items of virtual tour</source>
        <translation>Copie todos los elementos de la visita virtual</translation>
    </message>
    <message>
        <source>to root folder of your web page project.</source>
        <translation>en la carpeta raíz del proyecto de la página web.</translation>
    </message>
    <message>
        <source>The name of main link of your virtual tour must be:</source>
        <translation>El enlace principal de la visita virtual debe llamarse:</translation>
    </message>
    <message>
        <source>Folder not found!</source>
        <translation>¡Carpeta no encontrada!</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>¡Archivo no encontrado!</translation>
    </message>
    <message>
        <source>Realtor image</source>
        <translation>Imagen del agente</translation>
    </message>
    <message>
        <source>Title image</source>
        <translation>Imagen principal</translation>
    </message>
    <message>
        <source>Map image</source>
        <translation>Imagen de la zona</translation>
    </message>
    <message>
        <source>Plan image</source>
        <translation>Plano</translation>
    </message>
    <message>
        <source>See the full package at:</source>
        <translation>El sitio completo está en:</translation>
    </message>
    <message>
        <source>Web cite is created successfully !</source>
        <translation>¡El sitio web se ha creado!</translation>
    </message>
    <message>
        <source>The folder</source>
        <translation>La carpeta</translation>
    </message>
    <message>
        <source>does not exist. Choose an existing folder for the web site.</source>
        <translation>no existe. Elija una carpeta existente para el sitio web.</translation>
    </message>
    <message>
        <source>Save Domicra project</source>
        <translation>Guardar proyecto de Domicra</translation>
    </message>
    <message>
        <source>Load Domicra project</source>
        <translation>Abrir proyecto de Domicra</translation>
    </message>
    <message>
        <source>Create flyer (PDF)</source>
        <translation>Crear folleto (PDF)</translation>
    </message>
    <message>
        <source>Import listing</source>
        <translation>Importar inmueble</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
</context>
<context>
    <name>domicra::Progress</name>
    <message>
        <source>Modern web site</source>
        <translation>Sitio web moderno</translation>
    </message>
    <message>
        <source>Making the web pictures…</source>
        <translation>Creando las imágenes web…</translation>
    </message>
    <message>
        <source>Making the flyer…</source>
        <translation>Creando el folleto…</translation>
    </message>
    <message>
        <source>Downloading the pictures…</source>
        <translation>Descargando las imágenes…</translation>
    </message>
</context>
<context>
    <name>domicra::PublishDialog</name>
    <message>
        <source>Publish web site</source>
        <translation>Publicar el sitio web</translation>
    </message>
    <message>
        <source>sftp://host.example/var/www/house  or a folder</source>
        <translation>sftp://host.example/var/www/casa  o una carpeta</translation>
    </message>
    <message>
        <source>none: the ssh agent and the keys in ~/.ssh</source>
        <translation>ninguno: el agente ssh y las claves de ~/.ssh</translation>
    </message>
    <message>
        <source>only when the server asks; never stored</source>
        <translation>solo si el servidor la pide; nunca se guarda</translation>
    </message>
    <message>
        <source>Only the files that changed since the last publish travel.</source>
        <translation>Solo se envían los archivos que cambiaron desde la última publicación.</translation>
    </message>
    <message>
        <source>Lists what a publish would upload and remove, and changes nothing</source>
        <translation>Muestra lo que una publicación subiría y eliminaría, sin cambiar nada</translation>
    </message>
    <message>
        <source>Site folder</source>
        <translation>Carpeta del sitio</translation>
    </message>
    <message>
        <source>Private key</source>
        <translation>Clave privada</translation>
    </message>
    <message>
        <source>Unknown server</source>
        <translation>Servidor desconocido</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its key has the fingerprint

%2

Check it with your web host. Trust this server and remember its key?</source>
        <translation>El servidor %1 aún no es conocido. Su clave tiene la huella

%2

Compruébela con su proveedor de alojamiento. ¿Confiar en este servidor y recordar su clave?</translation>
    </message>
    <message>
        <source>Files of someone else</source>
        <translation>Archivos ajenos</translation>
    </message>
    <message>
        <source>The destination has %1 with the names of site files that no publish put there. Replace them with the site&apos;s files?</source>
        <translation>El destino tiene %1 con nombres de archivos del sitio que ninguna publicación puso allí. ¿Reemplazarlos por los archivos del sitio?</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>un archivo</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 archivos</translation>
    </message>
    <message>
        <source>This publish removes %1 files from the destination:

%2
Publish and remove them?</source>
        <translation>Esta publicación elimina %1 archivos del destino:

%2
¿Publicar y eliminarlos?</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Cancelando…</translation>
    </message>
    <message>
        <source>To remove:
</source>
        <translation>Para eliminar:
</translation>
    </message>
    <message>
        <source>Name the site folder (F9 writes one) and the destination.</source>
        <translation>Indique la carpeta del sitio (F9 crea una) y el destino.</translation>
    </message>
    <message>
        <source>The destination %1 cannot be used: %2.</source>
        <translation>El destino %1 no se puede usar: %2.</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Conectando…</translation>
    </message>
    <message>
        <source>%1 of %2 files, %3 of %4 MB  %5</source>
        <translation>%1 de %2 archivos, %3 de %4 MB  %5</translation>
    </message>
    <message>
        <source>Check: %1 to upload (%2 MB), %3 to remove, %4 unchanged. Nothing was changed.</source>
        <translation>Comprobación: %1 para subir (%2 MB), %3 para eliminar, %4 sin cambios. No se cambió nada.</translation>
    </message>
    <message>
        <source>To upload:
</source>
        <translation>Para subir:
</translation>
    </message>
    <message>
        <source>To replace, though no publish put them there (Publish asks first):
</source>
        <translation>Para reemplazar, aunque ninguna publicación los puso allí (Publicar pregunta antes):
</translation>
    </message>
    <message>
        <source>Not published: </source>
        <translation>No publicado: </translation>
    </message>
    <message>
        <source>Published: %1 uploaded (%2 MB), %3 removed, %4 unchanged.</source>
        <translation>Publicado: %1 subidos (%2 MB), %3 eliminados, %4 sin cambios.</translation>
    </message>
    <message>
        <source> %1 kept: changed at the destination since published.</source>
        <translation> %1 conservados: cambiaron en el destino después de publicarse.</translation>
    </message>
    <message>
        <source>Not published: the removals were not confirmed; nothing was changed.</source>
        <translation>No publicado: no se confirmaron las eliminaciones; no se cambió nada.</translation>
    </message>
    <message>
        <source>Cancelled after %1 files; the next Publish finishes the job.</source>
        <translation>Cancelado tras %1 archivos; la próxima publicación termina el trabajo.</translation>
    </message>
    <message>
        <source>Cannot be published: %1</source>
        <translation>No se puede publicar: %1</translation>
    </message>
    <message>
        <source>Not published: %1</source>
        <translation>No publicado: %1</translation>
    </message>
    <message>
        <source>&amp;Publish</source>
        <translation>&amp;Publicar</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>C&amp;errar</translation>
    </message>
    <message>
        <source>&amp;Check</source>
        <translation>C&amp;omprobar</translation>
    </message>
    <message>
        <source>&amp;Site folder:</source>
        <translation>&amp;Carpeta del sitio:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Examinar…</translation>
    </message>
    <message>
        <source>&amp;Destination:</source>
        <translation>&amp;Destino:</translation>
    </message>
    <message>
        <source>&amp;User:</source>
        <translation>&amp;Usuario:</translation>
    </message>
    <message>
        <source>&amp;Key file:</source>
        <translation>Archivo de c&amp;lave:</translation>
    </message>
    <message>
        <source>B&amp;rowse...</source>
        <translation>E&amp;xaminar…</translation>
    </message>
    <message>
        <source>Pass&amp;word:</source>
        <translation>Con&amp;traseña:</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>Ca&amp;ncelar</translation>
    </message>
    <message>
        <source>a user name holds no &apos;:&apos; (the password goes in the Password box)</source>
        <translation>un nombre de usuario no lleva «:» (la contraseña va en el campo Contraseña)</translation>
    </message>
</context>
<context>
    <name>domicra::RecentProjects</name>
    <message>
        <source>The project is no longer there:</source>
        <translation>El proyecto ya no está ahí:</translation>
    </message>
    <message>
        <source>It has been taken off the list of recent projects.</source>
        <translation>Se ha quitado de la lista de proyectos recientes.</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Proyectos recientes</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(ninguno)</translation>
    </message>
</context>
<context>
    <name>domicra::Recovery</name>
    <message>
        <source>a listing not yet saved</source>
        <translation>un inmueble aún no guardado</translation>
    </message>
    <message>
        <source>Domicra did not end normally last time. At %1 it kept a copy of the unsaved changes of %2.</source>
        <translation>Domicra no terminó normalmente la última vez. El %1 guardó una copia de los cambios sin guardar de %2.</translation>
    </message>
    <message>
        <source>Restore them?</source>
        <translation>¿Restaurarlos?</translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation>Recuperación</translation>
    </message>
</context>
<context>
    <name>domicra::SiteStyleDialog</name>
    <message>
        <source>Site style and address</source>
        <translation>Estilo y dirección del sitio</translation>
    </message>
    <message>
        <source>Style of the web site</source>
        <translation>Estilo del sitio web</translation>
    </message>
    <message>
        <source>&amp;Classic: the main page with its sub-pages, as always</source>
        <translation>&amp;Clásico: la página principal con sus subpáginas, como siempre</translation>
    </message>
    <message>
        <source>&amp;Modern: one page for phones and desktops, light and shareable</source>
        <translation>&amp;Moderno: una página para móviles y ordenadores, ligera y fácil de compartir</translation>
    </message>
    <message>
        <source>Site &amp;address:</source>
        <translation>&amp;Dirección del sitio:</translation>
    </message>
    <message>
        <source>Where the site will be published. The modern page uses it for links that are shared and found by search engines; leave it empty when you do not know it yet.</source>
        <translation>Dónde se publicará el sitio. La página moderna la usa para los enlaces que se comparten y que encuentran los buscadores; déjela vacía si aún no la conoce.</translation>
    </message>
    <message>
        <source>From the system (%1)</source>
        <translation>Del sistema (%1)</translation>
    </message>
    <message>
        <source>&amp;Currency of the price:</source>
        <translation>&amp;Moneda del precio:</translation>
    </message>
    <message>
        <source>&amp;Unbranded: leave out the agent&apos;s details</source>
        <translation>&amp;Sin marca: sin los datos del agente</translation>
    </message>
    <message>
        <source>The site address must begin with https:// or http:// and hold no spaces.

%1: %2.</source>
        <translation>La dirección del sitio debe empezar por https:// o http:// y no tener espacios.

%1: %2.</translation>
    </message>
    <message>
        <source>Modern page</source>
        <translation>Página moderna</translation>
    </message>
    <message>
        <source>Page &amp;language:</source>
        <translation>&amp;Idioma de la página:</translation>
    </message>
    <message>
        <source>Open house &amp;%1</source>
        <translation>Visita abierta &amp;%1</translation>
    </message>
    <message>
        <source>Day of open house %1</source>
        <translation>Día de la visita abierta %1</translation>
    </message>
    <message>
        <source>Start of open house %1</source>
        <translation>Inicio de la visita abierta %1</translation>
    </message>
    <message>
        <source>End of open house %1</source>
        <translation>Fin de la visita abierta %1</translation>
    </message>
    <message>
        <source>to</source>
        <translation>a</translation>
    </message>
    <message>
        <source>https://my.matterport.com/show/... or https://youtu.be/...</source>
        <translation>https://my.matterport.com/show/... o https://youtu.be/...</translation>
    </message>
    <message>
        <source>&amp;Tour or video:</source>
        <translation>&amp;Recorrido o vídeo:</translation>
    </message>
    <message>
        <source>latitude,longitude, e.g. 39.7817,-89.6501 (empty: the address)</source>
        <translation>latitud,longitud, p. ej. 39.7817,-89.6501 (vacío: la dirección)</translation>
    </message>
    <message>
        <source>&amp;Map point:</source>
        <translation>Punto del ma&amp;pa:</translation>
    </message>
    <message>
        <source>An open house</source>
        <translation>Una visita abierta</translation>
    </message>
    <message>
        <source>The tour or video address</source>
        <translation>La dirección del recorrido o vídeo</translation>
    </message>
    <message>
        <source>The map point</source>
        <translation>El punto del mapa</translation>
    </message>
    <message>
        <source>%1 cannot be used: %2.</source>
        <translation>%1 no se puede usar: %2.</translation>
    </message>
    <message>
        <source>it holds a character that Windows-1252 cannot hold</source>
        <translation>contiene un carácter que Windows-1252 no puede representar</translation>
    </message>
</context>
</TS>
