#include "app/logic/update/update.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/base/temp_folder.h"
#include "core/text/text.h"

namespace tavlin {
namespace {

TEST(ParseVersion, ReadsUpToFourParts) {
  struct Case {
    const char* text;
    std::vector<uint64_t> want;
  };
  const Case cases[] = {
      {"0.4.1", {0, 4, 1}},
      {"0.4", {0, 4}},
      {"7", {7}},
      {"0.4.0.9", {0, 4, 0, 9}},
      {"0.4.2.1", {0, 4, 2, 1}},
      {"1.2.3.4.5", {1, 2, 3, 0}},  // the fourth part keeps the rest: "4.5" is no number
      {"0.4.1-beta", {0, 4, 1, 0}},
      {"1-2-3", {1, 2, 3}},
      {"+1.+2.3", {1, 2, 3}},
      {"1..2", {1, 0, 2}},
      {"-1", {0, 1}},
      {"+", {0}},
      {"", {0}},
      {"v1.2", {0, 2}},
      {"18446744073709551615.1", {UINT64_MAX, 1}},
      {"18446744073709551616.1", {0, 1}},  // overflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_version(c.text), c.want);
  }
}

TEST(ParseVersion, NewerThanOwn) {
  struct Case {
    const char* offered;
    bool newer;
  };
  const Case cases[] = {
      {"0.4.2", true}, {"0.5", true},      {"1.0.0", true},       {"0.4.1.1", true},
      {"0.4.1", false}, {"0.4", false},    {"0.4.0.9", false},    {"0.3.9", false},
      {"0.4.1-beta", false}, {"garbage", false}, {"0.4.10", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    EXPECT_EQ(version_newer(c.offered, "0.4.1"), c.newer);
  }
}

// 0.4.2.1 was read as 0.4.0, so the update was taken for an older version.
TEST(ParseVersion, OneToFourNumbersAgainstEachOther) {
  struct Case {
    const char* offered;
    const char* own;
    bool newer;
  };
  const Case cases[] = {
      {"0.4.2.1", "0.4.1", true},     {"0.4.1.1", "0.4.1", true},     {"0.4.1.0", "0.4.1", false},
      {"0.4.1", "0.4.1.0", false},    {"0.4.1", "0.4.1.1", false},    {"0.4.1.10", "0.4.1.2", true},
      {"0.4.1.2", "0.4.1.10", false}, {"1.2.3.4", "1.2.3.4", false},  {"1.2.3.5", "1.2.3.4", true},
      {"1.2.4", "1.2.3.9", true},     {"0.5", "0.4.9.9", true},       {"0.4", "0.4.0.1", false},
      {"2", "1.9", true},             {"1.0", "1", false},            {"1", "0.9.9.9", true},
      {"1", "1.0.0.1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.offered) + " against " + c.own);
    EXPECT_EQ(version_newer(c.offered, c.own), c.newer);
  }
}

TEST(LatestJson, StringFields) {
  // Three ways to lack a string: a number, a null and, for "notes", no member at all. All of them
  // must give the same kind of error.
  auto doc = json::parse(R"({"version": "0.4.2", "exe": 3, "sig": null})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(*json_string_field(*doc, "version"), "0.4.2");
  EXPECT_EQ(json_string_field(*doc, "exe").error(), "latest.json: no exe");
  EXPECT_EQ(json_string_field(*doc, "sig").error(), "latest.json: no sig");
  EXPECT_EQ(json_string_field(*doc, "notes").error(), "latest.json: no notes");
  // An array that contains the word is still not an object with that key.
  auto array = json::parse(R"(["version"])");
  EXPECT_EQ(json_string_field(*array, "version").error(), "latest.json: no version");
}

TEST(LatestJson, WhatTheCheckReports) {
  auto failed = [](std::string_view body) {
    UpdateMsg m = read_latest_json(body, "0.4.1");
    auto* f = std::get_if<UpdateFailed>(&m);
    // A marker text for any other outcome, so a wrong result shows up as a readable mismatch.
    return f ? f->text : std::string("(not failed)");
  };
  // The required members are read as version, exe, sig, so this body fails at the last one and the
  // next body at the first.
  EXPECT_EQ(failed(R"({"version": "0.4.2", "exe": "t.exe"})"), "latest.json: no sig");
  EXPECT_EQ(failed(R"({"exe": "t.exe", "sig": "00"})"), "latest.json: no version");
  // rfind with position 0 tests only how the text begins; the parser's own wording after the
  // prefix is left open.
  EXPECT_EQ(failed("not json").rfind("latest.json: ", 0), 0u);
  // A complete object followed by more text must fail as a whole; the valid part in front is not
  // used.
  EXPECT_EQ(failed(R"({"version": "0.4.2", "exe": "a", "sig": "b"} x)").rfind("latest.json: ", 0), 0u);
  EXPECT_EQ(failed("").rfind("latest.json: ", 0), 0u);

  UpdateMsg same = read_latest_json(R"({"version": "0.4.1", "exe": "a", "sig": "b"})", "0.4.1");
  EXPECT_TRUE(std::holds_alternative<UpdateUpToDate>(same));

  // Notes that are a number do not spoil the offer; they are left empty, as the last check shows.
  UpdateMsg offer = read_latest_json(R"({"version": "0.4.2", "exe": "a", "sig": "b", "notes": 3})", "0.4.1");
  ASSERT_TRUE(std::holds_alternative<UpdateAvailable>(offer));
  const UpdateInfo& info = std::get<UpdateAvailable>(offer).info;
  EXPECT_EQ(info.version, "0.4.2");
  EXPECT_EQ(info.exe, "a");
  EXPECT_EQ(info.sig, "b");
  EXPECT_EQ(info.notes, "");
}

// A version with a line feed put a second line of the server's choosing into
// the bubble and into the signed bytes.
TEST(LatestJson, OnlyAPlainVersionIsTaken) {
  struct Case {
    std::string version;
    bool taken;
  };
  // Most refused rows break one rule: a fifth number, a seventh digit, a character that is neither
  // digit nor dot, or a dot without digits before or after it. "+1.0" is refused here although
  // parse_version would read it as 1, 0.
  const Case cases[] = {
      {"0.4.2", true},         {"1", true},          {"1.2.3.4", true},     {"123456.0.1", true},
      {"1.2.3.4.5", false},    {"1234567.0", false}, {"0.4.2\n", false},   {"0.4.2\nInstall now", false},
      {"0.4.2-beta", false},   {"", false},          {".1", false},         {"1.", false},
      {"1..2", false},         {" 1.0", false},      {"+1.0", false},       {"v1.0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(well_formed_version(c.version), c.taken);
    // The same version goes through the whole reader as well, to show that the check is applied
    // there. json::quote escapes the line feed so that the body stays valid JSON.
    UpdateMsg m = read_latest_json(R"({"version": )" + json::quote(c.version) + R"(, "exe": "a", "sig": "b"})",
                                   "0.4.1");
    EXPECT_EQ(std::holds_alternative<UpdateFailed>(m), !c.taken);
  }
  // In a raw string the \n is a backslash and a letter, which the JSON parser turns into a line
  // feed. The error must show it as U+FFFD, on one line.
  UpdateMsg m = read_latest_json(R"({"version": "9.0\nInstall now", "exe": "a", "sig": "b"})", "0.4.1");
  EXPECT_EQ(std::get<UpdateFailed>(m).text, "latest.json: bad version \"9.0\uFFFDInstall now\"");
}

// Sent as UTF-16, latest.json gave a message the system could not show: the
// JSON reader quoted the raw bytes.
TEST(LatestJson, NotUtf8) {
  // The length is given because the text holds zero bytes; without it the string would end at the
  // first of them.
  std::string utf16 = std::string("\xFF\xFE{\0\"\0v\0", 8);
  UpdateMsg m = read_latest_json(utf16, "0.4.1");
  ASSERT_TRUE(std::holds_alternative<UpdateFailed>(m));
  UpdateReaction r = react_to_update(m, true, false, 0.0, Lang::En, "0.4.1");
  ASSERT_TRUE(r.message);
  // Cleaning text that is already readable changes nothing, so equality shows that no invalid byte
  // or control character other than a line feed is left. The limit of 1000 leaves room for the cut
  // reason and the words around it.
  EXPECT_EQ(readable_text(*r.message, 1000, true), *r.message);
  EXPECT_NE(r.message->find("latest.json: "), std::string::npos);
}

TEST(LatestJson, LongNotesAreCutAtAWholeCharacter) {
  std::string notes;
  // Two bytes for each character, so a cut counted in bytes would give a different result from one
  // counted in characters.
  for (int i = 0; i < 400; ++i) notes += "\xC3\xA9";  // é
  UpdateMsg m = read_latest_json(R"({"version": "1", "exe": "a", "sig": "b", "notes": ")" + notes + "\"}", "0.4.1");
  const std::string& got = std::get<UpdateAvailable>(m).info.notes;
  // 300 characters are 600 bytes here, hence twice the limit; the ellipsis comes on top of it.
  EXPECT_EQ(got, notes.substr(0, 2 * kNotesLimit) + "\u2026");
}

TEST(UpdateUrls, BaseUrl) {
  EXPECT_EQ(update_base_url(std::nullopt, "https://u.example/x/"), "https://u.example/x/");
  EXPECT_EQ(update_base_url(std::string("http://127.0.0.1:8080/feed"), "https://d/"), "http://127.0.0.1:8080/feed/");
  // An empty value counts as set, so the default is not used.
  EXPECT_EQ(update_base_url(std::string(""), "https://d/"), "/");
}

TEST(UpdateUrls, ParseUrl) {
  struct Case {
    const char* url;
    bool ok;
    bool https;
    const char* host;
    uint16_t port;
    const char* path;
  };
  // The refused rows leave the last four columns as fillers, which the loop does not compare. A
  // port may carry a plus sign, as read_unsigned allows, and 65535 is the largest one taken. The
  // path keeps its query, and a URL without a path gets "/".
  const Case cases[] = {
      {"https://u.example/x/latest.json", true, true, "u.example", 443, "/x/latest.json"},
      {"http://127.0.0.1:8080/latest.json?a=1", true, false, "127.0.0.1", 8080, "/latest.json?a=1"},
      {"http://host", true, false, "host", 80, "/"},
      {"https://host:8443", true, true, "host", 8443, "/"},
      {"https://host:+8443/", true, true, "host", 8443, "/"},
      {"https://host:65535/", true, true, "host", 65535, "/"},
      {"HTTPS://host/", false, false, "", 0, ""},
      {"ftp://host/", false, false, "", 0, ""},
      {"host/latest.json", false, false, "", 0, ""},
      {"/", false, false, "", 0, ""},
      {"https://host:99999/", false, false, "", 0, ""},
      {"https://host::/", false, false, "", 0, ""},
      {"https://host:/", false, false, "", 0, ""},
      {"https://host:+/", false, false, "", 0, ""},
      {"https://host:80a/", false, false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Result<UrlParts> got = parse_url(c.url);
    // An ASSERT, because the lines below read either the value or the error, and a wrong guess
    // would read the one that is not there. It ends the whole test, so later rows do not run after
    // a failure.
    ASSERT_EQ(got.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(got.error(), std::string("bad URL: ") + c.url);
      continue;
    }
    EXPECT_EQ(got->https, c.https);
    EXPECT_EQ(got->host, c.host);
    EXPECT_EQ(got->port, c.port);
    EXPECT_EQ(got->path, c.path);
  }
}

TEST(UpdateUrls, DownloadUrl) {
  // The base URL is ignored as soon as exe holds "://", so an offer may point to another host.
  UpdateInfo info;
  info.exe = "tavlin-0.4.2.exe";
  EXPECT_EQ(download_url(info, "https://u.example/feed/"), "https://u.example/feed/tavlin-0.4.2.exe");
  info.exe = "https://mirror.example/t.exe";
  EXPECT_EQ(download_url(info, "https://u.example/feed/"), "https://mirror.example/t.exe");
}

TEST(Signature, HexToBytes) {
  using Bytes = std::vector<uint8_t>;
  EXPECT_EQ(hex_to_bytes("00ff7A"), (Bytes{0x00, 0xFF, 0x7A}));
  EXPECT_EQ(hex_to_bytes("  0a0B\n"), (Bytes{0x0A, 0x0B}));
  // The sign is taken in the first place of a pair only; the last check of this test has it in the
  // second place and expects none.
  EXPECT_EQ(hex_to_bytes("+7"), (Bytes{0x07}));
  // Blank input is an empty list, which is different from none.
  EXPECT_EQ(hex_to_bytes(""), Bytes{});
  EXPECT_EQ(hex_to_bytes("abc"), std::nullopt);
  EXPECT_EQ(hex_to_bytes("zz"), std::nullopt);
  // Three characters, so the odd length already refuses it; only blanks at the ends are trimmed.
  EXPECT_EQ(hex_to_bytes("0 1"), std::nullopt);
  EXPECT_EQ(hex_to_bytes("7+"), std::nullopt);
}

// A good signature with one byte appended was taken.
TEST(Signature, ExactlySixtyFourBytes) {
  // 128 digits make 64 bytes, each 10 * 16 + 10 = 170, which is 0xAA.
  const std::string good(128, 'a');
  struct Case {
    const char* name;
    std::string hex;
    bool taken;
  };
  // Dropping two digits removes one byte. The last row puts "zz" in their place, so its length is
  // right again and only the digit check can refuse it. The empty row passes hex_to_bytes and
  // fails on its size.
  const Case cases[] = {
      {"64 bytes", good, true},
      {"64 bytes between blanks", " " + good + "\n", true},
      {"65 bytes", good + "00", false},
      {"63 bytes", good.substr(2), false},
      {"none", "", false},
      {"not hexadecimal", good.substr(2) + "zz", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::vector<uint8_t>> sig = signature_from_hex(c.hex);
    EXPECT_EQ(sig.has_value(), c.taken);
    if (sig) {
      EXPECT_EQ(*sig, std::vector<uint8_t>(64, 0xAA));
    }
  }
}

TEST(Signature, SignedBytesBindPrefixAndVersion) {
  // The length of 4 keeps the zero byte and the x after it, as an executable has zero bytes too.
  std::vector<uint8_t> data = signed_bytes("TAVLIN", "0.4.2", std::string_view("MZ\0x", 4));
  std::string text(data.begin(), data.end());
  // 13 bytes of prefix, space, version and line feed, then the 4 bytes of the body.
  EXPECT_EQ(text, std::string("TAVLIN 0.4.2\nMZ\0x", 17));
}

TEST(UpdateText, ReadableText) {
  const std::string r = "\uFFFD";
  struct Case {
    const char* name;
    std::string bytes;
    size_t max_chars;
    bool keep_lines;
    std::string want;
  };
  // An invalid sequence gives one mark for each byte, because every byte is tried again as a
  // start: the surrogate gives three and the value past U+10FFFF four. The C1 control is a valid
  // two-byte character and gives a single mark. The literal after \x07 is split because the b
  // would otherwise be read as another hexadecimal digit.
  const Case cases[] = {
      {"plain text", "latest.json: no sig", 100, true, "latest.json: no sig"},
      {"accents and emoji stay", "caf\xC3\xA9 \xF0\x9F\x90\x88", 100, true, "caf\xC3\xA9 \xF0\x9F\x90\x88"},
      {"a stray byte", "a\xFFz", 100, true, "a" + r + "z"},
      {"UTF-16 text", std::string("{\0v\0", 4), 100, true, "{" + r + "v" + r},
      {"an overlong zero", "\xC0\x80", 100, true, r + r},
      {"a surrogate", "\xED\xA0\x80", 100, true, r + r + r},
      {"past U+10FFFF", "\xF4\x90\x80\x80", 100, true, r + r + r + r},
      {"a character cut short", "\xE2\x82", 100, true, r + r},
      {"control characters", "a\x07" "b\x7F\r", 100, true, "a" + r + "b" + r + r},
      {"a C1 control", "\xC2\x85", 100, true, r},
      {"line feeds kept", "a\nb", 100, true, "a\nb"},
      {"line feeds replaced", "a\nb", 100, false, "a" + r + "b"},
      {"cut at a whole character", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, true, "\xC3\xA9\xC3\xA9\u2026"},
      {"exactly at the limit", "abc", 3, true, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readable_text(c.bytes, c.max_chars, c.keep_lines), c.want);
  }
}

TEST(UpdateChannel, OneMessageFromEitherSide) {
  {
    auto [tx, rx] = update_channel();
    EXPECT_FALSE(rx.try_receive().message);
    // An empty slot with a living sender is neither a message nor closed; the UI just polls again.
    EXPECT_FALSE(rx.try_receive().closed);
    EXPECT_TRUE(tx.send(UpdateUpToDate{}));
    UpdateReceiver::Poll poll = rx.try_receive();
    ASSERT_TRUE(poll.message);
    EXPECT_TRUE(std::holds_alternative<UpdateUpToDate>(*poll.message));
  }
  {
    // The worker ended without a word.
    auto [tx, rx] = update_channel();
    { UpdateSender gone = std::move(tx); }
    // gone took the slot over and closed it at the end of its scope. tx holds no slot any more, so
    // its own end does nothing.
    EXPECT_TRUE(rx.try_receive().closed);
  }
  {
    // A message sent just before the worker ended is still received.
    auto [tx, rx] = update_channel();
    tx.send(UpdateFailed{"x"});
    { UpdateSender gone = std::move(tx); }
    // The message comes first although the sender is already gone; closed is reported only by the
    // poll after it.
    EXPECT_TRUE(rx.try_receive().message);
    EXPECT_TRUE(rx.try_receive().closed);
  }
  {
    // The UI side stopped listening: the send fails.
    auto [tx, rx] = update_channel();
    { UpdateReceiver gone = std::move(rx); }
    // The false result tells the worker that nobody will read the message.
    EXPECT_FALSE(tx.send(UpdateUpToDate{}));
  }
}

TEST(UpdateReaction, WhatTheUserSeesAndWhen) {
  UpdateInfo offer{"0.4.2", "t.exe", "00", ""};
  const std::string none = fill(tr(Lang::En, "update.none"), {{"{v}", "0.4.1"}});
  // Expected texts come from the same translation table as the real ones, so new wording does not
  // break the test; what is checked is the choice of text and what is filled in.
  auto failed = [](std::string_view e) { return fill(tr(Lang::En, "update.failed"), {{"{e}", e}}); };
  struct Case {
    const char* name;
    UpdateMsg message;
    bool manual, bubble_pending;
    std::optional<std::string> text;
    std::optional<double> next;
    bool offer, carry;
  };
  // The time is 1000 in every row, so an hour later is 4600 and ten minutes later 1600. Both
  // download errors are shown although the check was not manual, unlike the automatic failure
  // above them. The long reason keeps 300 of its 1000 characters and gets an ellipsis.
  const Case cases[] = {
      {"manual, up to date", UpdateUpToDate{}, true, false, none, std::nullopt, false, false},
      {"automatic, up to date", UpdateUpToDate{}, false, false, std::nullopt, std::nullopt, false, false},
      {"manual failure", UpdateFailed{"HTTP 404: u"}, true, false, failed("HTTP 404: u"), std::nullopt, false, false},
      {"automatic failure retries in an hour", UpdateFailed{"x"}, false, false, std::nullopt, 1000.0 + 3600.0,
       false, false},
      {"offer", UpdateAvailable{offer}, false, false, std::nullopt, std::nullopt, true, true},
      {"offer behind another bubble waits", UpdateAvailable{offer}, false, true, std::nullopt, 1600.0, true, false},
      {"manual offer goes out at once", UpdateAvailable{offer}, true, true, std::nullopt, std::nullopt, true, true},
      {"unsigned download", UpdateDownloaded{Error{"unsigned"}}, false, false,
       failed(tr(Lang::En, "update.unsigned")), std::nullopt, false, false},
      {"other download error", UpdateDownloaded{Error{"bad signature"}}, false, false, failed("bad signature"),
       std::nullopt, false, false},
      // Raw bytes in a reason left the message box empty.
      {"a reason with bytes that are not text", UpdateFailed{"latest.json: \xFF\xFE{"}, true, false,
       failed("latest.json: \uFFFD\uFFFD{"), std::nullopt, false, false},
      {"a long reason is cut", UpdateFailed{std::string(1000, 'x')}, true, false,
       failed(std::string(kReasonChars, 'x') + "\u2026"), std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateReaction r = react_to_update(c.message, c.manual, c.bubble_pending, 1000.0, Lang::En, "0.4.1");
    EXPECT_EQ(r.message, c.text);
    EXPECT_EQ(r.next_check, c.next);
    EXPECT_EQ(r.offer.has_value(), c.offer);
    EXPECT_EQ(r.carry_offer, c.carry);
    // No row carries a downloaded file, so none may start a swap.
    EXPECT_FALSE(r.swap_in);
  }
  // A good download gives the path to swap in and no text, even for an automatic check.
  UpdateReaction swap = react_to_update(UpdateDownloaded{std::filesystem::path("C:/x/app.exe.new")}, false,
                                        false, 0.0, Lang::En, "0.4.1");
  EXPECT_EQ(swap.swap_in, std::filesystem::path("C:/x/app.exe.new"));
  EXPECT_FALSE(swap.message);
}

// Renames as a log, failing at the chosen steps.
struct FakeFiles {
  std::vector<std::string> log;
  std::vector<int> failing;  // 1-based rename numbers that fail
  int renames = 0;

  // The operations write to this object through a captured pointer, so it must outlive the
  // SwapFiles it returns.
  SwapFiles files() {
    return SwapFiles{
        [this](const std::filesystem::path& p) { log.push_back("remove " + p.filename().string()); },
        [this](const std::filesystem::path& a, const std::filesystem::path& b) {
          // Counted before the lookup, so the first rename is number 1. Removing is not counted.
          ++renames;
          bool fails = std::find(failing.begin(), failing.end(), renames) != failing.end();
          // Only file names are logged, which keeps the expected lines free of the folder and its
          // separators.
          log.push_back((fails ? "fail " : "rename ") + a.filename().string() + " " + b.filename().string());
          return fails ? std::make_error_code(std::errc::permission_denied) : std::error_code{};
        },
    };
  }
};

TEST(SwapExecutables, RenamesAndRollsBack) {
  const std::filesystem::path exe = "dir/app.exe", downloaded = "dir/app.exe.new";
  struct Case {
    const char* name;
    std::vector<int> failing;
    bool ok;
    std::vector<std::string> log;
    bool names_old;
  };
  // Rename 1 moves the program away, 2 brings the download in, and 3 happens only after 2 failed
  // and puts the program back. The log is compared in full, so it also shows that nothing more is
  // tried after the first rename fails.
  const Case cases[] = {
      {"success", {}, true, {"remove app.exe.old", "rename app.exe app.exe.old", "rename app.exe.new app.exe"}, false},
      {"the running program cannot move", {1}, false, {"remove app.exe.old", "fail app.exe app.exe.old"}, false},
      {"the download cannot move: put back",
       {2},
       false,
       {"remove app.exe.old", "rename app.exe app.exe.old", "fail app.exe.new app.exe", "rename app.exe.old app.exe"},
       false},
      {"put back fails too",
       {2, 3},
       false,
       {"remove app.exe.old", "rename app.exe app.exe.old", "fail app.exe.new app.exe", "fail app.exe.old app.exe"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeFiles fake;
    fake.failing = c.failing;
    Status st = swap_executables(exe, downloaded, fake.files());
    EXPECT_EQ(st.ok(), c.ok);
    EXPECT_EQ(fake.log, c.log);
    if (!c.ok) {
      // Every failure begins with the path of the program, whichever step failed.
      EXPECT_EQ(st.error().rfind("dir/app.exe: ", 0), 0u) << st.error();
      // The old file is named only when the program could not be put back and is still under that
      // name.
      EXPECT_EQ(st.error().find("app.exe.old") != std::string::npos, c.names_old) << st.error();
    }
  }
}

TEST(SwapExecutables, InARealFolder) {
  const TempFolder folder("tavlin-swap");
  const std::filesystem::path& dir = folder.path();
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is renamed.
  auto write = [](const std::filesystem::path& p, const char* text) { std::ofstream(p) << text; };
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  write(dir / "app.exe", "old");
  write(dir / "app.exe.new", "new");
  // A leftover of an earlier update; it must make way for the program replaced now, so "older" may
  // not survive.
  write(dir / "app.exe.old", "older");
  EXPECT_TRUE(swap_executables(dir / "app.exe", dir / "app.exe.new", real_swap_files()).ok());
  EXPECT_EQ(read(dir / "app.exe"), "new");
  EXPECT_EQ(read(dir / "app.exe.old"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "app.exe.new"));

  // No download there: the program is put back untouched.
  Status st = swap_executables(dir / "app.exe", dir / "missing.new", real_swap_files());
  EXPECT_FALSE(st.ok());
  // The program did move to exe.old and back. That name is free again afterwards, since the file
  // from the first swap was removed at the start.
  EXPECT_EQ(read(dir / "app.exe"), "new");
}

TEST(SwapExecutables, RestartQuotesThePath) {
  // The path has a space, which would split it into two arguments without the quotes.
  EXPECT_EQ(restart_command_line(L"C:\\Program Files\\Tavlin\\tavlin.exe", 4242),
            L"\"C:\\Program Files\\Tavlin\\tavlin.exe\" --after-update 4242");
}

}  // namespace
}  // namespace tavlin
