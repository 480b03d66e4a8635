/*
 * Builds the Publish dialog and runs a publish or a check of the site folder on a worker thread.
 * StartRun reads the typed destination through the address parser and writes the box back in its
 * used form. It remembers the destination in the listing and the site and key paths in the
 * settings file, builds a local or SFTP destination, and starts the worker. The worker asks about
 * host keys, foreign files and removals on the window's thread through blocking queued calls, and
 * sends progress and its report back through queued calls. Finish turns the report into a status
 * line and details; a non-null worker_ marks a run in progress, and reject and the destructor set
 * cancelFlag_ while it runs.
 */
#include "app/publish_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "address/address.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "publish/local_destination.h"
#include "publish/printable.h"
#include "publish/sftp_destination.h"

namespace domicra {

namespace {

// Text from the server or its manifest (paths, reasons): escaped and never read as markup.
QString Shown(const std::string& text) { return QString::fromStdString(publish::PrintableText(text)); }

// Each path goes on its own escaped line, indented by two spaces; an empty list gives an empty
// string, so a heading such as "To remove:\n" is followed directly by whatever comes next.
QString Lines(const std::vector<std::string>& paths) {
  QString text;
  for (const std::string& path : paths) text += QStringLiteral("  ") + Shown(path) + QLatin1Char('\n');
  return text;
}

// Decimal megabytes with one digit after the point: 1234567 bytes becomes "1.2".
QString Megabytes(std::uint64_t bytes) { return QString::number(static_cast<double>(bytes) / 1e6, 'f', 1); }

// A line edit and a Browse button that fills it; the button follows its box in the Tab order.
QWidget* WithBrowse(QLineEdit* box, QWidget* parent, const QString& text, const QString& name,
                    std::function<QString()> choose) {
  // The row has no margins, so it lines up with the plain boxes of the form, and the box takes all
  // the spare width through stretch 1.
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box, 1);
  auto* browse = new QPushButton(text, row);
  browse->setObjectName(name);
  // Without auto-default, focusing Browse does not make it the default button, so Enter still
  // presses Publish.
  browse->setAutoDefault(false);
  QObject::connect(browse, &QPushButton::clicked, row, [box, choose] {
    QString chosen = choose();
    // A cancelled file chooser returns an empty string, which leaves the box as it was.
    if (!chosen.isEmpty()) box->setText(chosen);
  });
  layout->addWidget(browse);
  return row;
}

// The destination typed in the dialog, read by the one address parser; the user box, when
// filled, names the SFTP user.
std::optional<address::Destination> ReadDestination(const QString& typed, const QString& user, std::string* why) {
  // The parser fills why when it refuses the text. The User box overrides the address's user only
  // for SFTP and only when it holds more than spaces; a folder destination ignores it.
  auto chosen = address::ParseDestination(typed.trimmed().toStdString(), why);
  if (chosen && chosen->kind == address::Destination::Kind::Sftp && !user.trimmed().isEmpty()) {
    // The user is written into the address text, where a colon would read as user:password, so
    // such a name is refused with a reason instead.
    if (user.contains(QLatin1Char(':'))) {
      *why = QCoreApplication::translate("domicra::PublishDialog",
                                         "a user name holds no ':' (the password goes in the Password box)")
                 .toStdString();
      return std::nullopt;
    }
    chosen->sftp.user = user.trimmed().toStdString();
  }
  return chosen;
}

// An SFTP address is rebuilt from its parts in the requested form (Reading by default, Ascii when
// the project file cannot hold the text); a folder comes back as the parser left it.
std::string UsedText(const address::Destination& d, address::TextFor use = address::TextFor::Reading) {
  return d.kind == address::Destination::Kind::Sftp ? address::SftpAddressText(d.sftp, use) : d.folder;
}

}  // namespace

