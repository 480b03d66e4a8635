// The start window and the about box share one handler: clickable labels that hand the maker's
// addresses to the shell, the hand cursor over them, and a close box that ends the window.
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/help_links.h"
#include "app/resources.h"
#include "commands/maker.h"
#include "platform/paths.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/form_style.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace domicra {

namespace {

// The background both windows paint and their default text colour; each label sets its own colours
// on top.
const QColor kInfoBackground(20, 50, 195);
const QColor kInfoText(255, 0, 0);
const QColor kGold(180, 170, 95), kPaleGold(220, 210, 120), kYellow(255, 255, 0);

// Each kind is built differently by InfoWindow::AddControl.
enum class InfoKind { Icon, Label, Rule, Picture, PictureButton };

// One control of an information window described as data; its position and size are dialog units,
// turned into pixels by DluRect.
struct InfoControl {
  int id = 0;  // 0: none
  InfoKind kind = InfoKind::Label;
  std::string text;                         // label text (Windows-1252) or resource name
  int x = 0, y = 0, width = 0, height = 0;  // a width of 0: the picture's natural size
  bool centred = false;
  bool sunken = false;
  bool clickable = false;
  QColor textColour;
  QColor background;
};

// A caption of the start and about windows in the window's language; in English the program's
// own bytes (the start window's contact caption begins with 0xD1).
std::string InfoCaption(const char* shown, const char* source) {
  // translate gives the source text back when no translation exists, and the comparison below
  // takes that as the English case.
  const QString translated = QCoreApplication::translate("domicra::InfoWindow", source);
  return translated == QLatin1String(source) ? std::string(shown) : WithPlaceholders(translated);
}

// Three lines joined with CRLF; AddControl turns them into line feeds before the label shows them.
std::string TitleLines() { return std::string("Real Estate Domicra\r\n") + kMakerLine + "\r\n" + kProductVersionLine; }

// Builds any control but a label; text and background colours stay invalid.
InfoControl Item(int id, InfoKind kind, std::string text, int x, int y, int width, int height) {
  InfoControl c;
  c.id = id;
  c.kind = kind;
  c.text = std::move(text);
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  return c;
}

// A label with its colours, alignment, edge and whether a click runs InfoWindowHandler.
InfoControl Label(int id, std::string text, int x, int y, int width, int height, QColor colour, QColor background,
                  bool centred, bool sunken, bool clickable) {
  InfoControl c = Item(id, InfoKind::Label, std::move(text), x, y, width, height);
  c.textColour = colour;
  c.background = background;
  c.centred = centred;
  c.sunken = sunken;
  c.clickable = clickable;
  return c;
}

// The start window's controls, laid out within its 210 by 155 dialog units and added in this
// order.
std::vector<InfoControl> StartWindowControls() {
  const QColor bg = kInfoBackground;
  return {
      Item(0, InfoKind::Icon, "QV", 10, 5, 0, 0),
      Label(kInfoTitleLabel, TitleLines(), 35, 5, 140, 30, kGold, bg, true, false, false),
      Item(0, InfoKind::Rule, "", 10, 35, 190, 2),
      Item(0, InfoKind::Picture, "re_title", 10, 40, 190, 60),
      Label(kInfoContactLabel,
            InfoCaption("\xD1ontact info:", QT_TRANSLATE_NOOP("domicra::InfoWindow", "contact info:")), 55, 105, 50, 10,
            kGold, bg, false, false, true),
      Label(kInfoWebLabel, kMakerWebSite, 105, 105, 100, 10, kPaleGold, bg, false, false, true),
      Item(kInfoStartButton, InfoKind::PictureButton, "entry", 87, 129, 36, 14),
      Label(kInfoEmailCaption, InfoCaption("email:", QT_TRANSLATE_NOOP("domicra::InfoWindow", "email:")), 63, 115, 50,
            10, kGold, bg, false, false, true),
      Label(kInfoEmailLabel, kMakerEmail, 113, 115, 90, 10, kYellow, bg, false, false, true),
      Label(kInfoVelmoraLabel, "Real Estate - Velmora", 43, 146, 120, 11, kPaleGold, bg, true, false, true),
  };
}

// The about box's controls within 210 by 220 dialog units; its two links sit on a darker
// background with a sunken edge, and the picture keeps its natural size.
std::vector<InfoControl> AboutBoxControls() {
  const QColor bg = kInfoBackground, linkBackground(0, 0, 127);
  return {
      Item(0, InfoKind::Icon, "QV", 10, 5, 0, 0),
      Label(kInfoTitleLabel, TitleLines(), 50, 5, 140, 30, kGold, bg, true, false, false),
      Item(0, InfoKind::Rule, "", 10, 35, 190, 2),
      Item(0, InfoKind::Picture, "about_picture", 5, 40, 0, 0),
      Label(kInfoContactLabel, InfoCaption("contact info:", "contact info:"), 49, 157, 50, 11, kYellow, bg, false,
            false, false),
      Label(kInfoWebLabel,
            InfoCaption("web page:", QT_TRANSLATE_NOOP("domicra::InfoWindow", "web page:")) + "   " + kMakerWebSite, 70,
            169, 141, 11, kPaleGold, linkBackground, true, true, true),
      // The e-mail label sits under the web page label: its address does not fit the 69 units
      // beside it.
      Label(kInfoEmailLabel, InfoCaption("email:", "email:") + " " + kMakerEmail, 70, 181, 141, 11, kPaleGold,
            linkBackground, true, true, true),
  };
}

// A label that calls onClick when the mouse is released over it.
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> onClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label before release runs nothing.
    if (onClick && rect().contains(event->position().toPoint())) onClick();
  }
};

