// File > Publish web site: uploads the site of the last F9 to a folder or an SFTP server, off the
// window's thread, with a progress bar and Cancel. The destination (no secrets) is remembered in
// the listing's publish extension; the password is never stored.
#pragma once

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/progress_runner.h"
#include "project/program.h"
#include "publish/runner.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace domicra {

class PublishDialog : public QDialog {
  Q_OBJECT
 public:
  PublishDialog(Program& p, QWidget* parent = nullptr);
  ~PublishDialog() override;

  QLineEdit* siteFolderBox() const { return site_; }
  QLineEdit* destinationBox() const { return destination_; }
  QLineEdit* userBox() const { return user_; }
  QLineEdit* keyFileBox() const { return keyFile_; }
  QLineEdit* passwordBox() const { return password_; }
  QProgressBar* progressBar() const { return progress_; }
  QLabel* statusLabel() const { return status_; }
  QPushButton* publishButton() const { return publish_; }
  QPushButton* checkButton() const { return check_; }
  // What a check would upload and remove, or what a publish was asked about, as plain text.
  QPlainTextEdit* detailsBox() const { return details_; }
  QPushButton* cancelButton() const { return cancel_; }
  bool running() const { return running_; }
  const publish::PublishReport& lastReport() const { return report_; }

  // Asks whether to trust an unknown server key; by default a question box with its fingerprint.
  std::function<bool(const QString& host, const QString& fingerprint)> askHostKey;

  // Asks whether to replace files at the destination that have site files' names but that no
  // publish put there; by default a question box that lists them.
  std::function<bool(const QStringList& paths)> askReplaceForeign;

  // Asks before a publish removes a page or more than ten files at the destination; by default a
  // question box that lists them. Called on the window's thread.
  std::function<bool(const std::vector<std::string>& removals)> confirmRemovals;

  // True when a publish that removes these files at the destination must be confirmed first.
  static bool RemovalsNeedQuestion(const std::vector<std::string>& removals);

  // Remembers the site folder and the key file's path of this listing (by its project file) in
  // the program's own settings file, and fills them in from there now: the key file always, the
  // site folder when no F9 named one in this run. Never a password.
  void RememberIn(const QString& settingsFile);

  // The destination text with the user put in (sftp://user@host/path), as remembered.
  QString DestinationText() const;

 signals:
  void finishedPublishing(bool ok);

 protected:
  void reject() override;

 private:
  void StartPublish() { StartRun(false); }
  void StartCheck() { StartRun(true); }
  void StartRun(bool dryRun);
  void ShowProgress(const publish::Progress& progress);
  void Finish();
  void SetRunning(bool running);
  bool AskHostKeyOnWindowThread(const std::string& host, const std::string& fingerprint);
  bool AskReplaceForeignOnWindowThread(const std::vector<std::string>& paths);
  bool ConfirmOnWindowThread(const publish::Plan& plan);

  Program& p_;
  QLineEdit* site_;
  QLineEdit* destination_;
  QLineEdit* user_;
  QLineEdit* keyFile_;
  QLineEdit* password_;
  QProgressBar* progress_;
  QLabel* status_;
  QPushButton* publish_;
  QPushButton* check_;
  QPlainTextEdit* details_;
  QPushButton* cancel_;
  BackgroundTask worker_;
  bool running_ = false;  // from Publish or Check until Finish
  std::atomic<bool> cancelFlag_{false};
  publish::PublishReport report_;
  bool dryRun_ = false;
  bool declined_ = false;  // the removals were not confirmed
  QString settingsFile_;   // where the site folder and key file are remembered; empty: nowhere
  void Remember();
};

}  // namespace domicra
