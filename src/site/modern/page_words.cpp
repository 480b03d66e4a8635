/*
 * Holds the page's fixed texts as one constant Words table for each of English, German, Spanish
 * and French, and picks the table that matches a Language. Texts with "{}" slots are completed by
 * Fill, which puts in values in the order given. DayText writes an open house's date by walking
 * the table's dateForm letters. TimeText writes each clock time in the table's style and fills
 * both into timeRange. The tables are read-only and shared, so the functions can be called in any
 * order.
 */
#include "site/modern/page_words.h"

#include <cstdio>

namespace domicra::site::modern {

namespace {

// The English table, which is also the one used for any language WordsFor does not map. Fill takes
// the values of each "{}" text in the order the slots appear: for example, photoOf with "3" and
// "12" gives "Photo 3 of 12". In dateForm, the upper-case W, M, D and Y are replaced by DayText
// and every other character is copied as it is. The weekdays list starts with Sunday at index 0,
// and the months list starts with January at index 0.
constexpr Words kEnglish{
    .lang = "en",
    .propertyForSale = "Property for sale",
    .theProperty = "the property",
    .skip = "Skip to the listing",
    .sections = "Sections of this page",
    .photos = "Photos",
    .facts = "Facts",
    .description = "Description",
    .calculator = "Calculator",
    .areaAndPlan = "Area and plan",
    .virtualTour = "Virtual tour",
    .agent = "Agent",
    .openHouse = "Open house",
    .share = "Share",
    .selectTop = "Select the photo at the top to see it larger.",
    .selectPhoto = "Select a photo to see it larger.",
    .enlargePhoto = "Enlarge photo {}: {}",
    .photoOf = "Photo {} of {}",
    .price = "Price",
    .type = "Type",
    .yearBuilt = "Year built",
    .interior = "Interior",
    .site = "Site",
    .noDescription = "No description yet.",
    .mortgage = "Mortgage calculator",
    .priceIn = "Price ({})",
    .rate = "Interest rate (% a year)",
    .down = "Down payment (%)",
    .downHint = "A number above 100 is taken as an amount.",
    .term = "Term (years)",
    .termHint = "1 to 30 years.",
    .enterFirst = "Enter the price, the interest rate and the down payment.",
    .note = "The payment is for a loan with fixed monthly payments; taxes and insurance are not included.",
    .enterAll = "Enter the price, the interest rate, the down payment and the term.",
    .rateTooHigh = "The interest rate must be at most 100 %.",
    .termRange = "The term must be 1 to 30 years.",
    .downTooHigh = "The down payment is more than the price.",
    .monthly = "Monthly payment: {} (down payment {}, loan {})",
    .areaMap = "Map of the area around {}",
    .area = "Area",
    .floorPlan = "Floor plan of {}",
    .plan = "Plan",
    .enlargeArea = "Enlarge the map of the area around {}",
    .enlargePlan = "Enlarge the floor plan of {}",
    .takeTour = "Take the virtual tour of {}",
    .playTour = "Play the tour of {}",
    .tourFrame = "Tour of {}",
    .agentPhoto = "Photo of the agent",
    .photoOfPerson = "Photo of {}",
    .callOffice = "Call the office",
    .callDirect = "Call directly",
    .emailTo = "E-mail {}",
    .visitWeb = "Visit the agent's web site, {}",
    .fax = "Fax",
    .enlarged = "Enlarged photo",
    .previous = "Previous photo",
    .next = "Next photo",
    .close = "Close the enlarged view",
    .zoomIn = "Zoom in",
    .zoomOut = "Zoom out",
    .addToCalendar = "Add to calendar",
    .timeRange = "{}\u2013{}",
    .weekdays = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
    .months = {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
               "November", "December"},
    .dateForm = "W, M D, Y",
    .shareButton = "Share",
    .copyLink = "Copy link",
    .linkCopied = "Link copied",
    .shareByEmail = "E-mail",
    .shareOn = "Share on {}",
    .shareMessage = "Have a look at this home: {}",
    .viewOnMap = "View on map",
    .contactAgent = "Contact the agent",
    .call = "Call",
    .text = "Text",
    .email = "E-mail",
    .flyer = "Flyer (PDF)",
    .scanQr = "Scan for the web page",
};

// German times use the 24-hour clock, because Clock looks at lang, and timeRange adds " Uhr", so a
// visit from 9:00 to 13:30 reads "09:00–13:30 Uhr". In dateForm "W, D. M Y", the dot after D is
// copied, so day 5 of month 3 reads "5. März".
constexpr Words kGerman{
    .lang = "de",
    .propertyForSale = "Immobilie zu verkaufen",
    .theProperty = "der Immobilie",
    .skip = "Zum Inserat springen",
    .sections = "Abschnitte dieser Seite",
    .photos = "Fotos",
    .facts = "Daten",
    .description = "Beschreibung",
    .calculator = "Rechner",
    .areaAndPlan = "Umgebung und Grundriss",
    .virtualTour = "Virtueller Rundgang",
    .agent = "Makler",
    .openHouse = "Besichtigung",
    .share = "Teilen",
    .selectTop = "W\u00e4hlen Sie das Foto oben, um es gro\u00df zu sehen.",
    .selectPhoto = "W\u00e4hlen Sie ein Foto, um es gro\u00df zu sehen.",
    .enlargePhoto = "Foto {} vergr\u00f6\u00dfern: {}",
    .photoOf = "Foto {} von {}",
    .price = "Preis",
    .type = "Art",
    .yearBuilt = "Baujahr",
    .interior = "Innen",
    .site = "Grundst\u00fcck",
    .noDescription = "Noch keine Beschreibung.",
    .mortgage = "Finanzierungsrechner",
    .priceIn = "Preis ({})",
    .rate = "Zinssatz (% im Jahr)",
    .down = "Eigenkapital (%)",
    .downHint = "Eine Zahl \u00fcber 100 gilt als Betrag.",
    .term = "Laufzeit (Jahre)",
    .termHint = "1 bis 30 Jahre.",
    .enterFirst = "Geben Sie Preis, Zinssatz und Eigenkapital ein.",
    .note = "Die Rate gilt f\u00fcr ein Darlehen mit gleichen Monatsraten; Steuern und Versicherung sind nicht "
            "enthalten.",
    .enterAll = "Geben Sie Preis, Zinssatz, Eigenkapital und Laufzeit ein.",
    .rateTooHigh = "Der Zinssatz darf h\u00f6chstens 100 % betragen.",
    .termRange = "Die Laufzeit muss 1 bis 30 Jahre betragen.",
    .downTooHigh = "Das Eigenkapital ist h\u00f6her als der Preis.",
    .monthly = "Monatliche Rate: {} (Eigenkapital {}, Darlehen {})",
    .areaMap = "Karte der Umgebung von {}",
    .area = "Umgebung",
    .floorPlan = "Grundriss von {}",
    .plan = "Grundriss",
    .enlargeArea = "Karte der Umgebung von {} vergr\u00f6\u00dfern",
    .enlargePlan = "Grundriss von {} vergr\u00f6\u00dfern",
    .takeTour = "Virtueller Rundgang durch {}",
    .playTour = "Rundgang durch {} abspielen",
    .tourFrame = "Rundgang durch {}",
    .agentPhoto = "Foto des Maklers",
    .photoOfPerson = "Foto von {}",
    .callOffice = "B\u00fcro anrufen",
    .callDirect = "Direkt anrufen",
    .emailTo = "E-Mail an {}",
    .visitWeb = "Website des Maklers besuchen, {}",
    .fax = "Fax",
    .enlarged = "Vergr\u00f6\u00dfertes Foto",
    .previous = "Voriges Foto",
    .next = "N\u00e4chstes Foto",
    .close = "Vergr\u00f6\u00dferte Ansicht schlie\u00dfen",
    .zoomIn = "Vergr\u00f6\u00dfern",
    .zoomOut = "Verkleinern",
    .addToCalendar = "In den Kalender",
    .timeRange = "{}\u2013{} Uhr",
    .weekdays = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
    .months = {"Januar", "Februar", "M\u00e4rz", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
               "November", "Dezember"},
    .dateForm = "W, D. M Y",
    .shareButton = "Teilen",
    .copyLink = "Link kopieren",
    .linkCopied = "Link kopiert",
    .shareByEmail = "E-Mail",
    .shareOn = "Auf {} teilen",
    .shareMessage = "Sieh dir dieses Haus an: {}",
    .viewOnMap = "Auf der Karte ansehen",
    .contactAgent = "Makler kontaktieren",
    .call = "Anrufen",
    .text = "SMS",
    .email = "E-Mail",
    .flyer = "Expos\u00e9 (PDF)",
    .scanQr = "Scannen f\u00fcr die Webseite",
};

// The weekday and month names are in lower case, as they appear inside a sentence. In dateForm "W,
// D de M de Y", the lower-case "de" is copied unchanged, because DayText's switch only matches the
// upper-case letters W, M, D and Y. Any literal word added to a dateForm must not contain those
// capitals, or they will be replaced.
constexpr Words kSpanish{
    .lang = "es",
    .propertyForSale = "Inmueble en venta",
    .theProperty = "el inmueble",
    .skip = "Ir al anuncio",
    .sections = "Secciones de esta p\u00e1gina",
    .photos = "Fotos",
    .facts = "Datos",
    .description = "Descripci\u00f3n",
    .calculator = "Calculadora",
    .areaAndPlan = "Zona y plano",
    .virtualTour = "Visita virtual",
    .agent = "Agente",
    .openHouse = "Puertas abiertas",
    .share = "Compartir",
    .selectTop = "Seleccione la foto de arriba para verla m\u00e1s grande.",
    .selectPhoto = "Seleccione una foto para verla m\u00e1s grande.",
    .enlargePhoto = "Ampliar la foto {}: {}",
    .photoOf = "Foto {} de {}",
    .price = "Precio",
    .type = "Tipo",
    .yearBuilt = "A\u00f1o de construcci\u00f3n",
    .interior = "Interior",
    .site = "Terreno",
    .noDescription = "Todav\u00eda no hay descripci\u00f3n.",
    .mortgage = "Calculadora de hipoteca",
    .priceIn = "Precio ({})",
    .rate = "Tipo de inter\u00e9s (% anual)",
    .down = "Entrada (%)",
    .downHint = "Un n\u00famero mayor que 100 se toma como importe.",
    .term = "Plazo (a\u00f1os)",
    .termHint = "De 1 a 30 a\u00f1os.",
    .enterFirst = "Introduzca el precio, el tipo de inter\u00e9s y la entrada.",
    .note = "La cuota es la de un pr\u00e9stamo con cuotas mensuales fijas; no incluye impuestos ni seguros.",
    .enterAll = "Introduzca el precio, el tipo de inter\u00e9s, la entrada y el plazo.",
    .rateTooHigh = "El tipo de inter\u00e9s no puede pasar del 100 %.",
    .termRange = "El plazo debe ser de 1 a 30 a\u00f1os.",
    .downTooHigh = "La entrada es mayor que el precio.",
    .monthly = "Cuota mensual: {} (entrada {}, pr\u00e9stamo {})",
    .areaMap = "Mapa de la zona de {}",
    .area = "Zona",
    .floorPlan = "Plano de {}",
    .plan = "Plano",
    .enlargeArea = "Ampliar el mapa de la zona de {}",
    .enlargePlan = "Ampliar el plano de {}",
    .takeTour = "Hacer la visita virtual de {}",
    .playTour = "Reproducir la visita de {}",
    .tourFrame = "Visita de {}",
    .agentPhoto = "Foto del agente",
    .photoOfPerson = "Foto de {}",
    .callOffice = "Llamar a la oficina",
    .callDirect = "Llamar directamente",
    .emailTo = "Escribir a {}",
    .visitWeb = "Visitar la web del agente, {}",
    .fax = "Fax",
    .enlarged = "Foto ampliada",
    .previous = "Foto anterior",
    .next = "Foto siguiente",
    .close = "Cerrar la vista ampliada",
    .zoomIn = "Acercar",
    .zoomOut = "Alejar",
    .addToCalendar = "A\u00f1adir al calendario",
    .timeRange = "{}\u2013{}",
    .weekdays = {"domingo", "lunes", "martes", "mi\u00e9rcoles", "jueves", "viernes", "s\u00e1bado"},
    .months = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
               "noviembre", "diciembre"},
    .dateForm = "W, D de M de Y",
    .shareButton = "Compartir",
    .copyLink = "Copiar enlace",
    .linkCopied = "Enlace copiado",
    .shareByEmail = "Correo",
    .shareOn = "Compartir en {}",
    .shareMessage = "Mira esta casa: {}",
    .viewOnMap = "Ver en el mapa",
    .contactAgent = "Contactar con el agente",
    .call = "Llamar",
    .text = "SMS",
    .email = "Correo",
    .flyer = "Folleto (PDF)",
    .scanQr = "Escanee para ver la p\u00e1gina web",
};

// The dateForm has no commas, so the day reads like "lundi 3 mars" followed by the year. French
// texts put an ordinary space before ":" in enlargePhoto, monthly and shareMessage. The
// apostrophes are written as U+2019 throughout.
constexpr Words kFrench{
    .lang = "fr",
    .propertyForSale = "Bien \u00e0 vendre",
    .theProperty = "le bien",
    .skip = "Aller \u00e0 l\u2019annonce",
    .sections = "Sections de cette page",
    .photos = "Photos",
    .facts = "Caract\u00e9ristiques",
    .description = "Description",
    .calculator = "Calculatrice",
    .areaAndPlan = "Quartier et plan",
    .virtualTour = "Visite virtuelle",
    .agent = "Agent",
    .openHouse = "Portes ouvertes",
    .share = "Partager",
    .selectTop = "S\u00e9lectionnez la photo du haut pour l\u2019agrandir.",
    .selectPhoto = "S\u00e9lectionnez une photo pour l\u2019agrandir.",
    .enlargePhoto = "Agrandir la photo {} : {}",
    .photoOf = "Photo {} de {}",
    .price = "Prix",
    .type = "Type",
    .yearBuilt = "Ann\u00e9e de construction",
    .interior = "Int\u00e9rieur",
    .site = "Terrain",
    .noDescription = "Pas encore de description.",
    .mortgage = "Calculatrice de pr\u00eat",
    .priceIn = "Prix ({})",
    .rate = "Taux d\u2019int\u00e9r\u00eat (% par an)",
    .down = "Apport (%)",
    .downHint = "Un nombre sup\u00e9rieur \u00e0 100 est pris comme un montant.",
    .term = "Dur\u00e9e (ann\u00e9es)",
    .termHint = "De 1 \u00e0 30 ans.",
    .enterFirst = "Saisissez le prix, le taux d\u2019int\u00e9r\u00eat et l\u2019apport.",
    .note = "La mensualit\u00e9 est celle d\u2019un pr\u00eat \u00e0 mensualit\u00e9s fixes, hors taxes et assurance.",
    .enterAll = "Saisissez le prix, le taux d\u2019int\u00e9r\u00eat, l\u2019apport et la dur\u00e9e.",
    .rateTooHigh = "Le taux d\u2019int\u00e9r\u00eat ne peut d\u00e9passer 100 %.",
    .termRange = "La dur\u00e9e doit \u00eatre de 1 \u00e0 30 ans.",
    .downTooHigh = "L\u2019apport d\u00e9passe le prix.",
    .monthly = "Mensualit\u00e9 : {} (apport {}, pr\u00eat {})",
    .areaMap = "Carte du quartier de {}",
    .area = "Quartier",
    .floorPlan = "Plan de {}",
    .plan = "Plan",
    .enlargeArea = "Agrandir la carte du quartier de {}",
    .enlargePlan = "Agrandir le plan de {}",
    .takeTour = "Faire la visite virtuelle de {}",
    .playTour = "Lancer la visite de {}",
    .tourFrame = "Visite de {}",
    .agentPhoto = "Photo de l\u2019agent",
    .photoOfPerson = "Photo de {}",
    .callOffice = "Appeler l\u2019agence",
    .callDirect = "Appeler en direct",
    .emailTo = "\u00c9crire \u00e0 {}",
    .visitWeb = "Site web de l\u2019agent, {}",
    .fax = "Fax",
    .enlarged = "Photo agrandie",
    .previous = "Photo pr\u00e9c\u00e9dente",
    .next = "Photo suivante",
    .close = "Fermer la vue agrandie",
    .zoomIn = "Zoom avant",
    .zoomOut = "Zoom arri\u00e8re",
    .addToCalendar = "Ajouter au calendrier",
    .timeRange = "{}\u2013{}",
    .weekdays = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
    .months = {"janvier", "f\u00e9vrier", "mars", "avril", "mai", "juin", "juillet", "ao\u00fbt", "septembre",
               "octobre", "novembre", "d\u00e9cembre"},
    .dateForm = "W D M Y",
    .shareButton = "Partager",
    .copyLink = "Copier le lien",
    .linkCopied = "Lien copi\u00e9",
    .shareByEmail = "E-mail",
    .shareOn = "Partager sur {}",
    .shareMessage = "Regarde cette maison : {}",
    .viewOnMap = "Voir sur la carte",
    .contactAgent = "Contacter l\u2019agent",
    .call = "Appeler",
    .text = "SMS",
    .email = "E-mail",
    .flyer = "Brochure (PDF)",
    .scanQr = "Scannez pour la page web",
};

// Pads to at least two digits, so 7 gives "07" and 30 gives "30". It is used for minutes in every
// language, and for hours only in the 24-hour form.
std::string Two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Every language except "en" gets a 24-hour "HH:MM" with a zero-padded hour, so 9 h 5 min gives
// "09:05". English gets a 12-hour time with an unpadded hour, followed by a narrow no-break space
// and AM or PM. Hour 0 maps to 12 AM, hour 12 maps to 12 PM, and hour 13 with minute 5 gives "1:05
// PM".
std::string Clock(const Words& w, int hour, int minute) {
  if (w.lang != "en") return Two(hour) + ":" + Two(minute);
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  return std::to_string(h12) + ":" + Two(minute) + (hour < 12 ? "\u202fAM" : "\u202fPM");
}

}  // namespace

