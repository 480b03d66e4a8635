// The one way a site run writes: every file is written completely under a temporary name beside
// its target, and all are renamed into place at the end, only when every one was written. Pictures
// taken from the site's own folder are therefore read before any of them is replaced, and a full
// disk leaves the previous site whole. With a recorder, each file is reported to the site record
// as it is renamed and the record is staged with them and finished last.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs.h"
#include "site/copy_digests.h"
#include "site/site_record.h"
#include "site/site_run.h"

namespace domicra::site {

class SiteWriter {
 public:
  // With digests, a copied picture whose source it knows unchanged is not hashed again, and the
  // digests of the copies it hashes are remembered there.
  SiteWriter(SiteRunResult& result, SiteRecorder* recorder = nullptr, CopyDigests* digests = nullptr)
      : result_(result), recorder_(recorder), digests_(digests) {}
  ~SiteWriter() { Discard(); }
  SiteWriter(const SiteWriter&) = delete;
  SiteWriter& operator=(const SiteWriter&) = delete;

  // Copies a picture, from the file already open in file when it is open (as OpenPicture leaves
  // it), else from the file that source names now; the file is closed afterwards. The bytes
  // copied must begin as a picture does. This is the one place a site file is made from another
  // file: making it a link instead of a copy belongs here.
  void Copy(const std::string& source, fs::SourceFile& file, const std::string& target);
  // A fixed site image: a hard link to the copy another run of the batch made, when links has one
  // that is still as it was offered; else a copy, offered to the runs after this one once in place.
  void LinkOrCopy(FixedImageLinks* links, const std::string& name, const std::string& source, fs::SourceFile& file,
                  const std::string& target);

  // A file of the run's own bytes; a page counts in pagesWritten, the main page also sets
  // mainPageWritten. With a recorder, a file still in place as the last run recorded it with the
  // same bytes is left as it is (nothing written, still the run's). Safe to call from several
  // threads at once.
  void Write(const std::string& path, std::string_view bytes);
  void WritePage(const std::string& path, std::string_view bytes, bool mainPage = false);
  // A private file of the run (never published): staged and recorded like the others.
  void WritePrivate(const std::string& path, std::string_view bytes);
  // The same, for callers that want to know whether it was staged (the picture module).
  bool WriteFile(const std::string& path, std::string_view bytes, std::string* reason);

  // A file already in place that this run keeps as its own (a picture the cache found made).
  void Keep(const std::string& path, RecordedRole role = RecordedRole::Site);

  // True once a file could not be staged: Finish will replace nothing.
  bool Failed() const;

  // Renames every staged file into place, or, when one could not be written, removes them all.
  // With a recorder, the complete record is staged too (for a run that means to complete) and
  // the record is set aside as unfinished before the first rename; the caller ends it with
  // FinishRecord. Returns true when the files were renamed.
  bool Finish(bool completes = false);

  // Ends the run's record last: complete only when the run ran to its end and wrote every file.
  void FinishRecord(bool complete);

  // Drops everything staged: nothing is replaced (a cancelled run).
  void Discard();

 private:
  enum class Kind { Picture, Page, MainPage, Private };
  struct Staged {
    std::string temp, target, shown;
    Kind kind;
    FileDigest digest;
    std::string source;  // the stamp of a copied picture's source
    std::string shareAs;  // the fixed image this copy is offered as, once in place
    bool replaceShare = false;
  };

  bool Stage(const std::string& path, std::string_view bytes, Kind kind, std::string* reason);
  static RecordedRole RoleOf(Kind kind);
  void FailedLocked(const std::string& shown, const std::string& reason);

  SiteRunResult& result_;
  SiteRecorder* recorder_;
  CopyDigests* digests_;
  mutable std::mutex mutex_;
  std::vector<Staged> staged_;
  FixedImageLinks* links_ = nullptr;
  bool stagingFailed_ = false;
  int unchangedPages_ = 0;  // pages left in place as they were
  bool unchangedMainPage_ = false;
};

}  // namespace domicra::site
