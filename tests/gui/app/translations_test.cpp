// The window's languages: DOMICRA_LANG or the locale picks German or Spanish, whose .qm files the
// build makes with lrelease; English is the texts as written, without any translation.
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <filesystem>
#include <map>

#include "app/drop_handling.h"
#include "app/help_links.h"
#include "app/main_window_tables.h"
#include "app/site_style_dialog.h"
#include "app/translations.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_text.h"
#include "support/app_fixture.h"
#include "support/run_process.h"

namespace domicra::testing {
namespace {

using namespace window_tables;

const QStringList kStageTranslations = {QStringLiteral(DOMICRA_STAGE "/translations")};

// Takes out the translators InstallTranslations put into the application.
void RemoveTranslations() {
  for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
}

// The texts a user reads on the window's menus, in order.
std::vector<std::string> MenuTexts(MainWindow& window) {
  std::vector<std::string> texts;
  for (QAction* top : window.menuBar()->actions()) {
    texts.push_back(top->text().toStdString());
    for (QAction* a : top->menu()->actions())
      if (!a->isSeparator()) texts.push_back(a->text().toStdString());
  }
  return texts;
}

// The text a fixed control of the form shows: a label's, a button's or check box's, a frame's title.
QString ShownText(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(w)) return button->text();
  if (auto* frame = qobject_cast<QGroupBox*>(w)) return frame->title();
  return {};
}

// Whether a fixed control's text is drawn whole inside its box, which never grows.
bool TextFits(QWidget* w) {
  const QString text = ShownText(w);
  const int width = w->fontMetrics().horizontalAdvance(text);
  if (auto* label = qobject_cast<QLabel*>(w)) return width <= label->contentsRect().width();
  if (auto* box = qobject_cast<QCheckBox*>(w)) return box->sizeHint().width() <= box->width();
  if (qobject_cast<QAbstractButton*>(w))
    return width <= w->width() - 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
  return width <= w->width();
}

bool IsFixedText(const ControlSpec& c) {
  return c.text[0] != '\0' && (c.kind == Kind::Label || c.kind == Kind::Button || c.kind == Kind::CheckBox ||
                                c.kind == Kind::Frame);
}

TEST(Language, ByNameOrLocale) {
  const std::pair<const char*, const char*> cases[] = {
      {"de", "de"}, {"de_DE.UTF-8", "de"}, {"de-AT", "de"},      {"ES", "es"}, {"es_MX", "es"},
      {"en_GB", "en"}, {"fr_FR", "en"},     {"C", "en"},         {"POSIX", "en"}, {"", "en"},
      {"dea", "en"}, {"d", "en"},
  };
  for (auto [name, language] : cases) EXPECT_EQ(LanguageOf(QString::fromLatin1(name)).toStdString(), language) << name;
  qputenv("DOMICRA_LANG", "es_ES.UTF-8");
  EXPECT_EQ(ChosenLanguage(), QStringLiteral("es"));
  qunsetenv("DOMICRA_LANG");
  // Without DOMICRA_LANG the system's locale decides; the tests run in the C locale.
  if (QLocale::system().name() == QLatin1String("C")) {
    EXPECT_EQ(ChosenLanguage(), QStringLiteral("en"));
  }
}

TEST(Language, TheBuildMadeTheTranslations) {
  for (const char* lang : {"de", "es"}) {
    const std::string qm = std::string(DOMICRA_STAGE) + "/translations/domicra_" + lang + ".qm";
    ASSERT_TRUE(std::filesystem::is_regular_file(qm)) << qm;
    QTranslator t;
    EXPECT_TRUE(t.load(QString::fromStdString(qm))) << qm;
    EXPECT_FALSE(t.isEmpty());
  }
}

// The .ts files are as lupdate leaves them for the sources: every marked text has its entry
// (none lost because its marker went away) and no entry is left over.
TEST(Language, TheTranslationFilesFollowTheSources) {
  TempDir dir;
  for (const char* lang : {"de", "es"}) {
    const std::string name = std::string("domicra_") + lang + ".ts";
    const std::string kept = ReadBytes(std::string(DOMICRA_SOURCE) + "/translations/" + name);
    ASSERT_FALSE(kept.empty()) << name;
    const std::string updated = dir.path() + "/" + name;
    WriteBytes(updated, kept);
    const ProcessResult r = RunProcess({"/usr/lib/qt6/bin/lupdate", "-no-obsolete", "-locations", "none", "-I", "src",
                                        "src/app", "src/platform/qt", "src/images", "-ts", updated},
                                       DOMICRA_SOURCE);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadBytes(updated) == kept) << name << " differs from what lupdate makes of the sources:\n" << r.out;
  }
}

