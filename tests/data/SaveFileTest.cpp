/*
 * Exercises the save file codec and its disk operations from the byte level up to whole folders.
 * The codec tests feed in-memory streams, built by small helpers that do not call the encoder, to
 * the decoder and compare bytes both ways. The fixture tests give each case its own temporary
 * folder and check what Write, Read and KeepAside leave there, including older generations,
 * temporary files and error text. JSON is XORed with a key before it is encoded, so tests that
 * build files by hand must scramble first. The last two tests hand files to a Python script, so
 * that the format is not judged by the C++ code alone.
 */
#include "data/SaveFile.h"
#include "support/FileSizeLimit.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "data/Utils.h"
#include "platform/Log.h"
#include "platform/Utf16.h"

namespace hotel {
namespace {

namespace fs = std::filesystem;

// ASCII XORed with ASCII stays below 0x80, so with this key an ASCII JSON character still takes
// one byte on disk. The size comparison in WriteThenReadGivesTheJsonBack depends on that.
const std::u16string kKey = u"Kq7#pZ0e!";  // nine ASCII characters, like the shipped key

// Takes ints so that values such as 0xFF can be listed without a narrowing error; the cast keeps
// the low eight bits.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Header with the given root id and version, as the game writes it by default.
std::string Header(int rootId = 1, int major = 1, int minor = 0) {
  // One zero byte plus four 4-byte integers gives 17 bytes, a length that the offsets in later
  // tests rely on.
  std::string h(1, '\0');
  // The integers go out lowest byte first. The cast to unsigned turns -1 into four 0xFF bytes and
  // keeps the shifts free of sign bits.
  for (int v : {rootId, -1, major, minor})
    for (int i = 0; i < 4; ++i) h.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF));
  return h;
}

// Builds one string record by hand: tag 0x06, the id with its lowest byte first, the length in
// bytes, then the text. The header and the end byte are left to the caller, so tests can combine
// records in wrong ways too.
std::string StringRecord(int id, std::string_view utf8) {
  std::string r = Bytes({0x06, id & 0xFF, (id >> 8) & 0xFF, (id >> 16) & 0xFF, (id >> 24) & 0xFF});
  auto n = static_cast<unsigned>(utf8.size());
  // The length goes out in groups of seven bits, lowest first, with the top bit set while more
  // follow. For 300 the first byte is 0x2C | 0x80 = 0xAC and the rest, 300 >> 7 = 2, gives 0x02. A
  // do loop is needed so that length 0 still writes one byte.
  do {
    r.push_back(static_cast<char>((n & 0x7F) | (n >= 0x80 ? 0x80 : 0)));
    n >>= 7;
  } while (n);
  r += utf8;
  return r;
}

const std::string kEnd = Bytes({0x0B});

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// care must check for existence themselves.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes straight over the target, with no temporary file, older generation or digest. Tests use
// it to plant content that SaveFile::Write did not produce.
void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Makes a save whose size grows with the entry count. The name holds a two-byte and a four-byte
// UTF-8 character, so the round trip also covers a surrogate pair in UTF-16.
std::string LongJson(int entries) {
  std::string json = "{\"items\":[";
  for (int i = 0; i < entries; ++i) {
    if (i) json += ",";
    json += "{\"id\":" + std::to_string(1000 + i) + ",\"level\":" + std::to_string(i % 5 + 1) +
            ",\"timeStamp\":" + std::to_string(762525296.5 + i) + "}";
  }
  return json + "],\"name\":\"H\xC3\xB4tel \xF0\x9F\x8F\xA8\"}";
}

// Gives each test an empty folder and a save path in it that does not exist yet.
class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps parallel test runs apart, and the counter separates tests within one
    // process.
    dir_ = fs::temp_directory_path() / ("hotel-save-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // A past run with the same process id may have left this folder behind, and its files would
    // upset the checks on folder contents.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "data.dat";
  }
  void TearDown() override {
    std::error_code ec;
    // The read-only folder test takes away write permission, and without it the files inside could
    // not be deleted. The error_code overloads keep a failed cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  std::vector<fs::path> Entries() const {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    // Directory iteration has no fixed order, so the names are sorted before tests compare them
    // with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_, path_;
};

