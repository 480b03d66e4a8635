/*
 * Builds the fixed-size main form from the window_tables (controls, menus, toolbar, tooltips, slot
 * buttons) and routes the form's buttons, check boxes, table menu items, toolbar buttons and key
 * accelerators to RunCommand by ControlId. Commands reach back into the window through the
 * Program's form pointer: BoxText, SetBoxText, CheckState and the other accessors look up widgets
 * in controls_ and items_, which the constructor fills. The picture, new project, clearing,
 * renaming and arranging commands run inside UndoHistory::Record, and opening another project
 * empties the undo stack and adds the project to the recent list. BuildMainWindow runs the window
 * in its own event loop until WindowEnded, and sets the form pointer and dialog owner only for
 * that time.
 */
#include "app/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <array>

#include "app/arrange_pictures_dialog.h"
#include "app/drop_handling.h"
#include "app/help_links.h"
#include "app/main_window_tables.h"
#include "app/publish_dialog.h"
#include "app/recent_projects.h"
#include "app/recovery.h"
#include "app/resources.h"
#include "app/site_style_dialog.h"
#include "app/undo_commands.h"
#include "commands/flyer_command.h"
#include "commands/form_commands.h"
#include "commands/help_commands.h"
#include "commands/import_command.h"
#include "commands/picture_slot_commands.h"
#include "commands/project_commands.h"
#include "commands/site_commands.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/form_style.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/text_boxes.h"
#include "platform/text.h"
#include "project/form_sync.h"
#include "project/project_file.h"
#include "site/generate_site.h"

namespace domicra {

using namespace window_tables;

namespace {

// Colour pairs of the form; a zero alpha means the platform's default.
struct Colours {
  QColor text;
  QColor background;
};

// Letters from the form table's colour column; any other letter gives two invalid colours, which
// ControlColours replaces with defaults.
Colours ColourCode(char code) {
  switch (code) {
    case 'A': return {QColor(255, 255, 0), QColor(0, 0, 128)};
    case 'B': return {QColor(255, 255, 0), QColor(128, 0, 0)};
    case 'C': return {QColor(0, 0, 255), QColor()};
    case 'D': return {QColor(128, 128, 128), QColor()};
    case 'E': return {QColor(0, 255, 0), QColor(100, 120, 100)};
    case 'F': return {QColor(255, 255, 0), QColor(0, 0, 255)};
    case 'G': return {QColor(0, 0, 255), QColor(250, 250, 170)};
    case 'H': return {QColor(255, 255, 0), QColor(255, 0, 0)};
    default: return {QColor(), QColor()};
  }
}

// The form's background and default text colour; buttons also take this background, whatever their
// colour code.
const QColor kWindowBackground(224, 224, 190);
const QColor kWindowText(0, 0, 255);

// The colours a control of this kind shows for a colour pair: boxes without a pair are black on
// white, labels, check boxes and titles take the pair as it is (an unset colour is black).
Colours ControlColours(const ControlSpec& c, const Colours& pair) {
  // For example code 'G' on a text box gives blue on pale yellow, and a text box with an unknown
  // code gives black on white.
  auto orBlack = [](const QColor& colour) { return colour.isValid() ? colour : QColor(Qt::black); };
  if (c.kind == Kind::TextBox || c.kind == Kind::LabelBox)
    return {orBlack(pair.text), pair.background.isValid() ? pair.background : QColor(Qt::white)};
  return {orBlack(pair.text), orBlack(pair.background)};
}

// A fixed text of the form (a label, button, frame or tooltip) in the window's language; in
// English the table's text as it is.
QString FormText(const char* text) { return QCoreApplication::translate("domicra::Form", text); }

// Tooltips show "&&" as "&" and drop the other ampersands.
QString WithoutMnemonics(const QString& in) {
  // "Save && close" becomes "Save & close" and "&Open" becomes "Open"; a lone ampersand at the
  // very end is kept, as nothing follows it.
  QString out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == QLatin1Char('&') && i + 1 < in.size()) ++i;
    out += in[i];
  }
  return out;
}

}  // namespace