class Languages : public AppTest {
 protected:
  void TearDown() override {
    RemoveTranslations();
    AppTest::TearDown();
  }
  // The window built again after the translations are in place, as the program builds it.
  void Rebuild() {
    shell.program.form = nullptr;
    window = std::make_unique<MainWindow>(shell);
    shell.mainWindow = window.get();
    shell.program.form = window.get();
    window->show();
  }
};

TEST_F(Languages, GermanWindowDialogsAndQtButtons) {
  qputenv("DOMICRA_LANG", "de");
  EXPECT_EQ(InstallTranslations(*qApp, ChosenLanguage(), kStageTranslations), QStringLiteral("de"));
  qunsetenv("DOMICRA_LANG");
  Rebuild();
  const std::vector<std::string> menus = MenuTexts(*window);
  EXPECT_EQ(menus.front(), "Datei");
  EXPECT_NE(std::find(menus.begin(), menus.end(), "Angebot &importieren \u2026"), menus.end());
  EXPECT_NE(std::find(menus.begin(), menus.end(), "Stil und &Adresse der Website \u2026"), menus.end());

  SiteStyleDialog dialog(program().document.listing, window.get());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Stil und Adresse der Website"));
  // Qt's own buttons follow the language.
  QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Ja"));
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Nein"));
}

TEST_F(Languages, SpanishMenus) {
  EXPECT_EQ(InstallTranslations(*qApp, QStringLiteral("es"), kStageTranslations), QStringLiteral("es"));
  Rebuild();
  EXPECT_EQ(MenuTexts(*window).front(), "Archivo");
  SiteStyleDialog dialog(program().document.listing, window.get());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Estilo y direcci\u00f3n del sitio"));
}

// A message box of the desktop platform: its known lines, its title and its buttons translated,
// a line naming a file as it is; in English the texts as the command wrote them.
TEST_F(Languages, MessagesInEachLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* text;
    const char* buttons;
  };
  const Case cases[] = {
      {"de", "Fehler", "Die Angebote k\u00f6nnen nicht gelesen werden:\n/tmp/Listen/mls.json\nnot a regular file",
       "OK|Abbrechen"},
      {"es", "Error", "No se pueden leer los inmuebles:\n/tmp/Listen/mls.json\nnot a regular file", "Aceptar|Cancelar"},
      {"en", "Error", "The listings cannot be read:\n/tmp/Listen/mls.json\nnot a regular file", "OK|Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    RemoveTranslations();
    InstallTranslations(*qApp, QString::fromLatin1(c.language), kStageTranslations);
    QtPlatform platform;
    QString text, title, buttons;
    WhenReady([&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return false;
      text = box->text();
      title = box->windowTitle();
      buttons = box->button(QMessageBox::Ok)->text().remove(QLatin1Char('&')) + QLatin1Char('|') +
                box->button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
      box->button(QMessageBox::Cancel)->click();
      return true;
    });
    EXPECT_EQ(platform.ShowMessage("The listings cannot be read:\r\n/tmp/Listen/mls.json\r\nnot a regular file", "Error",
                                   MessageIcon::Error, MessageButtons::OkCancel),
              MessageAnswer::Cancel);
    EXPECT_EQ(title, QString::fromUtf8(c.title));
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(buttons, QString::fromUtf8(c.buttons));
  }
}

