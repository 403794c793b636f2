// The definition file without a screen: the text written, and every fault
// of a read as a value, in the order of the file.
#include <cmath>
#include <string>
#include <vector>

#include "store/record_layout.h"
#include "store_fixture.h"

namespace {

class DefnFormatTest : public StoreTest {
 protected:
  // SURV (LINE I6; EAST F10.2 m -999 Easting grid) and the null record type
  // (REM A40), as the format's own example.
  DEFN* Example() {
    DEFN* d = AllocDefn(-1);
    d->defn = "SURVEY";
    Fault none;
    EXPECT_GE(NewRecTypeOfActive(none), 0);
    RT->rt = "SURV";
    AddAcronym(*RT, "LINE", "I6", "", BLANKVALUE, "Line number", "");
    AddAcronym(*RT, "EAST", "F10.2", "m", -999, "Easting", "grid");
    EXPECT_GE(NewRecTypeOfActive(none), 0);
    RT->rt = "<>";
    AddAcronym(*RT, "REM", "A40", "", BLANKVALUE, "", "");
    return d;
  }
  static void AddAcronym(RECTYPE& rt, const char* name, const char* format, const char* unit, double null,
                         const char* full, const char* comment) {
    Fault none;
    ASSERT_GE(NewAcronymOf(rt, none), 0);
    Acro->acronym = name;
    Acro->format = format;
    Acro->unit = unit;
    Acro->null = null;
    Acro->name = full;
    Acro->comment = comment;
  }
};

const char* const kSurvey =
    "DEFN 1 ST=RECD,RT=SURV; RT: A4\r\n"
    "DEFN 2 ST=RECD,RT=SURV; LINE: I6:   NAME=Line number\r\n"
    "DEFN 3 ST=RECD,RT=SURV; EAST: F10.2:  UNIT=m, NULL=-999, NAME=Easting, grid\r\n"
    "DEFN 4 ST=RECD,RT=SURV; END DEFN\r\n"
    "DEFN 1 ST=RECD,RT=; REM: A40: \r\n"
    "DEFN 2 ST=RECD,RT=; END DEFN\r\n";

}  // namespace

TEST_F(DefnFormatTest, WrittenByteForByteAndReadBackWhole) {
  const DEFN* d = Example();
  EXPECT_EQ(WriteDefnFile(*d, "SURVEY.DFN", tmp.base()), std::nullopt);
  EXPECT_EQ(tmp.read("SURVEY.DFN"), kSurvey);

  const DefnFileRead read = ReadDefinitionFile("SURVEY", tmp.base(), 0);
  EXPECT_EQ(read.outcome, DefnRead::Read);
  EXPECT_TRUE(read.faults.empty()) << Texts(read.faults).front();
  ASSERT_NE(DefnTail, d);
  EXPECT_EQ(DefnTail->defn, "SURVEY");
  EXPECT_EQ(DefnFileText(*DefnTail), DefnFileText(*d));
}

// Records carry their label with its blanks ("HP1 "), so a label written
// with a trailing blank must come back with it; a hand-written header with
// blanks elsewhere still reads.
TEST_F(DefnFormatTest, ALabelKeepsItsTrailingBlanks) {
  const DEFN* d = Example();
  RT_ptr[0]->rt = "HP1 ";
  EXPECT_EQ(WriteDefnFile(*d, "HP.DFN", tmp.base()), std::nullopt);
  ASSERT_EQ(ReadDefinitionFile("HP", tmp.base(), 0).outcome, DefnRead::Read);
  EXPECT_EQ(RT_ptr[2]->rt, "HP1 ");

  tmp.put("HAND.DFN",
          "DEFN 1 ST = RECD , RT = AB  ; X: I2\r\n"
          "DEFN 2 ST=RECD,RT=AB  , X; END DEFN\r\n"
          "DEFN 1 ST=RECD,RT= CD; Y: I2\r\n"
          "DEFN 2 ST=RECD,RT=CD; END DEFN\r\n");
  const DefnFileRead read = ReadDefinitionFile("HAND", tmp.base(), 0);
  ASSERT_EQ(read.outcome, DefnRead::Read);
  EXPECT_TRUE(read.faults.empty()) << Texts(read.faults).front();
  EXPECT_EQ(RecTypeAt(DefnTail->RTid[0])->rt, "AB  ");
  EXPECT_EQ(RecTypeAt(DefnTail->RTid[1])->rt, "CD");
}

