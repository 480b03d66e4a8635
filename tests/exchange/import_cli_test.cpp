// import, export, show --format reso and batch of a listings file, run in-process, with the
// pictures served by a local HTTP server.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "address/curl_library.h"
#include "exchange/picture_fetch.h"
#include "listing/listing.h"
#include "project/project_file.h"
#include "support/cli_run.h"
#include "support/http_server.h"
#include "support/picture_bytes.h"
#include "support/temp_dir.h"
#include "support/vips_picture.h"

namespace domicra::testing {
namespace {

// Labels are set before loading. A failed load reports the path and reason but still returns the
// listing, so the field comparisons that follow show what differs.
Listing Load(const std::string& path) {
  Listing l;
  SetDefaultLabels(l);
  std::string reason;
  EXPECT_TRUE(LoadProjectFile(path, l, &reason)) << path << ": " << reason;
  return l;
}

// Replaces every occurrence, searching again from the start after each replacement, so to must not
// contain from. Here it turns the SERVER and LOCAL placeholders into the local server's base
// address and the pictures folder.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
  return text;
}

class ImportCli : public ::testing::Test {
 protected:
  // The server must start first: an empty string from Start is success. Its address is then
  // substituted for SERVER in the fixture, so each MediaURL in listings.json points at the five
  // pictures written here, each made by PictureBytes(name, name).
  void SetUp() override {
    ASSERT_EQ(server.Start(), "");
    for (const char* name : {"front.jpg", "kitchen.jpg", "garden.png", "plan.gif", "elm-front.jpg"})
      WriteBytes(server.dir() / name, PictureBytes(name, name));
    const std::string payload = ReadBytes(std::string(DOMICRA_EXCHANGE_FIXTURES) + "/listings.json");
    // An empty payload means the fixture file could not be read, so the test stops rather than
    // importing nothing.
    ASSERT_FALSE(payload.empty());
    WriteBytes(dir / "listings.json", Replace(payload, "SERVER", server.Url("")));
  }
  // Projects go to out/<ListingId>.qvt. Pictures go to pics/<ListingId>-<Order>.<ext>, as the
  // expected paths below show, for example pics/OAK-1001-3.jpg.
  CliRun Import(const std::string& file) {
    return Cli({"import", "--out-dir", dir / "out", "--pictures-dir", dir / "pics", file});
  }
  HttpServer server;
  TempDir dir;
};

TEST_F(ImportCli, WritesOneProjectPerListingReportsPerFieldAndDownloadsPictures) {
  CliRun r = Import(dir / "listings.json");
  // Exit status 1 because one of the three listings failed, even though the other two were
  // written.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "[1/3] OAK-1001: OAK-1001.qvt\n"
            "[2/3] ELM-1002: ELM-1002.qvt\n"
            "[3/3] ASH-1003: FAILED\n"
            "3 listings: 2 written, 1 failed; 1 pictures left out\n");
  // The failing listing is named with the field that could not be stored and the reason.
  EXPECT_NE(r.err.find("ASH-1003: PublicRemarks: holds the character U+2713, which Windows-1252 cannot hold\n"),
            std::string::npos)
      << r.err;
  // A missing picture is only reported; ELM-1002 is still written, with that picture left out. The
  // summary's "1 pictures left out" counts it.
  EXPECT_NE(r.err.find("ELM-1002: Media[2].MediaURL: the picture is left out: " + server.Url("/missing.jpg") +
                       ": the server answered HTTP 404\n"),
            std::string::npos)
      << r.err;
  // A failed listing leaves no project file at all.
  EXPECT_FALSE(std::filesystem::exists(dir / "out/ASH-1003.qvt"));