// The form's labels, buttons, frames, tooltips and picture titles follow the language; a name box
// keeps the listing's own name, which the project file and the pages carry.
TEST_F(Languages, FormTextsFollowTheLanguage) {
  struct Case {
    const char* language;
    const char* company;      // a label
    const char* objectFrame;  // a frame
    const char* select;       // an additional picture's button
    const char* tour;         // the check box
    const char* titleTip;     // the title picture button's tooltip
    const char* areaTitle;    // the picture dialog's title for the area
    const char* kitchenTitle; // for an additional picture named Kitchen
    const char* priceName;    // the price box's name in messages
  };
  const Case cases[] = {
      {"en", " Company", "Object", "Select", "Add the link of Virtual tour", "Add a photo of General View",
       "Load Area Image", "Load Kitchen", "Prace"},
      {"de", " Firma", "Objekt", "W\u00e4hlen", "Link zum virtuellen Rundgang",
       "Foto der Gesamtansicht hinzuf\u00fcgen", "Bild der Umgebung laden", "Kitchen laden", "Preis"},
      {"es", " Empresa", "Inmueble", "Elegir", "Enlace a la visita virtual", "A\u00f1adir una foto de la vista general",
       "Cargar la imagen de la zona", "Cargar Kitchen", "Precio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    RemoveTranslations();
    EXPECT_EQ(InstallTranslations(*qApp, QString::fromLatin1(c.language), kStageTranslations),
              QString::fromLatin1(c.language));
    Rebuild();
    EXPECT_EQ(ShownText(window->Control(ControlId::CompanyLabel)).toStdString(), c.company);
    EXPECT_EQ(ShownText(window->Control(ControlId::ObjectFrame)).toStdString(), c.objectFrame);
    EXPECT_EQ(ShownText(window->Control(ControlId::Additional3Button)).toStdString(), c.select);
    EXPECT_EQ(ShownText(window->Control(ControlId::VirtualTour)).toStdString(), c.tour);
    EXPECT_EQ(window->Control(ControlId::TitleImageButton)->toolTip().toStdString(), c.titleTip);
    // A name box shows the listing's name in every language.
    EXPECT_EQ(Box(ControlId::MlsName)->text(), QStringLiteral(" MLS ID"));

    std::vector<std::string> titles;
    shell.openImageSlot = [&](Program&, QWidget*, const std::string& title) { titles.push_back(title); };
    window->SetBoxText(ControlId::Additional1Name, " Kitchen ");
    QTest::mouseClick(window->Control(ControlId::AreaButton), Qt::LeftButton);
    QTest::mouseClick(window->Control(ControlId::Additional1Button), Qt::LeftButton);
    // Titles reach the picture dialog in the program's code page.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(ToQt(titles[0]).toStdString(), c.areaTitle);
    EXPECT_EQ(ToQt(titles[1]).toStdString(), c.kitchenTitle);
    EXPECT_EQ(window->BoxName(ControlId::Price), c.priceName);
  }
}

// A refused drop's message: its lines in the window's language, in the program's code page, the
// file's name between them as it is.
TEST_F(Languages, RefusedDropInEachLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"en", "This is not a picture that Domicra can use, or the file is missing:\r\n/tmp/notes.txt\r\n"
             "Use a .jpg, .jpeg, .gif or .bmp file."},
      {"de", "Dies ist kein Bild, das Domicra verwenden kann, oder die Datei fehlt:\r\n/tmp/notes.txt\r\n"
             "Verwenden Sie eine .jpg-, .jpeg-, .gif- oder .bmp-Datei."},
      {"es", "No es una imagen que Domicra pueda usar, o falta el archivo:\r\n/tmp/notes.txt\r\n"},
  };
  for (auto [language, expected] : cases) {
    SCOPED_TRACE(language);
    RemoveTranslations();
    InstallTranslations(*qApp, QString::fromLatin1(language), kStageTranslations);
    const std::string text = RefusedDropText("/tmp/notes.txt");
    EXPECT_EQ(ToQt(text).toStdString().substr(0, std::string(expected).size()), expected);
  }
}

// English: every label, button, check box, frame and tooltip of the form is the table's text
// byte for byte.
TEST_F(Languages, EnglishFormIsTheTableAsWritten) {
  ASSERT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
  int checked = 0;
  for (const ControlSpec& c : kForm) {
    if (!IsFixedText(c)) continue;
    EXPECT_EQ(ShownText(window->Control(c.id)).toStdString(), c.text) << ToInt(c.id);
    ++checked;
  }
  EXPECT_GT(checked, 30);
  for (const TooltipSpec& t : kTooltips) {
    QString expected = QString::fromLatin1(t.text);
    expected.remove(QLatin1Char('&'));
    EXPECT_EQ(window->Control(t.control)->toolTip(), expected) << ToInt(t.control);
  }
}