// The order of the steps matters: BuildToolbar and CreateTooltips use the widgets BuildForm put
// into controls_, and BuildAdditions finds the File and Edit menus and the Import listing item
// that BuildMenu made, and watches every control for drops.
MainWindow::MainWindow(AppShell& shell) : QMainWindow(nullptr), shell_(shell), p_(shell.program) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QString::fromLatin1(kMainWindowTitle));
  setWindowIcon(ResourceIcon(QStringLiteral("QVA")));
  // A dialog frame with a minimize box and no maximize box; the window does not change size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(DialogFont());

  auto* form = new QWidget(this);
  form->setObjectName(QStringLiteral("Form"));
  // The whole form is 522 by 374 dialog units; the window takes its size from it.
  form->setFixedSize(DluSize(522, 374));
  form->setAutoFillBackground(true);
  QPalette pal = form->palette();
  pal.setColor(QPalette::Window, kWindowBackground);
  pal.setColor(QPalette::WindowText, kWindowText);
  form->setPalette(pal);
  setCentralWidget(form);

  // One style draws the form's controls, from their palettes, instead of a style sheet that Qt
  // would match against every control. It is made the form's last child, so it outlives them.
  auto* look = new FormStyle({DluToPixelsY(4), DluToPixelsX(4)});
  BuildForm(form, look);
  BuildMenu();
  BuildToolbar(form, look);
  look->setParent(form);
  BuildAccelerators();
  CreateTooltips();
  BuildAdditions();

  // SetFixedSize makes the window exactly as large as the form, and adjustSize applies it now, so
  // the centring below uses the final size.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
}

MainWindow::~MainWindow() = default;