  Listing oak = Load(dir / "out/OAK-1001.qvt");
  // Picture fields hold the downloaded copies under pics, named by listing and Media order; the
  // ordered list fills the title image, the plan and the numbered picture slots. The remarks field
  // is stored with CRLF line breaks and one byte per character.
  const std::pair<FieldId, std::string> expected[] = {
      {RE_OBJECT_PRICE, "450000"},
      {RE_OBJECT_ADDRESS, "12 Oak Street, Springfield, IL 62701"},
      {RE_OBJECT_MLS, "OAK-1001"},
      {RE_OBJECT_BEDROOMS, "3"},
      {RE_OBJECT_BATHROOMS, "3"},
      {RE_OBJECT_SQFT, "1850"},
      {RE_OBJECT_LOTSIZE, "0.25 Acres"},
      {RE_OBJECT_YEAR_BUILD, "1998"},
      {RE_OBJECT_TYPE, "Residential, Single Family Residence"},
      {RE_OBJECT_COMMENTS, "Bright corner home.\r\nNew roof in 2024, caf\xE9 nearby."},
      {RE_OBJECT_FLOORS, "2"},
      {RE_OBJECT_HEAT, "Forced Air, Natural Gas"},
      {RE_OBJECT_ROOF, "Asphalt"},
      {RE_OBJECT_GARAGE, "2"},
      {RE_OBJECT_FIREPLACE, "1"},
      {RE_AGENT_NAME, "Anna Berg"},
      {RE_AGENT_EMAIL, "anna@berg.example"},
      {RE_AGENT_DIRECT_PHONE, "555-0101"},
      {RE_AGENT_OFFICE_PHONE, "555-0100"},
      {RE_AGENT_WEBPAGE, "https://berg.example/anna"},
      {RE_COMPANY, "Berg Realty"},
      {RE_OBJECT_TITLEIMAGE, dir / "pics/OAK-1001-3.jpg"},
      {RE_OBJECT_DOP1, dir / "pics/OAK-1001-5.png"},
      {RE_OBJECT_COM1, ""},
      {RE_OBJECT_DOP2, dir / "pics/OAK-1001-6.jpg"},
      {RE_OBJECT_COM2, "Kitchen"},
      {RE_OBJECT_PLAN, dir / "pics/OAK-1001-4.gif"},
  };
  // On failure Info(field).key names the field, since FieldId values alone would not identify it.
  for (const auto& [field, value] : expected) EXPECT_EQ(oak[field], value) << Info(field).key;
  EXPECT_EQ(oak[Extension::Currency], "USD");
  EXPECT_EQ(oak[Extension::OpenHouse], "2026-12-19T13:00/16:00; 2026-12-20T11:00/14:00");
  // The downloaded copies hold exactly the bytes the server served.
  EXPECT_EQ(ReadBytes(oak[RE_OBJECT_TITLEIMAGE]), PictureBytes("front.jpg", "front.jpg"));
  EXPECT_EQ(ReadBytes(oak[RE_OBJECT_PLAN]), PictureBytes("plan.gif", "plan.gif"));

  Listing elm = Load(dir / "out/ELM-1002.qvt");
  EXPECT_EQ(elm[RE_OBJECT_TITLEIMAGE], dir / "pics/ELM-1002-3.jpg");
  // The picture that answered 404 leaves its slot empty.
  EXPECT_EQ(elm[RE_OBJECT_DOP1], "");
  EXPECT_EQ(elm[RE_OBJECT_BATHROOMS], "1");
}