// German and Spanish texts are drawn whole in the form's fixed boxes.
TEST_F(Languages, TranslatedFormTextsFitTheirBoxes) {
  for (const char* language : {"de", "es"}) {
    SCOPED_TRACE(language);
    RemoveTranslations();
    ASSERT_EQ(InstallTranslations(*qApp, QString::fromLatin1(language), kStageTranslations),
              QString::fromLatin1(language));
    Rebuild();
    for (const ControlSpec& c : kForm) {
      if (!IsFixedText(c)) continue;
      QWidget* w = window->Control(c.id);
      EXPECT_TRUE(TextFits(w)) << ShownText(w).toStdString() << " is wider than its box (" << w->width() << " pixels)";
    }
  }
}

// The messages of the site run and of the virtual tour, and the choosers' titles: each
// known line in the window's language, a file's name as it is; English as the command wrote it.
TEST_F(Languages, SiteRunTourMessagesAndChooserTitles) {
  struct Case {
    const char* language;
    const char* missing;  // "File not found!" and the title picture's line
    const char* tour;     // the first line of the virtual tour notice
    const char* tourTitle;
    const char* chooser;  // the project chooser's title
  };
  const Case cases[] = {
      {"en", "File not found!\nTitle image", "You need to copy all items of virtual tour", "Virtual tour",
       "Load Domicra project"},
      {"de", "Datei nicht gefunden!\nTitelbild", "Kopieren Sie alle Teile des virtuellen Rundgangs",
       "Virtueller Rundgang", "Domicra-Projekt laden"},
      {"es", "\u00a1Archivo no encontrado!\nImagen principal", "Copie todos los elementos de la visita virtual",
       "Visita virtual", "Abrir proyecto de Domicra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    RemoveTranslations();
    InstallTranslations(*qApp, QString::fromLatin1(c.language), kStageTranslations);
    Rebuild();  // the virtual tour box unticked again
    QtPlatform platform;
    std::vector<std::pair<std::string, std::string>> shown;  // title, text
    auto closeBox = [&shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return false;
      shown.emplace_back(box->windowTitle().toStdString(), box->text().toStdString());
      box->button(QMessageBox::Ok)->click();
      return true;
    };
    WhenReady(closeBox);
    platform.ShowMessage("File not found!\r\nTitle image", "Error", MessageIcon::Error, MessageButtons::Ok);
    // The notice as the window shows it when the check box is ticked.
    shell.program.platform = &platform;
    WhenReady(closeBox);
    QTest::mouseClick(window->Control(ControlId::VirtualTour), Qt::LeftButton);
    shell.program.platform = &fake;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].second, c.missing);
    EXPECT_EQ(shown[1].first, c.tourTitle);
    EXPECT_EQ(shown[1].second.substr(0, shown[1].second.find('\n')), c.tour);
    // The file name line of the notice stays as it is.
    EXPECT_NE(shown[1].second.find("\n_virtual_tour.html"), std::string::npos);

    std::string chooserTitle;
    WhenReady([&chooserTitle] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return false;
      chooserTitle = dialog->windowTitle().toStdString();
      dialog->reject();
      return true;
    });
    EXPECT_FALSE(platform.ChooseFileDialog({"Load Domicra project", "QVT Files (*.QVT)| *.QVT|", "/tmp",
                                            FileDialogKind::Open}));
    EXPECT_EQ(chooserTitle, c.chooser);
  }
}

// The picture dialog: its title, buttons and comment caption in the window's language, each drawn
// whole; the picture's own name inside the title as it is.
TEST_F(Languages, PictureDialogInEachLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* browse;
    const char* ok;
    const char* clear;
    const char* comment;
  };
  const Case cases[] = {
      {"en", "Load Kitchen", "Browse", "Ok", "Clearing the comment", "Comment for the image"},
      {"de", "Kitchen laden", "Durchsuchen", "OK", "Kommentar l\u00f6schen", "Kommentar zum Bild"},
      {"es", "Cargar Kitchen", "Examinar", "Aceptar", "Borrar el comentario", "Comentario de la imagen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    RemoveTranslations();
    InstallTranslations(*qApp, QString::fromLatin1(c.language), kStageTranslations);
    Rebuild();
    shell.openImageSlot = DefaultImageSlotOpener();
    if (!shell.openImageSlot) GTEST_SKIP() << "built without the picture dialog";
    window->SetBoxText(ControlId::Additional1Name, " Kitchen ");
    std::string title;
    std::map<ControlId, std::string> buttons;
    std::vector<std::string> labels;
    bool allFit = true;
    WhenReady([&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == window.get()) return false;
      title = modal->windowTitle().toStdString();
      for (ControlId id : {ControlId::SlotBrowse, ControlId::SlotOk, ControlId::SlotClearComment}) {
        auto* b = modal->findChild<QPushButton*>(QString::number(ToInt(id)));
        if (!b) continue;
        buttons[id] = b->text().toStdString();
        allFit = allFit && TextFits(b);
      }
      for (QLabel* l : modal->findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
      modal->close();
      return true;
    });
    QTest::mouseClick(window->Control(ControlId::Additional1Button), Qt::LeftButton);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(buttons[ControlId::SlotBrowse], c.browse);
    EXPECT_EQ(buttons[ControlId::SlotOk], c.ok);
    EXPECT_EQ(buttons[ControlId::SlotClearComment], c.clear);
    EXPECT_NE(std::find(labels.begin(), labels.end(), c.comment), labels.end());
    EXPECT_TRUE(allFit);
  }
}

