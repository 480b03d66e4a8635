#include "site/generate_site.h"

#include <array>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

#include <sys/stat.h>

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "site/modern/modern_site.h"
#include "site/pages.h"
#include "site/presenting_gif.h"
#include "site/site_record.h"
#include "site/site_rules.h"

namespace domicra {

namespace site {

const char* const kFixedSiteImages[11] = {
    "m_gallery.gif", "m_calculator.gif", "m_realtor.gif", "m_virtual_tour.gif", "m_plan.gif",  "m_area.gif",
    "qv_head.gif",   "qv_calc.gif",      "qv_home.gif",   "qv_logo.gif",        "qv_prop.gif",
};

namespace {

constexpr char kCrLf[] = "\r\n";

void AddError(SiteRunResult& result, std::string text) {
  result.problems.push_back({Severity::Error, std::move(text), {}});
}

// What identifies the content of an open source file: any write changes it (the status-change
// time cannot be set back).
using SourceKey = std::tuple<std::uint64_t, std::uint64_t, std::uint64_t, std::int64_t, std::int64_t>;

std::optional<SourceKey> KeyOf(const fs::SourceFile& file) {
  struct stat st {};
  if (!file.IsOpen() || ::fstat(file.Descriptor(), &st) != 0) return std::nullopt;
  return SourceKey{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// The digest of a picture's copy, remembered by its source for the process: a batch copies the
// same pictures into every site, and hashing each copy again would cost more than the copy.
std::optional<FileDigest> DigestOfCopy(const std::string& temp, const std::optional<SourceKey>& source,
                                       std::string* reason) {
  static std::mutex mutex;
  static std::map<SourceKey, FileDigest> known;
  if (source) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = known.find(*source);
    if (it != known.end()) return it->second;
  }
  std::optional<FileDigest> digest = DigestOfFile(fs::ToNative(temp), kSiteFileMaxBytes, reason);
  if (digest && source) {
    std::lock_guard<std::mutex> lock(mutex);
    if (known.size() >= 4096) known.clear();
    known[*source] = *digest;
  }
  return digest;
}

FileDigest DigestOfBytes(std::string_view bytes) { return {bytes.size(), Sha256Hex(bytes)}; }

}  // namespace

std::optional<FixedImageLinks::Shared> FixedImageLinks::Find(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = shared_.find(name);
  if (it == shared_.end()) return std::nullopt;
  return it->second;
}

void FixedImageLinks::Offer(const std::string& name, Shared shared, bool replace) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (replace || !shared_.count(name)) shared_[name] = std::move(shared);
}

namespace {

// The files of one run: each is written completely under a temporary name beside its target, and
// all are renamed into place at the end, only when every one was written. Pictures taken from the
// site's own image folder are therefore read before any of them is replaced, and a full disk
// leaves the previous site whole.
class SiteRun {
 public:
  // With a recorder, every file is hashed as it is staged and reported to it as it is renamed.
  explicit SiteRun(SiteRunResult& result, SiteRecorder* recorder = nullptr) : result_(result), recorder_(recorder) {}
  ~SiteRun() { Discard(); }
  SiteRun(const SiteRun&) = delete;
  SiteRun& operator=(const SiteRun&) = delete;

  // Copies a picture, from the file already open in file when it is open (as OpenPicture leaves
  // it), else from the file that source names now; the file is closed afterwards.
  void Copy(const std::string& source, fs::SourceFile& file, const std::string& target) {
    std::string temp, head, reason;
    const bool opened = file.IsOpen() || file.Open(source, kPictureHeadBytes, &reason);
    const std::optional<SourceKey> before = opened && recorder_ ? KeyOf(file) : std::nullopt;
    const bool copied = opened && fs::CopyToTemporary(file, target, temp, kPictureHeadBytes, &head, &reason);
    // The source's digest stands for the copy only when it did not change while it was copied.
    const std::optional<SourceKey> key = copied && before && KeyOf(file) == before ? before : std::nullopt;
    file.Close();
    if (!copied) {
      Failed(target + " (from " + source + ")", reason);
      return;
    }
    // The bytes copied are checked, not only those tested before: a file swapped in since then
    // is not published.
    if (!IsPictureHead(head)) {
      fs::RemoveFile(temp);
      Failed(target + " (from " + source + ")", "not a picture");
      return;
    }
    FileDigest digest;
    if (recorder_) {
      std::optional<FileDigest> copy = DigestOfCopy(temp, key, &reason);
      if (!copy) {
        fs::RemoveFile(temp);
        Failed(target + " (from " + source + ")", reason);
        return;
      }
      digest = *copy;
    }
    staged_.push_back({std::move(temp), target, target + " (from " + source + ")", Kind::Picture, digest, {}, false});
  }