// The expected bytes are spelled out in full, so a matching mistake in encoder and decoder cannot
// hide. The text has two UTF-16 units but three UTF-8 bytes, and the length field must say 3.
TEST(SaveFileCodec, EncodesTheExactRecordLayout) {
  const std::string expected = Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0,  // header
                                      0x06, 1, 0, 0, 0, 3,    'a',  0xC3, 0xA9,                          // string
                                      0x0B});
  EXPECT_EQ(SaveFile::EncodeNrbfString(u"a\u00E9"), expected);
}

// The lengths sit on both sides of the points where the prefix grows: 127 to 128 adds a second
// byte, 16383 to 16384 a third.
TEST(SaveFileCodec, LengthPrefixUsesSevenBitGroups) {
  struct {
    std::size_t length;
    std::string prefix;
  } const cases[] = {
      {0, Bytes({0x00})},         {127, Bytes({0x7F})},         {128, Bytes({0x80, 0x01})},
      {300, Bytes({0xAC, 0x02})}, {16383, Bytes({0xFF, 0x7F})}, {16384, Bytes({0x80, 0x80, 0x01})},
  };
  for (const auto& c : cases) {
    const std::u16string text(c.length, u'x');
    const std::string encoded = SaveFile::EncodeNrbfString(text);
    // The prefix starts at offset 22: 17 header bytes, one tag byte and four id bytes.
    EXPECT_EQ(encoded.substr(22, c.prefix.size()), c.prefix) << c.length;
    // The final 1 is the end record. For length 128 the total is 22 + 2 + 128 + 1 = 153.
    EXPECT_EQ(encoded.size(), 22 + c.prefix.size() + c.length + 1);
    std::string error;
    EXPECT_EQ(SaveFile::DecodeNrbfString(encoded, &error), text) << error;
  }
}

// Unpaired surrogates are not valid Unicode text, but scrambling can produce them, so the codec
// must return them unchanged instead of replacing them.
TEST(SaveFileCodec, DecodesAnyCodeUnitsBack) {
  const std::u16string cases[] = {
      u"",
      u"{\"coin\":10}",
      u"\U0001F3E8 h\u00F4tel",
      std::u16string{char16_t(0xD800), u'a', char16_t(0xDFFF)},
      std::u16string{char16_t(0xDBFF)},
  };
  for (const auto& text : cases) {
    std::string error;
    EXPECT_EQ(SaveFile::DecodeNrbfString(SaveFile::EncodeNrbfString(text), &error), text) << error;
  }
}

TEST(SaveFileCodec, BytesAfterTheEndRecordAreIgnored) {
  // The tails look like another record, plain filler and a complete second stream. Decoding has to
  // stop at the first end record whatever follows; the explicit length 10 keeps the trailing zero
  // byte in the first tail.
  const std::string stream = SaveFile::EncodeNrbfString(u"short");
  for (const std::string& tail : {std::string("\x06garbage\x0B\x00", 10), std::string(5000, '\xFF'),
                                  SaveFile::EncodeNrbfString(u"an older, longer save")}) {
    EXPECT_EQ(SaveFile::DecodeNrbfString(stream + tail, nullptr), u"short");
  }
}

TEST(SaveFileCodec, TakesTheStringWithTheRootId) {
  // The header names root id 2, so the decoder must pass over the string that comes first and
  // choose by id, not by position.
  const std::string stream = Header(2) + StringRecord(1, "first") + StringRecord(2, "root") + kEnd;
  EXPECT_EQ(SaveFile::DecodeNrbfString(stream, nullptr), u"root");
}