TEST_F(ImportCli, SecondImportFetchesOnlyChangedPictures) {
  Import(dir / "listings.json");
  // Counts occurrences of a fragment in the server's request log. "\" 200 " matches a status that
  // follows the closing quote of a request line; the search restarts one character after each hit,
  // so every entry is counted.
  auto count = [&](const std::string& what) {
    const std::string log = server.Log();
    std::size_t n = 0;
    for (std::size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  const std::size_t firstOk = count("\" 200 ");
  // The first import downloads each of the five served pictures once, with no 304 answers.
  EXPECT_EQ(firstOk, 5u) << server.Log();
  EXPECT_EQ(count("\" 304 "), 0u);
  // The served front picture changes and is newer than the copy; the others stay.
  WriteBytes(server.dir() / "front.jpg", PictureBytes("front.jpg", "front, repainted"));
  std::filesystem::last_write_time(server.dir() / "front.jpg",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  CliRun r = Import(dir / "listings.json");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(count("\" 304 "), 4u) << server.Log();
  // Exactly one more full download, that of the changed front picture; the new bytes replace
  // OAK-1001-3.jpg while the kitchen copy keeps its old bytes.
  EXPECT_EQ(count("\" 200 "), firstOk + 1) << server.Log();
  EXPECT_EQ(ReadBytes(dir / "pics/OAK-1001-3.jpg"), PictureBytes("front.jpg", "front, repainted"));
  EXPECT_EQ(ReadBytes(dir / "pics/OAK-1001-6.jpg"), PictureBytes("kitchen.jpg", "kitchen.jpg"));
}

TEST_F(ImportCli, PictureLimitsAndAddresses) {
  // A local path and a file:// address are used as they are; another host's file:// is refused.
  const std::string json = std::string(R"({"value":[
      {"ListingId":"L1","Media":[{"Order":1,"MediaURL":"/srv/pictures/a.jpg"}]},
      {"ListingId":"L2","Media":[{"Order":1,"MediaURL":"file:///srv/my%20pictures/b.jpg"}]},
      {"ListingId":"L3","Media":[{"Order":1,"MediaURL":"file://server/share/c.jpg"}]},
      {"ListingId":"L4","Media":[{"Order":1,"MediaURL":"ftp://127.0.0.1/d.jpg"}]}]})");
  WriteBytes(dir / "paths.json", json);
  CliRun r = Import(dir / "paths.json");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Load(dir / "out/L1.qvt")[RE_OBJECT_TITLEIMAGE], "/srv/pictures/a.jpg");
  EXPECT_EQ(Load(dir / "out/L2.qvt")[RE_OBJECT_TITLEIMAGE], "/srv/my pictures/b.jpg");
  EXPECT_FALSE(std::filesystem::exists(dir / "out/L3.qvt"));
  EXPECT_NE(r.err.find("L3: Media[1].MediaURL: a file:// address of another computer"), std::string::npos) << r.err;
  // Not http(s): a path of that name, which the site run reports when it is missing.
  EXPECT_EQ(Load(dir / "out/L4.qvt")[RE_OBJECT_TITLEIMAGE], "ftp://127.0.0.1/d.jpg");
}

TEST_F(ImportCli, DownloadsAreBounded) {
  // 5000 bytes of content, more than the first limit of 4096 and less than the second of 8192.
  WriteBytes(server.dir() / "big.jpg", PictureBytes("big.jpg", std::string(5000, 'x')));
  exchange::FetchLimits limits;
  limits.maxBytes = 4096;
  std::string reason;
  EXPECT_EQ(exchange::FetchPicture(server.Url("/big.jpg"), dir / "big.jpg", limits, &reason),
            exchange::FetchResult::Failed);
  EXPECT_NE(reason.find("larger than"), std::string::npos) << reason;
  // A download over the limit leaves no partial file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "big.jpg"));
  limits.maxBytes = 8192;
  EXPECT_EQ(exchange::FetchPicture(server.Url("/big.jpg"), dir / "big.jpg", limits, &reason),
            exchange::FetchResult::Downloaded)
      << reason;
  EXPECT_EQ(exchange::FetchPicture("file:///etc/passwd", dir / "passwd", limits, &reason),
            exchange::FetchResult::Failed);
  // A link planted where the picture goes is not written through.
  std::filesystem::create_symlink(dir / "elsewhere", dir / "linked.jpg");
  // Writing to a path that is a symbolic link fails, and the link's target is never created.
  EXPECT_EQ(exchange::FetchPicture(server.Url("/big.jpg"), dir / "linked.jpg", limits, &reason),
            exchange::FetchResult::Failed);
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
}

TEST_F(ImportCli, DownloadsThroughLibcurlOpenedOnFirstUse) {
  WriteBytes(server.dir() / "lazy.jpg", PictureBytes("lazy.jpg", "lazy.jpg"));
  std::string reason;
  ASSERT_EQ(exchange::FetchPicture(server.Url("/lazy.jpg"), dir / "lazy.jpg", exchange::FetchLimits{}, &reason),
            exchange::FetchResult::Downloaded)
      << reason;
  EXPECT_EQ(ReadBytes(dir / "lazy.jpg"), PictureBytes("lazy.jpg", "lazy.jpg"));
  // The functions the download called are those of the libcurl.so.4 opened at run time (this test
  // program gets libcurl through libvips anyway; install.staged_prefix checks that the programs do not).
  void* opened = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(opened, nullptr);
  const address::CurlLibrary& lib = address::Curl();
  EXPECT_EQ(lib.problem, "");
  EXPECT_EQ(reinterpret_cast<void*>(lib.easyPerform), ::dlsym(opened, "curl_easy_perform"));
  EXPECT_EQ(reinterpret_cast<void*>(lib.easySetopt), ::dlsym(opened, "curl_easy_setopt"));
  ::dlclose(opened);
}