  // A fixed site image: a hard link to the copy another run of the batch made, when links has one
  // that is still as it was offered; else a copy, offered to the runs after this one once in place.
  void LinkOrCopy(FixedImageLinks* links, const std::string& name, const std::string& source, fs::SourceFile& file,
                  const std::string& target) {
    if (!links) return Copy(source, file, target);
    bool replace = false;
    if (std::optional<FixedImageLinks::Shared> shared = links->Find(name)) {
      std::string temp, reason;
      fs::ContentStamp stamp;
      if (fs::LinkToTemporary(shared->path, target, temp, &stamp, &reason)) {
        // The change time moves with every link; the rest says it is the file offered.
        stamp.changedNs = shared->stamp.changedNs;
        if (stamp == shared->stamp) {
          file.Close();
          staged_.push_back(
              {std::move(temp), target, target + " (from " + source + ")", Kind::Picture, shared->digest, {}, false});
          return;
        }
        fs::RemoveFile(temp);
      }
      // Changed since, or it takes no more links: a copy of this run stands in for it from now on.
      replace = true;
    }
    const std::size_t before = staged_.size();
    Copy(source, file, target);
    if (staged_.size() > before) {
      staged_.back().shareAs = name;
      staged_.back().replaceShare = replace;
      links_ = links;
    }
  }

  void Write(const std::string& path, std::string_view bytes) { Stage(path, bytes, Kind::Picture); }
  void WritePage(const std::string& path, std::string_view bytes, bool mainPage = false) {
    Stage(path, bytes, mainPage ? Kind::MainPage : Kind::Page);
  }

  // Renames every staged file into place, or, when one could not be written, removes them all.
  // With a recorder, the complete record is staged too (for a run that means to complete) and
  // the record is set aside as unfinished before the first rename; the caller ends it with
  // FinishRecord.
  void Finish(bool completes = false) {
    if (recorder_ && (stagingFailed_ || !staged_.empty())) {
      for (const Staged& f : staged_) recorder_->Wrote(f.target, f.digest);
      // The record is a file of the run like the others: it is tried even after another failed,
      // so that every file that could not be written is named.
      std::string reason;
      if (!recorder_->Stage(completes, &reason) || (!stagingFailed_ && !recorder_->BeginReplacing(&reason))) {
        stagingFailed_ = true;
        result_.failures.push_back({recorder_->RecordPath(), reason});
      }
      // A record staged while another file failed is dropped with them (it would name files that
      // are not there); it is no failure of its own, so only the files that failed are named.
      if (stagingFailed_)
        for (const Staged& f : staged_) recorder_->Forget(f.target);
    }
    if (stagingFailed_) {
      result_.nothingReplaced = true;
      Discard();
      return;
    }
    for (Staged& f : staged_) {
      std::string reason;
      if (!fs::RenameOver(f.temp, f.target, &reason)) {
        result_.failures.push_back({f.shown, reason});
        if (recorder_) recorder_->Forget(f.target);
        continue;
      }
      if (f.kind != Kind::Picture) ++result_.pagesWritten;
      if (f.kind == Kind::MainPage) result_.mainPageWritten = true;
      if (!f.shareAs.empty()) {
        if (auto stamp = fs::RegularFileStamp(f.target))
          links_->Offer(f.shareAs, {f.target, *stamp, f.digest}, f.replaceShare);
      }
    }
    staged_.clear();
  }

  // Ends the run's record last: complete only when the run ran to its end and wrote every file.
  void FinishRecord(bool complete) {
    std::string reason;
    if (recorder_ && !recorder_->Finish(complete, &reason)) result_.failures.push_back({recorder_->RecordPath(), reason});
  }

 private:

  enum class Kind { Picture, Page, MainPage };
  struct Staged {
    std::string temp, target, shown;
    Kind kind;
    FileDigest digest;
    std::string shareAs;  // the fixed image this copy is offered as, once in place
    bool replaceShare = false;
  };