// Makes one widget for each kForm entry, in table order, which is also the tab order of the
// focusable ones; frames and the strip are gathered so they can be put beneath the rest.
void MainWindow::BuildForm(QWidget* form, QStyle* look) {
  QWidget* previousStop = nullptr;
  std::vector<QWidget*> underlays;
  FormColours palettes;
  for (const ControlSpec& c : kForm) {
    const Colours colours = ControlColours(c, ColourCode(c.colours));
    QWidget* w = nullptr;
    switch (c.kind) {
      case Kind::Label: {
        auto* label = new QLabel(FormText(c.text), form);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        w = label;
        break;
      }
      case Kind::TextBox:
      case Kind::LabelBox: {
        // Multi-line boxes take none of the table's length, case, width or alignment settings.
        if (c.style & kMultiLine) {
          auto* box = new MultiLineBox(form);
          w = box;
        } else {
          auto* box = new TextBox(form);
          if (c.max > 0) box->SetMaxChars(c.max);
          box->SetLowerCase(c.style & kLowerCase);
          box->SetFitWidth(!(c.style & kHScroll));
          box->setAlignment((c.style & kCentred) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
          box->setContextMenuPolicy(Qt::DefaultContextMenu);
          if (c.text[0] != '\0') box->SetBoxText(c.text);  // a new box is empty already
          w = box;
        }
        w->setFocusPolicy(Qt::StrongFocus);
        break;
      }
      case Kind::Button: {
        auto* button = new QPushButton(FormText(c.text), form);
        // A button without focus does not take it away from the box being typed in, and it is left
        // out of the tab chain below.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        const ControlId id = c.id;
        connect(button, &QPushButton::clicked, this, [this, id] { RunCommand(id); });
        w = button;
        break;
      }
      case Kind::CheckBox: {
        auto* box = new QCheckBox(FormText(c.text), form);
        box->setFocusPolicy(Qt::StrongFocus);
        const ControlId id = c.id;
        // clicked comes only from the user, so SetCheckState setting the box from code does not
        // run the command again.
        connect(box, &QCheckBox::clicked, this, [this, id] { RunCommand(id); });
        w = box;
        break;
      }
      case Kind::Frame: {
        auto* frame = new QGroupBox(FormText(c.text), form);
        frame->setFocusPolicy(Qt::NoFocus);
        underlays.push_back(frame);
        w = frame;
        break;
      }
      case Kind::Strip: {
        auto* strip = new QFrame(form);
        strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
        strip->setLineWidth(2);
        strip->setObjectName(QStringLiteral("ToolbarStrip"));
        underlays.push_back(strip);
        w = strip;
        break;
      }
    }
    w->setGeometry(DluRect(c.x, c.y, c.width, c.height));
    // The strip keeps the palette and style it was given above, so its raised panel is drawn by
    // the platform style.
    if (c.kind == Kind::Button)
      palettes.Set(w, Qt::black, kWindowBackground);
    else if (c.kind != Kind::Strip)
      palettes.Set(w, colours.text, colours.background);
    if (c.kind != Kind::Strip) w->setStyle(look);
    // Only controls with an id are named and kept in controls_; Control() cannot find the others.
    if (c.id != ControlId::None) {
      w->setObjectName(QString::number(ToInt(c.id)));
      controls_[c.id] = w;
    }
    // Each focusable widget is chained after the previous one, so Tab follows the table order.
    if (w->focusPolicy() & Qt::TabFocus) {
      if (previousStop) QWidget::setTabOrder(previousStop, w);
      previousStop = w;
    }
  }
  // Frames and the strip lie beneath the controls they enclose.
  for (QWidget* w : underlays) w->lower();
}

// Table entries with the id None become separators; the site style item is added by hand after the
// colour submenu.
void MainWindow::BuildMenu() {
  QMenuBar* bar = menuBar();
  auto addItems = [this](QMenu* menu, const auto& items) {
    for (const MenuSpec& item : items) {
      if (item.id == ControlId::None) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QCoreApplication::translate("domicra::Menu", item.text));
      action->setObjectName(QStringLiteral("item%1").arg(ToInt(item.id)));
      action->setProperty("commandId", ToInt(item.id));
      items_[item.id] = action;
      const ControlId id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
  };
  QMenu* file = bar->addMenu(QCoreApplication::translate("domicra::Menu", "File"));
  addItems(file, kFileMenu);
  QMenu* edit = bar->addMenu(QCoreApplication::translate("domicra::Menu", "Edit"));
  addItems(edit, kEditMenu);
  QMenu* colours = edit->addMenu(QCoreApplication::translate("domicra::Menu", "Html BgColor"));
  addItems(colours, kColourMenu);
  for (ControlId id : kColourItems) {
    QAction* item = items_[id];
    // The colour items are checkable, and at start only ColourStandard is ticked.
    item->setCheckable(true);
    item->setChecked(id == ControlId::ColourStandard);
  }
  edit->addSeparator();
  QAction* style = edit->addAction(QCoreApplication::translate("domicra::Menu", "&Site style and address…"));
  style->setObjectName(QStringLiteral("item%1").arg(ToInt(ControlId::SiteStyle)));
  items_[ControlId::SiteStyle] = style;
  connect(style, &QAction::triggered, this, [this] { RunCommand(ControlId::SiteStyle); });
  QMenu* help = bar->addMenu(QCoreApplication::translate("domicra::Menu", "Help"));
  addItems(help, kHelpMenu);
}

// Entries with the id None become thin vertical rules; the others become tool buttons without
// focus, and a resource that cannot be loaded leaves the button without a picture.
void MainWindow::BuildToolbar(QWidget* form, QStyle* look) {
  for (const ToolSpec& t : kToolbar) {
    QRect r = DluRect(t.x, t.y, t.width, t.height);
    if (t.id == ControlId::None) {
      auto* rule = new QFrame(form);
      rule->setFrameStyle(QFrame::VLine | QFrame::Sunken);
      rule->setGeometry(r);
      rule->show();
      continue;
    }
    auto* button = new QToolButton(form);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(r);
    QPixmap picture = ResourcePicture(QString::fromLatin1(t.resource));
    if (!picture.isNull()) {
      button->setIcon(QIcon(picture));
      // A picture scaled to the button fills it inside its edge; one at its natural size keeps
      // its own size.
      button->setIconSize(t.scaled ? r.size() - QSize(6, 6) : picture.size());
    }
    button->setStyle(look);
    button->setObjectName(QString::number(ToInt(t.id)));
    const ControlId id = t.id;
    connect(button, &QToolButton::clicked, this, [this, id] { RunCommand(id); });
    controls_[t.id] = button;
    button->show();
  }
}

// Shortcuts work anywhere in the main window; activatedAmbiguously runs the same command, so a key
// that another shortcut also claims still runs it.
void MainWindow::BuildAccelerators() {
  struct Accelerator {
    QKeySequence key;
    ControlId command;
  };
  const Accelerator table[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_N), ControlId::NewProject},
      {QKeySequence(Qt::CTRL | Qt::Key_O), ControlId::OpenProject},
      {QKeySequence(Qt::CTRL | Qt::Key_S), ControlId::SaveProject},
      {QKeySequence(Qt::CTRL | Qt::Key_R), ControlId::ClearFields},
      {QKeySequence(Qt::ALT | Qt::Key_F4), ControlId::Exit},
      {QKeySequence(Qt::Key_F1), ControlId::Help},
      {QKeySequence(Qt::Key_F9), ControlId::CreateSite},
      // Additions: keys that no prescribed command and no box uses.
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), ControlId::PublishSite},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), ControlId::CreateFlyer},
  };
  for (const Accelerator& a : table) {
    auto* shortcut = new QShortcut(a.key, this);
    shortcut->setContext(Qt::WindowShortcut);
    const ControlId id = a.command;
    connect(shortcut, &QShortcut::activated, this, [this, id] { RunCommand(id); });
    connect(shortcut, &QShortcut::activatedAmbiguously, this, [this, id] { RunCommand(id); });
  }
}