// A fixed-size dialog built from a list of InfoControl; its clickable labels and its picture
// button all lead to InfoWindowHandler.
class InfoWindow : public QDialog {
 public:
  InfoWindow(AppShell& shell, QWidget* owner, const QString& title, QSize units,
             const std::vector<InfoControl>& controls)
      : QDialog(owner), shell_(shell) {
    setWindowTitle(title);
    // CustomizeWindowHint keeps only the listed hints: a title bar, system menu and close box,
    // with no minimize or maximize box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(DialogFont());
    // The size is fixed in dialog units, so it follows the dialog font.
    setFixedSize(DluSize(units.width(), units.height()));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kInfoBackground);
    pal.setColor(QPalette::WindowText, kInfoText);
    setPalette(pal);
    // Controls are created in list order; a later one lies above an earlier one where they
    // overlap.
    for (const InfoControl& c : controls) AddControl(c);
    look_->setParent(this);  // the window's last child: it outlives the labels it draws
    setWindowIcon(ResourceIcon(QStringLiteral("QV")));
    // Centred on the primary screen's usable area; without a screen the window stays where Qt puts
    // it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect area = screen->availableGeometry();
      move(area.center() - QRect(QPoint(), size()).center());
    }
  }

  // The command of a control of the window: the links and the Start button.
  void InfoWindowHandler(int id) {
    Program& p = shell_.program;
    switch (id) {
      // The e-mail link opens a mailto address through the platform's shell; the web link opens
      // the site the same way.
      case kInfoEmailLabel: p.platform->OpenWithShell(std::string("mailto:") + kMakerEmail); break;
      case kInfoWebLabel: p.platform->OpenWithShell(kMakerWebSite); break;
      // The Start button ends the window with result 0, as the close box does.
      case kInfoStartButton: done(0); break;
      // Other ids, such as the captions that are clickable, do nothing.
      default: break;
    }
  }

 protected:
  // Escape is taken here before QDialog can turn it into reject; other keys go on to QDialog as
  // usual.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape) {  // Escape does not end the window
      event->accept();
      return;
    }
    QDialog::keyPressEvent(event);
  }
  // The close box ends the window with result 0.
  void reject() override { done(0); }

 private:
  // A picture with a width of 0 gets an empty place from DluRect, and the picture kinds then use
  // the picture's own size.
  void AddControl(const InfoControl& c) {
    QWidget* w = nullptr;
    const QRect place = DluRect(c.x, c.y, c.width, c.height);
    switch (c.kind) {
      case InfoKind::Icon: {
        auto* picture = new QLabel(this);
        QPixmap icon = ResourcePicture(QString::fromStdString(c.text));
        picture->setPixmap(icon);
        picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        picture->setLineWidth(1);
        // The 1-pixel sunken panel adds a pixel on each side: a 32 by 32 icon gives a 34 by 34
        // label.
        picture->setGeometry(QRect(place.topLeft(), icon.size() + QSize(2, 2)));
        w = picture;
        break;
      }
      case InfoKind::Picture: {
        auto* picture = new QLabel(this);
        QPixmap pixmap = ResourcePicture(QString::fromStdString(c.text));
        picture->setPixmap(pixmap);
        // A set width stretches the picture into its place (the start window's 190 by 60);
        // otherwise it keeps its natural size.
        if (c.width > 0) {
          picture->setScaledContents(true);
          picture->setGeometry(place);
        } else {
          picture->setGeometry(QRect(place.topLeft(), pixmap.size()));
        }
        w = picture;
        break;
      }
      case InfoKind::Rule: {
        auto* rule = new QFrame(this);
        rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        rule->setGeometry(place);
        w = rule;
        break;
      }
      case InfoKind::Label: {
        // QLabel breaks lines on line feeds, so the table's CRLF pairs are turned into them.
        auto* label = new ClickLabel(ToQt(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
        label->setAlignment((c.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        label->setAutoFillBackground(true);
        SetFormColours(label, c.textColour, c.background);
        // Only the about box's links are sunken; look_ draws their edge, which is why it must
        // outlive them.
        if (c.sunken) label->setStyle(look_);  // the thin sunken edge
        label->setGeometry(place);
        if (c.clickable) {
          const int id = c.id;
          // The label is a child of the window, so the captured this lives as long as the callback
          // can run.
          label->onClick = [this, id] { InfoWindowHandler(id); };
        }
        w = label;
        break;
      }
      case InfoKind::PictureButton: {
        auto* button = new QPushButton(this);
        QPixmap face = ResourcePicture(QString::fromStdString(c.text));
        button->setIcon(QIcon(face));
        button->setIconSize(face.size());
        button->setGeometry(place);
        // StrongFocus lets the Start button be reached with Tab and pressed from the keyboard.
        button->setFocusPolicy(Qt::StrongFocus);
        const int id = c.id;
        connect(button, &QPushButton::clicked, this, [this, id] { InfoWindowHandler(id); });
        w = button;
        break;
      }
    }
    // Controls with an id get it as their object name, so they can be found with findChild.
    if (c.id != 0) w->setObjectName(QString::number(c.id));
    // Only the three controls with a command get the hand cursor.
    if (c.id == kInfoEmailLabel || c.id == kInfoWebLabel || c.id == kInfoStartButton) {
      // The hand cursor is loaded the first time a window needs it.
      if (shell_.handCursor.shape() != Qt::BitmapCursor) shell_.handCursor = HandCursor();
      w->setCursor(shell_.handCursor);
    }
  }

  AppShell& shell_;
  // Made without a parent and given the window as parent in the constructor after every control
  // exists.
  FormStyle* look_ = new FormStyle({});
};

}  // namespace

// The start window has no owner; the caller owns the returned window and deletes it.
QDialog* BuildStartWindow(AppShell& shell) {
  auto* window = new InfoWindow(shell, nullptr, QStringLiteral("RE TOOLS"), QSize(210, 155), StartWindowControls());
  window->setObjectName(QStringLiteral("StartWindow"));
  return window;
}

// mainWindow points at the start window while exec runs; exec returns once Start or the close box
// ends it, and being a QPointer, mainWindow becomes null when the window is deleted.
void ShowStartWindow(AppShell& shell) {
  QDialog* window = BuildStartWindow(shell);
  shell.mainWindow = window;
  window->exec();
  delete window;
}

// Owned by the main window, so it shows above it; the caller still deletes it after use.
QDialog* BuildAboutBox(AppShell& shell) {
  auto* box = new InfoWindow(shell, shell.mainWindow, QStringLiteral("QV TOOLS"), QSize(210, 220), AboutBoxControls());
  box->setObjectName(QStringLiteral("AboutBox"));
  return box;
}

void ShowAboutBox(AppShell& shell) {
  QDialog* box = BuildAboutBox(shell);
  box->exec();
  delete box;
}

}  // namespace domicra