  void Stage(const std::string& path, std::string_view bytes, Kind kind) {
    std::string temp, reason;
    if (fs::WriteTemporary(path, bytes, temp, &reason))
      staged_.push_back(
          {std::move(temp), path, path, kind, recorder_ ? DigestOfBytes(bytes) : FileDigest{}, {}, false});
    else
      Failed(path, reason);
  }

  void Failed(const std::string& shown, const std::string& reason) {
    stagingFailed_ = true;
    result_.failures.push_back({shown, reason});
  }

  void Discard() {
    for (Staged& f : staged_) fs::RemoveFile(f.temp);
    staged_.clear();
  }

  SiteRunResult& result_;
  SiteRecorder* recorder_;
  FixedImageLinks* links_ = nullptr;
  std::vector<Staged> staged_;
  bool stagingFailed_ = false;
};

// The copy of a picture in the image folder: the stem ("agent.") and the picture's extension.
std::string PictureTarget(const std::string& imageFolder, std::string_view stem, std::string_view path) {
  std::string target = imageFolder;
  target += kPathSeparator;
  target += stem;
  target += PictureExt(path);
  return target;
}

std::string PageLinkOfName(std::string_view name) {
  if (auto text = fs::ProjectTextOfPath(name)) return *text;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string link;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 && byte != '%') {
      link += c;
    } else {
      link += '%';
      link += kHex[byte >> 4];
      link += kHex[byte & 15];
    }
  }
  return link;
}

void StagePages(Program& p, SiteRun& run, const std::array<bool, 9>* present = nullptr) {
  Listing& l = p.document.listing;
  const Session& s = p.session;
  // Every page asks about the area and plan pictures, the gallery about the others too: each is
  // looked for once per run.
  std::array<bool, 9> found{};
  if (!present) {
    for (size_t i = 0; i < kImageSlotFields.size(); ++i)
      found[i] = PictureExists(fs::PathOfProjectText(l[kImageSlotFields[i]]));
    present = &found;
  }
  // One buffer serves every page of every run on this thread.
  static thread_local std::string page;
  page.clear();
  PageValues values;
  values.pageBgColor = PageBgColor(PageColourIndex(l));
  // The pages are Windows-1252: the main page's name as it reads there, or, when the code page
  // cannot hold it, its UTF-8 bytes escaped as a browser takes them.
  static thread_local std::string mainPageLink;
  mainPageLink = PageLinkOfName(MainPageName(s.htmlOutputPath));
  values.mainPageName = mainPageLink;
  values.picturesPresent = present;
  MainPageText(page, l, values);
  run.WritePage(s.htmlOutputPath, page, true);

  auto subPage = [&](const char* name, void (*text)(std::string&, const Listing&, const PageValues&)) {
    page.clear();
    text(page, l, values);
    run.WritePage(s.htmlOutputFolder + name, page);
  };
  subPage("_calculator.html", CalculatorPageText);
  subPage("_realtor.html", RealtorPageText);
  subPage("_gallery.html", GalleryPageText);
  if ((*present)[1])
    subPage("_area.html", [](std::string& o, const Listing& listing, const PageValues& pageValues) {
      PicturePageText(o, listing, pageValues, PicturePage::Area);
    });
  if ((*present)[3])
    subPage("_plan.html", [](std::string& o, const Listing& listing, const PageValues& pageValues) {
      PicturePageText(o, listing, pageValues, PicturePage::Plan);
    });
}

}  // namespace

std::string FailureSummary(std::size_t n, bool nothingReplaced) {
  const std::string files = std::to_string(n) + (n == 1 ? " file" : " files");
  return nothingReplaced ? "The web site was not written: " + files +
                               " could not be written, so no file of the site was replaced."
                         : "The web site is incomplete: " + files + " could not be written.";
}

namespace {

// The failure box: a short summary, and the files with their reasons in the details.
void AddFailures(SiteRunResult& result) {
  std::string summary = FailureSummary(result.failures.size(), result.nothingReplaced);
  std::string details;
  for (const SiteFailure& f : result.failures) {
    if (!details.empty()) details += kCrLf;
    details += f.path + ": " + f.reason;
  }
  result.problems.push_back({Severity::Error, std::move(summary), std::move(details)});
}

// A path made absolute against a folder and cleaned of "." and ".." parts, for comparing names.
std::filesystem::path Comparable(const std::string& path, const std::string& base) {
  std::filesystem::path native = fs::ToNative(path);
  if (native.is_relative()) native = fs::ToNative(WithOneTrailingSeparator(base)) / native;
  return native.lexically_normal();
}

}  // namespace