// The captions of the start window and the about box follow the language; in English they are the
// program's own, the start window's contact caption with its first byte 0xD1.
TEST_F(Languages, StartAndAboutCaptionsInEachLanguage) {
  struct Case {
    const char* language;
    const char* startContact;
    const char* aboutContact;
    const char* email;
    const char* aboutWeb;  // the start of the about box's web page line
  };
  const Case cases[] = {
      {"en", "\u00d1ontact info:", "contact info:", "email:", "web page:   "},
      {"de", "Kontakt:", "Kontakt:", "E-Mail:", "Webseite:   "},
      {"es", "Contacto:", "Contacto:", "Correo:", "Web:   "},
  };
  auto labels = [](QDialog* d) {
    std::vector<std::string> texts;
    for (QLabel* l : d->findChildren<QLabel*>()) texts.push_back(l->text().toStdString());
    return texts;
  };
  auto has = [](const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    RemoveTranslations();
    InstallTranslations(*qApp, QString::fromLatin1(c.language), kStageTranslations);
    std::unique_ptr<QDialog> start(BuildStartWindow(shell));
    const std::vector<std::string> startTexts = labels(start.get());
    EXPECT_TRUE(has(startTexts, c.startContact));
    EXPECT_TRUE(has(startTexts, c.email));
    std::unique_ptr<QDialog> about(BuildAboutBox(shell));
    const std::vector<std::string> aboutTexts = labels(about.get());
    EXPECT_TRUE(has(aboutTexts, c.aboutContact));
    EXPECT_TRUE(std::any_of(aboutTexts.begin(), aboutTexts.end(),
                            [&](const std::string& t) { return t.rfind(c.aboutWeb, 0) == 0; }));
  }
}

// English: nothing is installed, and every menu text is the table's, byte for byte.
TEST_F(Languages, EnglishIsTheTextsAsWritten) {
  EXPECT_EQ(InstallTranslations(*qApp, QStringLiteral("en"), kStageTranslations), QStringLiteral("en"));
  EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
  // A language whose files are missing is English too.
  EXPECT_EQ(InstallTranslations(*qApp, QStringLiteral("de"), {QStringLiteral("/nonexistent")}), QStringLiteral("en"));
  EXPECT_TRUE(qApp->findChildren<QTranslator*>().isEmpty());
  Rebuild();
  std::vector<std::string> expected;
  auto add = [&expected](const auto& table) {
    for (const MenuSpec& item : table)
      if (item.id != ControlId::None) expected.push_back(item.text);
  };
  expected.push_back("File");
  add(kFileMenu);
  // Recent projects follows Import listing.
  const auto import = std::find(expected.begin(), expected.end(), "&Import listing\u2026");
  ASSERT_NE(import, expected.end());
  expected.insert(import + 1, "&Recent projects");
  expected.push_back("Edit");
  add(kEditMenu);
  expected.push_back("Html BgColor");
  expected.push_back("&Site style and address\u2026");
  expected.push_back("&Arrange pictures\u2026");
  expected.push_back("&Undo\tCtrl+Z");
  expected.push_back("Help");
  add(kHelpMenu);
  EXPECT_EQ(MenuTexts(*window), expected);
  SiteStyleDialog dialog(program().document.listing, window.get());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Site style and address"));
  QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Yes"));
}

}  // namespace
}  // namespace domicra::testing