TEST_F(DefnFormatTest, EveryFaultOfAReadComesBackInOrderWithItsLine) {
  tmp.put("BAD.DFN",
          "DEFN 1 ST=RECD,RT=AB; X: I2\r\n"
          "no semicolon here\r\n"
          "DEFN 2 ST=RECD,RT=AB; X: I3\r\n"
          "DEFN 3 ST=RECD,RT=AB; Z: Q9\r\n"
          "DEFN 5 ST=RECD,RT=AB; END DEFN\r\n");
  const DefnFileRead read = ReadDefinitionFile("BAD", tmp.base(), 0);
  EXPECT_EQ(read.outcome, DefnRead::Read);
  struct Want {
    int line, kind;
    const char *text, *second;
  } want[] = {
      {2, -1, "invalid definition line header - MISSING a ;", "no semicolon here"},
      {3, DEFN_DUPLICATE, "Error - duplicated acronym in", "X: I3"},
      {4, DEFN_BADSECTION, "error in acronym - BAD format in", "Z: Q9"},
      {5, DEFN_SEQUENCE, "definition sequence count error - OUT OF SEQUENCE in", "DEFN 5 ST=RECD,RT=AB; END DEFN"},
  };
  ASSERT_EQ(read.faults.size(), std::size(want)) << Texts(read.faults).front();
  for (std::size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.faults[i].line, want[i].line);
    EXPECT_EQ(read.faults[i].kind, want[i].kind);
    EXPECT_EQ(read.faults[i].text, want[i].text);
    EXPECT_EQ(read.faults[i].second, want[i].second);
  }
  // What was sound was read: X (I2) and Z, whose format stays as written.
  ASSERT_EQ(maxAcronym, 2);
  EXPECT_EQ(Acronym_ptr[0]->format, "I2");
}

TEST_F(DefnFormatTest, AFileThatGivesNoDefinitionTakesNoIndex) {
  tmp.put("EMPTY.DFN", "");
  EXPECT_EQ(ReadDefinitionFile("EMPTY", tmp.base(), 0).outcome, DefnRead::Empty);
  const DefnFileRead missing = ReadDefinitionFile("NONE", tmp.base(), 0);
  EXPECT_EQ(missing.outcome, DefnRead::NotOpened);
  EXPECT_EQ(Texts(missing.faults), std::vector<std::string>{"Definition file failed to open|NONE.DFN"});
  EXPECT_EQ(maxLibraries, 0);
  EXPECT_EQ(DefnRoot, nullptr);
}

TEST_F(DefnFormatTest, ASeparatorInAFieldIsNamedAndNothingIsWritten) {
  Example();
  Acronym_ptr[1]->unit = "m;s";
  const auto fault = DefnFileFault(*DefnActive);
  ASSERT_TRUE(fault.has_value());
  const Fault notice = DefnFaultNotice(*fault);
  EXPECT_EQ(notice.text, "Definition file not written : \",\" or \";\" in the");
  EXPECT_EQ(notice.second, "unit of acronym EAST (record type SURV)");
}

TEST_F(DefnFormatTest, TheRecordLayoutPlacesEachFieldAfterTheLabel) {
  Example();
  FormatWidths();
  const RECTYPE& surv = *RT_ptr[0];
  EXPECT_EQ(surv.order, 4 + 6 + 10 + 1);  // record length + 1
  EXPECT_EQ(Acronym_ptr[0]->fstart, 4);
  EXPECT_EQ(Acronym_ptr[1]->fstart, 10);
  EXPECT_EQ(Acronym_ptr[1]->Cformat, "%10.2lf");
  EXPECT_EQ(Acronym_ptr[2]->fstart, 0);  // the null record type carries no label
  EXPECT_EQ(DefnActive->RTnull, 1);
}