std::string MainPageOfPath(const std::string& path) {
  if (path.empty()) return path;
  if (IsPathSeparator(path.back())) return path + "index.html";
  if (fs::IsFolder(path)) return path + kPathSeparator + "index.html";
  return path;
}

std::string MainPageProblem(const Program& p, const std::string& mainPage, const std::string& projectPath) {
  const std::string name = AsciiLower(MainPageName(mainPage));
  static constexpr std::string_view kSitePages[] = {"_calculator.html", "_realtor.html", "_gallery.html",
                                                    "_area.html",       "_plan.html",    "_virtual_tour.html"};
  for (std::string_view page : kSitePages)
    if (name == page) return "the name " + std::string(page) + " belongs to a page of the site";
  if (name == "imagexout") return "the name ImagexOut belongs to the site's image folder";
  for (std::string_view record : {std::string_view(kSiteRecordName), std::string_view(kUnfinishedRecordName)})
    if (name == record) return "the name " + std::string(record) + " belongs to the site's record";

  const std::string& base = p.session.startupFolder;
  const std::filesystem::path target = Comparable(mainPage, base);
  // The main page is looked at once; one that does not exist yet is no other file under another
  // name.
  const std::optional<fs::FileStamp> existing = fs::StampOf(mainPage);
  auto same = [&](const std::string& input) {
    if (input.empty()) return false;
    if (Comparable(input, base) == target) return true;
    if (!existing) return false;
    const std::optional<fs::FileStamp> other = fs::StampOf(input);
    return other && other->device == existing->device && other->inode == existing->inode;
  };
  if (same(projectPath)) return "it is the project file " + projectPath;
  for (FieldId slot : kImageSlotFields)
    if (same(fs::PathOfProjectText(p.document.listing[slot]))) return "it is the picture " + p.document.listing[slot];
  const std::string images =
      StripTrailingSeparators(p.session.programFolder) + kPathSeparator + "Domicra_Images" + kPathSeparator;
  for (const char* fixed : kFixedSiteImages)
    if (same(images + fixed)) return "it is the site image " + images + fixed;
  return {};
}

DataFolderCheck CheckDataFolder(const std::string& programFolder) {
  DataFolderCheck check;
  check.hasOrdinaryFile = fs::HasOrdinaryFile(programFolder);
  if (!check.hasOrdinaryFile) return check;
  const std::string images =
      StripTrailingSeparators(programFolder) + kPathSeparator + "Domicra_Images" + kPathSeparator;
  for (int i = 0; i < static_cast<int>(std::size(kFixedSiteImages)); ++i) {
    if (!PictureExists(images + kFixedSiteImages[i])) {
      check.firstMissingImage = i;
      break;
    }
  }
  return check;
}

void WriteSitePages(Program& p, SiteRunResult& result) {
  SiteRun run(result);
  StagePages(p, run);
  run.Finish();
}

