// Edit > Arrange pictures…: the title picture and the five additional pictures with thumbnails.
// An additional picture moves up and down with its name and comment; any of them can become the
// title picture. Everything works from the keyboard (Alt+U, Alt+D, Alt+T, Enter, Escape).
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "project/program.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace domicra {

// The six pictures in their order: 0 is the title picture, 1 to 5 the additional ones.
struct PictureArrangement {
  struct Entry {
    std::string path;     // as the slot's box holds it
    std::string name;     // the additional picture's name; empty: its place's default name
    std::string comment;  // the additional picture's comment
  };
  std::array<Entry, 6> entries;

  static PictureArrangement FromWindow(Program& p);
  // Puts the arrangement into the window's boxes and the comments.
  void Apply(Program& p) const;
  // Swaps the additional picture at row (1 to 5) with its neighbour; false at the ends.
  bool MoveUp(int row);
  bool MoveDown(int row);
  // The picture at row (1 to 5) becomes the title picture; the title picture takes its place with
  // that place's default name and no comment (the title picture has neither).
  bool MakeTitle(int row);
};

class ArrangePicturesDialog : public QDialog {
  Q_OBJECT
 public:
  ArrangePicturesDialog(Program& p, QWidget* parent = nullptr);

  const PictureArrangement& Arrangement() const { return arrangement_; }
  QListWidget* List() const { return list_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }
  QPushButton* TitleButton() const { return title_; }
  QPushButton* OkButton() const { return ok_; }
  QLabel* Note() const { return note_; }

 private:
  void Fill(int current);
  void UpdateButtons();
  void Move(int delta);
  void ToTitle();

  PictureArrangement arrangement_;
  QListWidget* list_;
  QPushButton* up_;
  QPushButton* down_;
  QPushButton* title_;
  QPushButton* ok_;
  QLabel* note_;
};

// Runs the dialog; true when Ok put a new arrangement into the window.
bool ArrangePictures(Program& p, QWidget* parent);

}  // namespace domicra