void MainWindow::CreateTooltips() {
  // Tooltips whose control has no widget in controls_ are skipped.
  for (const TooltipSpec& t : kTooltips)
    if (QWidget* w = Control(t.control)) w->setToolTip(WithoutMnemonics(FormText(t.text)));
}

QWidget* MainWindow::Control(ControlId id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

QAction* MainWindow::MenuItem(ControlId id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second;
}

// Colour items are handled first, then the picture slot buttons, then the remaining commands by
// id.
void MainWindow::RunCommand(ControlId id) {
  if (IsColourItem(id)) {
    SetHtmlColor(p_, id);
    return;
  }
  for (const SlotButton& b : kSlotButtons) {
    if (b.button != id) continue;
    undo_->Record(QCoreApplication::translate("domicra::Menu", "picture change"),
                  [&] { OpenSlot(b.slot, SlotTitle(b.slot)); });
    return;
  }
  switch (id) {
    case ControlId::NewProject:
      undo_->Record(QCoreApplication::translate("domicra::Menu", "New Project"), [&] { NewProject(p_); });
      break;
    case ControlId::OpenProject: {
      // Path and file stamp are kept to tell whether LoadProject opened something: a cancelled
      // dialog, or the same unchanged file again, changes neither, so the undo history stays.
      const std::string pathBefore = p_.session.projectPath;
      const std::optional<fs::FileStamp> stampBefore = p_.session.projectStamp;
      LoadProject(p_);
      if (p_.session.projectPath != pathBefore || p_.session.projectStamp != stampBefore) OpenedAnotherProject();
      break;
    }
    case ControlId::SaveProject:
      SaveProject(p_, false);
      // A project saved under a new name only now has a file, so it joins the recent list here.
      NoteProject();
      break;
    case ControlId::SaveProjectAs:
      SaveProject(p_, true);
      NoteProject();
      break;
    case ControlId::CreateSite:
      GenerateSite(p_);
      NoteProject();
      break;
    case ControlId::PublishSite: {
      PublishDialog dialog(p_, this);
      // An empty settings file name keeps the remembered settings in memory only.
      dialog.RememberIn(shell_.ownSettingsFile);
      dialog.exec();
      break;
    }
    case ControlId::CreateFlyer: flyer::CreateFlyerCommand(p_); break;
    case ControlId::ImportListing:
      // The command's title and prompt are made again here so that they can be translated.
      ImportListingCommand(p_, [this](const std::string&, const std::string&,
                                      const std::vector<std::string>& items) -> std::optional<std::size_t> {
        QStringList names;
        for (const std::string& item : items) names << ToQt(item);
        bool ok = false;
        const QString chosen = QInputDialog::getItem(
            this, QCoreApplication::translate("domicra::Menu", "Import listing"),
            QCoreApplication::translate("domicra::MainWindow", "The file holds %1 listings. Choose the one to open:")
                .arg(items.size()),
            names, 0, false, &ok);
        const auto index = names.indexOf(chosen);
        if (!ok || index < 0) return std::nullopt;
        return static_cast<std::size_t>(index);
      });
      break;
    case ControlId::Exit: ExitCommand(); break;
    case ControlId::ClearFields:
      undo_->Record(QCoreApplication::translate("domicra::Menu", "Reset Domicra fields"), [&] { ClearFields(p_); });
      break;
    case ControlId::ResetFieldNames:
      undo_->Record(QCoreApplication::translate("domicra::Menu", "Reset names of Domicra fields"), [&] { ResetFieldNames(p_); });
      break;
    case ControlId::Help: OpenManual(p_); break;
    case ControlId::WebSite: OpenWebSite(p_); break;
    case ControlId::SiteStyle: EditSiteStyle(p_, this); break;
    case ControlId::About: ShowAboutBox(shell_); break;
    case ControlId::VirtualTour: ShowVirtualTourNotice(); break;
    default: break;  // any other id is ignored
  }
}

void MainWindow::OpenSlot(int slot, const std::string& title) {
  // Set before calling the opener, since the dialog opens for program.session.currentImageSlot;
  // with no opener the slot is only recorded.
  p_.session.currentImageSlot = slot;
  if (shell_.openImageSlot) shell_.openImageSlot(p_, this, title);
}

void MainWindow::ShowVirtualTourNotice() {
  // The check box is already toggled when clicked arrives, so the notice shows only when it has
  // just been ticked.
  if (CheckState(ControlId::VirtualTour) <= 0) return;
  p_.platform->ShowMessage(
      "You need to copy all items of virtual tour\r\n"
      "to root folder of your web page project.\r\n"
      "The name of main link of your virtual tour must be:\r\n"
      "________________________________________\r\n"
      "\r\n"
      "_virtual_tour.html",
      "Virtual tour", MessageIcon::Information, MessageButtons::Ok);
}

// CheckUnsavedChanges comes first; when it returns false, the exit question is never asked.
bool MainWindow::ConfirmExit() {
  if (!CheckUnsavedChanges(p_)) return false;
  return p_.platform->ShowMessage("Are you sure?", "Exit Domicra IDE", MessageIcon::Exclamation,
                                  MessageButtons::YesNo) == MessageAnswer::Yes;
}

void MainWindow::ExitCommand() {
  if (ConfirmExit()) EndWindow();
}

// ended_ is set before close() so that closeEvent takes the close as already confirmed and asks
// nothing.
void MainWindow::EndWindow() {
  if (recovery_) recovery_->Discard();
  ended_ = true;
  close();
  emit WindowEnded();
}

// Both paths discard the recovery copy, since the changes were saved or given up, and emit
// WindowEnded, which ends BuildMainWindow's loop.
void MainWindow::closeEvent(QCloseEvent* event) {
  // The close box asks the same two questions as File > Exit.
  if (ended_ || ConfirmExit()) {
    if (recovery_) recovery_->Discard();
    ended_ = true;
    event->accept();
    emit WindowEnded();
    return;
  }
  event->ignore();
}

// Works for single- and multi-line boxes; an unknown id or any other kind of widget gives an empty
// string.
std::string MainWindow::BoxText(ControlId control) {
  QWidget* w = Control(control);
  if (auto* box = qobject_cast<TextBox*>(w)) return box->BoxText();
  if (auto* box = qobject_cast<MultiLineBox*>(w)) return box->BoxText();
  return {};
}

// Ids of other kinds of control are ignored.
void MainWindow::SetBoxText(ControlId control, const std::string& text) {
  QWidget* w = Control(control);
  if (auto* box = qobject_cast<TextBox*>(w)) box->SetBoxText(text);
  if (auto* box = qobject_cast<MultiLineBox*>(w)) box->SetBoxText(text);
}

// 1 for a ticked check box, 0 for an unticked one, an unknown id, or any other kind of control.
int MainWindow::CheckState(ControlId control) {
  auto* box = qobject_cast<QCheckBox*>(Control(control));
  return box && box->isChecked() ? 1 : 0;
}

void MainWindow::SetCheckState(ControlId control, int state) {
  // A two-state check box is ticked by any positive state.
  if (auto* box = qobject_cast<QCheckBox*>(Control(control))) box->setChecked(state > 0);
}

void MainWindow::SetMenuChecked(ControlId item, bool checked) {
  if (QAction* action = MenuItem(item)) action->setChecked(checked);
}

// recent_ is null until BuildAdditions runs, so captions set while the window is built do not
// touch the recent list.
void MainWindow::SetCaption(const std::string& caption) {
  setWindowTitle(PathToQt(caption));
  // A project opened or saved in any way (a later start hands one over, too) joins the recent list.
  if (recent_ && caption == p_.session.projectPath) NoteProject();
}

std::string MainWindow::BoxName(ControlId control) {
  // The caption of a box is the nearest label, name box or button before it in the form; the
  // "Select" buttons of the additional pictures stand after their name boxes.
  const size_t count = kForm.size();
  size_t at = 0;
  while (at < count && kForm[at].id != control) ++at;
  if (at == count) return {};
  // A picture's name box is named by its own text: "name Kitchen" for a box holding "Kitchen".
  if (kForm[at].kind == Kind::LabelBox) return "name " + Trim(BoxText(control));
  // Walks back from the control towards the start of the table and stops at the first label, name
  // box or button other than Select.
  for (size_t j = at; j-- > 0;) {
    const ControlSpec& c = kForm[j];
    if (c.kind == Kind::Label) return Trim(WithPlaceholders(FormText(c.text)));
    if (c.kind == Kind::LabelBox) return Trim(BoxText(c.id));
    if (c.kind == Kind::Button && std::string_view(c.text) != "Select") return WithPlaceholders(FormText(c.text));
  }
  return {};
}

void MainWindow::FocusControl(ControlId control) {
  if (QWidget* w = Control(control)) w->setFocus(Qt::OtherFocusReason);
}

// undo_ is made first because the closures below use it; File and Edit are the menu bar's first
// two entries, as BuildMenu made them.
void MainWindow::BuildAdditions() {
  undo_ = std::make_unique<UndoHistory>(p_);
  QMenu* file = menuBar()->actions().at(0)->menu();
  QMenu* edit = menuBar()->actions().at(1)->menu();

  // File > Recent projects, below Import listing.
  auto* recentMenu = new QMenu(QCoreApplication::translate("domicra::Menu", "&Recent projects"), this);
  recentMenu->setObjectName(QStringLiteral("recentProjects"));
  const QList<QAction*> fileItems = file->actions();
  const qsizetype importAt = fileItems.indexOf(MenuItem(ControlId::ImportListing));
  // The submenu goes in before the item after Import listing; when Import listing is the last
  // item, value() gives null and insertMenu appends the submenu at the end.
  file->insertMenu(fileItems.value(importAt + 1), recentMenu);
  recent_ = new RecentProjects(shell_, recentMenu, shell_.ownSettingsFile, this);

  // Edit: Arrange pictures… and Undo after the other additions.
  arrange_ = edit->addAction(QCoreApplication::translate("domicra::Menu", "&Arrange pictures…"));
  arrange_->setObjectName(QStringLiteral("arrangePictures"));
  // The whole arrangement accepted with Ok becomes one undo step.
  connect(arrange_, &QAction::triggered, this, [this] {
    undo_->Record(QCoreApplication::translate("domicra::Menu", "Arrange pictures"),
                  [this] { ArrangePictures(p_, this); });
  });
  edit->addSeparator();
  undoItem_ = edit->addAction(QCoreApplication::translate("domicra::Menu", "&Undo\tCtrl+Z"));
  undoItem_->setObjectName(QStringLiteral("undo"));
  QUndoStack& stack = undo_->Stack();
  // Shows what Ctrl+Z would undo, such as "Undo picture change", and disables the item when there
  // is nothing to undo.
  auto showUndo = [this, &stack] {
    const QString what = stack.undoText();
    undoItem_->setText(what.isEmpty()
                           ? QCoreApplication::translate("domicra::Menu", "&Undo\tCtrl+Z")
                           : QCoreApplication::translate("domicra::Menu", "&Undo %1\tCtrl+Z").arg(what));
    undoItem_->setEnabled(stack.canUndo());
  };
  // Both signals refresh the item, after an undo or a new step as well as after clearing.
  connect(&stack, &QUndoStack::indexChanged, this, showUndo);
  connect(&stack, &QUndoStack::cleanChanged, this, showUndo);
  showUndo();
  connect(undoItem_, &QAction::triggered, &stack, &QUndoStack::undo);
  // Ctrl+Z in the window: a box with the focus takes it first for its own undo.
  auto* undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
  undoKey->setObjectName(QStringLiteral("undoKey"));
  undoKey->setContext(Qt::WindowShortcut);
  connect(undoKey, &QShortcut::activated, &stack, &QUndoStack::undo);

  // Drops: on a picture slot's box or button, and project files anywhere on the window.
  drops_ = new DropHandler({[this](int slot, const QString& f) { DropPicture(slot, f); },
                            [this](const QString& f) { DropProject(f); }},
                           this);
  // A slot button and its picture box both map to the slot's number.
  std::map<QWidget*, int> slotControls;
  for (const SlotButton& b : kSlotButtons) {
    slotControls[Control(b.button)] = b.slot;
    slotControls[Control(BoxOf(kImageSlotFields[static_cast<size_t>(b.slot)]))] = b.slot;
  }
  // The window, each control and the form are watched, so a project file dropped anywhere opens,
  // while slot controls also take pictures.
  drops_->Watch(this);
  for (auto& [id, w] : controls_) {
    if (auto slot = slotControls.find(w); slot != slotControls.end())
      drops_->WatchSlot(w, slot->second);
    else
      drops_->Watch(w);
  }
  if (QWidget* form = centralWidget()) drops_->Watch(form);

  // Without a recovery folder no recovery copy is made, and recovery_ stays null.
  if (!shell_.recoveryFolder.isEmpty()) {
    recovery_ = new Recovery(p_, shell_.recoveryFolder, Recovery::kInterval, this);
    recovery_->Start();
  }
}

// A slot has either a fixed title in the table or "Load %1" with its name box's text in place of
// %1, such as "Load Kitchen"; an unknown slot gives an empty title.
std::string MainWindow::SlotTitle(int slot) {
  for (const SlotButton& b : kSlotButtons)
    if (b.slot == slot) {
      if (b.title) return WithPlaceholders(FormText(b.title));
      // The picture's name goes in as its own bytes, whatever the language around it.
      const QStringList around =
          FormText(QT_TRANSLATE_NOOP("domicra::Form", "Load %1")).split(QStringLiteral("%1"));
      return WithPlaceholders(around.value(0)) + Trim(BoxText(b.labelBox)) +
             WithPlaceholders(around.mid(1).join(QString()));
    }
  return {};
}

void MainWindow::DropPicture(int slot, const QString& file) {
  // A dropped picture is one undo step, like a picture chosen in the slot's dialog.
  undo_->Record(QCoreApplication::translate("domicra::Menu", "picture change"), [&] { DropPictureOnSlot(p_, slot, SlotTitle(slot), file); });
}

void MainWindow::DropProject(const QString& file) {
  // A project's path is the file system's, in any letters.
  if (OpenNamedProject(p_, PathFromQt(QDir::toNativeSeparators(file)))) OpenedAnotherProject();
}

// Undo steps belong to the project that was open, so they are dropped before the new one is noted.
void MainWindow::OpenedAnotherProject() {
  undo_->Stack().clear();
  NoteProject();
}

// An empty path, a file that no longer exists, and the recovery copy itself never join the recent
// list.
void MainWindow::NoteProject() {
  const std::string& path = p_.session.projectPath;
  if (path.empty() || !QFileInfo(PathToQt(path)).isFile()) return;
  if (recovery_ && QFileInfo(PathToQt(path)) == QFileInfo(recovery_->CopyPath())) return;
  recent_->Add(path);
}

void MainWindow::OfferRecovery() {
  // After a restore the undo history is emptied, as when another project opens.
  if (recovery_ && recovery_->OfferRestore()) undo_->Stack().clear();
}

// The window lives on this stack frame; the form pointer and the dialog owner point at it only
// until it ends.
void BuildMainWindow(AppShell& shell) {
  MainWindow window(shell);
  shell.mainWindow = &window;
  shell.program.form = &window;
  // Only the Qt platform takes a dialog owner; any other platform is left as it is.
  if (auto* platform = dynamic_cast<QtPlatform*>(shell.program.platform)) platform->SetDialogOwner(&window);
  QEventLoop loop;
  QObject::connect(&window, &MainWindow::WindowEnded, &loop, &QEventLoop::quit);
  window.show();
  window.FocusControl(ControlId::Company);
  window.OfferRecovery();
  // The loop is skipped when the window has already ended before it starts; otherwise it runs
  // until WindowEnded.
  if (!window.Ended()) loop.exec();
  // Cleared before the window is destroyed, so no command finds a window that no longer exists.
  shell.program.form = nullptr;
  if (auto* platform = dynamic_cast<QtPlatform*>(shell.program.platform)) platform->SetDialogOwner(nullptr);
}

}  // namespace domicra