TEST_F(ImportCli, CsvWithQuotedCommasAndLineBreaks) {
  CliRun r = Import(std::string(DOMICRA_EXCHANGE_FIXTURES) + "/listings.csv");
  EXPECT_EQ(r.status, 0) << r.err;
  // Exit status 0 and no pictures left out: every row was written.
  EXPECT_EQ(r.out, "[1/2] CSV-1: CSV-1.qvt\n[2/2] CSV-2: CSV-2.qvt\n2 listings: 2 written, 0 failed; 0 pictures left out\n");
  Listing one = Load(dir / "out/CSV-1.qvt");
  // Quoted fields keep their commas and line breaks; a line break inside a field is stored as
  // CRLF, and doubled quotes become one quote.
  EXPECT_EQ(one[RE_OBJECT_ADDRESS], "7 Birch Way, Unit 2, Springfield");
  EXPECT_EQ(one[RE_OBJECT_COMMENTS], "Sunny rooms,\r\nlarge garden, \"quiet\" street.");
  EXPECT_EQ(one[RE_OBJECT_NAME], "Birch, the cottage");
  EXPECT_EQ(one[RE_OBJECT_PRICE], "275000");
  EXPECT_EQ(Load(dir / "out/CSV-2.qvt")[RE_AGENT_NAME], "Carl Dunn");
}

TEST_F(ImportCli, ExportThenImportGivesBackTheSameProjects) {
  // Two of the three listings import, so the status is 1; the round trip uses those two projects.
  ASSERT_EQ(Import(dir / "listings.json").status, 1);
  const std::vector<std::string> projects = {dir / "out/OAK-1001.qvt", dir / "out/ELM-1002.qvt"};
  // Each format exports both projects into one file and imports it into back-<format>. Every field
  // value and extension must then match the original project.
  for (const char* format : {"reso", "csv"}) {
    SCOPED_TRACE(format);
    // The file is export.json for reso and export.csv for csv.
    const std::string file = dir / (std::string("export.") + (format == std::string("reso") ? "json" : "csv"));
    std::vector<std::string> args = {"export", "--format", format, "--output", file};
    args.insert(args.end(), projects.begin(), projects.end());
    CliRun e = Cli(args);
    ASSERT_EQ(e.status, 0) << e.err;
    const std::string back = dir / (std::string("back-") + format);
    CliRun i = Cli({"import", "--out-dir", back, "--pictures-dir", dir / "unused", file});
    ASSERT_EQ(i.status, 0) << i.err;
    for (const std::string& project : projects) {
      // The project's file name, taken after the last '/', is looked up again in the back folder.
      const std::string name = project.substr(project.rfind('/') + 1);
      Listing before = Load(project), after = Load(back + "/" + name);
      EXPECT_EQ(after.values, before.values) << name;
      EXPECT_EQ(after.extensions, before.extensions) << name;
    }
    // The import of exported projects never creates the pictures folder it was given, since no
    // picture is downloaded into it.
    EXPECT_FALSE(std::filesystem::exists(dir / "unused"));
  }
  // show --format reso prints what export writes for one project.
  CliRun show = Cli({"show", "--format", "reso", projects[0]});
  CliRun exported = Cli({"export", "--format", "reso", projects[0]});
  EXPECT_EQ(show.status, 0);
  EXPECT_EQ(show.out, exported.out);
  // The price appears as a JSON number, not a string.
  EXPECT_NE(show.out.find("\"ListPrice\": 450000"), std::string::npos) << show.out;
}

TEST_F(ImportCli, UsageErrors) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"import"}, "import takes exactly one file of listings"},
      {{"import", "a.json", "b.json"}, "import takes exactly one file of listings"},
      {{"import", "--format", "xml", "a.json"}, "--format takes reso or csv, not 'xml'"},
      {{"export", "a.qvt"}, "export needs --format reso or --format csv"},
      {{"export", "--format", "csv"}, "export needs at least one project file"},
      {{"show", "--format", "csv", "a.qvt"}, "show's --format takes reso, not 'csv'"},
  };
  // Each message must start standard error, since rfind(..., 0) only matches at position 0, and
  // the status must be 2.
  for (const auto& [args, message] : cases) {
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(r.err.rfind("domicra-site: " + message + "\n", 0), 0u) << r.err;
  }
  // A missing or broken listings file is a runtime error with status 1, not a usage error.
  CliRun unreadable = Import(dir / "none.json");
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_NE(unreadable.err.find("cannot be read"), std::string::npos);
  WriteBytes(dir / "broken.json", "{\"value\": [");
  CliRun broken = Import(dir / "broken.json");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find("not valid JSON"), std::string::npos) << broken.err;
}

