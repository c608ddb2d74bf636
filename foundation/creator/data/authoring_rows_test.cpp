/*
 * Checks the sheet row classes against hand-written column lists, and the cell conversions beneath
 * them. ExpectColumns builds a row whose values follow from the cell positions, constructs the row
 * class from it and compares each member, reached through Columns(), with the value its position
 * implies. The other tests cover short rows, null cells, what the converters accept and refuse,
 * and the column named in an error. The last one switches the process-wide numeric locale through
 * GermanNumbers, whose destructor puts "C" back before another test runs.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/creator/data/building.h"
#include "foundation/creator/data/building_level.h"
#include "foundation/creator/data/building_level_size.h"
#include "foundation/creator/data/building_style.h"
#include "foundation/creator/data/diary.h"
#include "foundation/creator/data/diary_title.h"
#include "foundation/creator/data/environment_music.h"
#include "foundation/creator/data/inhabitant.h"
#include "foundation/creator/data/inhabitant_anim.h"
#include "foundation/creator/data/sound_setting.h"
#include "foundation/creator/data/story.h"
#include "foundation/creator/data/story_dialogue.h"
#include "platform/engine/file_util.h"

namespace Mirelo::IslandCreator::Data {
namespace {

// The sheets' columns in order, with their kinds: i int, t text, f flag, d decimal.
struct Sheet {
    std::vector<std::string_view> names;
    // One letter per entry of `names`, at the same position.
    std::string kinds;
};

// Compares the names first, then the members and their defaults. R needs a default constructor, an
// (index, row) constructor and Columns().
template <class R>
void ExpectColumns(const Sheet& sheet) {
    // Fatal, because the code below takes its positions from `kinds` alone.
    ASSERT_EQ(sheet.names.size(), sheet.kinds.size());
    EXPECT_EQ(ColumnNames<R>(), sheet.names);

    // Cell n carries a value only column n can have; reading it back through
    // each column shows the column's member and kind.
    Row row;
    for (size_t n = 0; n < sheet.kinds.size(); ++n) {
        switch (sheet.kinds[n]) {
            case 'i':
                row.push_back(int(100 + n));
                break;
            case 't':
                row.push_back("t" + std::to_string(n));
                break;
            case 'f':
                // The parity of n picks the flag, and the check below derives the expected value
                // from the same n % 2.
                row.push_back(n % 2 == 0 ? Cell(true) : Cell("FALSE"));
                break;
            default:
                // A decimal goes in as text, so column 8 gets "8.25". A quarter is exact in
                // binary, which lets float and double members be compared with plain equality.
                row.push_back(std::to_string(n) + ".25");
                break;
        }
    }
    // The 7 reaches Id straight from the constructor; no cell holds it.
    R full(7, row);
    R empty;
    EXPECT_EQ(full.Id, 7);
    EXPECT_EQ(empty.Id, -1);
    size_t n = 0;
    // The fold over the comma operator visits the columns strictly left to right, so n stays in
    // step with the table.
    std::apply(
        [&](const auto&... column) {
            (
                [&] {
                    SCOPED_TRACE(std::string(column.name));
                    using M = std::decay_t<decltype(full.*column.member)>;
                    const char kind = sheet.kinds[n];
                    if constexpr (std::is_same_v<M, int>) {
                        EXPECT_EQ(kind, 'i');
                        EXPECT_EQ(full.*column.member, int(100 + n));
                        EXPECT_EQ(empty.*column.member, -1);
                    } else if constexpr (std::is_same_v<M, std::string>) {
                        EXPECT_EQ(kind, 't');
                        EXPECT_EQ(full.*column.member, "t" + std::to_string(n));
                        EXPECT_EQ(empty.*column.member, "");
                    } else if constexpr (std::is_same_v<M, bool>) {
                        EXPECT_EQ(kind, 'f');
                        EXPECT_EQ(full.*column.member, n % 2 == 0);
                        EXPECT_FALSE(empty.*column.member);
                    } else {
                        // Float and double members both land here, and M(n + 0.25) brings the
                        // expected value to the member's own type.
                        EXPECT_EQ(kind, 'd');
                        EXPECT_EQ(full.*column.member, M(n + 0.25));
                        EXPECT_EQ(empty.*column.member, 0);
                    }
                    // Moves on only after the checks, since they all use n as the current column's
                    // position.
                    ++n;
                }(),
                ...);
        },
        R::Columns());
}

// A new column needs its name and its kind letter here, at the place it has in Columns(). In
// Building, for example, maxLevel is fifth with kind 'i', so it must read back 104.
TEST(AuthoringRows, EachSheetReadsItsColumnsInOrder) {
    {
        SCOPED_TRACE("Building");
        ExpectColumns<Building>(
            {{"gId", "name", "islandGid", "islandName", "maxLevel", "imageKey", "buildingNameKey",
              "buildingDescriptionKey", "alreadySettingBuildingLevelCount"},
             "itititttt"});
    }
    {
        SCOPED_TRACE("BuildingLevel");
        ExpectColumns<BuildingLevel>({{"buildingName", "buildingLevel"}, "ti"});
    }
    {
        SCOPED_TRACE("BuildingLevelSize");
        ExpectColumns<BuildingLevelSize>(
            {{"buildingName", "buildingLevel", "islandGid", "buildingGid", "checkAnim",
              "levelUpAnim", "buildingSize"},
             "tiiittt"});
    }
    {
        SCOPED_TRACE("BuildingStyle");
        ExpectColumns<BuildingStyle>({{"gId", "buildingStyleName", "islandGid", "buildingGid",
                                       "buildingName", "minLevel", "imageKey"},
                                      "itiitit"});
    }
    {
        SCOPED_TRACE("Diary");
        ExpectColumns<Diary>({{"gId", "diaryGid", "name", "characterGid", "characterName",
                               "diaryTitleKey", "diaryContentKey"},
                              "iitittt"});
    }
    {
        SCOPED_TRACE("DiaryTitle");
        ExpectColumns<DiaryTitle>({{"diaryTitleName", "diaryTitleKey"}, "tt"});
    }
    {
        SCOPED_TRACE("EnvironmentMusic");
        ExpectColumns<EnvironmentMusic>(
            {{"islandGid", "islandName", "music", "isLoop", "startDelay", "isFadeLoop",
              "fadeLoopDelay", "fadeOutDelay", "fadeInOutDuration", "fadeInOutEase"},
             "ittfdfdddt"});
    }
    {
        SCOPED_TRACE("Inhabitant");
        ExpectColumns<Inhabitant>(
            {{"gId", "name", "islandGid", "unlockedBuildingGid", "unlockedBuildingName",
              "unlockedBuildingLevel", "nameKey", "descriptionKey", "imageKey"},
             "itiitittt"});
    }
    {
        SCOPED_TRACE("InhabitantAnim");
        ExpectColumns<InhabitantAnim>(
            {{"name", "islandGid", "inhabitantGid", "inhabitantKey", "inhabitantName",
              "isAllowJump", "animState", "settingName", "loopMin", "loopMax", "noLoopMin",
              "noLoopMax", "stillMin", "stillMax"},
             "tiittfttdddddd"});
    }
    {
        SCOPED_TRACE("SoundSetting");
        ExpectColumns<SoundSetting>({{"islandGid", "islandName", "bgmVolume", "windVolume",
                                      "waveVolume", "birdVolume", "lakeVolume", "bellVolume"},
                                     "itdddddd"});
    }
    {
        SCOPED_TRACE("Story");
        // Names are compared letter for letter, so "stroyName" has to be spelt as the row class
        // spells it.
        ExpectColumns<Story>({{"gId", "stroyName", "characterGid", "characterName", "buildingName",
                               "buildingLevel", "buildingGid"},
                              "itittii"});
    }
    {
        SCOPED_TRACE("StoryDialogue");
        ExpectColumns<StoryDialogue>(
            {{"storyName", "stroyGid", "characterName", "dialogueSortIndex", "content",
              "contentKey", "optionDialogue01", "optionDialogue02", "optionDialogue01Key",
              "optionDialogue02Key"},
             "tititttttt"});
    }
}

TEST(AuthoringRows, CellsThatTheRowLacksKeepTheirDefaults) {
    Building building(4, {12, "Lighthouse", 3});
    EXPECT_EQ(building.Id, 4);
    EXPECT_EQ(building.gId, 12);
    EXPECT_EQ(building.name, "Lighthouse");
    EXPECT_EQ(building.islandGid, 3);
    // Three cells fill columns 0 to 2; maxLevel is column 4, so ReadColumn returns before touching
    // it.
    EXPECT_EQ(building.maxLevel, -1);
    EXPECT_EQ(building.islandName, "");
    EXPECT_EQ(building.alreadySettingBuildingLevelCount, "");

    BuildingLevel level(0, {"Lighthouse"});
    EXPECT_EQ(level.buildingName, "Lighthouse");
    EXPECT_EQ(level.buildingLevel, -1);

    // startDelay is 0 because its cell is an empty text, fadeOutDelay because the row ends before
    // column 7.
    EnvironmentMusic music(2, {1, "Lagoon", "wind_1", "TRUE", ""});
    EXPECT_TRUE(music.isLoop);
    EXPECT_EQ(music.startDelay, 0);
    EXPECT_EQ(music.fadeOutDelay, 0);

    // A null cell is the type's empty value, not the missing cell's default.
    Story story(1, {nullptr, nullptr});
    EXPECT_EQ(story.gId, 0);
    EXPECT_EQ(story.stroyName, "");
    // Column 2 has no cell and stays -1, while the null in column 0 turned gId into 0.
    EXPECT_EQ(story.characterGid, -1);
}

// Nine cells for nine columns: imageKey comes from index 8, the last one the bounds check in
// ReadColumn lets through.
TEST(AuthoringRows, AnInhabitantRowReadsItsLastCell) {
    Inhabitant inhabitant(
        8, {5, "Mira", 1, 2, "Bakery", 1, "cha_5_name", "cha_5_description", "characters_5"});
    EXPECT_EQ(inhabitant.gId, 5);
    EXPECT_EQ(inhabitant.unlockedBuildingLevel, 1);
    EXPECT_EQ(inhabitant.descriptionKey, "cha_5_description");
    EXPECT_EQ(inhabitant.imageKey, "characters_5");

    Inhabitant shorter(8, {5, "Mira", 1});
    EXPECT_EQ(shorter.islandGid, 1);
    EXPECT_EQ(shorter.unlockedBuildingGid, -1);
}

// Calls the converters directly, so these errors carry no column prefix.
TEST(AuthoringRows, CellConversions) {
    // Numbers with a fraction round halves to even: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
    struct IntCase {
        Cell cell;
        int expected;
    } ints[] = {{12, 12}, {"12", 12}, {" 7 ", 7}, {"+3", 3}, {"-4", -4},
                {2.5, 2}, {3.5, 4},   {-1.5, -2}, {true, 1}, {nullptr, 0}};
    for (const auto& c : ints)
        EXPECT_EQ(Cells::ToInt(c.cell), c.expected) << c.cell.dump();
    // The text "1.5" fails although the number 1.5 would round. 3e10 and "2147483648" are beyond
    // int, the latter by just one.
    for (const Cell& bad : {Cell(""), Cell("abc"), Cell("1.5"), Cell("+-1"), Cell(3e10),
                            Cell("2147483648"), Cell(Json::Value::array())})
        EXPECT_THROW(Cells::ToInt(bad), CellFormatError) << bad.dump();

    EXPECT_EQ(Cells::ToText(Cell(12)), "12");
    EXPECT_EQ(Cells::ToText(Cell(0.5)), "0.5");
    // Capitalised, unlike the JSON spelling of the same value.
    EXPECT_EQ(Cells::ToText(Cell(true)), "True");
    EXPECT_EQ(Cells::ToText(Cell(nullptr)), "");

    struct FlagCase {
        Cell cell;
        bool expected;
    } flags[] = {{true, true},     {"TRUE", true}, {"False", false}, {" true ", true},
                 {nullptr, false}, {1, true},      {0, false}};
    for (const auto& c : flags)
        EXPECT_EQ(Cells::ToFlag(c.cell), c.expected) << c.cell.dump();
    // The number 1 is a true flag but the text "1" is refused, and an empty text fails where null
    // gives false.
    for (const Cell& bad : {Cell("yes"), Cell(""), Cell("1")})
        EXPECT_THROW(Cells::ToFlag(bad), CellFormatError) << bad.dump();

    struct DecimalCase {
        Cell cell;
        double expected;
    } decimals[] = {{"0.5", 0.5},       {"", 0},  {nullptr, 0}, {2, 2}, {0.25, 0.25},
                    {" -1.5e2 ", -150}, {"+4", 4}};
    for (const auto& c : decimals)
        EXPECT_EQ(Cells::ToDecimal(c.cell), c.expected) << c.cell.dump();
    // " " is not empty, so it misses the shortcut to 0 and fails once trimmed. "True" is what
    // ToText makes of a boolean, so a boolean cell in a decimal column fails too.
    for (const char* bad : {"abc", "1,5", "0.5s", " ", "True"})
        EXPECT_THROW(Cells::StringToDouble(bad), CellFormatError) << bad;
    EXPECT_EQ(SoundSetting::StringToDouble(""), 0);
    EXPECT_EQ(EnvironmentMusic::StringToDouble("2.75"), 2.75);
    EXPECT_EQ(InhabitantAnim::StringToDouble("1e-3"), 1e-3);
}

TEST(AuthoringRows, ACellThatDoesNotFitNamesItsColumn) {
    try {
        // Columns count from 0, so "three" is cell 4. The four cells before it convert, which
        // leaves maxLevel as the one to be named.
        Building(0, {1, "Mill", 2, "Lagoon", "three"});
        FAIL() << "no error";
    } catch (const CellFormatError& error) {
        // Looks for a part of the message only, as ReadColumn puts the converter's own text after
        // this prefix.
        EXPECT_NE(std::string(error.what()).find("column 4 (maxLevel)"), std::string::npos)
            << error.what();
    }
    // "loud" meets a decimal column here, and "maybe" a flag column in the next line.
    EXPECT_THROW(SoundSetting(0, {1, "Lagoon", "loud"}), CellFormatError);
    EXPECT_THROW(InhabitantAnim(0, {"idle", 1, 2, "k", "n", "maybe"}), CellFormatError);
}

// A locale whose decimal separator is ",": the system's, or one built for
// the test when the system has none.
class GermanNumbers {
  public:
    // Can give up halfway without an error, so callers must ask active() before relying on the
    // comma.
    GermanNumbers() {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return;
        _folder = Engine::MakeTempDirectory("mirelo-locale");
        std::string command =
            "localedef -i de_DE -f UTF-8 '" + _folder + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        // glibc searches this folder for locales, so it must be set before the second setlocale
        // call.
        setenv("LOCPATH", _folder.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    // Locale and environment belong to the whole process; left changed, they would reach later
    // tests.
    ~GermanNumbers() {
        std::setlocale(LC_NUMERIC, "C");
        if (!_folder.empty()) {
            unsetenv("LOCPATH");
            std::error_code ec;
            // The error_code overload reports failure without throwing, which matters in a
            // destructor.
            std::filesystem::remove_all(_folder, ec);
        }
    }
    // Looks at the separator in force rather than at what setlocale returned, so it covers both
    // ways of getting the locale.
    bool active() const { return std::localeconv()->decimal_point == std::string(","); }

  private:
    // Stays empty when the system had the locale; otherwise the destructor has a folder to remove.
    std::string _folder;
};

TEST(AuthoringRows, DecimalCellsParseTheSameWhateverTheLocale) {
    GermanNumbers locale;
    if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // A control: strtod follows the locale and stops at the point, reading just the 0.
    EXPECT_EQ(std::strtod("0.5", nullptr), 0) << "the locale reads a comma, so this would fail";
    EXPECT_EQ(Cells::StringToDouble("0.5"), 0.5);
    EXPECT_THROW(Cells::StringToDouble("0,5"), CellFormatError);
    // The same through a whole row, from the constructor down to the converter.
    SoundSetting setting(0, {1, "Lagoon", "0.5", "0.25"});
    EXPECT_EQ(setting.bgmVolume, 0.5);
    EXPECT_EQ(setting.windVolume, 0.25);
}

}  // namespace
}  // namespace Mirelo::IslandCreator::Data
