// The image slot dialog: attaches a picture (and, for additional pictures, a comment) to the
// slot p.session.currentImageSlot.
#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commands/picture_slot_commands.h"
#include "images/picture_list.h"
#include "images/preview_image.h"
#include "project/program.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace domicra {

class MultiLineBox;
class PreviewPane;

// Most characters of an additional picture's comment, each line break counted as CR LF.
inline constexpr int kCommentLimit = 512;

// Builds and runs the dialog modally over owner; returns when it has closed. Afterwards the
// slot's path box in the main window (through p.form) shows the slot's listing field.
void OpenImageSlotDialog(Program& p, QWidget* owner, const std::string& title);

// The dialog itself. OpenImageSlotDialog runs it with exec(); tests show it and drive its
// controls. Whichever way it closes (Ok, the close box, Escape), the preview's size goes back
// to 0 and the slot's path box is given the slot's field.
class ImageSlotDialog : public QDialog {
  Q_OBJECT
 public:
  ImageSlotDialog(Program& p, QWidget* owner, const std::string& title, PreviewImage& preview = ProgramPreview());
  ~ImageSlotDialog() override;

  bool HasComment() const { return slot_ >= 4; }

  // The path Ok would store, as Windows-1252 (unencodable characters shown as '?').
  const std::string& ShownPath() const { return shown_.text; }

  QListWidget* PictureList() const { return list_; }
  QPushButton* BrowseButton() const { return browse_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* ClearCommentButton() const { return clearComment_; }  // null for slots 0 to 3
  MultiLineBox* CommentEdit() const { return comment_; }             // null for slots 0 to 3
  QLabel* CommentHint() const { return commentHint_; }               // null for slots 0 to 3
  QLabel* PathLabel() const { return pathLabel_; }
  PreviewPane* Pane() const { return pane_; }

  // Selects the list entry with this shown name, as a click would; false when none has it.
  // The picture is decoded on a worker thread; the pane shows it when PreviewPending() is false.
  bool PickPicture(const QString& shownName);

  // True while the newest picture asked for is still being decoded.
  bool PreviewPending() const { return waiting_; }

 public slots:
  void done(int result) override;
  void reject() override;  // the close box and Escape

 private:
  struct Shown {
    std::string text;              // what Ok stores
    bool encodable = true;         // false: the real name has characters Windows-1252 lacks
    QString display;               // what the path label shows
    std::filesystem::path native;  // the file behind it
  };

  // A picture decoded off the window's thread, with the number of the request it answers.
  struct Decoded {
    std::uint64_t request = 0;
    bool ok = false;
    PreviewImage image;
    std::string refusal;  // why a picture was not decoded: too large
  };

  void FillList();
  void OnPreviewDecoded(Decoded decoded);
  void EndWait();
  void SetShown(Shown shown);
  // The picture folder (the file system's bytes) as the path shown before a picture is picked.
  static Shown FolderShown(const std::string& folder);
  void ShowPreview();
  void OnSelectionChanged();
  void OnBrowse();
  void OnOk();
  // What the slot's commands are given: the picture on show and the comment typed (empty for
  // slots 0 to 3).
  SlotPicture Picture() const;
  std::string Comment() const;

  Program& p_;
  PreviewImage& preview_;
  std::string title_;
  int slot_ = 0;
  Shown shown_;
  std::vector<PictureEntry> entries_;
  bool finished_ = false;
  // Requests are numbered; only the newest one's result is shown. Workers skip a request that a
  // newer one has overtaken before they start on it.
  std::uint64_t request_ = 0;
  std::shared_ptr<std::atomic<std::uint64_t>> newest_ = std::make_shared<std::atomic<std::uint64_t>>(0);
  bool waiting_ = false;  // the wait cursor is on

  QListWidget* list_ = nullptr;
  QPushButton* browse_ = nullptr;
  QLabel* commentLabel_ = nullptr;
  QPushButton* clearComment_ = nullptr;
  MultiLineBox* comment_ = nullptr;
  QLabel* commentHint_ = nullptr;
  QLabel* pathLabel_ = nullptr;
  QPushButton* ok_ = nullptr;
  PreviewPane* pane_ = nullptr;
};

}  // namespace domicra