TEST_F(ImportCli, BatchOfAListingsFileMakesTheSitesOfTheImportedProjects) {
  // Real pictures: the modern page decodes them.
  std::filesystem::create_directories(dir / "local");
  // The same three local pictures serve all three listings, and a real JPEG replaces the served
  // front picture so the modern page can decode it.
  for (const char* name : {"agent.jpg", "map.png", "title.jpg"}) MakeJpeg(dir / "local/" + name, 40, 30);
  MakeJpeg(server.dir() / "front.jpg", 64, 48);
  // B-2's remarks hold U+2713, so it fails as ASH-1003 did. B-1 takes its title picture from the
  // server, and B-3 takes it from a local path.
  const std::string json = Replace(R"({"value":[
      {"ListingId":"B-1","ListPrice":100,"RE_AGENT_PHOTO":"LOCAL/agent.jpg","RE_OBJECT_AREA":"LOCAL/map.png",
       "Media":[{"Order":1,"MediaURL":"SERVER/front.jpg"}]},
      {"ListingId":"B-2","ListPrice":200,"RE_AGENT_PHOTO":"LOCAL/agent.jpg","RE_OBJECT_AREA":"LOCAL/map.png",
       "PublicRemarks":"✓"},
      {"ListingId":"B-3","ListPrice":300,"RE_AGENT_PHOTO":"LOCAL/agent.jpg","RE_OBJECT_AREA":"LOCAL/map.png",
       "RE_OBJECT_TITLEIMAGE":"LOCAL/title.jpg"}]})",
                                   "LOCAL", dir / "local");
  WriteBytes(dir / "batch.json", Replace(json, "SERVER", server.Url("")));
  for (const char* style : {"classic", "modern"}) {
    SCOPED_TRACE(style);
    const std::string sites = dir / (std::string("sites-") + style);
    // batch reads the listings file directly, importing it and making a site for each listing,
    // here two at a time.
    CliRun r = Cli({"batch", "--jobs", "2", "--style", style, "--data-folder", DOMICRA_STAGE, "--pictures-dir",
                 dir / "pics", "--out-dir", sites, dir / "batch.json"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("[2/3] B-2: FAILED\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3 listings: 2 written, 1 failed;"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("B-2: PublicRemarks: holds the character U+2713"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::exists(sites + "/B-1/index.html"));
    EXPECT_TRUE(std::filesystem::exists(sites + "/B-3/index.html"));
    // The failed listing gets no site folder at all.
    EXPECT_FALSE(std::filesystem::exists(sites + "/B-2"));
    // The same sites as import followed by a batch of the project files.
    const std::string projects = dir / (std::string("projects-") + style);
    // The same listings imported separately and then batched as project files must give
    // byte-identical main pages, in both styles.
    Cli({"import", "--out-dir", projects, "--pictures-dir", dir / "pics", dir / "batch.json"});
    const std::string fromProjects = dir / (std::string("from-projects-") + style);
    CliRun b = Cli({"batch", "--style", style, "--data-folder", DOMICRA_STAGE, "--out-dir", fromProjects,
                 projects + "/B-1.qvt", projects + "/B-3.qvt"});
    EXPECT_EQ(b.status, 0) << b.err;
    for (const char* listing : {"B-1", "B-3"})
      EXPECT_EQ(ReadBytes(sites + "/" + listing + "/index.html"), ReadBytes(fromProjects + "/" + listing + "/index.html"))
          << listing;
  }
  // The picture batch downloaded for B-1 holds exactly the bytes the server served.
  EXPECT_EQ(ReadBytes(dir / "pics/B-1-3.jpg"), ReadBytes(server.dir() / "front.jpg"));
}

}  // namespace
}  // namespace domicra::testing
