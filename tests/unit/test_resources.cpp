// The pictures built into the program: each one the window asks for is there,
// arrives byte for byte as a well-formed PNG (every chunk's checksum holds) and
// has the size and colour type its control expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/resources.h"

namespace {

constexpr int ColourTypeRgb = 2;
constexpr int ColourTypeRgba = 6;

// One row of the table below. Bit depth and interlacing have no field because the test holds every
// picture to the same values, 8 and 0.
struct TExpected {
  std::string_view Name;
  std::uint32_t Width;
  std::uint32_t Height;
  int ColourType;
};

// A picture gets its size and colour type checked only through a row here; a listed resource
// without a row is merely required to be found. Names must not repeat, since the test for distinct
// bytes compares each row with all later ones.
constexpr TExpected Expected[] = {
    {"bar.png", 1000, 40, ColourTypeRgb},
    {"query-normal.png", 60, 20, ColourTypeRgba},
    {"query-hover.png", 60, 20, ColourTypeRgba},
    {"minimize-normal.png", 28, 31, ColourTypeRgba},
    {"minimize-hover.png", 28, 31, ColourTypeRgba},
    {"minimize-down.png", 28, 31, ColourTypeRgba},
    {"maximize-normal.png", 28, 31, ColourTypeRgba},
    {"maximize-hover.png", 28, 31, ColourTypeRgba},
    {"maximize-down.png", 28, 31, ColourTypeRgba},
    {"restore-normal.png", 28, 31, ColourTypeRgba},
    {"restore-hover.png", 28, 31, ColourTypeRgba},
    {"restore-down.png", 28, 31, ColourTypeRgba},
    {"close-normal.png", 28, 31, ColourTypeRgba},
    {"close-hover.png", 28, 31, ColourTypeRgba},
    {"close-down.png", 28, 31, ColourTypeRgba},
    {"logo.png", 62, 21, ColourTypeRgba},
    {"icons/torvane-16.png", 16, 16, ColourTypeRgba},
    {"icons/torvane-24.png", 24, 24, ColourTypeRgba},
    {"icons/torvane-32.png", 32, 32, ColourTypeRgba},
    {"icons/torvane-48.png", 48, 48, ColourTypeRgba},
    {"icons/torvane-64.png", 64, 64, ColourTypeRgba},
    {"icons/torvane-72.png", 72, 72, ColourTypeRgba},
    {"icons/torvane-96.png", 96, 96, ColourTypeRgba},
};

// Does no bounds check, so the caller must ensure that At + 3 lies inside Bytes. Each byte is
// widened before shifting, so that one of 0x80 or more cannot overflow a signed int at the shift
// by 24. The bytes 00 00 03 E8 give 1000.
std::uint32_t ReadBigEndian(std::span<const std::uint8_t> Bytes, std::size_t At) {
  return std::uint32_t{Bytes[At]} << 24 | std::uint32_t{Bytes[At + 1]} << 16 | std::uint32_t{Bytes[At + 2]} << 8 |
         std::uint32_t{Bytes[At + 3]};
}

// The CRC-32 PNG chunks carry (polynomial 0xEDB88320, reflected).
std::uint32_t Crc32(std::span<const std::uint8_t> Bytes) {
  std::uint32_t Crc = 0xFFFFFFFFu;
  for (std::uint8_t Byte : Bytes) {
    Crc ^= Byte;
    // The subtraction turns the low bit into a mask, all ones for 1 and zero for 0, so the
    // polynomial is mixed in only when a 1 is shifted out.
    for (int Bit = 0; Bit < 8; ++Bit) Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
  }
  return ~Crc;
}

struct TPngHeader {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int BitDepth = 0;
  int ColourType = 0;
  int Interlace = 0;
};

// Walks the whole chunk list: a file cut short or altered in embedding fails
// here even where its header still reads right.
void ReadPng(std::span<const std::uint8_t> Bytes, TPngHeader& Header) {
  static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length comes first because the comparison reads eight bytes. A failed ASSERT returns from
  // the function, which must therefore be void and hands its result back through Header.
  ASSERT_GE(Bytes.size(), sizeof Signature);
  ASSERT_TRUE(std::equal(std::begin(Signature), std::end(Signature), Bytes.begin())) << "no PNG signature";

  std::size_t At = sizeof Signature;
  bool SawHeader = false;
  bool SawData = false;
  while (true) {
    // Twelve bytes are the smallest chunk: length, type and checksum, four each. This also ends
    // the loop when the end chunk is missing.
    ASSERT_LE(At + 12, Bytes.size()) << "chunk list runs past the end at byte " << At;
    const std::uint32_t Length = ReadBigEndian(Bytes, At);
    ASSERT_LE(At + 12 + std::size_t{Length}, Bytes.size()) << "chunk runs past the end at byte " << At;
    const std::string Type(reinterpret_cast<const char*>(&Bytes[At + 4]), 4);
    // The checksum covers type and data but not the length. For a header chunk at 8 with length 13
    // it is taken over bytes 16 to 32 less the data's trailing checksum, that is 12 to 28, and
    // stored at 29; the next chunk starts at 33.
    const auto TypeAndData = Bytes.subspan(At + 4, 4 + std::size_t{Length});
    EXPECT_EQ(Crc32(TypeAndData), ReadBigEndian(Bytes, At + 8 + Length)) << "bad checksum on " << Type;
    const auto Data = Bytes.subspan(At + 8, Length);

    if (!SawHeader) {
      ASSERT_EQ(Type, "IHDR") << "the first chunk must be the header";
      // Guarantees that the fixed offsets up to Data[12] exist.
      ASSERT_EQ(Length, 13u);
      Header.Width = ReadBigEndian(Data, 0);
      Header.Height = ReadBigEndian(Data, 4);
      Header.BitDepth = Data[8];
      Header.ColourType = Data[9];
      Header.Interlace = Data[12];
      SawHeader = true;
    }
    if (Type == "IDAT") SawData = true;
    At += 12 + std::size_t{Length};
    // Leaves only after At has moved past this chunk, so that the comparison below can detect
    // trailing bytes.
    if (Type == "IEND") break;
  }
  EXPECT_TRUE(SawData) << "no image data";
  EXPECT_EQ(At, Bytes.size()) << "bytes after the end chunk";
}

TEST(Resources, EveryPictureIsAWellFormedPngOfItsSizeAndKind) {
  for (const TExpected& Picture : Expected) {
    SCOPED_TRACE(std::string(Picture.Name));
    const std::span<const std::uint8_t> Bytes = FindResource(Picture.Name);
    ASSERT_FALSE(Bytes.empty()) << "not built in";
    TPngHeader Header;
    // A fatal failure inside returns only from ReadPng; the checks below still run, on whatever
    // Header holds by then.
    ReadPng(Bytes, Header);
    EXPECT_EQ(Header.Width, Picture.Width);
    EXPECT_EQ(Header.Height, Picture.Height);
    EXPECT_EQ(Header.BitDepth, 8);
    EXPECT_EQ(Header.ColourType, Picture.ColourType);
    EXPECT_EQ(Header.Interlace, 0);
  }
}

TEST(Resources, NamesAreSortedUniqueAndEachOneIsFound) {
  const std::vector<std::string_view> Names = ResourceNames();
  // The search for duplicates looks at neighbours only, so it relies on this order.
  EXPECT_TRUE(std::is_sorted(Names.begin(), Names.end()));
  EXPECT_EQ(std::adjacent_find(Names.begin(), Names.end()), Names.end()) << "a name appears twice";
  for (std::string_view Name : Names) EXPECT_FALSE(FindResource(Name).empty()) << Name;
  for (const TExpected& Picture : Expected)
    EXPECT_NE(std::find(Names.begin(), Names.end(), Picture.Name), Names.end()) << Picture.Name << " not listed";
}

TEST(Resources, DistinctNamesGiveDistinctBytes) {
  // A table that pointed two names at one array would still pass the header
  // checks whenever the sizes agree, as all the caption pictures' do.
  for (std::size_t I = 0; I < std::size(Expected); ++I)
    for (std::size_t J = I + 1; J < std::size(Expected); ++J) {
      const auto A = FindResource(Expected[I].Name);
      const auto B = FindResource(Expected[J].Name);
      // Compares lengths as well as contents. Two missing pictures would both be empty and so fail
      // here too.
      EXPECT_FALSE(std::equal(A.begin(), A.end(), B.begin(), B.end()))
          << Expected[I].Name << " and " << Expected[J].Name << " hold the same bytes";
    }
}

TEST(Resources, UnknownNamesGiveNothing) {
  // Near misses of real names: the lookup must be exact in case, spaces, extension, folder and
  // slash direction.
  for (std::string_view Name : {"", "nothing.png", "BAR.png", "bar.png ", "bar", "/bar.png", "assets/bar.png",
                                "torvane-16.png", "icons/", "icons\\torvane-16.png"}) {
    EXPECT_TRUE(FindResource(Name).empty()) << '"' << Name << '"';
  }
}

}  // namespace