SiteRunResult RunSite(Program& p, const SiteRunOptions& options) {
  if (ModernStyleChosen(p.document.listing)) return modern::RunModernSite(p);
  SiteRunResult result;
  const Session& s = p.session;
  SiteRecorder recorder(s.htmlOutputFolder, kClassicStyle, s.htmlOutputPath);
  SiteRun run(result, &recorder);
  Listing& l = p.document.listing;
  const std::string imageFolder = ImageFolder(s.htmlOutputFolder);

  // A link planted as the image folder would send the copies elsewhere: it is replaced by a folder.
  if (fs::IsSymbolicLink(imageFolder)) fs::RemoveFile(imageFolder);
  bool haveImageFolder = fs::IsFolder(imageFolder);
  if (!haveImageFolder) {
    std::string reason;
    haveImageFolder = fs::CreateFolder(imageFolder, &reason);
    // Without it no picture can be staged; the pages are still written.
    if (!haveImageFolder) result.failures.push_back({imageFolder, reason});
  }
  auto copy = [&](const std::string& source, fs::SourceFile& file, const std::string& target) {
    if (haveImageFolder) run.Copy(source, file, target);
    file.Close();
  };
  auto write = [&](const std::string& target, std::string_view bytes) {
    if (haveImageFolder) run.Write(target, bytes);
  };
  // A stop keeps what was written before it, as long as all of that was written completely.
  auto stop = [&] {
    run.Finish();
    run.FinishRecord(false);
    result.stopped = true;
    if (!result.failures.empty()) AddFailures(result);
    return result;
  };

  // Without a check made beforehand each fixed image is opened once, here: the test of its first
  // bytes and its copy read the same file, and the first one missing stops the run as the check's
  // answer would.
  const bool checked = options.dataFolder != nullptr;
  const bool hasOrdinaryFile = checked ? options.dataFolder->hasOrdinaryFile : fs::HasOrdinaryFile(s.programFolder);
  if (!hasOrdinaryFile) {
    AddError(result, s.programFolder + kCrLf + "Folder not found!");
    return stop();
  }

  const std::string dataFolder = StripTrailingSeparators(s.programFolder);
  for (int i = 0; i < static_cast<int>(std::size(kFixedSiteImages)); ++i) {
    const char* name = kFixedSiteImages[i];
    std::string relative = std::string(1, kPathSeparator) + "Domicra_Images" + kPathSeparator + name;
    const std::string source = dataFolder + relative;
    fs::SourceFile file;
    if (checked ? i == options.dataFolder->firstMissingImage : !OpenPicture(source, file)) {
      AddError(result, "File not found!" + std::string(kCrLf) + relative);
      return stop();
    }
    if (haveImageFolder) run.LinkOrCopy(options.fixedImages, name, source, file, imageFolder + kPathSeparator + name);
    file.Close();
  }

  // Each picture is looked for once, and a picture found stays open for its copy; the copies and
  // the pages go by what was found.
  std::array<bool, 9> present{};
  std::array<fs::SourceFile, 9> pictures;
  for (size_t i = 0; i < kImageSlotFields.size(); ++i)
    present[i] = OpenPicture(fs::PathOfProjectText(l[kImageSlotFields[i]]), pictures[i]);
  auto slot = [&](FieldId field) {
    size_t i = 0;
    while (i + 1 < kImageSlotFields.size() && kImageSlotFields[i] != field) ++i;
    return i;
  };
  auto exists = [&](FieldId field) { return present[slot(field)]; };
  auto copyPicture = [&](FieldId field, std::string_view stem) {
    const std::string path = fs::PathOfProjectText(l[field]);
    copy(path, pictures[slot(field)], PictureTarget(imageFolder, stem, path));
  };

  const std::string& photo = l[RE_AGENT_PHOTO];
  if (!exists(RE_AGENT_PHOTO)) {
    result.problems.push_back({Severity::Note, photo + "\r" + fs::PathForMessage(p.platform->CurrentFolder()), {}});
    AddError(result, "File not found!\r\nRealtor image");
    return stop();
  }
  copyPicture(RE_AGENT_PHOTO, "agent.");

  static const std::string kLineGif(50, '\0');
  write(imageFolder + kPathSeparator + "line.gif", kLineGif);
  write(imageFolder + kPathSeparator + "presenting.gif", PresentingGif());

  if (!exists(RE_OBJECT_TITLEIMAGE)) {
    AddError(result, "File not found!\r\nTitle image");
    return stop();
  }
  copyPicture(RE_OBJECT_TITLEIMAGE, "title.");

  if (exists(RE_OBJECT_AREA))
    copyPicture(RE_OBJECT_AREA, "area.");
  else
    AddError(result, "File not found!\r\nMap image");

  if (exists(RE_OBJECT_PLAN))
    copyPicture(RE_OBJECT_PLAN, "plan.");
  else
    AddError(result, "File not found!\r\nPlan image");

  static constexpr std::string_view kAdditionalStems[] = {"add_1.", "add_2.", "add_3.", "add_4.", "add_5."};
  for (int n = 1; n <= 5; ++n) {
    if (exists(AdditionalPicture(n)))
      copyPicture(AdditionalPicture(n), kAdditionalStems[n - 1]);
    else
      l[AdditionalPicture(n)].clear();
  }

  StagePages(p, run, &present);
  run.Finish(true);
  run.FinishRecord(result.failures.empty());

  if (!result.failures.empty()) AddFailures(result);
  result.ranToEnd = true;
  // A main page that was not written is not opened (an older one may still lie there).
  result.mainPageToOpen = result.mainPageWritten;
  return result;
}

}  // namespace site

}  // namespace domicra