TEST(SaveFileCodec, RejectsMalformedStreamsWithAMessage) {
  // Each entry breaks one rule of the stream. The length bytes FF FF FF FF 07 mean 2147483647,
  // which fits an int32 but runs far past the data, while a last byte of 0F exceeds int32. The
  // six-byte length has the value zero and is refused for taking more than five bytes.
  struct {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"empty", ""},
      {"text file", "{\"heart\":5}"},
      {"header only", Header()},
      {"short header", Header().substr(0, 9)},
      {"wrong version", Header(1, 2, 0) + StringRecord(1, "x") + kEnd},
      {"no end record", Header() + StringRecord(1, "x")},
      {"unknown record", Header() + Bytes({0x0C, 1, 0, 0, 0}) + kEnd},
      {"no root string", Header() + StringRecord(2, "x") + kEnd},
      {"no string at all", Header() + kEnd},
      {"two roots", Header() + StringRecord(1, "x") + StringRecord(1, "y") + kEnd},
      {"object id zero", Header(0) + StringRecord(0, "x") + kEnd},
      {"truncated id", Header() + Bytes({0x06, 1, 0})},
      {"truncated length", Header() + Bytes({0x06, 1, 0, 0, 0, 0x80})},
      {"string past end", Header() + Bytes({0x06, 1, 0, 0, 0, 10}) + "abc"},
      {"huge length", Header() + Bytes({0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "{}" + kEnd},
      {"length above int32", Header() + Bytes({0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + kEnd},
      {"six-byte length", Header() + Bytes({0x06, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}) + kEnd},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(SaveFile::DecodeNrbfString(c.bytes, &error), std::nullopt) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// The stream is 22 + 2 + 200 + 1 = 225 bytes, so the cuts run from 0 to 224 bytes kept. The
// longest one loses just the end record and must still fail.
TEST(SaveFileCodec, EveryTruncationOfAValidStreamIsRejected) {
  const std::string stream = SaveFile::EncodeNrbfString(std::u16string(200, u'z'));
  for (std::size_t n = 0; n < stream.size(); ++n) {
    std::string error;
    ASSERT_EQ(SaveFile::DecodeNrbfString(std::string_view(stream).substr(0, n), &error), std::nullopt) << n;
    ASSERT_FALSE(error.empty()) << n;
  }
}

TEST(SaveFileCodec, RandomBytesNeverCrash) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(2024);
  const std::string valid = SaveFile::EncodeNrbfString(u"{\"a\":1}");
  for (int round = 0; round < 5000; ++round) {
    std::string bytes = valid;
    // Even rounds damage a valid stream; odd rounds use a good header followed by 0 to 39 zero
    // bytes, which reaches the record parsing with nonsense. Both are non-empty, which the modulo
    // by the size below needs.
    if (round % 2) bytes = Header() + std::string(rng() % 40, '\0');
    for (int flips = 1 + rng() % 4; flips > 0; --flips) bytes[rng() % bytes.size()] = static_cast<char>(rng());
    std::string error;
    const auto result = SaveFile::DecodeNrbfString(bytes, &error);
    // A changed byte may land in the text and leave a valid stream, so success is allowed. What
    // must not happen is a failure without a message.
    ASSERT_TRUE(result.has_value() || !error.empty());
  }
}

TEST_F(SaveFileTest, WriteThenReadGivesTheJsonBack) {
  const std::string json = LongJson(50);
  std::string error;
  ASSERT_TRUE(SaveFile::Write(path_, json, kKey, &error)) << error;
  EXPECT_EQ(SaveFile::Read(path_, kKey, &error), json);
  EXPECT_TRUE(error.empty());
  // The text is scrambled on disk.
  EXPECT_EQ(ReadBytes(path_).find("items"), std::string::npos);
  // A second, shorter save replaces the first entirely: no stale tail, no temp file left.
  ASSERT_TRUE(SaveFile::Write(path_, "{}", kKey, &error)) << error;
  // Both texts are two ASCII characters, so their streams are equally long: 22 + 1 + 2 + 1 = 26
  // bytes. Any remainder of the long save would make the file larger.
  EXPECT_EQ(ReadBytes(path_).size(), SaveFile::EncodeNrbfString(u"ab").size());
  EXPECT_EQ(SaveFile::Read(path_, kKey, &error), "{}");
  EXPECT_EQ(Entries(), (std::vector<fs::path>{"data.dat", "data.dat.1", "data.dat.sums"}))
      << "the previous save is the first older generation";
  EXPECT_EQ(SaveFile::Read(dir_ / "data.dat.1", kKey, &error), json);
}

TEST_F(SaveFileTest, StoredUnitsAreTheJsonXoredWithTheKey) {
  // The key is longer than the text, so the third unit goes unused. The stored units are 0x7B ^
  // 0x6B = 0x10 and 0x7D ^ 0x71 = 0x0C.
  const std::u16string key = {u'k', u'q', u'z'};
  ASSERT_TRUE(SaveFile::Write(path_, "{}", key, nullptr));
  const auto stored = SaveFile::DecodeNrbfString(ReadBytes(path_), nullptr);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, (std::u16string{char16_t(u'{' ^ u'k'), char16_t(u'}' ^ u'q')}));
}

TEST_F(SaveFileTest, StaleBytesLeftByAnInPlaceWriterAreIgnored) {
  ASSERT_TRUE(SaveFile::Write(path_, LongJson(40), kKey, nullptr));
  std::string file = ReadBytes(path_);
  // What an in-place writer leaves: a shorter stream over the start of the old one.
  const std::string shorter = SaveFile::EncodeNrbfString(Utils::XOROperator(u"{\"coin\":7}", kKey));
  // If the new stream were not shorter, no old bytes would remain after it and the test would
  // prove nothing.
  ASSERT_LT(shorter.size(), file.size());
  file.replace(0, shorter.size(), shorter);
  WriteBytes(path_, file);

  std::string error;
  EXPECT_EQ(SaveFile::Read(path_, kKey, &error), "{\"coin\":7}") << error;
}

// A key whose units turn JSON into lone surrogates: kept exactly, where a .NET reader
// would have replaced them.
TEST_F(SaveFileTest, LoneSurrogatesFromTheKeySurviveByteForByte) {
  // The first JSON unit, 0x7B, becomes 0xD87B, a high surrogate. The next is 0x22 ^ 0x41 = 0x63,
  // an ordinary letter, so the surrogate stays unpaired and is stored as the three bytes ED A1 BB.
  const std::u16string key = {char16_t(0xD800), u'A', char16_t(0xDC00), char16_t(0xDBFF)};
  const std::string json = "{\"name\":\"caf\xC3\xA9 \xF0\x9F\x8F\xA8\",\"n\":[1,2,3]}";
  std::string error;
  ASSERT_TRUE(SaveFile::Write(path_, json, key, &error)) << error;
  const std::string file = ReadBytes(path_);
  EXPECT_NE(file.find("\xED\xA1\xBB"), std::string::npos);  // '{' ^ 0xD800 as a lone high surrogate
  EXPECT_EQ(SaveFile::Read(path_, key, &error), json) << error;
}

TEST_F(SaveFileTest, MissingFileIsNotAnError) {
  // Starts with old text to show that Read clears it. An empty result with an empty message is how
  // callers tell "no save yet" from a save that cannot be used.
  std::string error = "stale";
  EXPECT_EQ(SaveFile::Read(path_, kKey, &error), std::nullopt);
  EXPECT_TRUE(error.empty());
}

TEST_F(SaveFileTest, UnusableFilesGiveAMessage) {
  // This stream would load as it stands, so the truncated case below fails because of its four
  // lost bytes and not because of its content.
  const std::string valid = SaveFile::EncodeNrbfString(Utils::XOROperator(u"{\"a\":1}", kKey));
  struct {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"empty", ""},
      {"garbage", "\x13\x37 not a save at all"},
      {"truncated", valid.substr(0, valid.size() - 4)},
      {"huge length", Header() + Bytes({0x06, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x07}) + "{}" + kEnd},
  };
  for (const auto& c : cases) {
    WriteBytes(path_, c.bytes);
    std::string error;
    EXPECT_EQ(SaveFile::Read(path_, kKey, &error), std::nullopt) << c.name;
    // The message has to name the file, since the codec's own errors know nothing of paths.
    EXPECT_NE(error.find("data.dat"), std::string::npos) << c.name << ": " << error;
  }
  fs::remove(path_);
  // A folder at the save path exists but is no save, so it must give a message, unlike a missing
  // file.
  fs::create_directory(path_);
  std::string error;
  EXPECT_EQ(SaveFile::Read(path_, kKey, &error), std::nullopt);
  EXPECT_FALSE(error.empty());
}

TEST_F(SaveFileTest, EmptyKeyIsRefused) {
  std::string error;
  EXPECT_FALSE(SaveFile::Write(path_, "{}", u"", &error));
  EXPECT_FALSE(error.empty());
  // The refusal has to come before anything reaches the disk.
  EXPECT_FALSE(fs::exists(path_));
  ASSERT_TRUE(SaveFile::Write(path_, "{}", kKey, nullptr));
  // Without this the message from the refused write would satisfy the last check.
  error.clear();
  EXPECT_EQ(SaveFile::Read(path_, u"", &error), std::nullopt);
  EXPECT_FALSE(error.empty());
}

// A crash mid-write leaves only the temporary file half written.
TEST_F(SaveFileTest, LeftoverTemporaryFileDoesNotDisturbTheSave) {
  ASSERT_TRUE(SaveFile::Write(path_, "{\"coin\":1}", kKey, nullptr));
  // The stream is cut in half below, so it could not be decoded if Read ever picked it up.
  const std::string half = SaveFile::EncodeNrbfString(Utils::XOROperator(u"{\"coin\":2,\"gem\":", kKey));
  // Named as a write of a process that has ended leaves it.
  WriteBytes(dir_ / "data.dat.tmp-999999999-1", half.substr(0, half.size() / 2));

  std::string error;
  EXPECT_EQ(SaveFile::Read(path_, kKey, &error), "{\"coin\":1}");
  ASSERT_TRUE(SaveFile::Write(path_, "{\"coin\":3}", kKey, &error)) << error;
  EXPECT_EQ(SaveFile::Read(path_, kKey, &error), "{\"coin\":3}");
  EXPECT_EQ(Entries(), (std::vector<fs::path>{"data.dat", "data.dat.1", "data.dat.sums"}))
      << "the abandoned temporary file is cleared away";
}

TEST_F(SaveFileTest, FailedWriteLeavesThePreviousFileWhole) {
  ASSERT_TRUE(SaveFile::Write(path_, "{}", kKey, nullptr));
  const std::string before = ReadBytes(path_);
  std::string error;
  {
    // The limit leaves room for a few bytes more than the small save, far less than twenty entries
    // need, so the write starts and then breaks off. The inner scope confines the limit to that
    // one write.
    test::FileSizeLimit full(before.size() + 8);  // the disk fills up mid-write
    EXPECT_FALSE(SaveFile::Write(path_, LongJson(20), kKey, &error));
  }
  EXPECT_NE(error.find("data.dat"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path_), before);
  // A failed write must also remove its own temporary file.
  for (const auto& name : Entries()) EXPECT_EQ(name.string().find(".tmp"), std::string::npos) << name;
}

TEST_F(SaveFileTest, WriteIntoAReadOnlyFolderFailsCleanly) {
  // The superuser may write regardless of the folder's mode, so the failure this test expects
  // would not occur.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ASSERT_TRUE(SaveFile::Write(path_, "{\"coin\":1}", kKey, nullptr));
  const std::string before = ReadBytes(path_);
  // Taking write permission from the folder stops files being created or renamed in it, while the
  // save itself stays readable for the comparison.
  fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::string error;
  EXPECT_FALSE(SaveFile::Write(path_, "{\"coin\":2}", kKey, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(SaveFileTest, WriteIntoAMissingFolderCreatesItAndFailsWhereAFileBlocksIt) {
  std::string error;
  EXPECT_TRUE(SaveFile::Write(dir_ / "absent" / "data.dat", "{}", kKey, &error)) << error;
  EXPECT_EQ(SaveFile::Read(dir_ / "absent" / "data.dat", kKey, &error), std::optional<std::string>("{}"));
  // A regular file cannot hold entries, so creating the folder must fail here, where the absent
  // one above could be made.
  WriteBytes(dir_ / "blocker", "a file where a folder should be");
  EXPECT_FALSE(SaveFile::Write(dir_ / "blocker" / "data.dat", "{}", kKey, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(SaveFileTest, KeepAsideNeverReplacesAnEarlierKeptFile) {
  std::vector<std::string> logs;
  // The sink refers to the local list, so the previous sink has to be restored before this test
  // returns.
  const Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view text) { logs.emplace_back(text); });

  WriteBytes(path_, "first damaged CONTENTS");
  const auto first = SaveFile::KeepAside(path_);
  WriteBytes(path_, "second damaged CONTENTS");
  const auto second = SaveFile::KeepAside(path_);
  // Number 3 is taken by a file that KeepAside did not make. The third call must therefore skip to
  // 4, which shows that it looks at the folder instead of counting its own calls.
  WriteBytes(dir_ / "data.dat.damaged-3", "placed by hand");
  WriteBytes(path_, "third damaged CONTENTS");
  const auto third = SaveFile::KeepAside(path_);
  // The third call has moved the save away, so there is nothing left to keep and no name comes
  // back.
  const auto nothing = SaveFile::KeepAside(path_);
  Log::SetSink(previous);

  EXPECT_EQ(first, dir_ / "data.dat.damaged-1");
  EXPECT_EQ(second, dir_ / "data.dat.damaged-2");
  EXPECT_EQ(third, dir_ / "data.dat.damaged-4");
  EXPECT_EQ(nothing, std::nullopt);
  EXPECT_EQ(ReadBytes(dir_ / "data.dat.damaged-1"), "first damaged CONTENTS");
  EXPECT_EQ(ReadBytes(dir_ / "data.dat.damaged-2"), "second damaged CONTENTS");
  EXPECT_EQ(ReadBytes(dir_ / "data.dat.damaged-3"), "placed by hand");
  EXPECT_EQ(ReadBytes(dir_ / "data.dat.damaged-4"), "third damaged CONTENTS");
  EXPECT_FALSE(fs::exists(path_));

  ASSERT_GE(logs.size(), 3u);
  EXPECT_NE(logs[0].find("data.dat.damaged-1"), std::string::npos);
  // Log lines may name the kept file but must not quote what was in it.
  for (const auto& line : logs) EXPECT_EQ(line.find("CONTENTS"), std::string::npos) << line;
}

// The reader output is a JSON string literal whose \u escapes are UTF-16 code units.
std::optional<std::u16string> ParseEscapedLiteral(const std::string& text) {
  std::size_t i = 0;
  if (text.empty() || text[i++] != '"') return std::nullopt;
  std::u16string out;
  while (i < text.size() && text[i] != '"') {
    const char c = text[i++];
    if (c != '\\') {
      // Widens one byte to one unit, which is right for ASCII output. Going through unsigned char
      // avoids sign extension.
      out.push_back(static_cast<unsigned char>(c));
      continue;
    }
    if (i >= text.size()) return std::nullopt;
    const char e = text[i++];
    switch (e) {
      case '"':
        out.push_back(u'"');
        break;
      case '\\':
        out.push_back(u'\\');
        break;
      case '/':
        out.push_back(u'/');
        break;
      case 'b':
        out.push_back(u'\b');
        break;
      case 'f':
        out.push_back(u'\f');
        break;
      case 'n':
        out.push_back(u'\n');
        break;
      case 'r':
        out.push_back(u'\r');
        break;
      case 't':
        out.push_back(u'\t');
        break;
      case 'u':
        if (i + 4 > text.size()) return std::nullopt;
        out.push_back(static_cast<char16_t>(std::stoul(text.substr(i, 4), nullptr, 16)));
        i += 4;
        break;
      default:
        return std::nullopt;
    }
  }
  if (i >= text.size()) return std::nullopt;
  return out;
}

TEST_F(SaveFileTest, IndependentReaderSeesTheScrambledJson) {
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  struct {
    std::u16string key;
    std::u16string json;
  } const cases[] = {
      {kKey, u"{\"heart\":5,\"name\":\"H\u00F4tel \U0001F3E8\",\"list\":[1,2]}"},
      {std::u16string{char16_t(0xD800), u'A', char16_t(0xDC00)}, u"{\"a\":\"b\",\"c\":[true,false]}"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SaveFile::Write(path_, Utf16::ToUtf8(c.json), c.key, nullptr));
    // Standard error is joined to the output so that a failing script's message appears in the
    // assertion text.
    const std::string command = "python3 '" HOTEL_TEST_DIR "/tools/nrbf_read.py' '" + path_.string() + "' 2>&1";
    const auto run = test::RunCommand(command);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.status, 0) << run.out;
    const auto scrambled = ParseEscapedLiteral(run.out);
    ASSERT_TRUE(scrambled) << run.out;
    // XOR with the same key undoes itself, so scrambling the reader's text again must give the
    // original JSON.
    EXPECT_EQ(Utils::XOROperator(*scrambled, c.key), c.json);
  }
}

TEST_F(SaveFileTest, IndependentReaderRejectsWhatTheGameRejects) {
  if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  WriteBytes(path_, Header() + Bytes({0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + kEnd);
  const auto run = test::RunCommand("python3 '" HOTEL_TEST_DIR "/tools/nrbf_read.py' '" + path_.string() + "' 2>&1");
  // Checked apart from the status, so that a command that never ran does not count as a rejection.
  ASSERT_TRUE(run.started);
  EXPECT_NE(run.status, 0) << run.out;
}

}  // namespace
}  // namespace hotel