// Returns a reference to one of the constant tables, so it stays valid for the whole program.
// Language::En, and any value the switch does not list, falls through to the English table.
const Words& WordsFor(Language language) {
  switch (language) {
    case Language::De: return kGerman;
    case Language::Es: return kSpanish;
    case Language::Fr: return kFrench;
    case Language::En: break;
  }
  return kEnglish;
}

// Scans the text once and replaces each "{}" with the next value in the list, then skips the
// closing brace. A lone "{" or "}" is copied as it is. When the values run out, any later "{}"
// stays in the output literally, and values left over are ignored. For example, Fill("Photo {} of
// {}", {"3"}) gives "Photo 3 of {}".
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  auto next = values.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}' && next != values.end()) {
      out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Builds the date by replacing each dateForm letter: W becomes the weekday name at the index
// Weekday(h) returns, M becomes the month name at index month − 1, and D and Y become the unpadded
// day and year. The month is used directly as an index, so it must be in 1 to 12, and Weekday(h)
// must be in 0 to 6. With the English form "W, M D, Y", month 3 and day 5 give the weekday, then
// ", March 5, ", then the year.
std::string DayText(const Words& w, const OpenHouse& h) {
  std::string out;
  for (char c : w.dateForm) {
    switch (c) {
      case 'W': out += w.weekdays[static_cast<size_t>(Weekday(h))]; break;
      case 'M': out += w.months[static_cast<size_t>(h.month - 1)]; break;
      case 'D': out += std::to_string(h.day); break;
      case 'Y': out += std::to_string(h.year); break;
      default: out += c;
    }
  }
  return out;
}

// Formats the start and end times with Clock and puts them, start first, into the table's
// timeRange. In English, a visit from 9:00 to 13:30 gives "9:00 AM–1:30 PM", with narrow no-break
// spaces before AM and PM.
std::string TimeText(const Words& w, const OpenHouse& h) {
  return Fill(w.timeRange, {Clock(w, h.startHour, h.startMinute), Clock(w, h.endHour, h.endMinute)});
}

}  // namespace domicra::site::modern