PublishDialog::PublishDialog(Program& p, QWidget* parent) : QDialog(parent), p_(p) {
  setObjectName(QStringLiteral("PublishDialog"));
  setWindowTitle(tr("Publish web site"));
  site_ = new QLineEdit(this);
  site_->setObjectName(QStringLiteral("siteFolder"));
  destination_ = new QLineEdit(this);
  destination_->setObjectName(QStringLiteral("destination"));
  destination_->setPlaceholderText(tr("sftp://host.example/var/www/house  or a folder"));
  user_ = new QLineEdit(this);
  user_->setObjectName(QStringLiteral("user"));
  keyFile_ = new QLineEdit(this);
  keyFile_->setObjectName(QStringLiteral("keyFile"));
  keyFile_->setPlaceholderText(tr("none: the ssh agent and the keys in ~/.ssh"));
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("password"));
  password_->setEchoMode(QLineEdit::Password);
  password_->setPlaceholderText(tr("only when the server asks; never stored"));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("progress"));
  // The bar counts in thousandths of the bytes to send; ShowProgress and Finish use the same
  // 0..1000 scale.
  progress_->setRange(0, 1000);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_->setText(tr("Only the files that changed since the last publish travel."));
  publish_ = new QPushButton(tr("&Publish"), this);
  publish_->setObjectName(QStringLiteral("publishButton"));
  publish_->setDefault(true);
  cancel_ = new QPushButton(tr("C&lose"), this);
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  cancel_->setAutoDefault(false);
  check_ = new QPushButton(tr("&Check"), this);
  check_->setObjectName(QStringLiteral("checkButton"));
  check_->setAutoDefault(false);
  check_->setToolTip(tr("Lists what a publish would upload and remove, and changes nothing"));
  details_ = new QPlainTextEdit(this);
  details_->setObjectName(QStringLiteral("details"));
  details_->setReadOnly(true);
  details_->setVisible(false);

  // The site of the last F9, and the destination remembered with the listing.
  std::string folder = p_.session.htmlOutputFolder;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // The loop above stripped trailing separators while keeping a root "/" whole, since it stops at
  // size 1: "/srv/site//" becomes "/srv/site".
  site_->setText(PathToQt(folder));
  // A remembered address the parser refuses is shown without any password it may hold.
  const std::string remembered = Cp1252ToUtf8(p_.document.listing[Extension::PublishTo]);
  std::string why;
  auto chosen = address::ParseDestination(remembered, &why);
  // For a parsed SFTP address the user moves to the User box and is cleared before the address is
  // rendered, so the Destination box shows no user; a folder or a refused text goes through
  // ShownAddress instead.
  if (chosen && chosen->kind == address::Destination::Kind::Sftp) {
    user_->setText(QString::fromStdString(chosen->sftp.user));
    chosen->sftp.user.clear();
    destination_->setText(QString::fromStdString(UsedText(*chosen)));
  } else {
    destination_->setText(QString::fromStdString(address::ShownAddress(remembered)));
  }

  // Every label and button has its own shortcut letter; a label's letter goes to its box.
  auto* form = new QFormLayout;
  form->addRow(tr("&Site folder:"),
               WithBrowse(site_, this, tr("&Browse..."), QStringLiteral("browseSite"), [this] {
                 return QFileDialog::getExistingDirectory(this, tr("Site folder"), site_->text());
               }));
  form->addRow(tr("&Destination:"), destination_);
  form->addRow(tr("&User:"), user_);
  form->addRow(tr("&Key file:"),
               WithBrowse(keyFile_, this, tr("B&rowse..."), QStringLiteral("browseKey"), [this] {
                 return QFileDialog::getOpenFileName(this, tr("Private key"), QDir::homePath() + "/.ssh");
               }));
  form->addRow(tr("Pass&word:"), password_);
  // For a Browse row the field is a container widget, so findChild picks the line edit inside it;
  // that way the label's shortcut letter focuses the box and not the row.
  for (int row = 0; row < form->rowCount(); ++row) {
    auto* label = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
    QWidget* field = form->itemAt(row, QFormLayout::FieldRole)->widget();
    if (auto* box = field->findChild<QLineEdit*>()) field = box;
    if (label) label->setBuddy(field);
  }
  // Tab goes down the boxes, each Browse button right after its box, then the buttons.
  auto* browseSite = findChild<QPushButton*>(QStringLiteral("browseSite"));
  auto* browseKey = findChild<QPushButton*>(QStringLiteral("browseKey"));
  // Each pair is chained in turn; the Browse buttons are found by the object names WithBrowse gave
  // them.
  QWidget* order[] = {site_, browseSite, destination_, user_, keyFile_, browseKey, password_, check_, publish_, cancel_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(check_);
  buttons->addStretch(1);
  buttons->addWidget(publish_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addWidget(details_, 1);
  layout->addLayout(buttons);
  // Fixed width, height from the layout's hint; the hidden details box keeps the dialog compact
  // until a check or question shows it.
  resize(560, sizeHint().height());

  connect(publish_, &QPushButton::clicked, this, &PublishDialog::StartPublish);
  connect(check_, &QPushButton::clicked, this, &PublishDialog::StartCheck);
  connect(cancel_, &QPushButton::clicked, this, &PublishDialog::reject);
  // No is the default answer, so Enter declines; plain text keeps the host name and fingerprint
  // from being read as markup.
  askHostKey = [this](const QString& host, const QString& fingerprint) {
    QMessageBox box(QMessageBox::Question, tr("Unknown server"),
                    tr("The server %1 is not known yet. Its key has the fingerprint\n\n%2\n\n"
                                   "Check it with your web host. Trust this server and remember its key?")
                        .arg(host, fingerprint),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("hostKeyQuestion"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
  // The full list of paths goes into the box's detailed text; the main text gives only their
  // count.
  askReplaceForeign = [this](const QStringList& paths) {
    QMessageBox box(QMessageBox::Question, tr("Files of someone else"),
                    tr("The destination has %1 with the names of site files that no publish put "
                                   "there. Replace them with the site's files?")
                        .arg(paths.size() == 1 ? tr("a file") : tr("%1 files").arg(paths.size())),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("replaceForeignQuestion"));
    box.setTextFormat(Qt::PlainText);
    box.setDetailedText(paths.join(QLatin1Char('\n')));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
  // The removals are listed in the question's main text through Lines, each escaped.
  confirmRemovals = [this](const std::vector<std::string>& removals) {
    QMessageBox box(QMessageBox::Question, tr("Publish web site"),
                    tr("This publish removes %1 files from the destination:\n\n%2\nPublish and remove them?")
                        .arg(removals.size())
                        .arg(Lines(removals)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("removalQuestion"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  };
}

namespace {

// The settings key of a listing: its project file's name, as hex (any byte is safe in a key).
QString ListingKey(const Program& p) {
  // With no project path the key is empty, and neither RememberIn nor Remember touches the
  // settings. The path's bytes become hex: "/a" gives "publish/2f61".
  if (p.session.projectPath.empty()) return {};
  return QStringLiteral("publish/") + QString::fromLatin1(QByteArray::fromStdString(p.session.projectPath).toHex());
}

}  // namespace

void PublishDialog::RememberIn(const QString& settingsFile) {
  // The file is kept even when the key is empty; Remember checks the key again itself.
  settingsFile_ = settingsFile;
  const QString key = ListingKey(p_);
  if (settingsFile_.isEmpty() || key.isEmpty()) return;
  QSettings settings(settingsFile_, QSettings::IniFormat);
  const QStringList kept = settings.value(key).toStringList();
  // A hand-edited file may hold anything: only short values are taken.
  if (kept.size() != 2 || kept[0].size() > 4096 || kept[1].size() > 4096) return;
  // Only empty boxes are filled, so a site folder from this run's F9 wins over the remembered one.
  if (site_->text().isEmpty()) site_->setText(kept[0]);
  if (keyFile_->text().isEmpty()) keyFile_->setText(kept[1]);
}

void PublishDialog::Remember() {
  const QString key = ListingKey(p_);
  if (settingsFile_.isEmpty() || key.isEmpty()) return;
  QSettings settings(settingsFile_, QSettings::IniFormat);
  // Written at every Publish or Check, before the run starts, so the paths are kept even when the
  // run fails; sync writes them to disk at once.
  settings.setValue(key, QStringList{site_->text().trimmed(), keyFile_->text().trimmed()});
  settings.sync();
}

bool PublishDialog::RemovalsNeedQuestion(const std::vector<std::string>& removals) {
  // More than ten removals always ask. Otherwise a single path ending in .html or .htm, in any
  // case, is enough: ten images give false, eleven give true, and one "Index.HTM" gives true. An
  // empty list gives false.
  if (removals.size() > 10) return true;
  for (const std::string& path : removals) {
    const QString name = QString::fromStdString(path);
    if (name.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
        name.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive))
      return true;
  }
  return false;
}

// The worker's callbacks call into this dialog, so the destructor asks it to stop and waits until
// the thread has ended.
PublishDialog::~PublishDialog() {
  if (worker_) {
    cancelFlag_ = true;
    worker_->wait();
  }
}

QString PublishDialog::DestinationText() const {
  std::string why;
  auto chosen = ReadDestination(destination_->text(), user_->text(), &why);
  // A refused text comes back through ShownAddress; a usable one comes back in the same form
  // StartRun puts into the listing before any ASCII fallback.
  if (!chosen) return QString::fromStdString(address::ShownAddress(destination_->text().trimmed().toStdString()));
  return QString::fromStdString(UsedText(*chosen));
}

void PublishDialog::reject() {
  // QDialog routes Escape and the window's close button here as well, so none of them can close
  // the dialog while a run is in progress.
  if (worker_) {
    // Stops at the next piece; the dialog closes once the worker has finished.
    cancelFlag_ = true;
    cancel_->setEnabled(false);
    status_->setText(tr("Cancelling..."));
    return;
  }
  QDialog::reject();
}

void PublishDialog::SetRunning(bool running) {
  for (QWidget* w : std::initializer_list<QWidget*>{site_, destination_, user_, keyFile_, password_, publish_, check_})
    w->setEnabled(!running);
  for (QPushButton* browse : {findChild<QPushButton*>(QStringLiteral("browseSite")),
                              findChild<QPushButton*>(QStringLiteral("browseKey"))})
    if (browse) browse->setEnabled(!running);
  // Cancel stays enabled both ways, undoing the disabling that reject does while a cancel is
  // pending.
  cancel_->setEnabled(true);
  cancel_->setText(running ? tr("C&ancel") : tr("C&lose"));
}

bool PublishDialog::AskHostKeyOnWindowThread(const std::string& host, const std::string& fingerprint) {
  bool yes = false;
  // A blocking queued call makes the worker wait until the window's thread has run the lambda,
  // which is why capturing the locals by reference is sound. This may only be called from the
  // worker; on the window's own thread it would deadlock. An empty askHostKey answers no.
  QMetaObject::invokeMethod(
      this, [&] { yes = askHostKey && askHostKey(QString::fromStdString(host), QString::fromStdString(fingerprint)); },
      Qt::BlockingQueuedConnection);
  return yes;
}

bool PublishDialog::AskReplaceForeignOnWindowThread(const std::vector<std::string>& paths) {
  QStringList shown;
  // The paths are escaped on the worker's side, before they cross to the window's thread.
  for (const std::string& path : paths) shown << Shown(path);
  bool yes = false;
  QMetaObject::invokeMethod(
      this, [&] { yes = askReplaceForeign && askReplaceForeign(shown); }, Qt::BlockingQueuedConnection);
  return yes;
}

bool PublishDialog::ConfirmOnWindowThread(const publish::Plan& plan) {
  // When no question is needed the plan is approved at once, without touching the window.
  if (!RemovalsNeedQuestion(plan.remove)) return true;
  bool yes = false;
  QMetaObject::invokeMethod(
      this,
      [&] {
        details_->setPlainText(tr("To remove:\n") + Lines(plan.remove));
        details_->setVisible(true);
        yes = confirmRemovals && confirmRemovals(plan.remove);
        // This records a refusal so that Finish reports the removals as unconfirmed rather than as
        // an error.
        declined_ = !yes;
      },
      Qt::BlockingQueuedConnection);
  return yes;
}

void PublishDialog::StartRun(bool dryRun) {
  // A second click while a run is in progress is ignored.
  if (worker_) return;
  QString site = site_->text().trimmed();
  if (site.isEmpty() || destination_->text().trimmed().isEmpty()) {
    status_->setText(tr("Name the site folder (F9 writes one) and the destination."));
    return;
  }
  // One reading of the address, the same as the command line's; a refused one is neither used nor
  // remembered.
  std::string why;
  auto chosen = ReadDestination(destination_->text(), user_->text(), &why);
  if (!chosen) {
    status_->setText(tr("The destination %1 cannot be used: %2.")
                         .arg(QString::fromStdString(address::ShownAddress(destination_->text().trimmed().toStdString())),
                              QString::fromStdString(why)));
    return;
  }
  // The box shows the address as it is used (escapes decoded once and written back).
  if (chosen->kind == address::Destination::Kind::Sftp) {
    address::SftpAddress shown = chosen->sftp;
    shown.user.clear();
    destination_->setText(QString::fromStdString(address::SftpAddressText(shown)));
    user_->setText(QString::fromStdString(chosen->sftp.user));
  }
  // Remembered with the listing, without any secret; in its ASCII form when the project file
  // cannot hold the text.
  auto remembered = Utf8ToCp1252(UsedText(*chosen));
  if (!remembered && chosen->kind == address::Destination::Kind::Sftp)
    remembered = UsedText(*chosen, address::TextFor::Ascii);
  // A folder the project file cannot hold is used all the same, only not remembered.
  if (remembered) p_.document.listing[Extension::PublishTo] = *remembered;
  Remember();

  std::unique_ptr<publish::Destination> target;
  if (chosen->kind == address::Destination::Kind::Sftp) {
    publish::SftpOptions options;
    options.identityFile = keyFile_->text().trimmed().toStdString();
    options.acceptUnknownHostKey = [this](const std::string& host, const std::string& fingerprint) {
      return AskHostKeyOnWindowThread(host, fingerprint);
    };
    // The password lives in the box only; the worker gets a copy when the server asks.
    std::string password = password_->text().toStdString();
    // The password is captured as a copy of the box's text at start. An empty box gives nullopt,
    // so no password is offered to the server.
    options.password = [password](const std::string&) -> std::optional<std::string> {
      if (password.empty()) return std::nullopt;
      return password;
    };
    target = publish::MakeSftpDestination(chosen->sftp, std::move(options));
  } else {
    target = publish::MakeLocalDestination(chosen->folder);
  }

  // The cancel flag and the declined mark are reset here, so a refusal or cancel from an earlier
  // run does not carry over into this one.
  cancelFlag_ = false;
  dryRun_ = dryRun;
  declined_ = false;
  progress_->setValue(0);
  status_->setText(tr("Connecting..."));
  details_->clear();
  details_->setVisible(false);
  SetRunning(true);
  std::string siteFolder = PathFromQt(site);
  // The site path and the destination are captured by value, so the worker never reads the
  // dialog's boxes.
  worker_ = QThread::create([this, dryRun, siteFolder, target = std::shared_ptr<publish::Destination>(std::move(target))] {
    publish::PublishOptions options;
    options.dryRun = dryRun;
    options.approve = [this](const publish::Plan& plan) { return ConfirmOnWindowThread(plan); };
    options.cancel = &cancelFlag_;
    options.confirmReplaceForeign = [this](const std::vector<std::string>& paths) {
      return AskReplaceForeignOnWindowThread(paths);
    };
    options.progress = [this](const publish::Progress& progress) {
      QMetaObject::invokeMethod(
          this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
    };
    publish::PublishReport report = publish::Publish(siteFolder, *target, options);
    // The report is posted to the window's thread before the thread's finished signal is emitted,
    // so report_ is already set when Finish runs.
    QMetaObject::invokeMethod(
        this, [this, report] { report_ = report; }, Qt::QueuedConnection);
  });
  connect(worker_, &QThread::finished, this, &PublishDialog::Finish, Qt::QueuedConnection);
  worker_->start();
}

void PublishDialog::ShowProgress(const publish::Progress& progress) {
  // A progress call that arrives after Finish has cleared worker_ is dropped.
  if (!worker_) return;
  // A total of zero bytes divides by 1 instead; 250 of 1000 bytes sets the bar to 250, a quarter
  // full.
  std::uint64_t total = progress.bytesTotal ? progress.bytesTotal : 1;
  progress_->setValue(static_cast<int>(progress.bytesDone * 1000 / total));
  status_->setText(tr("%1 of %2 files, %3 of %4 MB  %5")
                       .arg(progress.filesDone)
                       .arg(progress.filesTotal)
                       .arg(Megabytes(progress.bytesDone), Megabytes(progress.bytesTotal),
                            Shown(progress.currentFile)));
}

void PublishDialog::Finish() {
  // Finish is queued from the finished signal, so wait makes sure the thread has fully ended
  // before it is deleted.
  worker_->wait();
  delete worker_;
  worker_ = nullptr;
  SetRunning(false);
  // Enter after any run is Publish again (a retry after a failure), never Close: the focus that
  // went to Close while Publish was disabled comes back.
  publish_->setDefault(true);
  // Focus returns to Publish only when it was on Close or nowhere; a box the user clicked keeps
  // it.
  if (!focusWidget() || focusWidget() == cancel_) publish_->setFocus(Qt::OtherFocusReason);
  const publish::PublishReport& r = report_;
  // The branches run in a set order. A successful check comes first, then a successful publish.
  // After those come refused removals and a cancel, and any other failure comes last.
  if (r.ok && dryRun_) {
    const publish::Plan& plan = r.plan;
    status_->setText(tr("Check: %1 to upload (%2 MB), %3 to remove, %4 unchanged. Nothing was changed.")
                         .arg(plan.upload.size())
                         .arg(Megabytes(plan.uploadBytes))
                         .arg(plan.remove.size())
                         .arg(plan.unchanged.size()));
    std::vector<std::string> uploads;
    for (const publish::SiteFile& f : plan.upload) uploads.push_back(f.path);
    QString text = tr("To upload:\n") + Lines(uploads) + tr("To remove:\n") + Lines(plan.remove);
    if (!r.foreign.empty())
      text += tr("To replace, though no publish put them there (Publish asks first):\n") + Lines(r.foreign);
    // Files the run did not publish are listed after the removals, one per line and escaped.
    for (const std::string& skipped : r.skipped) text += tr("Not published: ") + Shown(skipped) + QLatin1Char('\n');
    details_->setPlainText(text);
    details_->setVisible(true);
  } else if (r.ok) {
    // The bar is filled to the end even when the last progress call gave less.
    progress_->setValue(1000);
    status_->setText(tr("Published: %1 uploaded (%2 MB), %3 removed, %4 unchanged.")
                         .arg(r.uploaded.size())
                         .arg(Megabytes(r.bytesSent))
                         .arg(r.removed.size())
                         .arg(r.plan.unchanged.size()) +
                     (r.kept.empty() ? QString()
                                     : tr(" %1 kept: changed at the destination since published.")
                                           .arg(r.kept.size())));
  } else if (declined_) {
    status_->setText(tr("Not published: the removals were not confirmed; nothing was changed."));
  } else if (r.cancelled) {
    status_->setText(
        tr("Cancelled after %1 files; the next Publish finishes the job.").arg(r.uploaded.size()));
  } else {
    // The wording differs for a failed check and a failed publish; the error text is escaped like
    // any other text that comes from the server.
    status_->setText((dryRun_ ? tr("Cannot be published: %1") : tr("Not published: %1"))
                         .arg(Shown(r.ErrorText())));
  }
  emit finishedPublishing(r.ok);
}

}  // namespace domicra