TEST_F(DefnFormatTest, TheStoresLimitsComeBackAsFaults) {
  AllocDefn(-1);
  for (int i = 0; i < MAXRTPERDEFN; ++i) {
    Fault none;
    ASSERT_GE(NewRecTypeOfActive(none), 0);
  }
  Fault refused;
  EXPECT_EQ(NewRecTypeOfActive(refused), -1);
  EXPECT_EQ(refused.text, "Maximum number of record_types for a definition");
  EXPECT_EQ(refused.second, "has already been opened");
  DefnActive = nullptr;
  Fault silent;
  EXPECT_EQ(NewRecTypeOfActive(silent), -1);
  EXPECT_TRUE(silent.text.empty());
}

// What a read keeps must come back from the file a write makes of it: a
// value's blanks before its "," (or where NAME and UNIT are cut) would be
// lost at the end of the written line, a null written with six decimals as
// the blank value would come back as no null at all, and one written as 0
// ("-0") as 0, where the record writer prints -0 as "-0.00".
TEST_F(DefnFormatTest, WhatAReadKeepsReadsBackTheSame) {
  const std::string comment100 = "c" + std::string(98, 'x') + " ";  // a blank where the comment is cut
  struct Case {
    const char* name;
    std::string section;
    const char* unit;
    const char* full;
    std::string comment;
    double null;
  } cases[] = {
      {"BlankBeforeAComma", "X: I2: NAME=Depth ,UNIT=m ", "m", "Depth", "", BLANKVALUE},
      {"NameCutAfterABlank", "X: I2: NAME=012345678901234567890123456789012345678 9X", "",
       "012345678901234567890123456789012345678", "", BLANKVALUE},
      {"CommentCutAfterABlank", "X: I2: " + comment100 + "yz", "", "", comment100.substr(0, 99), BLANKVALUE},
      {"NullWrittenAsTheBlankValue", "X: I2: NULL=19753246.0000001", "", "", "", BLANKVALUE},
      {"NullNextToTheBlankValue", "X: I2: NULL=19753246.000001", "", "", "", 19753246.000001},
      {"NullMinusZero", "X: I2: NULL=-0", "", "", "", 0.0},
      {"NullWrittenAsZero", "X: I2: NULL=-0.0000001", "", "", "", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    tmp.clear();
    tmp.put("IN.DFN", "DEFN 1 ST=RECD,RT=AB; " + c.section + "\r\nDEFN 2 ST=RECD,RT=AB; END DEFN\r\n");
    ASSERT_EQ(ReadDefinitionFile("IN", tmp.base(), 0).outcome, DefnRead::Read);
    const ACRONYM& read = *Acronym_ptr[0];
    EXPECT_EQ(read.unit, c.unit);
    EXPECT_EQ(read.name, c.full);
    EXPECT_EQ(read.comment, c.comment);
    EXPECT_EQ(read.null, c.null);
    EXPECT_EQ(std::signbit(read.null), std::signbit(c.null));

    ASSERT_EQ(WriteDefnFile(*DefnTail, "OUT.DFN", tmp.base()), std::nullopt);
    ASSERT_EQ(ReadDefinitionFile("OUT", tmp.base(), 0).outcome, DefnRead::Read);
    const ACRONYM& back = *Acronym_ptr[1];
    EXPECT_EQ(back.unit, read.unit);
    EXPECT_EQ(back.name, read.name);
    EXPECT_EQ(back.comment, read.comment);
    EXPECT_EQ(back.null, read.null);
    EXPECT_EQ(std::signbit(back.null), std::signbit(read.null));
  }
}
